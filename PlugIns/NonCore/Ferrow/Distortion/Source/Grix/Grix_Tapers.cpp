/*
 * Holds ten process-wide pot taper tables and refills them from fixed point lists according to the
 * model type. FillGrixTapers chooses the Grindelwick lists or the Grix lists for the
 * type-dependent tables. It then fills the feed-filter gain, stability gain and output-buffer
 * low-pass tables from the same lists whatever the type. Each refill goes through Fill, which
 * clears a table before building its taper, so the points of an earlier call never pile up. The
 * tables hold whatever the most recent call left in them, so readers need a FillGrixTapers call
 * for the current type first.
 */
#include "Grix_Tapers.h"

namespace Grix
{
QVR_PotTaperTable gGrixDriveTaper;
QVR_PotTaperTable gGrixToneTaper;
QVR_PotTaperTable gGrixHPFilterFreq;
QVR_PotTaperTable gGrixInGain;
QVR_PotTaperTable gGrixInputDCBlockFreq;
// Written only by the Grindelwick branch of FillGrixTapers, as is gGrixInputDCBlockFreq; the other
// branch leaves both tables untouched.
QVR_PotTaperTable gGrindlBassTaper;
QVR_PotTaperTable gGrixLevelTaper;
QVR_PotTaperTable gGrixFeedFilterGain;
QVR_PotTaperTable gGrixStabilityGain;
QVR_PotTaperTable gGrixOutBuffLPCutoff;

namespace
{
// Points as (knob position, value), fully clockwise first. Several curves are measured and not monotonic
// (the feed-filter gain's spike at 0.1 among them); they are used as they stand.
const double gGrixDriveTaperEntries[12][2] = {{1, 0.93},       {0.9, 0.83},    {0.8, 0.57},     {0.65, 0.156},
                                              {0.5, 0.0825},   {0.35, 0.045},  {0.275, 0.0136}, {0.2, 0.0054},
                                              {0.15, 0.00099}, {0.1, 0.00035}, {0.05, 0.00018}, {0, 0.00005}};
const double gGrixToneTaperEntries[12][2] = {{1, 97500},     {0.9, 91000}, {0.8, 72900}, {0.65, 28250},
                                             {0.575, 12952}, {0.5, 9892},  {0.35, 6100}, {0.275, 3560},
                                             {0.2, 1200},    {0.15, 239},  {0.1, 65},    {0, 12}};
const double gGrixLevelTaperEntries[13][2] = {
    {1, 1},          {0.9, 0.848},  {0.8, 0.577},    {0.725, 0.3266}, {0.65, 0.1816},
    {0.575, 0.1165}, {0.5, 0.089},  {0.425, 0.0631}, {0.35, 0.04467}, {0.275, 0.02185},
    {0.2, 0.004706}, {0.1, 0.0005}, {0, 0.00025}};
const double gGrixFeedFilterGainEntries[10][2] = {{1, 1},    {0.9, 1}, {0.8, 1},     {0.65, 1}, {0.5, 1},
                                                  {0.35, 1}, {0.2, 1}, {0.1, 1.807}, {0.05, 1}, {0, 1}};
const double gGrixStabilityGainEntries[12][2] = {{1, 1},       {0.9, 1},    {0.8, 1},      {0.65, 1},
                                                 {0.5, 0.95},  {0.35, 0.9}, {0.275, 0.45}, {0.2, 0.23},
                                                 {0.15, 0.07}, {0.1, 0.03}, {0.05, 0.023}, {0, 0.022}};
const double gGrixHPFilterFreqEntries[9][2] = {{1, 120},    {0.9, 120}, {0.8, 150}, {0.65, 180}, {0.5, 220},
                                               {0.35, 165}, {0.2, 165}, {0.1, 150}, {0, 150}};
const double gGrixInGainEntries[10][2] = {{1, 2.917},   {0.9, 2.884},  {0.8, 2.851},   {0.65, 2.818},
                                          {0.5, 2.239}, {0.35, 1.585}, {0.275, 1.718}, {0.2, 1.679},
                                          {0.1, 1.06},  {0, 1.122}};
const double gGrixOutBuffLPCutoffEntries[10][2] = {{1, 12140},   {0.9, 11740},  {0.8, 11000},   {0.65, 13400},
                                                   {0.5, 17000}, {0.35, 16000}, {0.275, 16000}, {0.2, 16000},
                                                   {0.1, 15500}, {0, 15500}};
const double gGrindlDriveTaperEntries[12][2] = {{1, 0.93},     {0.9, 0.83},   {0.8, 0.57},     {0.65, 0.156},
                                                {0.5, 0.0825}, {0.35, 0.045}, {0.275, 0.0196}, {0.2, 0.012},
                                                {0.15, 0.009}, {0.1, 0.007},  {0.05, 0.0055},  {0, 0.004}};
const double gGrindlToneTaperEntries[12][2] = {{1, 15000},  {0.9, 10000}, {0.8, 5000}, {0.7, 4200},
                                               {0.6, 3600}, {0.5, 3200},  {0.4, 2800}, {0.3, 2400},
                                               {0.2, 2000}, {0.15, 1750}, {0.1, 1500}, {0, 1000}};
// Only three points, falling to exactly 0 at position 0, so this level taper can reach silence
// where the Grix one bottoms out at 0.00025.
const double gGrindlLevelTaperEntries[3][2] = {{1, 0.5}, {0.5, 0.125}, {0, 0}};
const double gGrindlHPFilterFreqEntries[9][2] = {{1, 320},    {0.9, 320}, {0.8, 300}, {0.65, 280}, {0.5, 220},
                                                 {0.35, 125}, {0.2, 55},  {0.1, 40},  {0, 20}};
const double gGrindlInGainEntries[10][2] = {{1, 16.917}, {0.9, 8.884}, {0.8, 4.851}, {0.65, 3.818}, {0.5, 3},
                                            {0.35, 2.6}, {0.275, 2.2}, {0.2, 2},     {0.1, 2},      {0, 2}};
const double gGrindlInputDCBlockFreqEntries[5][2] = {{1, 1020}, {0.8, 800}, {0.5, 300}, {0.2, 150}, {0, 120}};
// Falls across the travel: 4 fully counterclockwise, 1 at the centre, 0.25 fully clockwise, a
// factor of four either side of the middle.
const double gGrindlBassTaperEntries[3][2] = {{1, 0.25}, {0.5, 1}, {0, 4}};

// N is deduced from the array's first extent, so each list passes its own point count; for
// example, gGrindlBassTaperEntries gives N = 3. Clearing first makes the table hold only these
// points when a table already filled for another type is refilled.
template <int N> void Fill(QVR_PotTaperTable& table, const double (&entries)[N][2])
{
    table.Clear();
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<N>(entries));
}
} // namespace

void FillGrixTapers(Distortion::EDistortionModelType type)
{
    // Every type other than Grindelwick takes the Grix lists.
    const bool grindel = type == Distortion::eDistortionModelType_Grindelwick;
    if (grindel)
    {
        Fill(gGrixDriveTaper, gGrindlDriveTaperEntries);
        Fill(gGrixToneTaper, gGrindlToneTaperEntries);
        Fill(gGrixHPFilterFreq, gGrindlHPFilterFreqEntries);
        Fill(gGrixInGain, gGrindlInGainEntries);
        Fill(gGrixInputDCBlockFreq, gGrindlInputDCBlockFreqEntries);
        Fill(gGrindlBassTaper, gGrindlBassTaperEntries);
        Fill(gGrixLevelTaper, gGrindlLevelTaperEntries);
    }
    else
    {
        Fill(gGrixDriveTaper, gGrixDriveTaperEntries);
        Fill(gGrixToneTaper, gGrixToneTaperEntries);
        Fill(gGrixHPFilterFreq, gGrixHPFilterFreqEntries);
        Fill(gGrixInGain, gGrixInGainEntries);
        Fill(gGrixLevelTaper, gGrixLevelTaperEntries);
    }
    // These three are filled from the same lists on every call, so they never depend on the type.
    Fill(gGrixFeedFilterGain, gGrixFeedFilterGainEntries);
    Fill(gGrixStabilityGain, gGrixStabilityGainEntries);
    Fill(gGrixOutBuffLPCutoff, gGrixOutBuffLPCutoffEntries);
}
} // namespace Grix
