#pragma once
/** The photocell phaser's phase-filter tables: lamp voltage to the coefficients of its four all-pass
 * sections. */
#include "Undalis_Coefs.h"

#include <cstdint>

namespace Undalis
{
/** Rows that carry a lamp voltage: row r stands for r x 18 / 255 volts. */
inline constexpr int32_t cLampRows = 256;
/** The lamp's highest voltage. */
inline constexpr float cLampVolts = 18.0f;

/**
 * Corner frequency (Hz) of all-pass section `column` (0..3) at lamp row `row` (0..255), before any limit by
 * the rate. The sections' corners are set by photocells lit by the lamp: a photocell's resistance falls by
 * decades as the light rises, so the corner (inversely proportional to the resistance) is modelled as a
 * smooth curve in log frequency through the corners measured at rows 0, 32, ..., 224, 250 and 255: a
 * not-a-knot cubic spline of ln(corner) over the row. Section 1 shares section 0's photocell with a
 * capacitor 24.01 times smaller.
 */
double CornerFrequency(int32_t row, int32_t column) noexcept;

/** c = 1 - a of a first-order all-pass section at corner fc running at fs: 2t / (1 + t), t = tan(pi
    min(fc, 0.99 fs / 2) / fs). */
float AllPassCoefficient(double corner, double sampleRate) noexcept;

/**
 * The table for an input (stereo or not) and base rate fs': rows 0..255 with the coefficients of columns 0
 * and 1 at fs' and of columns 2 and 3 at fs' (stereo input) or 2 fs' (mono: the upper sections run at twice
 * the rate); row 256 is zeros. The 44.1 kHz tables serve 1 <= trunc(fs') <= 46000, the 48 kHz ones every
 * other rate. The tables are made once, at first use. [main thread]
 */
const float (*PhaseFilterTable(bool stereoInput, float baseRate) noexcept)[cTableColumns];
} // namespace Undalis
