/*
 * Fills the tape-loop echo's state block for one instance. Fixed filters are designed at the
 * sample rate. The smoothed sections are seeded from the last head-tilt record, and the gains and
 * settle filter from the last misc record, so processing starts on target. Smoothing factors come
 * from the block rate, because they are stepped once per block. The tape curve is copied into the
 * block's own table.
 */
#include "Omdrel_State.h"

#include "Omdrel_Design.h"
#include "Omdrel_TapeTable.h"

#include "Ferrow_Smoothing.h"
#include "Ferrow_WaveShaper.h"

#include <cmath>
#include <cstring>

namespace Omdrel
{
namespace
{
constexpr double cPi = 3.14159265358979323846;
constexpr double cWowFrequencies[4] = {2.5, 5.2, 7.45, 9.7};
constexpr int32_t cBaseDelayLineLength = 131072; // samples per 16 samples of block length

void SeedFirstOrder(SOmdrelSmoothedFirstOrder& section, const SOmdrelFirstOrderCoefs& coefs, float factor)
{
    // Seed reads three floats starting at mA1, which relies on a1, b0 and b1 lying in that order
    // in the coefficient record.
    section.mCoefs.Seed(&coefs.mA1, factor);
}

/** A per-sample follower's factor: 1 - exp(-2 pi 1.7 / fs). */
float FollowerFactor(double sampleRate)
{
    // At 48 kHz, 2 pi 1.7 / 48000 is about 2.23e-4, and the factor is nearly the same, so each
    // follower closes about 0.02 % of the gap per sample.
    return static_cast<float>(1.0 - std::exp(-2.0 * cPi * 1.7 / sampleRate));
}
} // namespace

void ResetOmdrelState(SOmdrelState& s, float sampleRate, int32_t blockLength, int32_t oversampleFactor,
                      int32_t channelMode, const SOmdrelCoefsMisc& lastMisc,
                      const SOmdrelCoefsHeadTilt& lastHeadTilt) noexcept
{
    std::memset(&s, 0, sizeof(s));
    const double fs = sampleRate;
    // At 48 kHz with 16-sample blocks this gives 3000 block steps per second.
    const float blocksPerSecond = sampleRate / static_cast<float>(blockLength);

    // k closes 90 % of a step in 40 ms of blocks; the filter coefficients take it clamped to (0, 1).
    float c = 0.0f, k = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, k, blocksPerSecond, 0.04f);
    // A k of zero, of one or more, or NaN becomes 1, which makes each coefficient step land on its
    // target at once. The gains below take the raw k.
    const float kClamped = (k > 0.0f && k < 1.0f) ? k : 1.0f;

    for (int ch = 0; ch < 2; ++ch)
    {
        s.mInputHighPass[ch].mCoefs = FirstOrderHighPass(8.0, fs);
        s.mInputLowPass[ch].mCoefs = ExponentialOnePole(13500.0, fs);
    }
    s.mPostEQHighPass.mCoefs = FirstOrderHighPass(35.0, fs);
    SeedFirstOrder(s.mOutputLowPass1, lastHeadTilt.mOutputLowPass1, kClamped);
    SeedFirstOrder(s.mFeedbackHighPass, lastHeadTilt.mFeedbackHighPass, kClamped);
    s.mOutputHighPass.mCoefs = FirstOrderHighPass(35.0, fs);
    s.mOutputOnePole.mCoefs.Seed(&lastHeadTilt.mOutputOnePole.mB0, kClamped);
    SeedFirstOrder(s.mOutputLowPass2, lastHeadTilt.mOutputLowPass2, kClamped);
    SeedFirstOrder(s.mFeedbackLowPass, lastHeadTilt.mFeedbackLowPass, kClamped);

    const float followerFactor = FollowerFactor(fs);
    // Both cascaded delay followers start at the same value, so the delay does not glide up from
    // zero at the start.
    for (SOmdrelFollower& delay : s.mDelaySmoother)
        delay = {20160.0f, followerFactor};
    // Only the settle filter's coefficients come from the record; its memories stay at the
    // memset's zero.
    s.mSettle.mB0 = lastMisc.mSettleB0;
    s.mSettle.mB1 = lastMisc.mSettleB1;
    s.mSettle.mA1 = lastMisc.mSettleA1;
    for (SOmdrelFollower& wow : s.mWowSmoother)
        wow = {0.0f, followerFactor};

    // Hiss shelves: 1 at 0 Hz falling to 0.5 at fs/2, and 12 at 0 Hz falling to 1 at fs/2.
    const double high = BilinearA1(14000.0, fs);
    // Taking the coefficients in a1, b0, b1 order, the DC gain (b0 + b1) / (1 + a1) is (high + 1)
    // / (1 + high) = 1. The gain at fs/2, (b0 - b1) / (1 - a1), is (1 - high) / 2 / (1 - high) =
    // 0.5.
    s.mHissShelfHigh.mCoefs = {static_cast<float>(high), static_cast<float>((high / 2.0 + 1.5) / 2.0),
                               static_cast<float>((-0.5 - 1.5 * high) * -0.5)};
    const double low = BilinearA1(50.0, fs);
    // The same check holds here: b0 + b1 = 12 (1 + low) gives 12 at 0 Hz, and b0 - b1 = 1 - low
    // gives 1 at fs/2.
    s.mHissShelfLow.mCoefs = {static_cast<float>(low), static_cast<float>((11.0 * low + 13.0) / 2.0),
                              static_cast<float>((13.0 * low + 11.0) / 2.0)};

    s.mMuffle500 = ExponentialOnePole(500.0, fs);
    s.mMuffle25k = ExponentialOnePole(25000.0, fs);
    s.mMuffler.mTarget = {0.0f, 0.0f};
    // The muffler's filter starts on the 25 kHz pair, read from b0 onward.
    s.mMuffler.mFilter.mCoefs.Seed(&s.mMuffle25k.mB0, kClamped);

    for (int i = 0; i < kNumEQ; ++i)
        s.mEQ[i].mCoefs.Seed(&lastHeadTilt.mEQ[i].mA1, kClamped);

    s.mFeedback = {lastMisc.mFeedback, k};
    s.mWetGain = {lastMisc.mWetGain, k};
    s.mDryGain = {lastMisc.mDryGain, k};
    s.mRecordLevel = {lastMisc.mRecordLevel, k};

    for (int i = 0; i < 4; ++i)
    {
        // The oscillator advances once per block, so its angle step is per block. For 2.5 Hz at
        // 3000 blocks per second, w is about 0.00524 and e = 2 sin(w/2) is nearly the same; x
        // starts at 1 and y at 0.
        const double w = 2.0 * cPi * cWowFrequencies[i] / static_cast<double>(blocksPerSecond);
        s.mWow[i] = {2.0 * std::sin(w / 2.0), 1.0, 0.0};
    }

    Ferrow::SetWaveShaperTable(&s.mTapeLookup, s.mTapeTable, LUT::gOmdrelTape.data(), LUT::cOmdrelMinInput,
                               LUT::cOmdrelMaxInput, 0.0f, true, 1.0f, 1.0f, cOmdrelTapePoints);

    s.mOversampleFactor = oversampleFactor;
    s.mChannelMode = channelMode;
    s.mNoise = 16073505u;
    // This is integer arithmetic: a block length of 16 gives 131072 samples, 32 gives 262144 and
    // 64 gives 524288.
    s.mDelayLineLength = blockLength / 16 * cBaseDelayLineLength;

    // The bypass and both trims move at twice the block factor. The trims start with both their
    // current and working gain on the record's value, while the bypass starts at 0.
    s.mBypass = {0.0f, 2.0f * k, 0.0f};
    s.mInputGain = {lastMisc.mInputGain, 2.0f * k, lastMisc.mInputGain};
    s.mOutputGain = {lastMisc.mOutputGain, 2.0f * k, lastMisc.mOutputGain};
}
} // namespace Omdrel
