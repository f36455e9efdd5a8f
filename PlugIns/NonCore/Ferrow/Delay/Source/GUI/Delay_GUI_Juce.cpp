#include "Delay_GUI_Juce.h"

namespace Delay
{
template <EDelayModelType N> IYCBUnknown* Delay_GUI_Juce<N>::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Delay_GUI_Juce<N>);
}

template class Delay_GUI_Juce<eDelayModelType_Marrowbay>;
template class Delay_GUI_Juce<eDelayModelType_Quintlevy>;
} // namespace Delay
