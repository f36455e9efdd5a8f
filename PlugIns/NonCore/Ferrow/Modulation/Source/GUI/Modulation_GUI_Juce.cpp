#include "Modulation_GUI_Juce.h"

#include "Modulation_ViewComponent.h"

namespace Modulation
{
template <EModulationModelType N> IYCBUnknown* Modulation_GUI_Juce<N>::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Modulation_GUI_Juce<N>);
}

template <EModulationModelType N> void Modulation_GUI_Juce<N>::CreateViewContents()
{
    auto* view = new Modulation_ViewComponent(this, N);
    SetRootView(view);
    view->init();
}

template class Modulation_GUI_Juce<eModulationModelType_Vantor>;
template class Modulation_GUI_Juce<eModulationModelType_Undalis>;
template class Modulation_GUI_Juce<eModulationModelType_Morvex>;
template class Modulation_GUI_Juce<eModulationModelType_Tornvel>;
} // namespace Modulation
