/*
 * Emits the 16-sample bypass cross-fade here once, matching the header's extern declaration.
 */
#include "Ferrow_BypassSmoothing.h"

namespace Ferrow
{
template void ProcessBypassSmoothingPreserveTailEnd<16>(const float* const*, float* const*,
                                                        SSmoothBypassState&, int32_t, int32_t) noexcept;
} // namespace Ferrow
