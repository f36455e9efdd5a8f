#pragma once
/**
 * The family's shared soft-clipping transfer curves. Each is 1024 points over -2 .. 2 (point i at
 * -2 + 4i/1023), odd, rising, with slope 1 at 0; models read them through Ferrow::SetWaveShaperTable.
 */
#include <array>

namespace LUT
{
inline constexpr int cSoftClipperPoints = 1024;

inline constexpr float cSoftClipper16p0MinInput = -2.0f;
inline constexpr float cSoftClipper16p0MaxInput = 2.0f;
/** Hard knee: the identity to about 0.95, then a short bend to exactly +-1 at +-1.5, flat beyond. */
extern const std::array<float, cSoftClipperPoints> gSoftClipper16p0;

inline constexpr float cSoftClipper2p0MinInput = -2.0f;
inline constexpr float cSoftClipper2p0MaxInput = 2.0f;
/** Soft knee: bends from about 0.5 and approaches +-1 only at the ends of the range. */
extern const std::array<float, cSoftClipperPoints> gSoftClipper2p0;

/**
 * A hard-knee clipper curve of the same form as gSoftClipper16p0 with its limit at +-limit: the identity up
 * to a knee, then a bend to exactly +-limit with slope 0 at +-1.5, flat beyond; the knee is placed so that
 * point `point` reads `value`. For the curves of a single model.
 */
std::array<float, cSoftClipperPoints> MakeHardKneeClipper(double limit, int point, double value);
} // namespace LUT
