/*
 * Makes the wah editor; its root view is built only when the host requests it.
 */
#include "Wah_GUI_Juce.h"

#include "Wah_ViewComponent.h"

IYCBUnknown* Wah_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Wah_GUI_Juce);
}

void Wah_GUI_Juce::CreateViewContents()
{
    SetRootView(new Wah_ViewComponent(this));
}
