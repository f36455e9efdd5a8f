#pragma once
/** Reverb::Brettle_GUI_Icon: the spring reverb's icon provider, "Brettle.png" and "Brettle_sel.png". */
#include "Ferrow_GUI_Icon.h"

namespace Reverb
{
/** The spring reverb's picture names. */
struct SBrettleIconNames
{
    static constexpr const char* csPlainName = "Brettle.png";
    static constexpr const char* csSelectedName = "Brettle_sel.png";
};

/** The family's icon under the spring reverb's picture names. [main thread] */
class Brettle_GUI_Icon final : public Ferrow::Ferrow_GUI_Icon<SBrettleIconNames>
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Brettle_GUI_Icon() override = default;
};
} // namespace Reverb
