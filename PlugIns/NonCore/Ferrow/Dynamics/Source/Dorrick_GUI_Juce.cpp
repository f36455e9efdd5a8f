#include "Dorrick_GUI_Juce.h"

#include "Dorrick_ViewComponent.h"

namespace Dorrick
{
IYCBUnknown* Dorrick_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Dorrick_GUI_Juce);
}
void Dorrick_GUI_Juce::CreateViewContents()
{
    auto view = std::make_unique<Dorrick_ViewComponent>(this);
    // Registers the edit texts' view type before the layout is read; kept until the view is gone.
    auto manager = std::make_unique<HidingEditText_Mgr>();
    view->addExtraViewMgr(manager.get());
    view->init();
    SetRootView(view.release());
    mEditTextMgr = std::move(manager);
}

Dorrick_GUI_Juce::~Dorrick_GUI_Juce()
{
    SetRootView(nullptr);
}

} // namespace Dorrick
