#pragma once
/** Reverb::Lumbrane_GUI_Icon: the multi-type reverb's icon provider, "Lumbrane.png" and "Lumbrane_sel.png".
 */
#include "Ferrow_GUI_Icon.h"

namespace Reverb
{
/** The multi-type reverb's picture names. */
struct SLumbraneIconNames
{
    static constexpr const char* csPlainName = "Lumbrane.png";
    static constexpr const char* csSelectedName = "Lumbrane_sel.png";
};

/** The family's icon under the multi-type reverb's picture names. [main thread] */
class Lumbrane_GUI_Icon final : public Ferrow::Ferrow_GUI_Icon<SLumbraneIconNames>
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Lumbrane_GUI_Icon() override = default;
};
} // namespace Reverb
