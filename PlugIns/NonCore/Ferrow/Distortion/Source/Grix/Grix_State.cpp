/*
 * Sets up a fresh op-amp distortion state block. After zeroing the block, ResetGrixState takes the
 * oversampled rate from the host rate's family and designs the fixed sections and the envelope
 * follower. It then starts the gain smoothers and seeds every smoothed section and value at the
 * last coefficients, so processing opens without a glide. Last, it loads the shaper curves and the
 * gain-index lookup.
 */
#include "Grix_State.h"

#include "Grix_CoefsCompute.h"
#include "Grix_Curves.h"
#include "Grix_GainTables.h"

#include "Distortion_Rates.h"
#include "Ferrow_Smoothing.h"
#include "Ferrow_WaveShaper.h"
#include "LUT_SoftClippers.h"
#include "QVR_1PoleFilterCoefs.h"

#include <cmath>
#include <cstring>

namespace Grix
{
namespace
{
SFixedSection Fixed(double k, double b0, double b1)
{
    // Memories start at zero.
    return {static_cast<float>(k), static_cast<float>(b0), static_cast<float>(b1), 0.0f, 0.0f};
}

SSmoothedSection Seeded(float k, float b0, float b1, float step)
{
    // Each coefficient's smoother starts at its own target, the active coefficients equal those
    // targets, a0 is 1 and the memories are zero.
    return {{b0, step}, {b1, step}, {k, step}, b0, b1, 1.0f, k, 0.0f, 0.0f};
}
} // namespace

void ResetGrixState(Distortion::EDistortionModelType type, SGrixState& s, float sampleRate,
                    float categoryRate, const SGrixSeeds& seeds)
{
    const bool grindel = type == Distortion::eDistortionModelType_Grindelwick;
    // Zeroing first leaves every field not set below at 0, such as the filter memories, envelope,
    // start-up state and mReserved.
    std::memset(&s, 0, sizeof(s));
    const Distortion::SRateFamily family = Distortion::RateFamily(sampleRate);
    const double fs = sampleRate, rate = fs * family.mOversampleFactor;
    s.mFrame.mOversampleFactor = family.mOversampleFactor;
    // Output and feed-to-ground arrays start at gain 1; envelope and compensation stay 0.
    for (int i = 0; i < cGainArrayLength; ++i)
        s.mOutputGain[i] = s.mFeedToGround[i] = 1.0f;

    double k = OnePoleK(7.5, fs);
    // With y = b0 x + b1 x1 - k y1, b0 + b1 = 0 blocks DC, and at Nyquist the gain is (b0 - b1)/(1
    // - k) = 1.
    s.mHighPass75 = Fixed(k, (1.0 - k) / 2.0, -(1.0 - k) / 2.0);
    k = OnePoleK(2.5, rate);
    // Low-pass form: with b0 = b1 = (1 + k)/2, the DC gain is (b0 + b1)/(1 + k) = 1.
    s.mInnerLowPass = Fixed(k, (1.0 + k) / 2.0, (1.0 + k) / 2.0);
    k = OnePoleK(8.5, rate);
    s.mHighPass85 = Fixed(k, (1.0 - k) / 2.0, -(1.0 - k) / 2.0);

    QVR_1PoleFilterCoefs<float> envelope{};
    // Only mB0 and mA1 are kept, as the follower's input and feedback coefficients; the model
    // types differ only in the 20 or 180 argument.
    envelope.SetCoefficients(rate, 0, grindel ? 20.0 : 180.0, 1.0, true, 0);
    s.mEnvelopeIn = envelope.mB0;
    s.mEnvelopeFeedback = envelope.mA1;

    float c = 0.0f, perSample = 0.0f;
    // Only the per-sample step is used; the three gain smoothers start at 1, 0 and 1.
    Ferrow::SetSmoothingCoeffs(c, perSample, sampleRate, 0.0025f);
    s.mFeedToGroundGain = {1.0f, perSample};
    s.mCompensationGain = {0.0f, perSample};
    s.mOutputGainSmoother = {1.0f, perSample};

    // The block length comes from the category rate's family, not the host rate, so the step per
    // block matches how often the sections update.
    const int32_t block = Distortion::RateFamily(categoryRate).mBlockLength;
    const float q = Distortion::SmoothingStep(sampleRate, block, grindel ? 0.16f : 0.005f);
    // Sections glide with the clamped step, and the plain values below use q directly.
    const float sectionStep = Distortion::ClampedSmoothingStep(q);
    const SGrixCoefs& coefs = seeds.mCoefs;
    s.mShelf = Seeded(coefs.mShelf.mK, coefs.mShelf.mB0, coefs.mShelf.mB1, sectionStep);
    s.mCompensator = Seeded(coefs.mCompK, coefs.mCompB0, coefs.mCompB1, sectionStep);
    s.mTone = Seeded(coefs.mToneLowPass.mK, coefs.mToneLowPass.mB0, coefs.mToneLowPass.mB1, sectionStep);
    s.mLevel = {coefs.mLevel, q};
    s.mRatio = {coefs.mRatio, q};
    s.mDrive = {coefs.mDrive, q};
    s.mInputGain = {coefs.mInputGain, q};
    s.mStability = {coefs.mStability, q};
    s.mInputTrim = {coefs.mInputTrim, q};
    s.mOutputTrim = {coefs.mOutputTrim, q};
    // The copies start equal to the smoothed values, so the first block sees no change.
    s.mLevelCopy = coefs.mLevel;
    s.mRatioCopy = coefs.mRatio;
    s.mDriveCopy = coefs.mDrive;
    s.mInputGainCopy = coefs.mInputGain;
    s.mStabilityCopy = coefs.mStability;
    s.mFrame.mInputTrim = coefs.mInputTrim;
    s.mFrame.mOutputTrim = coefs.mOutputTrim;

    // For example, fs = 48000 with a block of 64 gives 4800 / 64 = 75 start-up blocks; the
    // division truncates.
    s.mStartupBlocks = static_cast<int32_t>(fs * 0.1 / block);

    // Grindelwick passes -0.5 where Morvainster passes 0; the range is the curve's own -6 .. 6.
    Ferrow::SetWaveShaperTable(&s.mOpAmpLookup, s.mOpAmpTable, LUT::gGrixLM308Feedback.data(),
                               LUT::cGrixLM308FeedbackMinInput, LUT::cGrixLM308FeedbackMaxInput,
                               grindel ? -0.5f : 0.0f, true, 1.0f, 1.0f, 1024);
    // Grindelwick clips with the asymmetric soft clipper over -4 .. 4, and Morvainster with the
    // diode pair over -1 .. 1.
    if (grindel)
        Ferrow::SetWaveShaperTable(&s.mClipperLookup, s.mClipperTable,
                                   LUT::gSoftClipperTop2p0Bottom1p0.data(),
                                   LUT::cSoftClipperTop2p0Bottom1p0MinInput,
                                   LUT::cSoftClipperTop2p0Bottom1p0MaxInput, 0.6f, true, 4.0f, 0.25f, 1024);
    else
        Ferrow::SetWaveShaperTable(&s.mClipperLookup, s.mClipperTable, LUT::gGrixDiode.data(),
                                   LUT::cGrixDiodeMinInput, LUT::cGrixDiodeMaxInput, 0.0f, true, 1.0f, 1.0f,
                                   1024);
    Ferrow::SetWaveShaperTable(&s.mInputIndexLookup, s.mInputIndexTable, LUT::gGrixInputIndex.data(),
                               LUT::cGrixInputIndexMinInput, LUT::cGrixInputIndexMaxInput,
                               grindel ? 0.5f : 0.0f, false, 1.0f, 1.0f, 256);
    // 11 points over 0 .. 10, one for each column of a gain-table row in the port 6 packet.
    s.mGainIndexLookup.Set(LUT::cGrixCntrlSetMinInput, LUT::cGrixCntrlSetMaxInput, 11);

    const float bypass = static_cast<float>(seeds.mBypass);
    // Bypass and dry weight start at their seeds with the same value as target, gliding at twice
    // the step q.
    s.mFrame.mBypass = {bypass, 2.0f * q, bypass};
    s.mFrame.mDry = {seeds.mDryWeight, 2.0f * q, seeds.mDryWeight};
}
} // namespace Grix
