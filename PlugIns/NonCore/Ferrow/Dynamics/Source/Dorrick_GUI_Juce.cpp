#include "Dorrick_GUI_Juce.h"

namespace Dorrick
{
IYCBUnknown* Dorrick_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Dorrick_GUI_Juce);
}
} // namespace Dorrick
