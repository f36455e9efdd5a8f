#include "Delay_GUI_Juce.h"

namespace Delay
{
template <EDelayModelType N> IYCBUnknown* Delay_GUI_Juce<N>::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Delay_GUI_Juce<N>);
}

template <EDelayModelType N> void Delay_GUI_Juce<N>::CreateViewContents()
{
    auto* view = new Delay_ViewComponent(this, N);
    SetRootView(view);
    view->init();
}

template class Delay_GUI_Juce<eDelayModelType_Marrowbay>;
template class Delay_GUI_Juce<eDelayModelType_Quintlevy>;
} // namespace Delay
