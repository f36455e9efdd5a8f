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
    auto* view = new Brettle_ViewComponent(this);
    SetRootView(view);
    view->init();
}

} // namespace Reverb
