#pragma once
/** Reverb::Brettle_GUI_Icon: the spring reverb's icon provider. */
#include "QVR_CEffectGUI_Icon.h"

namespace Reverb
{
/** Icon provider on the icon base; until the reverb has its pictures it keeps the base's answers.
    [main thread] */
class Brettle_GUI_Icon final : public QVR_CEffectGUI_Icon
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();
};
} // namespace Reverb
