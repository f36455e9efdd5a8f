#pragma once
/** Reverb::Brettle_GUI_Juce: the spring reverb's editor object. */
#include "HidingEditText.h"
#include "JEX_CEffectGUI.h"

#include <memory>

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
    /** Deletes the view first, while the edit texts' manager it uses is still here, then the manager. */
    ~Brettle_GUI_Juce() override;

    std::unique_ptr<HidingEditText_Mgr> mEditTextMgr;
};
} // namespace Reverb
