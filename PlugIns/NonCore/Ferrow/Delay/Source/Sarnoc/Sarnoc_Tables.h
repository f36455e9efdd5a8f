#pragma once
/**
 * The bucket-brigade delay's transfer curves and its clock LFO cycle, generated once at load. The state block
 * holds copies; the process function reads them through interpolated lookups.
 */
#include <array>

namespace LUT
{
inline constexpr int cSarnocDlyPoints = 1024;
inline constexpr float cSarnocDlyMinInput = -5.1086764f;
inline constexpr float cSarnocDlyMaxInput = 5.1086764f;
/** The stage line's transfer curve: saturating from -0.9697 to 0.9986 over the input range. */
extern const std::array<float, cSarnocDlyPoints> gSarnocDlyTable;

inline constexpr int cCompanderPoints = 256;
inline constexpr float cCompGainMinInput = 0.0f;
inline constexpr float cCompGainMaxInput = 1.0f;
/** Compressor gain by envelope: 16 at 0, falling to 0.4814 at 1. */
extern const std::array<float, cCompanderPoints> gCompGain;

inline constexpr float cExpGainMinInput = 0.0f;
inline constexpr float cExpGainMaxInput = 1.0f;
/** Expander gain by envelope: 0.00001 at 0, rising to 2.0969 at 1. */
extern const std::array<float, cCompanderPoints> gExpGain;

inline constexpr int cSarnocLFOPoints = 256;
/**
 * The clock LFO: point i at phase i/254, so that a lookup over the phase 0 .. 1 with 255 points (last index
 * 254) reads exactly one cycle and meets itself at the wrap; the last point continues the cycle.
 */
extern const std::array<float, cSarnocLFOPoints> gSarnocLFO;
} // namespace LUT
