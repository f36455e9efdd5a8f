/*
 * Turns the Sustain, Tone and Volume knobs, the trims and the sample rate into the fuzz's three
 * packets. Each knob's 0..10 value is scaled to 0..1 and read through the tapers. Filter poles and
 * the tone stack's bilinear transform use the oversampled rate, not the host rate.
 */
#include "Frobisk_CoefsCompute.h"

#include "Frobisk_Tapers.h"

#include "Distortion_Rates.h"
#include "Distortion_Trims.h"
#include "QVR_BilinearTransform.h"

#include <cmath>

namespace Frobisk
{
namespace
{
constexpr double cTwoPi = 6.283185307179586;

/** The circuit's rate: the host rate times the family's oversampling factor. */
double OversampledRate(float sampleRate)
{
    // 48000 Hz falls in the factor-4 family and gives 192000; 96000 gives 2 x 96000 = 192000;
    // 192000 gives 1 x 192000. A rate that is not positive gives factor 4 and a result of 0 or
    // less.
    return static_cast<double>(sampleRate) * Distortion::RateFamily(sampleRate).mOversampleFactor;
}
} // namespace

SFrobiskDriveCoefs ComputeDriveCoefs(float sustain, float sampleRate)
{
    const double d = static_cast<double>(sustain) / 10.0;
    const double rate = OversampledRate(sampleRate);
    const double f1 = gQ1FeedbackFilterFreqTaper.Lookup(d);
    const double f2 = gQ2FeedbackFilterFreqTaper.Lookup(d);
    // A loop is used only when its frequency lies strictly between 0 and half the oversampled
    // rate. Otherwise its feedback is 0 and the stage keeps its open gain.
    const bool valid1 = f1 > 0.0 && f1 < rate / 2.0;
    const bool valid2 = f2 > 0.0 && f2 < rate / 2.0;
    // Pole of the feedback low-pass: f = 1000 at 192000 gives exp(-0.0327), about 0.968.
    const double p1 = std::exp(-cTwoPi * f1 / rate);
    const double p2 = std::exp(-cTwoPi * f2 / rate);

    SFrobiskDriveCoefs coefs{};
    coefs.mSustainGain = static_cast<float>(gFrobiskGainTaper.Lookup(d));
    coefs.mLoopCoef1 = valid1 ? static_cast<float>(-p1) : 0.0f;
    coefs.mLoopCoef2 = valid2 ? static_cast<float>(p2 / cQ2Gain) : 0.0f;
    // Since the first loop feeds back -p u, the factor 1 - p scales its input so that the linear
    // DC gain stays cQ1Gain.
    coefs.mInputGain1 = static_cast<float>(valid1 ? (1.0 - p1) * cQ1Gain : cQ1Gain);
    coefs.mInputGain2 = valid2 ? static_cast<float>(1.0 - p2) : 1.0f;
    coefs.mBias1 = gQ1BiasTaper.Lookup(d);
    return coefs;
}

void ToneStackPrototype(double t, double numerator[3], double denominator[3])
{
    numerator[0] = 6.329555362e-05 * t - 6.329555362e-05;
    numerator[1] = -0.3580354548;
    numerator[2] = -5812.263877 * t - 1420.775614;
    denominator[0] = 0.000181255449 * t * t - 0.0001808598518 * t - 6.498263586e-05;
    denominator[1] = 4.445564516 * t * t - 3.758064516 * t - 2.856359585;
    denominator[2] = 16346.99215 * t * t - 16383.3188 * t - 13648.32575;
}

SFrobiskToneCoefs ComputeToneCoefs(float tone, float sampleRate)
{
    const double position = static_cast<double>(tone) / 10.0;
    double num[3], den[3];
    ToneStackPrototype(gFrobiskToneTaper.Lookup(position), num, den);
    // The arrays are transformed in place at the oversampled rate, then read below.
    QVR::NormalizedBilinearTransform2ndOrder(num, den, OversampledRate(sampleRate));

    // The output stage's gain and the tone compensation scale the numerator only.
    const double gain = cQ4Gain * gFrobiskToneGainCompTaper.Lookup(position);
    float n[3], d[3];
    for (int i = 0; i < 3; ++i)
    {
        n[i] = static_cast<float>(num[i] * gain);
        d[i] = static_cast<float>(den[i]);
    }
    // Dividing by d[0] makes a0 = 1; the order matches SFrobiskToneCoefs (a1, a2, b0, b1, b2).
    return {d[1] / d[0], d[2] / d[0], n[0] / d[0], n[1] / d[0], n[2] / d[0]};
}

SFrobiskVolumeCoefs ComputeVolumeCoefs(float volume, float inputTrim, float outputTrim, bool line)
{
    SFrobiskVolumeCoefs coefs{};
    coefs.mLevel = static_cast<float>(gFrobiskOutLevelTaper.Lookup(static_cast<double>(volume) / 10.0));
    coefs.mInputGain = Distortion::InputTrimCoefficient(inputTrim, line);
    coefs.mOutputGain = Distortion::OutputTrimCoefficient(outputTrim, line);
    return coefs;
}
} // namespace Frobisk
