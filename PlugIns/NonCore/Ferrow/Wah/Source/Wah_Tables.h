#pragma once
/** The wah's fixed data: the two pedal maps, the 2x resampler coefficients and the shaper curve. */
#include "Wah_AlgContext.h"

#include <array>

namespace Wah
{
/** Columns of a pedal map row. */
enum EPedalColumn : int
{
    kColumnGain = 0,  ///< output gain g
    kColumnFrequency, ///< filter frequency coefficient F
    kColumnDamping,   ///< filter damping Q
    kColumnLowPass,   ///< low-pass weight L
    kColumnHighPass,  ///< high-pass weight H
    kNumColumns
};

/** Rows of a pedal map: pedal Position 0 to 10. */
inline constexpr int cPedalRows = 11;
using PedalMap = float[cPedalRows][kNumColumns];

/** The "Yowl" voicing. */
extern const PedalMap cHollinWahMapTable;
/** The "Murrow" voicing. */
extern const PedalMap cTesselWahMapTable;

/** 2x up-sampler: taps 0..7 make the even output, 8..15 the odd one; tap k applies to the input k back. */
extern const float cUpSample48kTo96kCoefs[16];
/** 2x down-sampler: taps 0..7 on the even inputs, 8..15 on the odd ones, tap k k pairs back. */
extern const float cDownSample96kTo48kCoefs[16];
} // namespace Wah

namespace LUT
{
/** The wah's shaper curve: 1024 points over the input range -0.92497534 .. 0.92497534. */
inline constexpr float cHollinWahTableMinimum = -0.92497534f;
inline constexpr float cHollinWahTableMaximum = 0.92497534f;
extern const std::array<float, Wah::cShaperPoints> gHollinWahTable;
} // namespace LUT
