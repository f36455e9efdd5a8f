#include "Delay_GUI_Juce.h"

namespace Delay
{
template <EDelayModelType N> IYCBUnknown* Delay_GUI_Juce<N>::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Delay_GUI_Juce<N>);
}

template <EDelayModelType N> void Delay_GUI_Juce<N>::CreateViewContents()
{
    auto view = std::make_unique<Delay_ViewComponent>(this, N);
    // Registers the edit texts' view type before the layout is read; kept until the view is gone.
    auto manager = std::make_unique<HidingEditText_Mgr>();
    view->addExtraViewMgr(manager.get());
    view->init();
    SetRootView(view.release());
    mEditTextMgr = std::move(manager);
}

template <EDelayModelType N> Delay_GUI_Juce<N>::~Delay_GUI_Juce()
{
    SetRootView(nullptr);
}

template class Delay_GUI_Juce<eDelayModelType_Marrowbay>;
template class Delay_GUI_Juce<eDelayModelType_Quintlevy>;
} // namespace Delay
