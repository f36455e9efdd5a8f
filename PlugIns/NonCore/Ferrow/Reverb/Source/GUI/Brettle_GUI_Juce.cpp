#include "Brettle_GUI_Juce.h"

namespace Reverb
{
IYCBUnknown* Brettle_GUI_Juce::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Brettle_GUI_Juce);
}
} // namespace Reverb
