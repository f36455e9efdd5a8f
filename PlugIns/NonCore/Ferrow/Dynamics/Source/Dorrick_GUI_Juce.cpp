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
    auto* view = new Dorrick_ViewComponent(this);
    SetRootView(view);
    view->init();
}

} // namespace Dorrick
