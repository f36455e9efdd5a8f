#pragma once
/** Dorrick::Dorrick_GUI_Juce: the compressor's editor object. */
#include "QVR_CEffectGUI_Juce.h"

namespace Dorrick
{
/**
 * The compressor's editor on the JUCE editor base. Creation makes the object only; the view is built when
 * the host asks for the view contents. Its own view is not there yet, so the editor shows the base's empty
 * view. [main thread]
 */
class Dorrick_GUI_Juce final : public QVR_CEffectGUI_Juce
{
  public:
    /** Create procedure 1: a new editor, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Dorrick_GUI_Juce() override = default;
};
} // namespace Dorrick
