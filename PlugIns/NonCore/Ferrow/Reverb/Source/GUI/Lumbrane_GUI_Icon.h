#pragma once
/** Reverb::Lumbrane_GUI_Icon: the multi-type reverb's icon provider, "Lumbrane.png" and "Lumbrane_sel.png". */
#include "Reverb_GUI_Icon.h"

namespace Reverb
{
/** The reverb icon under the multi-type reverb's picture names. [main thread] */
class Lumbrane_GUI_Icon final : public Reverb_GUI_Icon
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    Lumbrane_GUI_Icon() : Reverb_GUI_Icon("Lumbrane.png", "Lumbrane_sel.png") {}
    ~Lumbrane_GUI_Icon() override = default;
};
} // namespace Reverb
