/*
 * Holds the measured knob curves of the tape-loop echo: twelve point lists, an argument object
 * wrapping each, and twelve global taper tables. FillOmdrelTapers builds each table from its
 * arguments with QVR::MakeTaper. The tables are default-constructed at start and written only by
 * FillOmdrelTapers, with one call per table, each table paired with the arguments of the same
 * name. Eleven lists have the positions 1.0 to 0.0 in tenths, and the feedback list adds one more
 * at 0.65.
 */
#include "Omdrel_Tapers.h"

namespace Omdrel
{
// These tables are empty until FillOmdrelTapers runs; nothing else in this file writes them.
QVR_PotTaperTable gOmdrelMixTaper;
QVR_PotTaperTable gOmdrelFeedbackTaper;
QVR_PotTaperTable gOmdrelFeedLPCutoff;
QVR_PotTaperTable gOmdrelOutCutoff;
QVR_PotTaperTable gOmdrelTapeTrebleFreq;
QVR_PotTaperTable gOmdrelRecLevel;
QVR_PotTaperTable gOmdrelCombAmt;
QVR_PotTaperTable gOmdrelHeadTilt;
QVR_PotTaperTable gOmdrelVqFeedCutoff;
QVR_PotTaperTable gOmdrelVqOutCutoff;
QVR_PotTaperTable gOmdrelVqPreDB;
QVR_PotTaperTable gOmdrelAzim2BellDB;

// Points as (knob position, value), fully clockwise first. The curves are measured, not designed: several
// are not monotonic and are used as they stand.
const double gOmdrelMixTaperEntries[11][2] = {{1.0, 100000}, {0.9, 100000}, {0.8, 82000}, {0.7, 68000},
                                              {0.6, 51000},  {0.5, 40000},  {0.4, 29000}, {0.3, 18000},
                                              {0.2, 5680},   {0.1, 25.11},  {0.0, 11.7}};
// This list has twelve points, the extra one at 0.65 lying between 20200 and 9400, so its argument
// object below is instantiated with 12.
const double gOmdrelFeedbackTaperEntries[12][2] = {{1.0, 36000},  {0.9, 36000}, {0.8, 34000}, {0.7, 20200},
                                                   {0.65, 13500}, {0.6, 9400},  {0.5, 6130},  {0.4, 4860},
                                                   {0.3, 3050},   {0.2, 1530},  {0.1, 25.7},  {0.0, 8.42}};
// Not monotonic: falls from 8200 to 6900 by position 0.5, rises to 11000 at 0.3, then falls again
// to 7200.
const double gOmdrelFeedLPCutoffEntries[11][2] = {{1.0, 8200},  {0.9, 8000}, {0.8, 7600}, {0.7, 7300},
                                                  {0.6, 7100},  {0.5, 6900}, {0.4, 8200}, {0.3, 11000},
                                                  {0.2, 10000}, {0.1, 8400}, {0.0, 7200}};
// This curve also turns back: it goes from 14000 down to 3900 at 0.5, up to 11000 at 0.3, then
// down to 4800.
const double gOmdrelOutCutoffEntries[11][2] = {{1.0, 14000}, {0.9, 9100}, {0.8, 7200}, {0.7, 5800},
                                               {0.6, 4800},  {0.5, 3900}, {0.4, 7500}, {0.3, 11000},
                                               {0.2, 10000}, {0.1, 6100}, {0.0, 4800}};
// A lone 4740 at 0.2 sits between 2660 and 2615, so the curve is not monotonic there.
const double gOmdrelTapeTrebleEntries[11][2] = {{1.0, 4700}, {0.9, 4500}, {0.8, 3900}, {0.7, 3400},
                                                {0.6, 3000}, {0.5, 2700}, {0.4, 2680}, {0.3, 2660},
                                                {0.2, 4740}, {0.1, 2615}, {0.0, 2600}};
// Equals 1.0 at 0.9 and exceeds 1 only fully clockwise, at 1.122.
const double gOmdrelRecLevelEntries[11][2] = {{1.0, 1.122}, {0.9, 1.0},    {0.8, 0.794}, {0.7, 0.501},
                                              {0.6, 0.355}, {0.5, 0.251},  {0.4, 0.178}, {0.3, 0.112},
                                              {0.2, 0.063}, {0.1, 0.0281}, {0.0, 0.0112}};
// Lowest at 0.5 (0.015), higher toward both ends.
const double gOmdrelCombAmtEntries[11][2] = {{1.0, 0.035}, {0.9, 0.03},  {0.8, 0.025}, {0.7, 0.02},
                                             {0.6, 0.017}, {0.5, 0.015}, {0.4, 0.016}, {0.3, 0.017},
                                             {0.2, 0.018}, {0.1, 0.02},  {0.0, 0.022}};
// Falls by 0.2 per tenth down to position 0.5, then flattens toward 0.033.
const double gOmdrelHeadTiltEntries[11][2] = {{1.0, 1.0},  {0.9, 0.8},  {0.8, 0.6},  {0.7, 0.4},
                                              {0.6, 0.2},  {0.5, 0.1},  {0.4, 0.09}, {0.3, 0.08},
                                              {0.2, 0.06}, {0.1, 0.04}, {0.0, 0.033}};
// Flat at 16000 down to position 0.6, then falling to 6800.
const double gOmdrelVqFeedCutoffEntries[11][2] = {{1.0, 16000}, {0.9, 16000}, {0.8, 16000}, {0.7, 16000},
                                                  {0.6, 16000}, {0.5, 15000}, {0.4, 11000}, {0.3, 9000},
                                                  {0.2, 8000},  {0.1, 7500},  {0.0, 6800}};
// Flat at 16000 down to position 0.5, with 4500 at both 0.3 and 0.2.
const double gOmdrelVqOutCutoffEntries[11][2] = {{1.0, 16000}, {0.9, 16000}, {0.8, 16000}, {0.7, 16000},
                                                 {0.6, 16000}, {0.5, 16000}, {0.4, 10000}, {0.3, 4500},
                                                 {0.2, 4500},  {0.1, 4200},  {0.0, 3500}};
// Zero over the upper half of the knob, peaking at 6 at position 0.3.
const double gOmdrelVqPreDBEntries[11][2] = {{1.0, 0}, {0.9, 0}, {0.8, 0}, {0.7, 0}, {0.6, 0}, {0.5, 0},
                                             {0.4, 2}, {0.3, 6}, {0.2, 3}, {0.1, 1}, {0.0, 0}};
// Rises to 3.23 at position 0.5 and holds at 2.0 from 0.3 down.
const double gOmdrelAzim2BellDBEntries[11][2] = {{1.0, 2.4}, {0.9, 2.5},  {0.8, 2.7}, {0.7, 2.9},
                                                 {0.6, 3.1}, {0.5, 3.23}, {0.4, 2.5}, {0.3, 2.0},
                                                 {0.2, 2.0}, {0.1, 2.0},  {0.0, 2.0}};

// The entry arrays are constant double arrays and so are constant-initialised. They are therefore
// complete before these objects are built, whatever order the dynamic initialisation takes.
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelMixTaperArgs(gOmdrelMixTaperEntries);
const QVR::MakeTaperArgs_NotStd11Pt<12> gOmdrelFeedbackTaperArgs(gOmdrelFeedbackTaperEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelFeedLPCutoffArgs(gOmdrelFeedLPCutoffEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelOutCutoffArgs(gOmdrelOutCutoffEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelTapeTrebleFreqArgs(gOmdrelTapeTrebleEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelRecLevelArgs(gOmdrelRecLevelEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelCombAmtArgs(gOmdrelCombAmtEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelHeadTiltArgs(gOmdrelHeadTiltEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelVqFeedCutoffArgs(gOmdrelVqFeedCutoffEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelVqOutCutoffArgs(gOmdrelVqOutCutoffEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelVqPreDBArgs(gOmdrelVqPreDBEntries);
const QVR::MakeTaperArgs_NotStd11Pt<11> gOmdrelAzim2BellDBArgs(gOmdrelAzim2BellDBEntries);

// Builds every table from its arguments in one pass; a table read before this call is still
// default-constructed.
void FillOmdrelTapers()
{
    QVR::MakeTaper(&gOmdrelMixTaper, gOmdrelMixTaperArgs);
    QVR::MakeTaper(&gOmdrelFeedbackTaper, gOmdrelFeedbackTaperArgs);
    QVR::MakeTaper(&gOmdrelFeedLPCutoff, gOmdrelFeedLPCutoffArgs);
    QVR::MakeTaper(&gOmdrelOutCutoff, gOmdrelOutCutoffArgs);
    QVR::MakeTaper(&gOmdrelTapeTrebleFreq, gOmdrelTapeTrebleFreqArgs);
    QVR::MakeTaper(&gOmdrelRecLevel, gOmdrelRecLevelArgs);
    QVR::MakeTaper(&gOmdrelCombAmt, gOmdrelCombAmtArgs);
    QVR::MakeTaper(&gOmdrelHeadTilt, gOmdrelHeadTiltArgs);
    QVR::MakeTaper(&gOmdrelVqFeedCutoff, gOmdrelVqFeedCutoffArgs);
    QVR::MakeTaper(&gOmdrelVqOutCutoff, gOmdrelVqOutCutoffArgs);
    QVR::MakeTaper(&gOmdrelVqPreDB, gOmdrelVqPreDBArgs);
    QVR::MakeTaper(&gOmdrelAzim2BellDB, gOmdrelAzim2BellDBArgs);
}
} // namespace Omdrel
