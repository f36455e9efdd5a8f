/*
 * Builds the bucket-brigade delay's private state block for one sample rate, block length,
 * oversampling factor and channel mode. The block is zeroed first, so every filter memory,
 * envelope, phase, cursor and flag that is not set here starts at zero. Fixed filters are designed
 * from the rate each time. The smoothed sections and gains are seeded with the parameter object's
 * last records, so processing starts from those values. Lookup tables are built from, or copied
 * out of, the process-wide arrays, so the block depends on nothing else once it is filled.
 */
#include "Sarnoc_State.h"

#include "Sarnoc_CoefsCompute.h"
#include "Sarnoc_Tables.h"

#include "Ferrow_Smoothing.h"
#include "Ferrow_WaveShaper.h"
#include "LUT_SoftClippers.h"

#include <cmath>
#include <cstring>

namespace Sarnoc
{
namespace
{
constexpr double cPi = 3.14159265358979323846;

/** A first-order high-pass at f with a gain: b0 = gain (1 - a1)/2, b1 = -b0. */
SSarnocFirstOrder HighPass(double frequency, double sampleRate, double gain = 1.0)
{
    // With y = b0 x + b1 x1 - a1 y1, b1 = -b0 puts a zero at DC. b0 = gain (1 - a1)/2 makes the
    // gain at Nyquist exactly `gain` (2 b0 / (1 - a1)), for example 0.825 for the input high-pass.
    const double a1 = SarnocE(frequency, sampleRate);
    const auto b0 = static_cast<float>(gain * (1.0 - a1) / 2.0);
    return {static_cast<float>(a1), b0, -b0, 0.0f, 0.0f};
}

/** A first-order low shelf at f: `low` below f, 1 above (b0 = ((low - 1) a1 + low + 1)/2 and its mirror). */
SSarnocFirstOrder LowShelf(double frequency, double sampleRate, double low)
{
    // The DC gain works out to `low`, since b0 + b1 = low (1 + a1), and the Nyquist gain to 1.
    // LowShelf(500, fs, 1.122) therefore lifts lows by 1.122.
    const double a1 = SarnocE(frequency, sampleRate);
    return {static_cast<float>(a1), static_cast<float>(((low - 1.0) * a1 + low + 1.0) / 2.0),
            static_cast<float>(((low + 1.0) * a1 + low - 1.0) / 2.0), 0.0f, 0.0f};
}

// Each pair and its working copy start equal to the record, so the first block runs on the
// record's coefficients exactly; later records glide in at `coef`.
void Seed(SSarnocSmoothedBiquad& section, const SSarnocBiquadCoefs& c, float coef)
{
    const float ordered[5] = {c.mB0, c.mB1, c.mB2, c.mA1, c.mA2};
    for (int i = 0; i < 5; ++i)
    {
        section.mPairs[i] = {ordered[i], coef};
        section.mWorking[i] = ordered[i];
    }
}

// Working slot 2 is the constant 1.0 of the b0, b1, 1.0, a1 layout, which is why only three values
// get smoothing pairs.
void Seed(SSarnocSmoothedFirstOrder& section, const SSarnocFirstOrderCoefs& c, float coef)
{
    section.mPairs[0] = {c.mB0, coef};
    section.mPairs[1] = {c.mB1, coef};
    section.mPairs[2] = {c.mA1, coef};
    section.mWorking[0] = c.mB0;
    section.mWorking[1] = c.mB1;
    section.mWorking[2] = 1.0f;
    section.mWorking[3] = c.mA1;
}

/** 0.1^(1/(ms x rate x 0.001)): an envelope step that closes 90 % in `ms` milliseconds. */
float EnvelopeCoef(double ms, double sampleRate)
{
    // At 48 kHz, 10 ms is 480 samples: 0.1^(1/480) ≈ 0.99521.
    return static_cast<float>(std::pow(0.1, 1.0 / (ms * sampleRate * 0.001)));
}
} // namespace

void ResetSarnocState(SSarnocState& s, float sampleRate, int32_t blockLength, int32_t oversampleFactor,
                      int32_t channelMode, const SSarnocLastCoefs& last) noexcept
{
    // Zeroing is required because only some fields are assigned below. The static_assert on
    // trivial copyability in the header keeps memset valid for the struct.
    std::memset(&s, 0, sizeof(s));
    const double fs = sampleRate;
    float c = 0.0f, k = 0.0f;
    // The rate passed is the block rate, for example 48000 / 64 = 750 blocks per second. Only k is
    // used afterwards.
    Ferrow::SetSmoothingCoeffs(c, k, sampleRate / static_cast<float>(blockLength), 0.04f);
    // Outside (0, 1] the filter sections fall back to 1, which jumps to the target in one block.
    // The scalar gains below take k as it is.
    const float kFilter = (k > 0.0f && k <= 1.0f) ? k : 1.0f;

    s.mLowShelf500 = LowShelf(500.0, fs, 1.122);
    s.mInputHighPass = HighPass(15.0, fs, 0.825);
    s.mOutputHighPass = HighPass(8.5, fs);
    Seed(s.mOutputLowPass, last.mOutputLowPass, kFilter);
    // When 1920 Hz is at or above Nyquist (fs ≤ 3840 Hz), the one-pole passes the signal
    // unchanged.
    if (fs / 2.0 <= 1920.0)
    {
        s.mFeedbackLowPassGain = 1.0f;
        s.mFeedbackLowPassFeedback = 0.0f;
    }
    else
    {
        // At 48 kHz, p = exp(-0.25133) ≈ 0.7778, giving a gain of 0.2222 and a stored feedback of
        // -0.7778.
        const double p = std::exp(-2.0 * cPi * 1920.0 / fs);
        s.mFeedbackLowPassGain = static_cast<float>(1.0 - p);
        s.mFeedbackLowPassFeedback = static_cast<float>(-p);
    }
    s.mLowShelf65 = LowShelf(65.0, fs, 0.556);
    s.mFeedbackHighPass = HighPass(15.0, fs);
    Seed(s.mLowPass1, last.mLowPass1, kFilter);
    Seed(s.mOnePole, last.mOnePole, kFilter);
    Seed(s.mLowPass2, last.mLowPass2, kFilter);
    Seed(s.mLowPass3, last.mLowPass3, kFilter);
    Seed(s.mBell1500, last.mBell1500, kFilter);

    SSarnocBiquadCoefs fixedBell{};
    // This bell is recomputed from the rate on every reset and never glides. The feedback bell
    // below takes the last record's coefficients whole.
    fixedBell.SetCoefficients(fs, 1500.0, -2.5, 0.6, SSarnocBiquadCoefs::ePeaking, 1.0, 0.0, false, 1, 1);
    const float fixed[5] = {fixedBell.mB0, fixedBell.mB1, fixedBell.mB2, fixedBell.mA1, fixedBell.mA2};
    const float bell[5] = {last.mFeedbackBell.mB0, last.mFeedbackBell.mB1, last.mFeedbackBell.mB2,
                           last.mFeedbackBell.mA1, last.mFeedbackBell.mA2};
    for (int i = 0; i < 5; ++i)
    {
        s.mFixedBell.mWorking[i] = fixed[i];
        s.mFeedbackBell.mWorking[i] = bell[i];
    }

    // The block-rate gains start at their last values, with smoothing coefficient k.
    s.mDivider = {last.mDivider, k};
    s.mFeedbackGain = {last.mFeedbackGain, k};
    s.mWetGain = {last.mWetGain, k};
    s.mDryGain = {last.mDryGain, k};
    s.mDrive = {last.mDrive, k};
    s.mInverseDrive = {last.mInverseDrive, k};
    s.mHighPassLeak = {last.mHighPassLeak, k};
    s.mDelayOutputGain = {last.mDelayOutputGain, k};

    // Each envelope is stored as attack, release, envelope. Compressor: 10 ms attack, 100 ms
    // release. Expander: 35 ms and 120 ms. Both envelopes start at 0.
    s.mCompressor = {EnvelopeCoef(10.0, fs), EnvelopeCoef(100.0, fs), 0.0f};
    s.mExpander = {EnvelopeCoef(35.0, fs), EnvelopeCoef(120.0, fs), 0.0f};

    // The table sizes passed here, 1024 and 256, match the arrays mSoftClip, mDelayCurve,
    // mCompGain and mExpGain they are built into.
    Ferrow::SetWaveShaperTable(&s.mSoftClipLookup, s.mSoftClip, LUT::gSoftClipper16p0.data(),
                               LUT::cSoftClipper16p0MinInput, LUT::cSoftClipper16p0MaxInput, 0.0f, true, 1.0f,
                               1.0f, 1024);
    Ferrow::SetWaveShaperTable(&s.mDelayCurveLookup, s.mDelayCurve, LUT::gSarnocDlyTable.data(),
                               LUT::cSarnocDlyMinInput, LUT::cSarnocDlyMaxInput, 0.0f, true, 1.0f, 1.0f,
                               1024);
    Ferrow::SetWaveShaperTable(&s.mCompGainLookup, s.mCompGain, LUT::gCompGain.data(), LUT::cCompGainMinInput,
                               LUT::cCompGainMaxInput, 0.0f, false, 1.0f, 1.0f, 256);
    Ferrow::SetWaveShaperTable(&s.mExpGainLookup, s.mExpGain, LUT::gExpGain.data(), LUT::cExpGainMinInput,
                               LUT::cExpGainMaxInput, 0.0f, false, 1.0f, 1.0f, 256);
    // The whole 256-point LFO cycle is copied, as many bytes as mLfoTable holds.
    std::memcpy(s.mLfoTable, LUT::gSarnocLFO.data(), sizeof s.mLfoTable);

    s.mChannelMode = channelMode;
    // The noise state starts from the same fixed nonzero value after every reset.
    s.mNoise = 16073505u;
    s.mOversampleFactor = oversampleFactor;
    // Any nonzero mode counts as mono. Exactly one of the two dry gains is nonzero.
    const bool mono = channelMode != 0;
    s.mModeGainA = mono ? 0.5623f : 0.0f;
    s.mModeGainB = mono ? 0.0f : 0.92779505f;

    // Only the 400 Hz high-pass coefficients are kept; its memories mCurveX1 and mCurveY1 stay
    // zero from the memset.
    const SSarnocFirstOrder curveHighPass = HighPass(400.0, fs);
    s.mCurveA1 = curveHighPass.mA1;
    s.mCurveB0 = curveHighPass.mB0;
    s.mCurveB1 = curveHighPass.mB1;

    // Bypass starts at 0. Both trims start with working value equal to target, so there is no
    // initial glide; all three step at 2k.
    s.mBypass = 0.0f;
    s.mBypassCoef = 2.0f * k;
    s.mInputGain = s.mInputGainWorking = last.mInputGain;
    s.mInputGainCoef = 2.0f * k;
    s.mOutputGain = s.mOutputGainWorking = last.mOutputGain;
    s.mOutputGainCoef = 2.0f * k;
}
} // namespace Sarnoc
