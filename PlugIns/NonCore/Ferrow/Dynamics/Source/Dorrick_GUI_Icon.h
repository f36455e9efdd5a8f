#pragma once
/** Dorrick::Dorrick_GUI_Icon: the compressor's icon provider. */
#include "QVR_CEffectGUI_Icon.h"

namespace Dorrick
{
/** The compressor's icon provider. Its pictures are not there yet, so it keeps the base's answers (no icon
    types, no layers). [main thread] */
class Dorrick_GUI_Icon final : public QVR_CEffectGUI_Icon
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Dorrick_GUI_Icon() override = default;
};
} // namespace Dorrick
