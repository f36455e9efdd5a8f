/*
 * Prepares the wah's starting values: the pedal map read at a position, the pedal glide factor,
 * the mix/gain record, a default seed taken from the top map row, and the state and resampler
 * blocks. ResetWahState zeroes the whole block before setting anything, so every field it does not
 * set starts at zero. It then builds the shaper table, puts the first filter stage on a fixed
 * setting and the second on the seed, and starts the block smoothers on the seed values.
 */
#include "Wah_State.h"

#include "Ferrow_Smoothing.h"
#include "Ferrow_WaveShaper.h"

#include <cmath>
#include <cstring>

namespace Wah
{
namespace
{
constexpr double cPi = 3.14159265358979323846;
constexpr float cLineInputGain = 0.31622776f; // -10 dB
constexpr float cLineOutputGain = 3.1622777f; // +10 dB
} // namespace

SPedalRow InterpolatePedalRow(const PedalMap& map, float position) noexcept
{
    // Position 0..10 scaled to 0..1 and back onto the eleven rows.
    const float scaled = position * 0.1f;
    float r = (scaled - 0.0f) * 10.0f;
    r = r > 10.0f ? 10.0f : (r > 0.0f ? r : 0.0f); // a NaN lands on row 0
    int i = static_cast<int>(r);
    i = i < cPedalRows - 1 ? i : cPedalRows - 2; // row 10 reads as the end of the last interval
    // Example: position 7.3 gives r of about 7.3, i = 7 and f of about 0.3, so each column is 0.3
    // of row 8 plus 0.7 of row 7. Position 10 gives i = 9 and f = 1, which is row 10 exactly.
    const float f = r - static_cast<float>(i);

    SPedalRow row{};
    for (int c = 0; c < kNumColumns; ++c)
        row.mValues[c] = map[i + 1][c] * f + map[i][c] * (1.0f - f);
    return row;
}

float PedalSmoothing(float sampleRate) noexcept
{
    // The exponent counts the sample pairs in 15 ms. At 48 kHz that is 360, so the factor is about
    // 0.0064, and 0.1 of a step remains after 360 pairs.
    return 1.0f - std::pow(0.1f, 1.0f / (sampleRate * 0.015f * 0.5f));
}

SWahMixGain MixGainRecord(float mix, float inputTrim, float outputTrim, bool line) noexcept
{
    SWahMixGain record{};
    record.mInputGain = line ? inputTrim * cLineInputGain : inputTrim;
    record.mOutputGain = line ? outputTrim * cLineOutputGain : outputTrim;
    record.mDryWeight = 1.0f - mix;
    return record;
}

SWahSeed DefaultSeed() noexcept
{
    const float* top = cHollinWahMapTable[cPedalRows - 1];
    SWahSeed seed{};
    seed.mPedal.mGain = top[kColumnGain];
    seed.mPedal.mLowPass = top[kColumnLowPass];
    // The map has no band-pass column, so the band-pass weight is whatever the low-pass weight
    // leaves of 1.
    seed.mPedal.mBandPass = 1.0f - top[kColumnLowPass];
    seed.mPedal.mHighPass = top[kColumnHighPass];
    seed.mPedal.mSmoothing = 0.0f;
    seed.mPedal.mVoicing = 1;
    seed.mPedal.mFrequency = top[kColumnFrequency];
    seed.mPedal.mDamping = top[kColumnDamping];
    seed.mMixGain = MixGainRecord(1.0f, 1.0f, 1.0f, true);
    seed.mBypass = 0;
    return seed;
}

void ResetWahState(SWahState& s, float sampleRate, const SWahSeed& seed) noexcept
{
    // This must come first, because every field not set below keeps this zero.
    std::memset(&s, 0, sizeof s);
    const double fs = sampleRate;

    // The stage maps x to curve(x - 0.2) - curve(-0.2): the bias point sits 0.2 below the curve's centre.
    Ferrow::SetWaveShaperTable(&s.mShaperLookup, s.mShaperTable, LUT::gHollinWahTable.data(),
                               LUT::cHollinWahTableMinimum, LUT::cHollinWahTableMaximum, -0.2f, true, 1.0f,
                               1.0f, cShaperPoints);

    // The first stage starts on a neutral 1 kHz band-pass and glides to the pedal from there.
    s.mFrequency1 = static_cast<float>(2.0 * std::sin(cPi * 1000.0 / fs));
    s.mDamping1 = 1.0f / 3.0f;
    s.mLowPass1 = 0.0f;
    s.mBandPass1 = 1.0f;
    s.mHighPass1 = 0.03f;

    // The cutoff is 25 Hz, or half the rate when that is lower. At 48 kHz, w is about 0.00164 and
    // k about -0.9967, so b0 is about 0.9984 and b1 is its negative, which puts a zero at DC.
    const double w = (fs / 2.0 < 25.0 ? cPi * fs / 2.0 : cPi * 25.0) / fs;
    const double k = -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
    s.mHighPassK = static_cast<float>(k);
    s.mHighPassB0 = static_cast<float>((1.0 - k) / 2.0);
    s.mHighPassB1 = static_cast<float>(-(1.0 - k) / 2.0);

    s.mOversampleFactor = cOversampleFactor;
    s.mGain1 = 1.0f;
    s.mGain2 = seed.mPedal.mGain;
    s.mLowPass2 = seed.mPedal.mLowPass;
    s.mBandPass2 = seed.mPedal.mBandPass;
    s.mHighPass2 = seed.mPedal.mHighPass;
    s.mFrequency2 = seed.mPedal.mFrequency;
    s.mDamping2 = seed.mPedal.mDamping;

    float c = 0.0f, oneMinusC = 0.0f;
    // The smoothers step once per block, so they are given the block rate and not the sample rate.
    Ferrow::SetSmoothingCoeffs(c, oneMinusC, sampleRate / static_cast<float>(cBlockLength), 0.16f);
    const float step = 1.0f - c;
    const auto bypass = static_cast<float>(seed.mBypass);
    // Bypass and dry weight move at twice the step of the two gains.
    s.mBypass = {bypass, 2.0f * step, bypass};
    s.mDry = {seed.mMixGain.mDryWeight, 2.0f * step, seed.mMixGain.mDryWeight};
    s.mInputGain = {seed.mMixGain.mInputGain, step, seed.mMixGain.mInputGain};
    s.mOutputGain = {seed.mMixGain.mOutputGain, step, seed.mMixGain.mOutputGain};
}

void ResetWahUpDown(SWahUpDown& upDown) noexcept
{
    std::memset(&upDown, 0, sizeof upDown);
    std::memcpy(upDown.mUpCoefs, cUpSample48kTo96kCoefs, sizeof upDown.mUpCoefs);
    std::memcpy(upDown.mDownCoefs, cDownSample96kTo48kCoefs, sizeof upDown.mDownCoefs);
}
} // namespace Wah
