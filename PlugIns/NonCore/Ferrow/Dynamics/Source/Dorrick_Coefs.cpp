/*
 * Turns the host rate and plain parameter values into the packets the process function reads:
 * Sustain through the tapers, Gain from trims, level and mix, and Filters with the oversampling
 * factor M. It also fills the state block that the process function smooths toward those packets.
 * ComputeFilters sets M, and ResetUpDownState picks the samplers for the same rate, so both should
 * be given the same rate.
 */
#include "Dorrick_Coefs.h"

#include "LUT_SoftClipper1p0.h"

#include "Ferrow_Smoothing.h"
#include "Ferrow_WaveShaper.h"

#include <cmath>
#include <cstring>

namespace Dorrick
{
namespace
{
constexpr double cPi = 3.14159265358979323846;
constexpr double cMinus10dB = 0.31622776601683794;
constexpr double cPlus10dB = 3.1622776601683795;

/** The rate as the integer the family choices compare against (0 for a rate that is not a number). */
int32_t TruncatedRate(float sampleRate) noexcept
{
    // The negated test also rejects NaN, and the upper bound keeps the cast within int32_t.
    if (!(sampleRate > 0.0f) || sampleRate > 2.0e9f)
        return 0;
    return static_cast<int32_t>(sampleRate);
}

/** High-pass triple k, (1 - k) / 2, -(1 - k) / 2 for a corner at f. */
SDorrickFirstOrder HighPass(double frequency, double rate) noexcept
{
    const double k = FirstOrderCorner(frequency, rate);
    return {static_cast<float>(k), static_cast<float>((1.0 - k) / 2.0), static_cast<float>(-(1.0 - k) / 2.0)};
}
} // namespace

float DetectorCoefficient(float milliseconds, float sampleRate) noexcept
{
    if (milliseconds == 0.0f)
        return 0.0f;
    // Example: 10 ms at 48000 Hz spans 480 samples, giving 0.1^(1/480) ≈ 0.99521. A zero
    // coefficient makes the envelope jump straight to the knee.
    return std::pow(0.1f, 1.0f / (milliseconds * sampleRate * 0.001f));
}

SDorrickSustain ComputeSustain(double sustain, float sampleRate, const SDorrickTapers& tapers) noexcept
{
    SDorrickSustain s{};
    const auto p = static_cast<float>(static_cast<float>(sustain) * 0.1);
    s.mKnob = p;
    s.mOTAGain = static_cast<float>(tapers.mOTAGain.Lookup(p));
    s.mThreshold = static_cast<float>(tapers.mThreshold.Lookup(p));
    s.mHalfThreshold = s.mThreshold * 0.5f;
    s.mSampleRate = sampleRate;
    const auto attack = static_cast<float>(tapers.mAttack.Lookup(p));
    const auto release = static_cast<float>(tapers.mRelease.Lookup(p));
    s.mAttack = DetectorCoefficient(attack, sampleRate);
    s.mRelease = DetectorCoefficient(release, sampleRate);
    return s;
}

SDorrickGain ComputeGain(const SDorrickGainValues& v) noexcept
{
    double input = v.mInputTrim * cMinus10dB;
    double output = v.mOutputTrim * cPlus10dB;
    // Instrument gives -10 dB in and +10 dB out, and Line adds another 10 dB each way, so the
    // defaults give an input gain of 0.1 and an output gain of 10.
    if (v.mLine)
    {
        input *= cMinus10dB;
        output *= cPlus10dB;
    }
    return {static_cast<float>(static_cast<float>(v.mLevel) * 0.1), static_cast<float>(input),
            static_cast<float>(output), v.mMix};
}

double FirstOrderCorner(double frequency, double rate) noexcept
{
    // w is pi f / r, with f held at r / 2, where k reaches 1. Example: 40 Hz at 48000 Hz gives w ≈
    // 0.002618 and k ≈ -0.9948, so HighPass's two feed-forward terms are ±0.9974 and cancel at DC.
    const double w = (rate / 2.0 < frequency ? cPi * rate / 2.0 : cPi * frequency) / rate;
    return -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
}

SDorrickFilters ComputeFilters(float sampleRate) noexcept
{
    const int32_t rate = TruncatedRate(sampleRate);
    // Integer division: 44100 and 48000 give 4, 88200 and 96000 give 2, and 176400 and 192000 give
    // 1.
    int32_t m = rate > 0 ? 192000 / rate : 1;
    if (m < 1)
        m = 1; // above 192 kHz the host rate is already the oversampled one
    const double fs = sampleRate;
    const double fo = fs * m;

    SDorrickFilters f{};
    const double k = FirstOrderCorner(9000.0, fo);
    const double g = cOTAInFilterGain;
    // The feed-forward terms sum to g (1 + k) and differ by 1 - k, so against the recursion the
    // shelf's gain is g at DC and 1 at the Nyquist frequency.
    f.mShelf = {static_cast<float>(k), static_cast<float>(((g - 1.0) * k + (g + 1.0)) / 2.0),
                static_cast<float>(((g + 1.0) * k + (g - 1.0)) / 2.0)};
    // At or below 2500 Hz the 1250 Hz corner is at or past the Nyquist frequency, so the low-pass
    // becomes a pass-through.
    if (fs / 2.0 <= 1250.0)
    {
        f.mLowPassA = 1.0f;
        f.mLowPassB = 0.0f;
    }
    else
    {
        // At 48000 Hz, h ≈ 0.8491 and a ≈ 0.1509. a = 1 - h keeps the DC gain at 1, and b is -h
        // because the recursion subtracts b y1.
        const double h = std::exp(-2.0 * cPi * 1250.0 / fs);
        f.mLowPassA = static_cast<float>(1.0 - h);
        f.mLowPassB = static_cast<float>(-h);
    }
    f.mHighPass40 = HighPass(40.0, fs);
    f.mHighPass10 = HighPass(10.0, fo);
    f.mHighPass50 = HighPass(50.0, fs);
    f.mOversampling = m;
    return f;
}

SDorrickSeeds DefaultSeeds(const SDorrickTapers& tapers) noexcept
{
    const SDorrickGain gain = ComputeGain(SDorrickGainValues{});
    return {static_cast<float>(tapers.mOTAGain.Lookup(0.0)), gain.mLevel, gain.mInputGain, gain.mOutputGain,
            gain.mMix};
}

bool ResetUpDownState(SDorrickUpDownState& block, float sampleRate) noexcept
{
    const int32_t rate = TruncatedRate(sampleRate);
    if (rate == 44100 || rate == 48000)
    {
        block.m4x.Init(rate);
        return true;
    }
    if (rate == 88200 || rate == 96000)
    {
        block.m2x.Init(rate);
        return true;
    }
    return false;
}

float SmoothingCoefficient(float sampleRate) noexcept
{
    const int32_t rate = TruncatedRate(sampleRate);
    const int32_t blockLength = (rate == 88200 || rate == 96000)     ? 32
                                : (rate == 176400 || rate == 192000) ? 64
                                                                     : 16;
    float c = 0.0f, oneMinusC = 0.0f;
    // The smoothers step once per block, for example 48000 / 16 = 3000 steps a second. SmoothStep
    // uses the returned value as the fraction of the remaining distance covered at each step.
    Ferrow::SetSmoothingCoeffs(c, oneMinusC, sampleRate / static_cast<float>(blockLength), 0.04f);
    return oneMinusC;
}

void ResetState(SDorrickState& s, float sampleRate, const SDorrickSeeds& seeds) noexcept
{
    // Zeroing first leaves every filter memory and envelope at 0.
    std::memset(&s, 0, sizeof(s));

    // The OTA stage maps x to 0.32 (curve(x scale + 0.02) - curve(0.02)): 0 for silence, a slope of about
    // cOTAInputGain for small signals, saturating at about +-0.32.
    const auto scale = static_cast<float>(cOTAInputGain / static_cast<double>(cOTAOutputGain));
    Ferrow::SetWaveShaperTable(&s.mOTALookup, s.mOTATable, LUT::gSoftClipper1p0.data(),
                               LUT::cSoftClipper1p0MinInput, LUT::cSoftClipper1p0MaxInput, cOTAOffset, true,
                               scale, cOTAOutputGain, cOTAPoints);

    const float c = SmoothingCoefficient(sampleRate);
    s.mLevel = {seeds.mLevel, c};
    s.mLevelWorking = seeds.mLevel;
    s.mOTAGain = {seeds.mOTAGain, c};
    s.mOTAGainWorking = seeds.mOTAGain;
    s.mInputGain = {seeds.mInputGain, c, seeds.mInputGain};
    s.mOutputGain = {seeds.mOutputGain, c, seeds.mOutputGain};
    s.mReduction = 0.0f;
    s.mDry = 1.0f - seeds.mMix;
    // Mix and bypass cover twice the gains' fraction per block.
    s.mDryCoef = 2.0f * c;
    // A first block whose mix matches the seed therefore gets a zero ramp step.
    s.mDryRampEnd = s.mDry;
    // The bypass weight starts fully processed, so a master bypass that is on at reset fades in
    // through its smoother.
    s.mBypassRamp = 0.0f;
    s.mBypassValue = 0.0f;
    s.mBypassCoef = 2.0f * c;
    s.mCursor.mPosition = 0;
    s.mCursor.mMinGain = 1.0f;
}
} // namespace Dorrick
