#include "Lumbrane_GUI_Juce.h"

namespace Reverb
{
IYCBUnknown* Lumbrane_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Lumbrane_GUI_Juce);
}
} // namespace Reverb
