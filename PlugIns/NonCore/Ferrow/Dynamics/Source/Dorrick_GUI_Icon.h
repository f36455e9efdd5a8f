#pragma once
/** Dorrick::Dorrick_GUI_Icon: the compressor's icon provider, "Plumbrinn.png" and "Plumbrinn_sel.png". */
#include "Ferrow_GUI_Icon.h"

namespace Dorrick
{
/** The compressor's picture names (spelled with a double n). */
struct SDorrickIconNames
{
    static constexpr const char* csPlainName = "Plumbrinn.png";
    static constexpr const char* csSelectedName = "Plumbrinn_sel.png";
};

/** The family's icon under the compressor's picture names. [main thread] */
class Dorrick_GUI_Icon final : public Ferrow::Ferrow_GUI_Icon<SDorrickIconNames>
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

  private:
    ~Dorrick_GUI_Icon() override = default;
};
} // namespace Dorrick
