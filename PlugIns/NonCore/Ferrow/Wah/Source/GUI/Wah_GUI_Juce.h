#pragma once
/** Wah_GUI_Juce: the wah's editor object. */
#include "QVR_CEffectGUI_Juce.h"

/**
 * Editor of the wah on the JUCE editor base. Creation makes the object only; the view is built when the
 * host asks for the view contents. The wah's own view is not there yet, so the editor shows the base's
 * empty view. [main thread]
 */
class Wah_GUI_Juce final : public QVR_CEffectGUI_Juce
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Wah_GUI_Juce() override = default;
};
