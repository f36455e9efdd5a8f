#include "Wah_GUI_Juce.h"

IYCBUnknown* Wah_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Wah_GUI_Juce);
}
