/*
 * Creates the editor for each of the five distortion models. Create only makes the object.
 * CreateViewContents later builds the view, attaches an edit-text manager to it, and hands the
 * view to the base. The manager is kept as a member so that it outlives the view, which the
 * destructor removes first.
 */
#include "Distortion_GUI_Juce.h"

#include "Distortion_ViewComponent.h"

namespace Distortion
{
template <EDistortionModelType T> IYCBUnknown* Distortion_GUI_Juce<T>::Create()
{
    return static_cast<QVR_IYCBEffectGUI*>(new Distortion_GUI_Juce<T>);
}

template <EDistortionModelType T> void Distortion_GUI_Juce<T>::CreateViewContents()
{
    auto view = std::make_unique<Distortion_ViewComponent>(this, T);
    // Registers the edit texts' view type before the layout is read; kept until the view is gone.
    auto manager = std::make_unique<HidingEditText_Mgr>();
    // The manager is attached before init so that the layout reading in init can use its view
    // type.
    view->addExtraViewMgr(manager.get());
    view->init();
    // Ownership of the view passes to the base here, and the manager is moved into the member only
    // after the view is in place.
    SetRootView(view.release());
    mEditTextMgr = std::move(manager);
}

template <EDistortionModelType T> Distortion_GUI_Juce<T>::~Distortion_GUI_Juce()
{
    SetRootView(nullptr);
}

template class Distortion_GUI_Juce<eDistortionModelType_Morvainster>;
template class Distortion_GUI_Juce<eDistortionModelType_Grindelwick>;
template class Distortion_GUI_Juce<eDistortionModelType_Kestrowell>;
template class Distortion_GUI_Juce<eDistortionModelType_Lumtane>;
template class Distortion_GUI_Juce<eDistortionModelType_Gorsewick>;
} // namespace Distortion
