/*
 * Creates the multi-type reverb's editor, whose root view picks its layout from the controller's
 * channel formats.
 */
#include "Lumbrane_GUI_Juce.h"

#include "Reverb_ViewComponents.h"

namespace Reverb
{
IYCBUnknown* Lumbrane_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Lumbrane_GUI_Juce);
}
void Lumbrane_GUI_Juce::CreateViewContents()
{
    SetRootView(new Lumbrane_ViewComponent(this));
}

} // namespace Reverb
