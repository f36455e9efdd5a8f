#include "Brettle_GUI_Juce.h"

#include "Reverb_ViewComponents.h"

namespace Reverb
{
IYCBUnknown* Brettle_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Brettle_GUI_Juce);
}
void Brettle_GUI_Juce::CreateViewContents()
{
    auto view = std::make_unique<Brettle_ViewComponent>(this);
    // Registers the edit texts' view type before the layout is read; kept until the view is gone.
    auto manager = std::make_unique<HidingEditText_Mgr>();
    view->addExtraViewMgr(manager.get());
    view->init();
    SetRootView(view.release());
    mEditTextMgr = std::move(manager);
}

Brettle_GUI_Juce::~Brettle_GUI_Juce()
{
    SetRootView(nullptr);
}

} // namespace Reverb
