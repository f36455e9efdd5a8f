#pragma once
/** Reverb::Brettle_GUI_Juce: the spring reverb's editor object. */
#include "QVR_CEffectGUI_Juce.h"

namespace Reverb
{
/** Editor on the JUCE editor base. The reverb's own view is not there yet, so it shows the base's empty
    view. [main thread] */
class Brettle_GUI_Juce final : public QVR_CEffectGUI_Juce
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Brettle_GUI_Juce() override = default;
};
} // namespace Reverb
