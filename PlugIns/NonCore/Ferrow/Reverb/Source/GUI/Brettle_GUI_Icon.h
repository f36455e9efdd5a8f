#pragma once
/** Reverb::Brettle_GUI_Icon: the spring reverb's icon provider, "Brettle.png" and "Brettle_sel.png". */
#include "Reverb_GUI_Icon.h"

namespace Reverb
{
/** The reverb icon under the spring reverb's picture names. [main thread] */
class Brettle_GUI_Icon final : public Reverb_GUI_Icon
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    Brettle_GUI_Icon() : Reverb_GUI_Icon("Brettle.png", "Brettle_sel.png") {}
    ~Brettle_GUI_Icon() override = default;
};
} // namespace Reverb
