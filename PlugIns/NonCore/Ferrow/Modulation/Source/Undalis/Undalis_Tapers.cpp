/*
 * Builds ten process-wide pot tapers, each from its own measured list of (key, value) points, by
 * passing every list through Fill to the shared taper builder. FillUndalisTapers writes the
 * tables, and lookups elsewhere read whatever it last wrote. Refilling from the same lists
 * rebuilds the same curves, so repeated calls change nothing.
 */
#include "Undalis_Tapers.h"

namespace Undalis
{
QVR_PotTaperTable gQuarnelSpeedTaper;
QVR_PotTaperTable gQuarnelLFORateToKnobSetting;
QVR_PotTaperTable gQuarnelLFODepthVoltageTaper;
QVR_PotTaperTable gQuarnelLFODepthVoltageSpeedTweakTaper;
QVR_PotTaperTable gQuarnelLFOOffsetVoltageTaper;
QVR_PotTaperTable gQuarnelLFOOffsetVoltageSpeedTweakTaper;
QVR_PotTaperTable gQuarnelLFOSquareFactorTaper;
QVR_PotTaperTable gQuarnelTriSawFactorTaper;
QVR_PotTaperTable gQuarnelTriSawFactorSpeedTweakTaper;
QVR_PotTaperTable gQuarnelPhotoCellSmoothingFreqTaper;

namespace
{
// (key, value) pairs as the circuit was measured; keys are knob positions, or rates in Hz for the
// rate-to-knob table.
const double cSpeed[5][2] = {{1.0, 8.6}, {0.8, 3.8}, {0.5, 2.4}, {0.2, 1.7}, {0.0, 1.0}};
// The speed points with key and value swapped, which makes this the inverse of the speed taper:
// 3.8 Hz maps back to knob 0.8, and 8.6 Hz maps back to knob 1.
const double cRateToKnob[5][2] = {{8.6, 1.0}, {3.8, 0.8}, {2.4, 0.5}, {1.7, 0.2}, {1.0, 0.0}};
const double cDepthVoltage[4][2] = {{1.0, 5.2}, {0.8, 4.4}, {0.5, 2.5}, {0.0, 0.0}};
// Not monotonic: the factor rises from 1.0 at knob 0 to a peak of 1.8 at knob 0.6, then falls to
// 1.15 at knob 1.
const double cDepthSpeedTweak[6][2] = {{1.0, 1.15}, {0.8, 1.73}, {0.6, 1.8},
                                       {0.5, 1.74}, {0.2, 1.49}, {0.0, 1.0}};
const double cOffsetVoltage[5][2] = {{1.0, 9.0}, {0.8, 9.0}, {0.5, 9.8}, {0.2, 9.8}, {0.0, 9.8}};
// These are additions in volts and go negative below the middle: knob 0 subtracts 0.5 V, and knob
// 1 adds 1 V.
const double cOffsetSpeedTweak[4][2] = {{1.0, 1.0}, {0.8, 0.2}, {0.5, -0.2}, {0.0, -0.5}};
const double cSquareFactor[5][2] = {{1.0, 1.4}, {0.8, 1.4}, {0.5, 1.4}, {0.2, 1.4}, {0.0, 1.0}};
const double cTriSaw[3][2] = {{1.0, 0.3}, {0.8, 0.38}, {0.5, 0.44}};
const double cTriSawSpeedTweak[3][2] = {{1.0, 0.06}, {0.8, 0.02}, {0.5, 0.0}};
const double cSmoothingFreq[4][2] = {{1.0, 22.0}, {0.8, 15.0}, {0.5, 14.0}, {0.0, 14.0}};

// N is deduced from the array's first dimension, so each point count comes from its array and no
// separate count has to be kept in step with it.
template <int N> void Fill(QVR_PotTaperTable& table, const double (&points)[N][2])
{
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<N>(points));
}
} // namespace

void FillUndalisTapers()
{
    Fill(gQuarnelSpeedTaper, cSpeed);
    Fill(gQuarnelLFORateToKnobSetting, cRateToKnob);
    Fill(gQuarnelLFODepthVoltageTaper, cDepthVoltage);
    Fill(gQuarnelLFODepthVoltageSpeedTweakTaper, cDepthSpeedTweak);
    Fill(gQuarnelLFOOffsetVoltageTaper, cOffsetVoltage);
    Fill(gQuarnelLFOOffsetVoltageSpeedTweakTaper, cOffsetSpeedTweak);
    Fill(gQuarnelLFOSquareFactorTaper, cSquareFactor);
    Fill(gQuarnelTriSawFactorTaper, cTriSaw);
    Fill(gQuarnelTriSawFactorSpeedTweakTaper, cTriSawSpeedTweak);
    Fill(gQuarnelPhotoCellSmoothingFreqTaper, cSmoothingFreq);
}
} // namespace Undalis
