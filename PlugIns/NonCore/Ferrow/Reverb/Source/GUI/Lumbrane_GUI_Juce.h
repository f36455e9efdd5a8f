#pragma once
/** Reverb::Lumbrane_GUI_Juce: the multi-type reverb's editor object. */
#include "JEX_CEffectGUI.h"

namespace Reverb
{
/** Editor of the multi-type reverb, whose view reads its layout for the channel formats. [main thread] */
class Lumbrane_GUI_Juce final : public JEX_CEffectGUI
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

  protected:
    void CreateViewContents() override;

  private:
    ~Lumbrane_GUI_Juce() override = default;
};
} // namespace Reverb
