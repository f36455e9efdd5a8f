#include "Modulation_GUI_Juce.h"

namespace Modulation
{
template <EModulationModelType N> IYCBUnknown* Modulation_GUI_Juce<N>::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Modulation_GUI_Juce<N>);
}

template class Modulation_GUI_Juce<eModulationModelType_Vantor>;
template class Modulation_GUI_Juce<eModulationModelType_Undalis>;
template class Modulation_GUI_Juce<eModulationModelType_Morvex>;
template class Modulation_GUI_Juce<eModulationModelType_Tornvel>;
} // namespace Modulation
