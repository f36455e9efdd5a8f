#pragma once
/**
 * The spring reverb's filter sets, generated from their designs at the two rates of the 44.1/48 kHz family:
 * the driver-and-pickup filter (eight biquads) and the four dispersion chains of 20 sections. Every section
 * is stored as (b0, b1, b2, A1, A2) for w = x + A1 w1 + A2 w2, y = b0 w + b1 w1 + b2 w2: the denominator's
 * coefficients over a0 with their signs reversed, the numerator's over a0.
 */
#include <array>
#include <cstdint>

namespace Reverb
{
struct SBrettleSection
{
    float b0, b1, b2, A1, A2;
};

inline constexpr int cBrettleDriverSections = 8;
inline constexpr int cBrettleDispersionSections = 20;
inline constexpr int cBrettleChains = 4; ///< A1 (line 0), A2 (line 3), B1 (line 8), B2 (line 11)

using SBrettleDriverTable = std::array<SBrettleSection, cBrettleDriverSections>;
using SBrettleChainTable = std::array<SBrettleSection, cBrettleDispersionSections>;

extern const SBrettleDriverTable cDriverPickupFilterCoefs48k;
extern const SBrettleDriverTable cDriverPickupFilterCoefs44k;
extern const SBrettleChainTable cDiffusionA1Coefs48k;
extern const SBrettleChainTable cDiffusionA2Coefs48k;
extern const SBrettleChainTable cDiffusionB1Coefs48k;
extern const SBrettleChainTable cDiffusionB2Coefs48k;
extern const SBrettleChainTable cDiffusionA1Coefs44k;
extern const SBrettleChainTable cDiffusionA2Coefs44k;
extern const SBrettleChainTable cDiffusionB1Coefs44k;
extern const SBrettleChainTable cDiffusionB2Coefs44k;

/** The four dispersion chains of a set, in chain order. */
struct SBrettleDispersionSet
{
    const SBrettleSection* mChains[cBrettleChains];
};
/** Set 1 is designed at 48000 Hz, set 0 at 44100 Hz. */
const SBrettleDispersionSet& BrettleDispersionSet(int32_t set) noexcept;

/** The four chains of a set side by side, section by section, so one section of all four runs at once. */
struct SBrettleDispersionLanes
{
    float b0[cBrettleDispersionSections][cBrettleChains];
    float b1[cBrettleDispersionSections][cBrettleChains];
    float b2[cBrettleDispersionSections][cBrettleChains];
    float A1[cBrettleDispersionSections][cBrettleChains];
    float A2[cBrettleDispersionSections][cBrettleChains];
};
const SBrettleDispersionLanes& BrettleDispersionLanes(int32_t set) noexcept;
const SBrettleSection* BrettleDriverSet(int32_t set) noexcept;
/** The set a family rate takes: the 48 kHz one above 46000 and up to 51000 Hz, the 44.1 kHz one otherwise. */
int32_t BrettleFilterSet(double familyRate) noexcept;

/** Designers, in double precision, stored in single precision. */
SBrettleSection BrettleHighPass(double frequency, double q, double rate);
SBrettleSection BrettleHighShelf(double frequency, double gainDb, double q, double rate);
SBrettleSection BrettlePeaking(double frequency, double gainDb, double q, double rate);
/** Second-order all-pass around `frequency`, its width set by q: b0 = -A2, b1 = -A1, b2 = 1. */
SBrettleSection BrettleAllpass(double frequency, double q, double rate);
} // namespace Reverb
