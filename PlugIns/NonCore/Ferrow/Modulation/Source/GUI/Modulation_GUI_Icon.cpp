/*
 * Makes icon providers for the two modulation models that have icons; only these two are
 * instantiated here.
 */
#include "Modulation_GUI_Icon.h"

namespace Modulation
{
template <EModulationModelType N> IYCBUnknown* Modulation_GUI_Icon<N>::Create()
{
    return static_cast<QVR_IYCBEffectGUI_Icon*>(new Modulation_GUI_Icon<N>);
}

template class Modulation_GUI_Icon<eModulationModelType_Morvex>;
template class Modulation_GUI_Icon<eModulationModelType_Tornvel>;
} // namespace Modulation
