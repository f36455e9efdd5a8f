/*
 * Holds the point tables of the Sustain knob's four tapers and builds each instance's tables from
 * them. The two dB tables are turned into gains through DBToGainWithZero, while attack and release
 * keep their millisecond values. Each SDorrickTapers builds its own four tables in its
 * constructor.
 */
#include "Dorrick_Tapers.h"

namespace Dorrick
{
namespace
{
// (knob position, value), fully clockwise first. More sustain means more gain into the cell, a slightly
// lower threshold and a faster detector.
const double gDorrickOTAGainTaperVals[7][2] = {{1.0, 23}, {0.8, 23}, {0.6, 18}, {0.5, 16},
                                               {0.4, 12}, {0.2, 2},  {0.0, -2}}; // dB
const double gDorrickThresholdTaperVals[7][2] = {{1.0, -25}, {0.8, -24}, {0.6, -23}, {0.5, -23},
                                                 {0.4, -22}, {0.2, -22}, {0.0, -22}}; // dB
// Read through the header's piecewise-linear map, knob 0.35 lies midway between 0.5 and 0.2 and
// gives 250 ms.
const double gDorrickAttackTaperVals[5][2] = {
    {1.0, 140}, {0.8, 200}, {0.5, 200}, {0.2, 300}, {0.0, 400}}; // ms
const double gDorrickReleaseTaperVals[5][2] = {
    {1.0, 500}, {0.8, 600}, {0.5, 800}, {0.2, 2200}, {0.0, 2600}}; // ms
} // namespace

const QVR::MakeTaperArgs_NotStd11Pt<7> gDorrickOTAGainTaperArgs(gDorrickOTAGainTaperVals, nullptr,
                                                                &QVR::DBToGainWithZero);
const QVR::MakeTaperArgs_NotStd11Pt<7> gDorrickThresholdTaperArgs(gDorrickThresholdTaperVals, nullptr,
                                                                  &QVR::DBToGainWithZero);
// No converter is given, so these values stay in ms.
const QVR::MakeTaperArgs_NotStd11Pt<5> gDorrickAttackTaperArgs(gDorrickAttackTaperVals);
const QVR::MakeTaperArgs_NotStd11Pt<5> gDorrickReleaseTaperArgs(gDorrickReleaseTaperVals);

SDorrickTapers::SDorrickTapers()
{
    QVR::MakeTaper(&mOTAGain, gDorrickOTAGainTaperArgs);
    QVR::MakeTaper(&mThreshold, gDorrickThresholdTaperArgs);
    QVR::MakeTaper(&mAttack, gDorrickAttackTaperArgs);
    QVR::MakeTaper(&mRelease, gDorrickReleaseTaperArgs);
}
} // namespace Dorrick
