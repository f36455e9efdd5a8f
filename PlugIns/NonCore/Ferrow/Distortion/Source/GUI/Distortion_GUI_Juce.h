#pragma once
/** Distortion::Distortion_GUI_Juce: the distortion models' editor object. */
#include "Distortion_ModelType.h"
#include "HidingEditText.h"
#include "JEX_CEffectGUI.h"

#include <memory>

namespace Distortion
{
/**
 * Editor of distortion model T: its view reads the model's layout. Creation makes the object only; the view
 * is built when the host asks for the view contents. [main thread]
 */
template <EDistortionModelType T> class Distortion_GUI_Juce final : public JEX_CEffectGUI
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

    static constexpr EDistortionModelType csModelType = T;

  protected:
    void CreateViewContents() override;

  private:
    /** Deletes the view first, while the edit texts' manager it uses is still here, then the manager. */
    ~Distortion_GUI_Juce() override;

    std::unique_ptr<HidingEditText_Mgr> mEditTextMgr;
};

extern template class Distortion_GUI_Juce<eDistortionModelType_Morvainster>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Grindelwick>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Kestrowell>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Lumtane>;
extern template class Distortion_GUI_Juce<eDistortionModelType_Gorsewick>;
} // namespace Distortion
