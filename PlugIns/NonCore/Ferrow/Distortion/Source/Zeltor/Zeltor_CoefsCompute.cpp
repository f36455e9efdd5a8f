#include "Zeltor_CoefsCompute.h"

#include "Zeltor_Tapers.h"

#include "Distortion_FirstOrder.h"
#include "Distortion_Rates.h"
#include "Distortion_Trims.h"
#include "QVR_BilinearTransform.h"

namespace Zeltor
{
namespace
{
/** The gain stage's shelf corner, Hz. */
constexpr double cGainStageCorner = 820.0;

/** Tone-stack parts: the pot (ohms), the series resistor, the capacitor, and the loading resistor. */
constexpr double cTonePot = 20300.0;
constexpr double cToneSeries = 220.0;
constexpr double cToneCap = 2.2e-7;
constexpr double cToneLoad = 950.0;
constexpr double cTonePole = 5000.0; ///< rad/s

/** The tone filter at the circuit's rate, each coefficient rounded to float before the division. */
void SetTone(SZeltorCoefs& c, float tone, double rate)
{
    double num[3], den[3];
    ToneStackPrototype(gZeltorToneTaper.Lookup(static_cast<double>(tone) / 10.0), num, den);
    QVR::NormalizedBilinearTransform2ndOrder(num, den, rate);
    float n[3], d[3];
    for (int i = 0; i < 3; ++i)
    {
        n[i] = static_cast<float>(num[i]);
        d[i] = static_cast<float>(den[i]);
    }
    c.mToneA1 = d[1] / d[0];
    c.mToneA2 = d[2] / d[0];
    c.mToneB0 = n[0] / d[0];
    c.mToneB1 = n[1] / d[0];
    c.mToneB2 = n[2] / d[0];
}

/** The boost's treble shelf (1 at DC, AT at half the rate) and bass shelf (AB at DC, 1 at half the rate). */
void SetShelves(SZeltorCoefs& c, float treble, float bass, double rate)
{
    const double t = static_cast<double>(treble) / 10.0, b = static_cast<double>(bass) / 10.0;
    const Distortion::SFirstOrderDesign high =
        Distortion::HighShelfDesign(gCallowinTrebFreqTaper.Lookup(t), rate, gCallowinTrebGainTaper.Lookup(t));
    const Distortion::SFirstOrderDesign low =
        Distortion::LowShelfDesign(gCallowinBassFreqTaper.Lookup(b), rate, gCallowinBassGainTaper.Lookup(b));
    c.mTrebleA1 = static_cast<float>(high.a1);
    c.mTrebleB0 = static_cast<float>(high.b0);
    c.mTrebleB1 = static_cast<float>(high.b1);
    c.mBassA1 = static_cast<float>(low.a1);
    c.mBassB0 = static_cast<float>(low.b0);
    c.mBassB1 = static_cast<float>(low.b1);
}
} // namespace

double OversampledRate(float sampleRate)
{
    return static_cast<double>(sampleRate) * Distortion::RateFamily(sampleRate).mOversampleFactor;
}

void ToneStackPrototype(double t, double numerator[3], double denominator[3])
{
    const double L = cTonePot * t, M = cTonePot * (1.0 - t);
    const double N = L * M / (L + M) + cToneSeries; // the pot's two halves in parallel, plus the series part
    const double wN = 1.0 / (N * cToneCap);
    const double R = N * (L + M);
    const double S = (cToneLoad * L + R) / (1000.0 * cToneCap * R);
    numerator[0] = 0.0;
    numerator[1] = S;
    numerator[2] = S * (R / (cToneLoad * L + R)) * wN;
    denominator[0] = 1.0;
    denominator[1] = wN + cTonePole + (M / (L + M)) * wN;
    denominator[2] = cTonePole * wN;
}

SZeltorCoefs ComputeZeltorCoefs(Distortion::EDistortionModelType type, const SZeltorKnobs& knobs,
                                float sampleRate)
{
    const bool boost = type == Distortion::eDistortionModelType_Lumtane;
    const double rate = OversampledRate(sampleRate);
    const double d = static_cast<double>(knobs.drive) / 10.0;

    SZeltorCoefs c{};
    c.mLevel = knobs.level / 10.0f;
    c.mInputGain = Distortion::InputTrimCoefficient(knobs.inputTrim, knobs.line);
    c.mOutputGain = Distortion::OutputTrimCoefficient(knobs.outputTrim, knobs.line);

    // The feedback low-pass J = v (1 + z^-1) / (1 + aL z^-1) has the DC gain 2 / (1 + aL); the stage's
    // gain G carries the factor (1 + aL) / 2 that cancels it.
    const double aL = Distortion::CornerCoefficient(gOpAmp1FeedbackFilterFreqTaper.Lookup(d), rate);
    c.mLoopInputCoef = static_cast<float>(aL - 1.0);
    c.mLoopMemoryCoef = 1.0f;

    const double gain = gDistortionGainTaper.Lookup(d);
    const double G = gain * (1.0 + aL) / 2.0;
    // The overdrive's stage lets less through below 820 Hz: its low gain is 1 / (gain * fudge).
    const double g = boost ? 1.0 : 1.0 / (gain * gZeltorFeedToGndFilterGainFudgeFactor.Lookup(d));
    const Distortion::SFirstOrderDesign stage = Distortion::LowShelfDesign(cGainStageCorner, rate, g);
    c.mGainStageA1 = static_cast<float>(stage.a1);
    c.mGainStageB0 = static_cast<float>(stage.b0 * G);
    c.mGainStageB1 = static_cast<float>(stage.b1 * G);

    if (boost)
        SetShelves(c, knobs.treble, knobs.bass, rate);
    else
        SetTone(c, knobs.tone, rate);
    return c;
}
} // namespace Zeltor
