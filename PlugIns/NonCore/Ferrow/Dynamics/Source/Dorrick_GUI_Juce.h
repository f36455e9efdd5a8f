#pragma once
/** Dorrick::Dorrick_GUI_Juce: the compressor's editor object. */
#include "HidingEditText.h"
#include "JEX_CEffectGUI.h"

#include <memory>

namespace Dorrick
{
/**
 * The compressor's editor on the JUCE editor base. Creation makes the object only; the view is built when
 * the host asks for the view contents. [main thread]
 */
class Dorrick_GUI_Juce final : public JEX_CEffectGUI
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

  protected:
    void CreateViewContents() override;

  private:
    /** Deletes the view first, while the edit texts' manager it uses is still here, then the manager. */
    ~Dorrick_GUI_Juce() override;

    std::unique_ptr<HidingEditText_Mgr> mEditTextMgr;
};
} // namespace Dorrick
