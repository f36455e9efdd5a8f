#pragma once
/** Reverb::Brettle_GUI_Juce: the spring reverb's editor object. */
#include "JEX_CEffectGUI.h"

namespace Reverb
{
/** Editor of the spring reverb, whose view reads its layout for the instance's input. [main thread] */
class Brettle_GUI_Juce final : public JEX_CEffectGUI
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

  protected:
    void CreateViewContents() override;

  private:
    ~Brettle_GUI_Juce() override = default;
};
} // namespace Reverb
