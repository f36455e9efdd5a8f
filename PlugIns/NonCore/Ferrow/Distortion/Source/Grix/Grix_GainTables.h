#pragma once
/**
 * The op-amp distortion's gain tables: for each Distortion knob row (0, 1, 2, 2.75, 3.5, 5, 6.5, 8, 9, 10)
 * and each input-level column (0 .. 10), the feed-to-ground gain, the compensation-capacitor gain and the
 * output gain. Grindel: model type 1; Grix: model type 0. Row r, column c is entry 11 r + c.
 */
namespace LUT
{
inline constexpr int cGrixGainRows = 10;
inline constexpr int cGrixGainColumns = 11;
inline constexpr int cGrixGainTableSize = 112; ///< 110 entries and two zeros

extern const float gGrindlFdToGndGain[cGrixGainTableSize];
extern const float gGrindlCompCapGain[cGrixGainTableSize];
extern const float gGrindlOutGain[cGrixGainTableSize];
extern const float gGrixFdToGndGain[cGrixGainTableSize];
extern const float gGrixCompCapGain[cGrixGainTableSize];
extern const float gGrixOutGain[cGrixGainTableSize];

/** The range of the gain-table index the circuit reads the packet's 11 entries over. */
inline constexpr float cGrixCntrlSetMinInput = 0.0f;
inline constexpr float cGrixCntrlSetMaxInput = 10.0f;
} // namespace LUT
