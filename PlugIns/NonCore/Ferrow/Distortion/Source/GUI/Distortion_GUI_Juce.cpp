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
    auto* view = new Distortion_ViewComponent(this, T);
    SetRootView(view);
    view->init();
}

template class Distortion_GUI_Juce<eDistortionModelType_Morvainster>;
template class Distortion_GUI_Juce<eDistortionModelType_Grindelwick>;
template class Distortion_GUI_Juce<eDistortionModelType_Kestrowell>;
template class Distortion_GUI_Juce<eDistortionModelType_Lumtane>;
template class Distortion_GUI_Juce<eDistortionModelType_Gorsewick>;
} // namespace Distortion
