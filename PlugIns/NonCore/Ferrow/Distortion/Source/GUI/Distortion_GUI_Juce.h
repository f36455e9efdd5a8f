#pragma once
/** Distortion::Distortion_GUI_Juce: the distortion models' editor object. */
#include "Distortion_ModelType.h"

#include "QVR_CEffectGUI_Juce.h"

namespace Distortion
{
/**
 * Editor of distortion model T on the JUCE editor base. Creation makes the object only; the view is built
 * when the host asks for the view contents. The category's own view is not there yet, so the editor shows
 * the base's empty view. [main thread]
 */
template <EDistortionModelType T> class Distortion_GUI_Juce final : public QVR_CEffectGUI_Juce
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

    static constexpr EDistortionModelType csModelType = T;

  private:
    ~Distortion_GUI_Juce() override = default;
};

extern template class Distortion_GUI_Juce<eDistortionModelType_Morvainster>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Grindelwick>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Kestrowell>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Lumtane>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Gorsewick>;
} // namespace Distortion
