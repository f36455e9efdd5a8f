/*
 * Defines the seventeen process-wide pot tapers and their point lists, and FillSarnocTapers, which
 * builds each table from its list. Every list holds (knob position, circuit value) rows, highest
 * key first. Each list is wrapped in a MakeTaperArgs_NotStd11Pt whose template count equals its
 * row count. FillSarnocTapers passes each wrapper to QVR::MakeTaper for its table. The tables are
 * filled only there, so the coefficient computations that read them need FillSarnocTapers to have
 * run first.
 */
#include "Sarnoc_Tapers.h"

namespace Sarnoc
{
// The tables start default-constructed here. Each becomes a piecewise-linear map only when
// FillSarnocTapers builds it.
QVR_PotTaperTable gSrnMixTaper;
QVR_PotTaperTable gSrnFeedbackTaper;
QVR_PotTaperTable gSrnLFOTaper;
QVR_PotTaperTable gSrnInLevelTaper;
QVR_PotTaperTable gSrnHPFGain;
QVR_PotTaperTable gSrnDistortGain;
QVR_PotTaperTable gSrnDlyOutGain;
QVR_PotTaperTable gSrnLFOOffset;
QVR_PotTaperTable gSrnLFOSpread;
QVR_PotTaperTable gSrnLPFLeakGain;
QVR_PotTaperTable gSrnOutCutoff;
QVR_PotTaperTable gSrnDlyOutScaler;
QVR_PotTaperTable gSrnBellDipGain;
QVR_PotTaperTable gSrnLPFQ;
QVR_PotTaperTable gSrnLPFCutoff;
QVR_PotTaperTable gSrnFeedbackDip;
QVR_PotTaperTable gSrnDelayToKnobSetting;

// Points as (key, value), highest key first. Measured curves: several are not monotonic and are used as they
// stand.
// clang-format off
const double gSrnMixTaperEntries[12][2] = {{1, 10000},   {0.9, 9620},  {0.8, 9420},   {0.65, 7540},
                                           {0.575, 6450}, {0.5, 5260}, {0.425, 3760}, {0.35, 2480},
                                           {0.275, 1450}, {0.2, 195},  {0.1, 7.2},    {0, 2.7}};
const double gSrnFeedbackTaperEntries[13][2] = {{1, 8950},    {0.9, 8113},  {0.85, 6420}, {0.8, 3686}, {0.725, 2200},
                                                {0.65, 1274}, {0.575, 985}, {0.5, 806},   {0.425, 631}, {0.35, 470},
                                                {0.2, 121},   {0.1, 30},    {0, 1.6}};
// In dB: flat at -0.5 from 0 to 0.75, then deepening to -1.5 from 0.9 upward.
const double gSrnFeedbackDipEntries[5][2] = {{1, -1.5}, {0.9, -1.5}, {0.85, -0.7}, {0.75, -0.5}, {0, -0.5}};
// In units of 0.00001: depth is about 0.667 at full. It jumps from 520 at 0.15 to 6500 at 0.2.
const double gSrnLFOTaperEntries[14][2] = {{1, 66700},    {0.95, 65500}, {0.9, 63200},  {0.85, 59200}, {0.8, 54500},
                                           {0.725, 36900}, {0.65, 21863}, {0.5, 18200}, {0.35, 14300}, {0.275, 8500},
                                           {0.2, 6500},   {0.15, 520},   {0.1, 12},     {0, 5}};
// In ohms: from 25 at 0 to 1,130,000 at full, roughly geometric above 0.3.
const double gSrnInLevelTaperEntries[11][2] = {{1, 1130000}, {0.9, 706000}, {0.8, 458000}, {0.7, 268000},
                                               {0.6, 172000}, {0.5, 104700}, {0.4, 63670}, {0.3, 38700},
                                               {0.2, 13060},  {0.1, 550},    {0, 25}};
// Nearly flat, 0.98 to 0.985 up to half travel, then falling to 0.85 at full.
const double gSrnHPFEntries[11][2] = {{1, 0.85},     {0.9, 0.9},   {0.8, 0.95},  {0.65, 0.97},
                                      {0.5, 0.98},   {0.35, 0.98}, {0.275, 0.98}, {0.2, 0.985},
                                      {0.15, 0.985}, {0.1, 0.985}, {0, 0.985}};
// Not monotonic: 1 at 0, 0.707 across the middle, then back up to 0.75 near the top.
const double gSrnDistortEntries[11][2] = {{1, 0.75},    {0.9, 0.75},   {0.8, 0.707}, {0.65, 0.707},
                                          {0.5, 0.707}, {0.35, 0.791}, {0.275, 0.791}, {0.2, 0.791},
                                          {0.15, 0.85}, {0.1, 0.89},   {0, 1}};
// Not monotonic: the lowest point is 0.794 at 0.65, with peaks of 1.41 at 0.35 and 1.189 at 0.9.
const double gSrnDlyOutEntries[11][2] = {{1, 1.122},   {0.9, 1.189}, {0.8, 1},     {0.65, 0.794},
                                         {0.5, 1.124}, {0.35, 1.41}, {0.275, 1.31}, {0.2, 1.26},
                                         {0.15, 1},    {0.1, 1.05},  {0, 1.1}};
// Keys here are delay times in seconds, from 0.032 (cDelayBottom) to 0.38. For example, 0.234 s
// maps to knob 0.5.
const double gSrnDelayToKnobSettingEntries[12][2] = {{0.38, 1},     {0.375, 0.9},  {0.348, 0.8}, {0.292, 0.65},
                                                     {0.234, 0.5},  {0.171, 0.35}, {0.132, 0.275}, {0.09, 0.2},
                                                     {0.066, 0.15}, {0.042, 0.1},  {0.035, 0.05}, {0.032, 0}};
// The second factor of the delay output gain is exactly 1 at half travel and 0.841 at the bottom.
const double gSrnDlyOutScalerEntries[7][2] = {{1, 0.933},    {0.9, 0.966}, {0.5, 1},    {0.35, 0.871},
                                              {0.2, 0.891}, {0.1, 0.841}, {0, 0.841}};
const double gSrnLFOOffsetEntries[9][2] = {{1, 1325},  {0.9, 1350}, {0.8, 1380}, {0.65, 1450}, {0.5, 1600},
                                           {0.35, 1880}, {0.2, 2220}, {0.1, 5500}, {0, 6100}};
// The value at 0 is exactly four times the value at 0.9 to 1 (0.1184474006 versus 0.02961185016).
const double gSrnLFOSpreadEntries[9][2] = {{1, 0.02961185016},   {0.9, 0.02961185016}, {0.8, 0.03257303685},
                                           {0.65, 0.03553422168}, {0.5, 0.04441777617}, {0.35, 0.05922370031},
                                           {0.2, 0.07402962446}, {0.1, 0.1036414728},  {0, 0.1184474006}};
// In Hz: 3280 at the bottom, about 3730 to 3880 above 0.2.
const double gSrnLPFCutoffEntries[8][2] = {{1, 3780},     {0.9, 3780}, {0.5, 3730}, {0.35, 3850},
                                           {0.275, 3880}, {0.2, 3880}, {0.1, 3280}, {0, 3280}};
// Q is 0.93 at and below 0.2 and 0.825 from half travel up, with 0.92 at 0.35 between them.
const double gSrnLPFQEntries[7][2] = {{1, 0.825}, {0.9, 0.825}, {0.5, 0.825}, {0.35, 0.92},
                                      {0.2, 0.93}, {0.1, 0.93},   {0, 0.93}};
// In dB: no dip up to 0.275, then -1.2 from half travel up.
const double gSrnBellDipGainEntries[7][2] = {{1, -1.2}, {0.9, -1.2}, {0.5, -1.2}, {0.275, 0},
                                             {0.2, 0},  {0.1, 0},    {0, 0}};
// In Hz: 4200 up to 0.35, then 15000 from half travel up, with a steep step between.
const double gSrnOutCutoffEntries[5][2] = {{1, 15000}, {0.5, 15000}, {0.35, 4200}, {0.2, 4200}, {0, 4200}};
// Not monotonic: 0.085 to 0.1 at low settings, dropping to 0.025 at 0.75 and rising to 0.05 at
// full.
const double gSrnLPFLeakGainEntries[8][2] = {{1, 0.05},   {0.9, 0.045}, {0.75, 0.025}, {0.5, 0.027},
                                             {0.35, 0.1}, {0.2, 0.09},  {0.1, 0.085},  {0, 0.085}};
// clang-format on

const QVR::MakeTaperArgs_NotStd11Pt<12> gSrnMixTaperArgs(gSrnMixTaperEntries);
// Each template count must equal its list's row count (13 here), since the wrapper is built from
// the array of that size.
const QVR::MakeTaperArgs_NotStd11Pt<13> gSrnFeedbackTaperArgs(gSrnFeedbackTaperEntries);
const QVR::MakeTaperArgs_NotStd11Pt<12> gSrnDelayToKnobArgs(gSrnDelayToKnobSettingEntries);
const QVR::MakeTaperArgs_NotStd11Pt<14> gSrnLFOTaperArgs(gSrnLFOTaperEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gSrnInLevelTaperArgs(gSrnInLevelTaperEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gSrnHPFGainArgs(gSrnHPFEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gSrnDistortGainArgs(gSrnDistortEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gSrnDlyOutGainArgs(gSrnDlyOutEntries);
const QVR::MakeTaperArgs_NotStd11Pt<9> gSrnLFOOffsetArgs(gSrnLFOOffsetEntries);
const QVR::MakeTaperArgs_NotStd11Pt<9> gSrnLFOSpreadArgs(gSrnLFOSpreadEntries);
const QVR::MakeTaperArgs_NotStd11Pt<8> gSrnLPFLeakGainArgs(gSrnLPFLeakGainEntries);
const QVR::MakeTaperArgs_NotStd11Pt<5> gSrnOutCutoffArgs(gSrnOutCutoffEntries);
const QVR::MakeTaperArgs_NotStd11Pt<7> gSrnDlyOutScalerArgs(gSrnDlyOutScalerEntries);
const QVR::MakeTaperArgs_NotStd11Pt<7> gSrnBellDipGainArgs(gSrnBellDipGainEntries);
const QVR::MakeTaperArgs_NotStd11Pt<7> gSrnLPFQArgs(gSrnLPFQEntries);
const QVR::MakeTaperArgs_NotStd11Pt<8> gSrnLPFCutoffArgs(gSrnLPFCutoffEntries);
const QVR::MakeTaperArgs_NotStd11Pt<5> gSrnFeedbackDipArgs(gSrnFeedbackDipEntries);

// Repeated calls rebuild every table from the same constant lists. The order of the calls does not
// matter, as no table reads another.
void FillSarnocTapers()
{
    QVR::MakeTaper(&gSrnMixTaper, gSrnMixTaperArgs);
    QVR::MakeTaper(&gSrnFeedbackTaper, gSrnFeedbackTaperArgs);
    QVR::MakeTaper(&gSrnLFOTaper, gSrnLFOTaperArgs);
    QVR::MakeTaper(&gSrnInLevelTaper, gSrnInLevelTaperArgs);
    QVR::MakeTaper(&gSrnHPFGain, gSrnHPFGainArgs);
    QVR::MakeTaper(&gSrnDistortGain, gSrnDistortGainArgs);
    QVR::MakeTaper(&gSrnDlyOutGain, gSrnDlyOutGainArgs);
    QVR::MakeTaper(&gSrnLFOOffset, gSrnLFOOffsetArgs);
    QVR::MakeTaper(&gSrnLFOSpread, gSrnLFOSpreadArgs);
    QVR::MakeTaper(&gSrnLPFLeakGain, gSrnLPFLeakGainArgs);
    QVR::MakeTaper(&gSrnOutCutoff, gSrnOutCutoffArgs);
    QVR::MakeTaper(&gSrnDlyOutScaler, gSrnDlyOutScalerArgs);
    QVR::MakeTaper(&gSrnBellDipGain, gSrnBellDipGainArgs);
    QVR::MakeTaper(&gSrnLPFQ, gSrnLPFQArgs);
    QVR::MakeTaper(&gSrnLPFCutoff, gSrnLPFCutoffArgs);
    QVR::MakeTaper(&gSrnFeedbackDip, gSrnFeedbackDipArgs);
    QVR::MakeTaper(&gSrnDelayToKnobSetting, gSrnDelayToKnobArgs);
}
} // namespace Sarnoc
