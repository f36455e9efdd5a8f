/*
 * Defines the eight process-wide pot tapers and the point lists behind them. FillZeltorTapers
 * clears the gain and feedback-corner tables that both types share and rebuilds them from the
 * given type's lists. It also builds that type's own tables and empties the other type's, so the
 * most recent call decides what every reader sees. The tables must be filled before the
 * coefficient maths reads them.
 */
#include "Zeltor_Tapers.h"

namespace Zeltor
{
// Filled and emptied only by FillZeltorTapers in this file.
QVR_PotTaperTable gDistortionGainTaper;
QVR_PotTaperTable gOpAmp1FeedbackFilterFreqTaper;
QVR_PotTaperTable gZeltorFeedToGndFilterGainFudgeFactor;
QVR_PotTaperTable gZeltorToneTaper;
QVR_PotTaperTable gCallowinTrebFreqTaper;
QVR_PotTaperTable gCallowinTrebGainTaper;
QVR_PotTaperTable gCallowinBassFreqTaper;
QVR_PotTaperTable gCallowinBassGainTaper;

namespace
{
// Explicit points as (knob position, value), fully clockwise first; standard lists hold the values at the
// positions 1.0, 0.9, ... 0.0.
const double gZeltorGainTaperEntries[7][2] = {{1.0, 38}, {0.8, 33}, {0.6, 29}, {0.5, 26},
                                              {0.4, 24}, {0.2, 21}, {0.0, 18}};
// Values are in dB and are turned into gains by DBToGainWithZero: at knob position 0.5 the boost's
// drive gain comes from 28 dB.
const double gCallowinGainTaperEntries[7][2] = {{1.0, 34}, {0.8, 32}, {0.6, 30}, {0.5, 28},
                                                {0.4, 24}, {0.2, 18}, {0.0, 12}};
// Corner frequencies in Hz fall as the knob turns up: position 1.0 gives 6400 Hz, and 0.0 gives
// 45000 Hz.
const double gZeltorOpAmp1FeedbackFilterFreqTaperEntries[7][2] = {
    {1.0, 6400}, {0.8, 9200}, {0.6, 13500}, {0.5, 24000}, {0.4, 30000}, {0.2, 36000}, {0.0, 45000}};
const double gCallowinOpAmp1FeedbackFilterFreqTaperEntries[7][2] = {
    {1.0, 3200}, {0.8, 4600}, {0.6, 7600}, {0.5, 12000}, {0.4, 15000}, {0.2, 18000}, {0.0, 20000}};
// Six points, with none at 0.5; reading piecewise-linearly, position 0.3 lies halfway from 2.6 to
// 4, giving 3.3.
const double gZeltorFeedToGndFilterGainFudgeFactorEntries[6][2] = {{1.0, 2.6}, {0.8, 2.6}, {0.6, 2.6},
                                                                   {0.4, 2.6}, {0.2, 4},   {0.0, 4}};
// clang-format off
const double gZeltorToneTaperVals[11] = {1, 0.986, 0.939, 0.847, 0.621, 0.54, 0.252, 0.115, 0.044, 0.014, 0};
// Standard lists run from position 1.0 down to 0.0 in steps of 0.1, so position 0.5 is the sixth
// value: 1900 Hz here.
const double gCallowinTrebFreqTaperVals[11] = {8400, 3800, 2800, 2400, 2050, 1900, 1500, 1300, 1250, 1225, 1200};
// Position 0.5 reads 0 dB, so a centred Treble knob gives unity gain; the ends reach 18 dB and -28
// dB.
const double gCallowinTrebGainTaperVals[11] = {18, 11, 7.3, 4.5, 2.2, 0, -4.5, -9.3, -14.2, -20.2, -28};
const double gCallowinBassFreqTaperVals[11] = {40, 60, 70, 80, 90, 100, 150, 220, 280, 360, 450};
const double gCallowinBassGainTaperVals[11] = {21.5, 14.2, 9.6, 6, 3, 0, -6, -10, -15, -20, -24.5};
// clang-format on

const QVR::MakeTaperArgs_NotStd11Pt<7> gZeltorGainTaperArgs(gZeltorGainTaperEntries, nullptr,
                                                            &QVR::DBToGainWithZero);
const QVR::MakeTaperArgs_NotStd11Pt<7> gCallowinGainTaperArgs(gCallowinGainTaperEntries, nullptr,
                                                              &QVR::DBToGainWithZero);
const QVR::MakeTaperArgs_NotStd11Pt<7>
    gZeltorOpAmp1FeedbackFilterFreqTaperArgs(gZeltorOpAmp1FeedbackFilterFreqTaperEntries);
const QVR::MakeTaperArgs_NotStd11Pt<7>
    gCallowinOpAmp1FeedbackFilterFreqTaperArgs(gCallowinOpAmp1FeedbackFilterFreqTaperEntries);
const QVR::MakeTaperArgs_NotStd11Pt<6>
    gZeltorFeedToGndFilterGainFudgeFactorArgs(gZeltorFeedToGndFilterGainFudgeFactorEntries);
const QVR::MakeTaperArgs_Std11Pt gZeltorToneTaperArgs(gZeltorToneTaperVals);
const QVR::MakeTaperArgs_Std11Pt gCallowinTrebFreqTaperArgs(gCallowinTrebFreqTaperVals);
const QVR::MakeTaperArgs_Std11Pt gCallowinTrebGainTaperArgs(gCallowinTrebGainTaperVals,
                                                            &QVR::DBToGainWithZero);
const QVR::MakeTaperArgs_Std11Pt gCallowinBassFreqTaperArgs(gCallowinBassFreqTaperVals);
const QVR::MakeTaperArgs_Std11Pt gCallowinBassGainTaperArgs(gCallowinBassGainTaperVals,
                                                            &QVR::DBToGainWithZero);
} // namespace

void FillZeltorTapers(Distortion::EDistortionModelType type)
{
    // The gain and feedback-corner tables are shared by both types: refill them from scratch.
    gDistortionGainTaper.Clear();
    gOpAmp1FeedbackFilterFreqTaper.Clear();
    // Lumtane builds the boost lists and empties the overdrive-only tables.
    if (type == Distortion::eDistortionModelType_Lumtane)
    {
        QVR::MakeTaper(&gDistortionGainTaper, gCallowinGainTaperArgs);
        QVR::MakeTaper(&gOpAmp1FeedbackFilterFreqTaper, gCallowinOpAmp1FeedbackFilterFreqTaperArgs);
        QVR::MakeTaper(&gCallowinTrebFreqTaper, gCallowinTrebFreqTaperArgs);
        QVR::MakeTaper(&gCallowinTrebGainTaper, gCallowinTrebGainTaperArgs);
        QVR::MakeTaper(&gCallowinBassFreqTaper, gCallowinBassFreqTaperArgs);
        QVR::MakeTaper(&gCallowinBassGainTaper, gCallowinBassGainTaperArgs);
        gZeltorFeedToGndFilterGainFudgeFactor.Clear();
        gZeltorToneTaper.Clear();
        return;
    }
    // Every type other than Lumtane takes this path and gets the overdrive lists.
    QVR::MakeTaper(&gDistortionGainTaper, gZeltorGainTaperArgs);
    QVR::MakeTaper(&gOpAmp1FeedbackFilterFreqTaper, gZeltorOpAmp1FeedbackFilterFreqTaperArgs);
    QVR::MakeTaper(&gZeltorFeedToGndFilterGainFudgeFactor, gZeltorFeedToGndFilterGainFudgeFactorArgs);
    QVR::MakeTaper(&gZeltorToneTaper, gZeltorToneTaperArgs);
    // The boost-only tables are emptied so that none of them holds another type's points.
    gCallowinTrebFreqTaper.Clear();
    gCallowinTrebGainTaper.Clear();
    gCallowinBassFreqTaper.Clear();
    gCallowinBassGainTaper.Clear();
}
} // namespace Zeltor
