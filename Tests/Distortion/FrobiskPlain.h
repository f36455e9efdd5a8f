/*
 * Restates the fuzz with every number typed out, as an independent reference for the model's
 * packets, state and rendering. ComputeDrive, ComputeTone and ComputeVolume turn knob values into
 * the three packets, reading the tapers below. Model's constructor designs the filters, one-poles,
 * third-stage loop, shapers and smoothers from those packets. Per block, the caller is expected to
 * call Set after knob changes, Smooth once, Input at the base rate, Circuit on the 64 oversampled
 * samples, and Output at the base rate. Circuit and the filters keep their state between blocks.
 */
#pragma once
// The fuzz written out plainly, step by step, with every taper point, stage constant, corner and shaper
// setting typed here: the three packets from the knobs, the state's set-up, the per-block smoothing, the
// base-rate stages and the circuit. It shares nothing with the model but the frame's resamplers and the two
// transfer curves (data with no numbers to type).
#include "LUT_SoftClippers.h"

#include "PlainFrame.h"

#include <array>
#include <cmath>

namespace FrobiskPlain
{
using namespace PlainDistortion;

// clang-format off
inline const Taper cGain = Decibels({{1, 0}, {0.8, -2}, {0.6, -5}, {0.5, -9}, {0.4, -11}, {0.2, -14}, {0, -32}});
// Each taper is a list of (position, value) points, with position = knob / 10. For example,
// Sustain 5 reads a bias of 0.6.
inline const Taper cQ1Bias{{{1, 0.82}, {0.8, 0.68}, {0.5, 0.6}, {0.2, 0.6}, {0, 0.56}}};
inline const Taper cOutLevel{{{1, 1}, {0.8, 0.9}, {0.5, 0.54}, {0.2, 0.11}, {0, 0}}};
inline const Taper cQ1Corner{{{1, 4500}, {0.8, 3200}, {0.5, 2950}, {0.2, 2800}, {0, 2400}}};
inline const Taper cQ2Corner{{{1, 3200}, {0, 2800}}};
// Eleven values for positions 1, 0.9, …, 0, as the table tests read them (Tone 10 gives 1, and
// Tone 0 gives 0.02).
inline const Taper cTone = Standard({1, 0.98, 0.91, 0.76, 0.65, 0.51, 0.37, 0.23, 0.11, 0.05, 0.02});
inline const Taper cToneGainComp =
    Decibels({{1, -0.8}, {0.8, -0.8}, {0.6, -0.2}, {0.5, 0}, {0.4, -0.2}, {0.2, -0.8}, {0, -0.8}});
// clang-format on

inline const double cQ1Gain = -std::pow(10.0, 15.5 / 20.0);
inline const double cQ2Gain = -std::pow(10.0, 16.0 / 20.0);
inline const double cQ3Gain = -std::pow(10.0, 23.0 / 20.0);
inline const double cQ4Gain = -std::pow(10.0, 6.0 / 20.0);
inline const double cQ2DynamicBiasAmount = std::pow(10.0, 12.0 / 20.0);
inline const double cQ3DiodeCapGain = -std::pow(10.0, -7.0 / 20.0);

// Matches FrobiskTest::Knobs field for field, so ToRig can copy one into the other.
struct Knobs
{
    float sustain = 0.0f, tone = 5.0f, volume = 5.0f, mix = 1.0f;
    float inputTrim = 1.0f, outputTrim = 1.0f;
    bool line = true, bypass = false;
};

// Field order differs from the model's packet. The tests compare these values by name.
struct Drive
{
    float sustainGain, loop1, loop2, inputGain1, inputGain2;
    double bias1;
};
struct Tone
{
    float a1, a2, b0, b1, b2;
};
struct Volume
{
    float level, inputGain, outputGain;
};

// d is the knob position in 0..1, and F is the oversampled rate. A corner is used only while it
// lies in (0, F / 2). Otherwise its loop coefficient is zero, and its input gain falls back to the
// plain stage gain (first stage) or to 1 (second stage). At 48 kHz, for example, F = 192000, so
// even the highest corner, 4500 Hz, is valid.
inline Drive ComputeDrive(float sustain, float rate)
{
    const double d = sustain / 10.0, F = static_cast<double>(rate) * Factor(rate);
    const double f1 = cQ1Corner(d), f2 = cQ2Corner(d);
    const bool valid1 = f1 > 0 && f1 < F / 2;
    const bool valid2 = f2 > 0 && f2 < F / 2;
    const double P1 = std::exp(-2.0 * cPi * f1 / F), P2 = std::exp(-2.0 * cPi * f2 / F);
    return {static_cast<float>(cGain(d)),
            valid1 ? static_cast<float>(-P1) : 0.0f,
            valid2 ? static_cast<float>(P2 / cQ2Gain) : 0.0f,
            static_cast<float>(valid1 ? (1.0 - P1) * cQ1Gain : cQ1Gain),
            valid2 ? static_cast<float>(1.0 - P2) : 1.0f,
            cQ1Bias(d)};
}

/** The tone stack's analog section at taper value t: coefficients of s^2, s and 1. */
inline void Prototype(double t, double num[3], double den[3])
{
    // The s^2 term of the numerator vanishes at t = 1 (Tone 10).
    num[0] = 6.329555362e-05 * t - 6.329555362e-05;
    num[1] = -0.3580354548;
    num[2] = -5812.263877 * t - 1420.775614;
    den[0] = 0.000181255449 * t * t - 0.0001808598518 * t - 6.498263586e-05;
    den[1] = 4.445564516 * t * t - 3.758064516 * t - 2.856359585;
    den[2] = 16346.99215 * t * t - 16383.3188 * t - 13648.32575;
}

// Bilinear transform with s = K2 (1 - z^-1) / (1 + z^-1) and K2 = 2F. Multiplying both polynomials
// by (1 + z^-1)^2 and dividing by the denominator's z^0 coefficient makes a0 equal 1. The output
// gain g is folded into the numerator only.
inline Tone ComputeTone(float tone, float rate)
{
    const double t = cTone(tone / 10.0), F = static_cast<double>(rate) * Factor(rate);
    double num[3], den[3];
    Prototype(t, num, den);
    // h is the reciprocal of the denominator's z^0 coefficient, den2 + den1 K2 + den0 K2^2.
    const double K2 = 2.0 * F, h = 1.0 / (den[2] + den[1] * K2 + den[0] * K2 * K2);
    const double g = cQ4Gain * cToneGainComp(tone / 10.0);
    const float n0 = static_cast<float>((num[2] + num[1] * K2 + num[0] * K2 * K2) * h * g);
    // In the z^-1 coefficient the s term cancels, leaving 2 c2 - 2 c0 K2^2.
    const float n1 = static_cast<float>((2 * num[2] - 2 * num[0] * K2 * K2) * h * g);
    const float n2 = static_cast<float>((num[2] - num[1] * K2 + num[0] * K2 * K2) * h * g);
    const float d0 = 1.0f;
    const float d1 = static_cast<float>((2 * den[2] - 2 * den[0] * K2 * K2) * h);
    const float d2 = static_cast<float>((den[2] - den[1] * K2 + den[0] * K2 * K2) * h);
    return {d1 / d0, d2 / d0, n0 / d0, n1 / d0, n2 / d0};
}

// Line mode trades 10 dB: the input trim is cut by 10^(-10/20) and the output trim is raised by
// 10^(10/20), so the two cancel at unity trims.
inline Volume ComputeVolume(const Knobs& k)
{
    return {static_cast<float>(cOutLevel(k.volume / 10.0)),
            static_cast<float>(k.inputTrim * (k.line ? 0.31622776601683794 : 1.0)),
            static_cast<float>(k.outputTrim * (k.line ? 3.1622776601683795 : 1.0))};
}

/** m <- k x - p m, flushed. */
struct OnePole
{
    float k = 0, p = 0, m = 0;
    // Designs store p as -P, so this computes m = (1 - P) g x + P m, a low-pass with DC gain g.
    float operator()(float x)
    {
        m = Flush(k * x - p * m);
        return m;
    }
};

inline OnePole DesignOnePole(double f, double R, double gain)
{
    // A corner at or above R / 2 gives a plain gain with no pole.
    if (R / 2.0 <= f)
        return {static_cast<float>(gain), 0.0f, 0.0f};
    const double P = std::exp(-2.0 * cPi * f / R);
    return {static_cast<float>((1.0 - P) * gain), static_cast<float>(-P), 0.0f};
}

class Model
{
  public:
    // Set runs first, because the smoothers seeded below start at the packets' values.
    Model(const Knobs& knobs, float rate) : mRate(rate)
    {
        // The input and output high-passes and the envelope run at the base rate fs. The circuit's
        // filters run at the oversampled rate F.
        const double fs = rate, F = fs * Factor(rate);
        Set(knobs);
        mInputHighPass = HighPass(5.0, fs);
        mOutputHighPass = HighPass(4.0, fs);
        mEnvelope = DesignOnePole(4.0, fs, 1.4);
        mBiasLowPass = DesignOnePole(6.0, F, cQ2DynamicBiasAmount);
        mBiasHighPass = HighPass(2.0, F);
        mThirdLowPass = DesignOnePole(35.0, F, cQ3DiodeCapGain);
        mFirstOutHighPass = HighPass(10.0, F);
        mThirdInHighPass = HighPass(28.0, F);
        // When 1400 Hz lies below F / 2, the third stage gets a pole: g3 = 1 - P3, and mK3 = -P3 /
        // mG3. Otherwise g3 stays 1 and mK3 stays 0, so there is no loop.
        const double P3 = std::exp(-2.0 * cPi * 1400.0 / F);
        float g3 = 1.0f;
        mK3 = 0.0f;
        if (1400.0 < F / 2.0)
            g3 = static_cast<float>(1.0 - P3);
        mG3 = static_cast<float>(g3 * cQ3Gain);
        if (1400.0 < F / 2.0)
            mK3 = -static_cast<float>(P3) / mG3;
        mS1 = std::make_unique<Shaper>(LUT::gSoftClipper16p0, -2.0f, 2.0f, 0.0f, true, 1.0f, 1.0f);
        // The second and third shapers take their stage's small-signal gain divided by 0.16,
        // together with 0.16. The shaper tests read these curves as slopes equal to the stage gain
        // and saturation near ±0.16.
        mS2 = std::make_unique<Shaper>(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.02f, true,
                                       static_cast<float>(cQ2Gain / 0.16), 0.16f);
        mS3 = std::make_unique<Shaper>(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.1f, true,
                                       static_cast<float>(mG3 / 0.16), 0.16f);
        // The step is computed at the block rate, rate / BlockLength, for 0.04 s.
        blockStep = SmoothingStep(rate / static_cast<float>(BlockLength(rate)), 0.04f);
        // The tone coefficients use the step clamped as ClampedSmoothingStep clamps it. Level,
        // trims and sustain use the raw step.
        const float r = blockStep, rho = r > 0.0f ? std::min(r, 1.0f) : 1.0f;
        mTb0 = {mTone.b0, rho};
        mTb1 = {mTone.b1, rho};
        mTb2 = {mTone.b2, rho};
        mTa1 = {mTone.a1, rho};
        mTa2 = {mTone.a2, rho};
        mLevel = {mVolume.level, r};
        mInGain = {mVolume.inputGain, r};
        mOutGain = {mVolume.outputGain, r};
        mSustain = {mDrive.sustainGain, r};
        // The trims start at their targets. After that, Smooth updates them.
        inputTrim = mVolume.inputGain;
        outputTrim = mVolume.outputGain;
    }

    // Only recomputes the target packets. The smoothed values reach them through Smooth.
    void Set(const Knobs& k)
    {
        mDrive = ComputeDrive(k.sustain, mRate);
        mTone = ComputeTone(k.tone, mRate);
        mVolume = ComputeVolume(k);
    }

    float blockStep = 0.0f; ///< the block-rate smoothing step
    float inputTrim = 0.0f, outputTrim = 0.0f;

    // Called once per block. Each smoother moves one step toward its target, and the trims take
    // the smoothed values.
    void Smooth()
    {
        mTb0.Step(mTone.b0);
        mTb1.Step(mTone.b1);
        mTb2.Step(mTone.b2);
        mTa1.Step(mTone.a1);
        mTa2.Step(mTone.a2);
        mLevel.Step(mVolume.level);
        inputTrim = mInGain.Step(mVolume.inputGain);
        outputTrim = mOutGain.Step(mVolume.outputGain);
        mSustain.Step(mDrive.sustainGain);
    }

    // Base rate: the input is high-passed, the envelope of the part above 0.1 is subtracted, and
    // the result is scaled by the first input gain.
    void Input(const float* t, float* h, int B)
    {
        for (int j = 0; j < B; ++j)
        {
            const float x = mInputHighPass(t[j]);
            const float above = x > 0.1f ? x - 0.1f : 0.0f;
            const float m = mEnvelope(above);
            h[j] = (x - m) * mDrive.inputGain1;
        }
    }

    // Runs on 64 oversampled samples, the fixed block length times factor of every rate family.
    void Circuit(float* x)
    {
        const auto bias = static_cast<float>(mDrive.bias1);
        // Subtracting the shaper's value at the bias alone makes silence produce zero at the first
        // stage.
        const float s1b = (*mS1)(bias);
        for (int i = 0; i < 64; ++i)
        {
            const float u = (*mS1)(x[i] - mO + bias) - s1b;
            // The first loop's feedback is subtracted from the next sample's input.
            mO = Flush(mDrive.loop1 * u);
            const float a = mFirstOutHighPass(u) * mSustain.value;

            // At rest (a = 0, m = 0), B = 1.2, so C = 0. The cubic -1.2 B^3 + 3.6 B - 2.4 is 0 at
            // B = 1 with zero slope there, so it joins the B > 1 branch smoothly. At B = 0 it
            // reaches -2.4.
            const float B = (mBiasLowPass.m + a) * (1.0f / 3.0f) + 1.2f;
            const float C = B > 1.0f ? 0.0f : (-1.2f * B * B + 3.6f) * B - 2.4f;
            const float D = mBiasHighPass(C);
            const float v = mBiasLowPass(D);
            const float G = (*mS2)(a * mDrive.inputGain2 + mW);
            mW = Flush(mDrive.loop2 * G);
            // The second stage's output adds the high-passed bias path D and subtracts its
            // low-passed copy v.
            const float y2 = D + G - v;

            const float E = mThirdInHighPass(y2);
            const float L = mThirdLowPass(E);
            // The third loop: mQ is mK3 times the shaper's output, subtracted from the next input.
            const float C3 = (*mS3)(E - mQ);
            mQ = Flush(mK3 * C3);
            const float y3 = L + C3;

            // A transposed direct-form II biquad with the smoothed tone coefficients, holding its
            // state in mSs1 and mSs2.
            const float out = Flush(mTb0.value * y3 + mSs1);
            mSs1 = Flush(mTb1.value * y3 + mSs2 - mTa1.value * out);
            mSs2 = Flush(mTb2.value * y3 - mTa2.value * out);
            x[i] = out;
        }
    }

    // Base rate: a 4 Hz high-pass, then the smoothed level.
    void Output(const float* d, float* y, int B)
    {
        for (int j = 0; j < B; ++j)
            y[j] = mOutputHighPass(d[j]) * mLevel.value;
    }

  private:
    float mRate;
    Drive mDrive{};
    Tone mTone{};
    Volume mVolume{};
    Section mInputHighPass, mOutputHighPass, mBiasHighPass, mFirstOutHighPass, mThirdInHighPass;
    OnePole mEnvelope, mBiasLowPass, mThirdLowPass;
    float mG3 = 0, mK3 = 0;
    std::unique_ptr<Shaper> mS1, mS2, mS3;
    Smoothed mTb0{}, mTb1{}, mTb2{}, mTa1{}, mTa2{}, mLevel{}, mInGain{}, mOutGain{}, mSustain{};
    // Loop feedback registers (mO, mW, mQ) and biquad state, kept from block to block.
    float mO = 0, mW = 0, mQ = 0, mSs1 = 0, mSs2 = 0;
};

using Instance = PlainInstance<Model, Knobs>;
} // namespace FrobiskPlain
