/*
 * Builds the rounded-triangle chorus table during static initialisation, fills the three rate and
 * depth tapers, and turns plain knob values into the two packets and a fresh state. SyncedRates
 * and ComputeSyncRateCoefs look up the tapers, so FillVantorTapers must run before them.
 * SyncedRates turns knob positions into Hz, and ComputeSyncRateCoefs takes those Hz values.
 * ResetVantorState copies both oscillator tables into the state, so the render reads only the
 * state block.
 */
#include "Vantor_CoefsCompute.h"

#include "Delay_SyncDivisions.h"
#include "Ferrow_Smoothing.h"

#include <algorithm>
#include <cstring>

namespace LUT
{
namespace
{
struct STriLFO
{
    float mValues[Vantor::cLFOSize];
};

STriLFO MakeTriLFO()
{
    STriLFO table{};
    const auto g = [](double x) { return static_cast<float>(0.9 * x + 0.1 * x * x); };
    // Entry 511 is written by both loops, each time as g(512 / 512) = 1, so the two halves meet
    // exactly at the peak.
    for (int32_t i = 0; i <= 511; ++i)
        table.mValues[i] = g(static_cast<double>(i + 1) / 512.0);
    for (int32_t i = 511; i <= 1022; ++i)
        table.mValues[i] = g(static_cast<double>(1023 - i) / 512.0);
    table.mValues[1023] = 0.0f;
    return table;
}
const STriLFO cTriLFO = MakeTriLFO();
} // namespace

const float (&gVantorTriLFO)[Vantor::cLFOSize] = cTriLFO.mValues;
} // namespace LUT

namespace Vantor
{
QVR_PotTaperTable gChorRateTaper;
QVR_PotTaperTable gVibRateTaper;
QVR_PotTaperTable gVibDepthTaper;

namespace
{
const double cChorRate[8][2] = {{0.0, 0.4068}, {0.2, 0.5897}, {0.4, 1.4368}, {0.5, 2.1303},
                                {0.6, 3.9024}, {0.7, 5.0215}, {0.8, 6.3361}, {1.0, 8.0011}};
const double cVibRate[7][2] = {{0.0, 3.267}, {0.2, 3.83},  {0.4, 5.057}, {0.5, 5.397},
                               {0.6, 5.875}, {0.8, 7.888}, {1.0, 11.944}};
// The keys are exactly the vibrato-rate taper's values, giving one depth factor per rate point; at
// 11.944 Hz the factor is 0.258821.
const double cVibDepth[7][2] = {{3.267, 1.0},      {3.83, 0.933254},  {5.057, 0.782979}, {5.397, 0.705505},
                                {5.875, 0.634235}, {7.888, 0.491285}, {11.944, 0.258821}};

template <int N> void Fill(QVR_PotTaperTable& table, const double (&points)[N][2])
{
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<N>(points));
}
} // namespace

void FillVantorTapers()
{
    Fill(gChorRateTaper, cChorRate);
    Fill(gVibRateTaper, cVibRate);
    Fill(gVibDepthTaper, cVibDepth);
}

// The arguments arrive as knob positions and are overwritten in place with rates in Hz.
void SyncedRates(float& chorus, float& vibrato, int32_t sync, double tempo)
{
    chorus = static_cast<float>(gChorRateTaper.Lookup(chorus));
    vibrato = static_cast<float>(gVibRateTaper.Lookup(vibrato));
    // A sync value of zero or below, or one past the last mode, keeps the taper rates.
    if (sync <= 0 || sync >= Delay::cNumSyncModes)
        return;
    const float quarterNotes = Delay::cKelvrySyncModeFactors[sync] * 60.0f;
    // The rate is tempo / (factor × 60); for example, a factor of 1 at 120 beats per minute gives
    // 2 Hz. Both rates then take this value, capped at the vibrato taper's value at knob 1.
    const auto rate = static_cast<float>(tempo / static_cast<double>(quarterNotes));
    const auto top = static_cast<float>(gVibRateTaper.Lookup(1.0));
    chorus = vibrato = std::min(top, rate);
}

SVantorSyncRateCoefs ComputeSyncRateCoefs(bool vibrato, float depthKnob, float chorusRate, float vibratoRate,
                                          float sampleRate)
{
    SVantorSyncRateCoefs c{};
    const float r = sampleRate;
    if (vibrato)
    {
        const auto t = static_cast<float>(gVibDepthTaper.Lookup(vibratoRate));
        // The depth knob counts squared. At 48000 Hz, with the knob at 1 and a factor of 1 (3.267
        // Hz), the depth is 113.28 + 14.4 = 127.68 samples.
        c.mDepth = t * 0.00236f * depthKnob * depthKnob * r + 0.0003f * r;
    }
    else
        c.mDepth = 0.00236f * cDepthDefNorm * cDepthDefNorm * r + 0.0003f * r;
    c.mMode = vibrato ? kModeVibrato : kModeChorus;
    c.mSampleRate = static_cast<double>(r);
    // For example, 2 Hz at 48000 Hz steps the phase by about 4.17e-5 per sample.
    c.mPhaseStep = static_cast<double>(vibrato ? vibratoRate : chorusRate) / static_cast<double>(r);
    c.mLookup.Set(0.0f, 1.0f, cLFOSize - 1);
    return c;
}

SVantorMixMatrix ComputeMixMatrix(bool vibrato, bool stereoOutput)
{
    // c is only ever 1 or 0.45. At 0.45 both dry gains are 0.739 and both wet gains 0.19575. At 1,
    // dry left is 1, dry right 0, wet left 0 and wet right 0.325.
    const float c = vibrato || stereoOutput ? 1.0f : 0.45f;
    SVantorMixMatrix m{};
    if (c < 0.5f)
    {
        m.mDryLeft = m.mDryRight = 1.0f - 0.58f * c;
        m.mWetLeft = m.mWetRight = 0.435f * c;
        m.mTap = 0.0f;
    }
    else
    {
        m.mDryLeft = 0.58f * c + 0.42f;
        m.mDryRight = 1.42f * (1.0f - c);
        m.mWetLeft = 0.3063f * m.mDryRight;
        m.mWetRight = 0.215f * c + 0.11f;
        m.mTap = 0.0f * (c - 0.5f);
    }
    return m;
}

void ResetVantorState(SVantorState& s, float sampleRate, int32_t channelMode, const SVantorSeed& seed)
{
    // A sample rate of zero or below falls back to 44100 Hz.
    const float r = sampleRate > 0.0f ? sampleRate : 44100.0f;
    const int32_t block = Ferrow::GetBufferSize(r);
    s.mChannelMode = channelMode;
    // The lengths truncate the single-precision constants' products: at 48000 Hz the fixed tap is 239
    // samples (0.005f x 48000 falls just short of 240) and the line 576.
    s.mLineLength = std::clamp(static_cast<int32_t>(static_cast<double>(0.012f) * static_cast<double>(r)), 4,
                               cLineEntries - 3);
    s.mWrite = 0;
    s.mReserved = 100;
    s.mTapDistance = std::clamp(static_cast<int32_t>(static_cast<double>(0.005f) * static_cast<double>(r)), 0,
                                s.mLineLength - 1);
    // At 44100 Hz C is about 0.672; above 64000 Hz the second formula applies, so at 96000 Hz C is
    // about 0.376.
    s.mFilterCoef = r > 64000.0f ? 33290.0f / r + 0.029f : 19051.0f / r + 0.24f;
    s.mLFOCoef = (1.0f / r) * 200.0f;
    s.mBaseDelay = r * 0.00175f;
    s.mFeedbackTarget = 0.0f;
    s.mGains[0] = seed.mMatrix.mDryLeft;
    s.mGains[1] = seed.mMatrix.mDryRight;
    s.mGains[2] = seed.mMatrix.mWetLeft;
    s.mGains[3] = seed.mMatrix.mWetRight;
    s.mTap = seed.mMatrix.mTap;
    s.mFeedback = 0.0f;
    s.mDepth = seed.mDepth;
    // The ramp factor is 2 × block / rate; the render adds each step once per sample.
    s.mRampFactor = 2.0f / (r / static_cast<float>(block));
    std::memcpy(s.mChorusTable, LUT::gVantorTriLFO, sizeof(s.mChorusTable));
    std::memcpy(s.mVibratoTable, LUT::gSineLFO, sizeof(s.mVibratoTable));
    s.mPhase = 0.0;
    // The frame values start from the seed's bypass and mix, at the block rate of rate / block.
    Modulation::ResetFrameValues(s.mFrame, seed.mBypass, seed.mOneMinusMix, r / static_cast<float>(block));
    s.mBlockPosition = 0;
}
} // namespace Vantor
