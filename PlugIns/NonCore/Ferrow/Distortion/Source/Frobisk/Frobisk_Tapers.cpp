/*
 * Defines the seven process-wide pot taper tables and the point lists they are built from.
 * FillFrobiskTapers turns each list into its table, so any lookup made before that call reads an
 * unfilled table. Most lists give (position, value) pairs with position running down from 1 to 0,
 * and the two dB lists are converted to gains through a converter.
 */
#include "Frobisk_Tapers.h"

namespace Frobisk
{
QVR_PotTaperTable gFrobiskGainTaper;
QVR_PotTaperTable gQ1BiasTaper;
QVR_PotTaperTable gFrobiskOutLevelTaper;
QVR_PotTaperTable gQ1FeedbackFilterFreqTaper;
QVR_PotTaperTable gQ2FeedbackFilterFreqTaper;
QVR_PotTaperTable gFrobiskToneTaper;
QVR_PotTaperTable gFrobiskToneGainCompTaper;

namespace
{
// Points as (knob position, value), fully clockwise first.
const double gFrobiskGainTaperVals[7][2] = {{1.0, 0},   {0.8, -2},  {0.6, -5}, {0.5, -9},
                                            {0.4, -11}, {0.2, -14}, {0.0, -32}};
// Position 0.5 and position 0.2 both give 0.6, so the bias stays flat over that span.
const double gQ1BiasTaperVals[5][2] = {{1.0, 0.82}, {0.8, 0.68}, {0.5, 0.6}, {0.2, 0.6}, {0.0, 0.56}};
const double gFrobiskOutLevelTaperVals[5][2] = {{1.0, 1}, {0.8, 0.9}, {0.5, 0.54}, {0.2, 0.11}, {0.0, 0}};
const double gQ1FeedbackFilterFreqTaperVals[5][2] = {
    {1.0, 4500}, {0.8, 3200}, {0.5, 2950}, {0.2, 2800}, {0.0, 2400}};
// This list has only two points, so the corner is a straight line, for example 3000 Hz at position
// 0.5.
const double gQ2FeedbackFilterFreqTaperVals[2][2] = {{1.0, 3200}, {0.0, 2800}};
// This list holds values only; the Std11Pt argument form supplies their positions.
const double gFrobiskToneTaperVals[11] = {1, 0.98, 0.91, 0.76, 0.65, 0.51, 0.37, 0.23, 0.11, 0.05, 0.02};
const double gFrobiskToneGainCompTaperVals[7][2] = {{1.0, -0.8}, {0.8, -0.8}, {0.6, -0.2}, {0.5, 0},
                                                    {0.4, -0.2}, {0.2, -0.8}, {0.0, -0.8}};

// These points are in dB. Position 0.8 is -2 dB, which is about 0.794 as a gain.
const QVR::MakeTaperArgs_NotStd11Pt<7> gFrobiskGainTaperArgs(gFrobiskGainTaperVals, nullptr,
                                                             &QVR::DBToGainWithZero);
const QVR::MakeTaperArgs_NotStd11Pt<5> gQ1BiasTaperArgs(gQ1BiasTaperVals);
const QVR::MakeTaperArgs_NotStd11Pt<5> gFrobiskOutLevelTaperArgs(gFrobiskOutLevelTaperVals);
const QVR::MakeTaperArgs_NotStd11Pt<5> gQ1FeedbackFilterFreqTaperArgs(gQ1FeedbackFilterFreqTaperVals);
const QVR::MakeTaperArgs_NotStd11Pt<2> gQ2FeedbackFilterFreqTaperArgs(gQ2FeedbackFilterFreqTaperVals);
const QVR::MakeTaperArgs_Std11Pt gFrobiskToneTaperArgs(gFrobiskToneTaperVals);
// This curve is symmetric about position 0.5, where it is 0 dB; the ends drop to -0.8 dB, which is
// about 0.912 as a gain.
const QVR::MakeTaperArgs_NotStd11Pt<7> gFrobiskToneGainCompTaperArgs(gFrobiskToneGainCompTaperVals, nullptr,
                                                                     &QVR::DBToGainWithZero);
} // namespace

// Each call rebuilds its table independently of the others, so calling this again simply refills
// all seven.
void FillFrobiskTapers()
{
    QVR::MakeTaper(&gFrobiskGainTaper, gFrobiskGainTaperArgs);
    QVR::MakeTaper(&gQ1BiasTaper, gQ1BiasTaperArgs);
    QVR::MakeTaper(&gFrobiskOutLevelTaper, gFrobiskOutLevelTaperArgs);
    QVR::MakeTaper(&gQ1FeedbackFilterFreqTaper, gQ1FeedbackFilterFreqTaperArgs);
    QVR::MakeTaper(&gQ2FeedbackFilterFreqTaper, gQ2FeedbackFilterFreqTaperArgs);
    QVR::MakeTaper(&gFrobiskToneTaper, gFrobiskToneTaperArgs);
    QVR::MakeTaper(&gFrobiskToneGainCompTaper, gFrobiskToneGainCompTaperArgs);
}
} // namespace Frobisk
