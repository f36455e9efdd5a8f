#pragma once
/** Wah_GUI_Juce: the wah's editor object. */
#include "JEX_CEffectGUI.h"

/**
 * Editor of the wah on the JUCE editor base. Creation makes the object only; the view is built when the
 * host asks for the view contents. [main thread]
 */
class Wah_GUI_Juce final : public JEX_CEffectGUI
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

  protected:
    void CreateViewContents() override;

  private:
    ~Wah_GUI_Juce() override = default;
};
