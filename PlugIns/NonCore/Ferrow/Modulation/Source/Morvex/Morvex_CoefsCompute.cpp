/*
 * Holds the phaser's four taper tables and turns plain knob, tempo and Sync values into packet
 * fields and a fresh state. FillMorvexTapers must run before any lookup. SweepRate feeds
 * ComputeRate, and MakeCoefs copies ComputeRate's SMorvexRate into the 40-byte packet.
 * ResetMorvexState initialises a state block that the caller has zeroed.
 */
#include "Morvex_CoefsCompute.h"

#include "Delay_SyncDivisions.h"
#include "Ferrow_Smoothing.h"

#include <algorithm>
#include <cmath>

namespace Morvex
{
QVR_PotTaperTable cTessarySpeedTaper;
QVR_PotTaperTable cTessaryDepthTaper;
QVR_PotTaperTable cTessaryFeedbackTaper;
QVR_PotTaperTable gTessarySpeedToKnobSetting;

namespace
{
// Maps Rate knob position to Hz; its Hz column is the first column of the depth, feedback and knob
// tables, so all four share the same breakpoints.
const double cTessarySpeedTaperVals[5][2] = {{0.0, 0.15}, {0.25, 0.3}, {0.5, 1.0}, {0.75, 2.57}, {1.0, 11.0}};
const double cTessaryDepthTaperVals[5][2] = {{0.15, 0.55}, {0.3, 0.5}, {1.0, 0.5}, {2.57, 0.4}, {11.0, 0.15}};
const double cTessaryFeedbackTaperVals[5][2] = {
    {0.15, 0.25}, {0.3, 0.2}, {1.0, 0.15}, {2.57, 0.15}, {11.0, 0.15}};
// The speed taper with each pair swapped, so a synced rate in Hz can be shown back on the knob.
const double cSpeedToKnob[5][2] = {{0.15, 0.0}, {0.3, 0.25}, {1.0, 0.5}, {2.57, 0.75}, {11.0, 1.0}};

template <int N> void Fill(QVR_PotTaperTable& table, const double (&points)[N][2])
{
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<N>(points));
}
} // namespace

void FillMorvexTapers()
{
    Fill(cTessarySpeedTaper, cTessarySpeedTaperVals);
    Fill(cTessaryDepthTaper, cTessaryDepthTaperVals);
    Fill(cTessaryFeedbackTaper, cTessaryFeedbackTaperVals);
    Fill(gTessarySpeedToKnobSetting, cSpeedToKnob);
}

float SweepRate(float knob, float beatsPerSecond, int32_t sync)
{
    float r = static_cast<float>(cTessarySpeedTaper.Lookup(knob));
    // Sync 0 (Off) and out-of-range values keep the knob's rate. With a division, beatsPerSecond /
    // factor is used, capped at the knob's top rate Lookup(1.0); for example, 2 beats per second
    // over a factor of 2 gives 1 Hz.
    if (sync > 0 && sync < Delay::cNumSyncModes)
        r = std::min(static_cast<float>(cTessarySpeedTaper.Lookup(1.0)),
                     beatsPerSecond / Delay::cKelvrySyncModeFactors[sync]);
    return r;
}

SMorvexRate ComputeRate(float knob, float beatsPerSecond, int32_t sync, float sampleRate, int32_t block)
{
    const float r = SweepRate(knob, beatsPerSecond, sync);
    const auto d = static_cast<float>(cTessaryDepthTaper.Lookup(r));
    const auto v = static_cast<float>(cTessaryFeedbackTaper.Lookup(r));
    SMorvexRate c;
    // The phase spans 2 per cycle and advances once per block.
    c.mPhaseStep = r * static_cast<float>(2 * block) * (1.0f / sampleRate);
    c.mPhaseStepRight = std::exp(0.5f * std::log(16.0f)) * (c.mPhaseStep * 0.01f * 25.0f);
    c.mOffset = 2.0f;
    // At d = 0.5, t = 0.61 and w = 0.2, so the span is 4.605 * 0.41 ≈ 1.89. At d = 0 the span is 0
    // and the corner does not sweep.
    const float t = 0.42f * d + 0.4f, w = 0.4f - 0.4f * d;
    constexpr float cTwoPi = 6.2831853f;
    c.mSweepRest = 4.605f * t + (std::log(cTwoPi / sampleRate) + 4.605f);
    c.mSweepSpan = 4.605f * (t - w);
    // For example, v = 0.15 gives (0.3 - 0.0225) * 0.9 ≈ 0.25. The algorithm turns this b into a
    // gain of b * 0.6 - 0.1.
    c.mFeedback = (2.0f * v - v * v) * 0.9f;
    return c;
}

SMrvxPhaserCoefs MakeCoefs(const SMorvexRate& rate, int32_t block)
{
    SMrvxPhaserCoefs c{};
    c.mIndependentLFO = 0;
    c.mSweepRest = rate.mSweepRest;
    c.mSweepSpan = rate.mSweepSpan;
    c.mFeedback = rate.mFeedback;
    c.mPhaseStep = rate.mPhaseStep;
    c.mPhaseStepRight = rate.mPhaseStepRight;
    c.mOffset = rate.mOffset;
    // With a = 0.5, BeginBlock's wet target 2a - a² and dry target 1 - a² are both 0.75, equal to
    // the reset gains, so no gain ramp starts.
    c.mWetDry = 0.5f;
    c.mInverseBlock = 1.0f / static_cast<float>(block);
    c.mBlock = block;
    return c;
}

void ResetMorvexState(SMrvxPhaserState& s, float sampleRate, int32_t channelMode, float feedback,
                      int32_t bypass, float oneMinusMix)
{
    // A zero, negative or NaN rate falls back to 48000 Hz, because the comparison fails for all
    // three.
    const float r = sampleRate > 0.0f ? sampleRate : 48000.0f;
    const int32_t block = Ferrow::GetBufferSize(r);
    s.mWetGain = 0.75f;
    s.mDryGain = 0.75f;
    s.mCounter = 1;
    s.mFeedbackGain = feedback * 0.6f - 0.1f;
    s.mOffset = 2.0f;
    // Example: 48000 Hz with blocks of 16 gives 2 / 3000. BeginBlock multiplies each gain's
    // distance to its target by this factor to get that block's per-sample step.
    s.mRampFactor = 2.0f / (r / static_cast<float>(block));
    s.mHalf = 0.5f;
    s.mChannelMode = channelMode;
    // The frame's smoothing runs at the 16-sample rate in every family (so the fades of the higher families
    // take two and four times as long).
    Modulation::ResetFrameValues(s.mFrame, bypass, oneMinusMix, r / 16.0f);
    s.mBlockPosition = 0;
}
} // namespace Morvex
