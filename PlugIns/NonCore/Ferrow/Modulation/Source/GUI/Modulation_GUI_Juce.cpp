/*
 * Builds the editor for modulation model N. The view for model N is made and initialised with the
 * edit-text manager attached, then handed to the base as the root view, and the manager is kept
 * alongside it. Only four models are instantiated.
 */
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
    auto view = std::make_unique<Modulation_ViewComponent>(this, N);
    // Registers the edit texts' view type before the layout is read; kept until the view is gone.
    auto manager = std::make_unique<HidingEditText_Mgr>();
    view->addExtraViewMgr(manager.get());
    view->init();
    SetRootView(view.release());
    mEditTextMgr = std::move(manager);
}

template <EModulationModelType N> Modulation_GUI_Juce<N>::~Modulation_GUI_Juce()
{
    // The root view is cleared before the manager member is destroyed.
    SetRootView(nullptr);
}

template class Modulation_GUI_Juce<eModulationModelType_Vantor>;
template class Modulation_GUI_Juce<eModulationModelType_Undalis>;
template class Modulation_GUI_Juce<eModulationModelType_Morvex>;
template class Modulation_GUI_Juce<eModulationModelType_Tornvel>;
} // namespace Modulation
