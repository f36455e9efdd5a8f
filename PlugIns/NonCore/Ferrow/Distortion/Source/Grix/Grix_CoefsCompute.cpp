/*
 * Turns knob values into the two packets that the process code reads. ComputeGrixCoefs reads
 * tapers at distortion / 10, designs first-order sections at the host rate and at the oversampled
 * rate, and derives the forward gain a, the stability gain and their ratio. ComputeGainTable
 * blends two adjacent rows of the model's gain tables by the distortion knob. The Grindelwick
 * model differs in its input high-pass and output low-pass corners, stability scale, compensation
 * corner, tone corner, level factor and output trim.
 */
#include "Grix_CoefsCompute.h"

#include "Grix_GainTables.h"
#include "Grix_Tapers.h"

#include "Distortion_Rates.h"
#include "Distortion_Trims.h"

#include <cmath>

namespace Grix
{
namespace
{
constexpr double cPi = 3.14159265358979323846;
constexpr float cGrindelOutputFactor = 5.01f;
constexpr float cGrixLevelFactor = 0.45969998836517334f;

// With b1 = -b0 the DC gain is 0, and the gain at half the rate is (b0 - b1) / (1 - k) = 1.
SGrixSection HighPass(double frequency, double rate)
{
    const double k = OnePoleK(frequency, rate);
    return {static_cast<float>(k), static_cast<float>((1.0 - k) / 2.0), static_cast<float>(-(1.0 - k) / 2.0)};
}

SGrixSection LowPass(double frequency, double rate)
{
    // With b0 = b1 = (1 + k) / 2 the DC gain is (b0 + b1) / (1 + k) = 1.
    const double k = OnePoleK(frequency, rate);
    return {static_cast<float>(k), static_cast<float>((1.0 + k) / 2.0), static_cast<float>((1.0 + k) / 2.0)};
}

/** The knob rows of the gain tables. */
constexpr double cRowKnob[10] = {0.0, 1.0, 2.0, 2.75, 3.5, 5.0, 6.5, 8.0, 9.0, 10.0};
} // namespace

// The frequency is capped at half the rate. A quarter of the rate gives w = pi / 4 and k = 0; for
// example, 12 kHz at 48 kHz gives a low-pass that is a two-tap average. As the frequency goes to
// 0, k goes to -1, and at the cap k = 1.
double OnePoleK(double frequency, double rate)
{
    const double w = cPi * std::fmin(rate / 2.0, frequency) / rate;
    return -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
}

SGrixCoefs ComputeGrixCoefs(Distortion::EDistortionModelType type, const SGrixKnobs& knobs, float sampleRate)
{
    const bool grindel = type == Distortion::eDistortionModelType_Grindelwick;
    const double fs = sampleRate;
    const double rate = fs * Distortion::RateFamily(sampleRate).mOversampleFactor;
    SGrixCoefs c{};

    c.mInputTrim = Distortion::InputTrimCoefficient(knobs.inputTrim, knobs.line);
    c.mOutputTrim = Distortion::OutputTrimCoefficient(
        grindel ? knobs.outputTrim * cGrindelOutputFactor : knobs.outputTrim, knobs.line);

    // Every taper lookup below takes d, the knob divided by 10.
    const double d = static_cast<double>(knobs.distortion) * 0.1;
    const double level =
        knobs.hasVolume ? gGrixLevelTaper.Lookup(static_cast<double>(knobs.volume) * 0.1) : 1.0;

    c.mInputHighPass = HighPass(grindel ? gGrixInputDCBlockFreq.Lookup(d) *
                                              gGrindlBassTaper.Lookup(static_cast<double>(knobs.bass) * 0.1)
                                        : 2.0,
                                fs);
    c.mOutputLowPass = LowPass(grindel ? 6000.0 : gGrixOutBuffLPCutoff.Lookup(d), fs);

    const float a = static_cast<float>(1.0 + gGrixDriveTaper.Lookup(d) * 100000.0 / 43.36);
    const float stability = static_cast<float>(gGrixStabilityGain.Lookup(d) *
                                               static_cast<double>(grindel ? 79432.82f : 316227.78f));
    const float inverseA = static_cast<float>(1.0 / a);
    const float ratio = static_cast<float>(static_cast<double>(stability) / a);
    const float shelfGain = static_cast<float>(gGrixFeedFilterGain.Lookup(d) / a);

    const double ks = OnePoleK(gGrixHPFilterFreq.Lookup(d), rate);
    // This section has gain shelfGain * ratio at DC and gain ratio at half the rate: (b0 + b1) /
    // (1 + k) reduces to shelfGain and (b0 - b1) / (1 - k) reduces to 1, each times ratio.
    c.mShelf = {static_cast<float>(ks),
                static_cast<float>(((shelfGain - 1.0) * ks + (shelfGain + 1.0)) / 2.0 * ratio),
                static_cast<float>(((shelfGain + 1.0) * ks + (shelfGain - 1.0)) / 2.0 * ratio)};

    const double kc = OnePoleK(grindel ? 180.0 : 1400.0, rate);
    // At a distortion position of 0.05 or below, g is fixed at 0.35 instead of following 1 / a.
    const double g = d > 0.05 ? static_cast<double>(inverseA) : 0.35;
    // Dividing by z makes the section's DC gain (b0 + b1) / (1 + k) equal 1 / g and its gain at
    // half the rate equal 1. Above 0.05 this puts a at DC.
    const double z = ((g - 1.0) * kc + (g + 1.0)) / 2.0;
    c.mCompK = static_cast<float>(((g + 1.0) * kc + (g - 1.0)) / 2.0 / z);
    c.mCompB0 = static_cast<float>(1.0 / z);
    c.mCompB1 = static_cast<float>(kc / z);

    // The non-Grindelwick corner is 1 / (2 pi 3.3e-9 (T + 1500)), where T is the taper value. For
    // example, T = 0 gives about 32 kHz, and LowPass caps that at half the oversampled rate.
    const double tone = grindel
                            ? gGrixToneTaper.Lookup(static_cast<double>(knobs.treble) * 0.1)
                            : 1.0 / (2.0 * cPi * 3.3e-9 *
                                     (gGrixToneTaper.Lookup(static_cast<double>(knobs.cut) * 0.1) + 1500.0));
    c.mToneLowPass = LowPass(tone, rate);

    c.mDrive = static_cast<float>(d);
    // Only the non-Grindelwick model scales the level by cGrixLevelFactor.
    c.mLevel = static_cast<float>(grindel ? level : level * cGrixLevelFactor);
    c.mStability = stability;
    c.mRatio = ratio;
    c.mInputGain = static_cast<float>(gGrixInGain.Lookup(d));
    return c;
}

SGrixGainTable ComputeGainTable(Distortion::EDistortionModelType type, float distortion)
{
    const bool grindel = type == Distortion::eDistortionModelType_Grindelwick;
    const float* feed = grindel ? LUT::gGrindlFdToGndGain : LUT::gGrixFdToGndGain;
    const float* comp = grindel ? LUT::gGrindlCompCapGain : LUT::gGrixCompCapGain;
    const float* out = grindel ? LUT::gGrindlOutGain : LUT::gGrixOutGain;
    constexpr int W = LUT::cGrixGainColumns;

    const double v = distortion;
    int row = 9;
    double t = 0.0;
    // Values outside 0 to 10, including negative ones, take row 9 with t = 0, which is the last
    // row unblended.
    if (v >= 0.0 && v < 10.0) // also false for NaN
    {
        row = 0;
        // The search stops because v < 10 = cRowKnob[9]. For example, v = 3.0 stops at row 3 with
        // t = (3 - 2.75) / 0.75 ≈ 0.333.
        while (v >= cRowKnob[row + 1])
            ++row;
        t = (v - cRowKnob[row]) / (cRowKnob[row + 1] - cRowKnob[row]);
    }

    SGrixGainTable table{};
    for (int i = 0; i < W; ++i)
    {
        const int at = row * W + i;
        // At t = 0 the row is copied exactly and row + 1 is never read, so row 9 never reads the
        // row after it.
        if (t == 0.0)
        {
            table.mEntries[i] = {feed[at], comp[at], out[at]};
            continue;
        }
        // The blend is computed in double, then rounded once to float.
        const auto blend = [t, at](const float* T)
        { return static_cast<float>(T[at] + t * (static_cast<double>(T[at + W]) - T[at])); };
        table.mEntries[i] = {blend(feed), blend(comp), blend(out)};
    }
    return table;
}
} // namespace Grix
