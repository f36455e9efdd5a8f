/*
 * Computes, independently, what the overdrive/boost should produce, so the parameter tests have
 * something to compare against. ComputeCoefs turns a Knobs set and a sample rate into the 19-field
 * packet. Model builds on that packet: its constructor computes it, starts every smoother at its
 * target, builds the fixed filters and the shaper offsets, and seeds the working values. Set only
 * replaces the targets, and Smooth steps the working values toward them once per block. Input and
 * Output run at the base rate, and Circuit runs at the rate F, which is the base rate times
 * Factor. Instance pairs Model with Knobs through PlainInstance.
 */
#pragma once
// The overdrive/boost (both model types) written out plainly, step by step, with every taper point, corner,
// gain and shaper setting typed here: the packet from the knobs, the state's set-up, the per-block smoothing,
// the base-rate stages and the circuit. It shares nothing with the model but the frame's resamplers and the
// three transfer curves (data with no numbers to type). Kept as the model has them: each shaper read minus
// its value at 0, the loop shaper read as its straight line in the table interval holding 0, the tone stack's
// memories cleared together, and the wet signal held to +-14.962357 / output trim.
#include "LUT_SoftClippers.h"
#include "LUT_ZeltorDiodes.h"

#include "PlainFrame.h"

#include <cmath>

namespace ZeltorPlain
{
using namespace PlainDistortion;

// ---- Tapers (knob position -> value; dB lists converted) --------------------------------------------------

// clang-format off
inline const Taper cOverdriveGain = Decibels({{1, 38}, {0.8, 33}, {0.6, 29}, {0.5, 26}, {0.4, 24}, {0.2, 21}, {0, 18}});
// The boost's gain runs from 12 dB at position 0 up to 34 dB at 1. The overdrive's runs from 18 dB
// to 38 dB.
inline const Taper cBoostGain = Decibels({{1, 34}, {0.8, 32}, {0.6, 30}, {0.5, 28}, {0.4, 24}, {0.2, 18}, {0, 12}});
// The loop corner falls as drive rises: 45000 Hz at position 0 and 6400 Hz at 1. ComputeCoefs
// turns it into the one-pole aL at the rate F.
inline const Taper cOverdriveCorner{{{1, 6400}, {0.8, 9200}, {0.6, 13500}, {0.5, 24000}, {0.4, 30000}, {0.2, 36000},
                                     {0, 45000}}};
// The boost's corner range sits lower than the overdrive's, running from 20000 Hz at 0 down to
// 3200 Hz at 1.
inline const Taper cBoostCorner{{{1, 3200}, {0.8, 4600}, {0.6, 7600}, {0.5, 12000}, {0.4, 15000}, {0.2, 18000},
                                 {0, 20000}}};
// The overdrive's shelf divisor is 4 at drive positions up to 0.2 and 2.6 from 0.4 upward.
inline const Taper cFudge{{{1, 2.6}, {0.8, 2.6}, {0.6, 2.6}, {0.4, 2.6}, {0.2, 4}, {0, 4}}};
// The fraction t at which ComputeCoefs splits the tone pot's 20300 ohms. Standard takes eleven
// values here.
inline const Taper cTone = Standard({1, 0.986, 0.939, 0.847, 0.621, 0.54, 0.252, 0.115, 0.044, 0.014, 0});
inline const Taper cTrebleCorner = Standard({8400, 3800, 2800, 2400, 2050, 1900, 1500, 1300, 1250, 1225, 1200});
// The lists passed with true hold gains in dB, per the header's note that dB lists are converted.
inline const Taper cTrebleGain = Standard({18, 11, 7.3, 4.5, 2.2, 0, -4.5, -9.3, -14.2, -20.2, -28}, true);
inline const Taper cBassCorner = Standard({40, 60, 70, 80, 90, 100, 150, 220, 280, 360, 450});
inline const Taper cBassGain = Standard({21.5, 14.2, 9.6, 6, 3, 0, -6, -10, -15, -20, -24.5}, true);
// clang-format on

struct Knobs
{
    // Selects the boost's packet halves and stages; false gives the overdrive's.
    bool boost = false; ///< Lumtane; else Kestrowell
    // Knob values are in the 0..10 range of the parameter labels. ComputeCoefs divides them by 10
    // to get taper positions.
    float drive = 0.0f, tone = 5.0f, treble = 5.0f, bass = 5.0f, level = 10.0f;
    // Linear gains, not dB.
    float inputTrim = 1.0f, outputTrim = 1.0f;
    // Line mode applies -10 dB on the way in and +10 dB on the way out.
    bool line = true;
    float mix = 1.0f;
    bool bypass = false;
};

/** The 19 fields in packet order. */
using Coefs = std::array<float, 19>;

// Fields 8..12 (the tone stack) are filled only for the overdrive, and fields 13..18 (the treble
// and bass shelves) only for the boost. The other group stays 0, which is why the test's tolerance
// needs its absolute floor.
inline Coefs ComputeCoefs(const Knobs& k, float rate)
{
    // F is the rate the circuit runs at, the base rate times Factor(rate).
    const double F = static_cast<double>(rate) * Factor(rate);
    const double d = k.drive / 10.0;
    Coefs c{};
    // Level 3 gives 0.3, and level 10 gives 1.
    c[0] = k.level / 10.0f;
    // 0.3162 is -10 dB and 3.1623 is +10 dB, so line mode leaves the overall gain unchanged.
    c[1] = static_cast<float>(k.inputTrim * (k.line ? 0.31622776601683794 : 1.0));
    c[2] = static_cast<float>(k.outputTrim * (k.line ? 3.1622776601683795 : 1.0));
    const double aL = BilinearOnePole(k.boost ? cBoostCorner(d) : cOverdriveCorner(d), F);
    // Fields 3 and 4 become the loop's kJ and kG in Circuit, which computes mM = kJ*J - kG*mM.
    c[3] = static_cast<float>(aL - 1.0);
    c[4] = 1.0f;
    const double aS = BilinearOnePole(820.0, F);
    const double gain = k.boost ? cBoostGain(d) : cOverdriveGain(d);
    // G folds the loop one-pole's gain, (1+aL)/2, into the gain stage.
    const double G = gain * (1.0 + aL) / 2.0;
    // For the overdrive, drive 0 gives 18 dB, which is about 7.94, with fudge 4, so g is about
    // 1/31.8, or 0.0315. The boost keeps g at 1.
    const double g = k.boost ? 1.0 : 1.0 / (gain * cFudge(d));
    c[5] = static_cast<float>(aS);
    // These are the same low-shelf terms as LowShelf, at 820 Hz with gain g, scaled by G.
    c[6] = static_cast<float>(((g + 1) + (g - 1) * aS) / 2 * G);
    c[7] = static_cast<float>(((g - 1) + (g + 1) * aS) / 2 * G);
    if (!k.boost)
    {
        const double t = cTone(k.tone / 10.0);
        // The tone pot splits into L and M. N is their parallel value plus 220 ohms, and C is 220
        // nF. The num and den arrays are s-domain polynomials, highest power first.
        const double L = 20300.0 * t, M = 20300.0 * (1.0 - t);
        const double N = L * M / (L + M) + 220.0, C = 2.2e-7, wN = 1.0 / (N * C), R = N * (L + M);
        const double S = (950.0 * L + R) / (1000.0 * C * R);
        double num[3] = {0.0, S, S * (R / (950.0 * L + R)) * wN};
        double den[3] = {1.0, wN + 5000.0 + (M / (L + M)) * wN, 5000.0 * wN};
        // A bilinear transform with K2 = 2F. h normalises the coefficients by the transformed
        // den0.
        const double K2 = 2.0 * F, h = 1.0 / (den[2] + den[1] * K2 + den[0] * K2 * K2);
        const float n0 = static_cast<float>((num[2] + num[1] * K2 + num[0] * K2 * K2) * h);
        const float n1 = static_cast<float>((2 * num[2] - 2 * num[0] * K2 * K2) * h);
        const float n2 = static_cast<float>((num[2] - num[1] * K2 + num[0] * K2 * K2) * h);
        const float d0 = 1.0f;
        const float d1 = static_cast<float>((2 * den[2] - 2 * den[0] * K2 * K2) * h);
        const float d2 = static_cast<float>((den[2] - den[1] * K2 + den[0] * K2 * K2) * h);
        // d0 is 1, so these divisions leave the values as they are.
        c[8] = d1 / d0;
        c[9] = d2 / d0;
        c[10] = n0 / d0;
        c[11] = n1 / d0;
        c[12] = n2 / d0;
    }
    else
    {
        // The treble and bass shelves each use a one-pole at their corner, with shelf gains AT and
        // AB taken from the tapers.
        const double aT = BilinearOnePole(cTrebleCorner(k.treble / 10.0), F),
                     AT = cTrebleGain(k.treble / 10.0);
        c[13] = static_cast<float>(aT);
        c[14] = static_cast<float>(((1 + AT) - (AT - 1) * aT) / 2);
        c[15] = static_cast<float>(((1 + AT) * aT - (AT - 1)) / 2);
        const double aB = BilinearOnePole(cBassCorner(k.bass / 10.0), F), AB = cBassGain(k.bass / 10.0);
        c[16] = static_cast<float>(aB);
        c[17] = static_cast<float>(((AB - 1) * aB + (1 + AB)) / 2);
        c[18] = static_cast<float>(((1 + AB) * aB + (AB - 1)) / 2);
    }
    return c;
}

// Builds a one-pole shelf section at corner f for rate r with shelf gain g. With g = 1 it gives b0
// = 1 and b1 = a.
inline Section LowShelf(double f, double r, double g)
{
    const double a = BilinearOnePole(f, r);
    return {static_cast<float>(a), static_cast<float>(((g + 1) + (g - 1) * a) / 2),
            static_cast<float>(((g - 1) + (g + 1) * a) / 2)};
}

class Model
{
  public:
    // The shaper arguments are passed exactly as the model has them.
    Model(const Knobs& knobs, float rate)
        : mBoost(knobs.boost),
          mInputShaper(LUT::gSoftClipper16p0, -2.0f, 2.0f, knobs.boost ? 0.1f : -0.7f, true, 1.0f, 1.0f),
          mDirectShaper(knobs.boost ? Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.2f, true, 5.0f, 0.2f)
                                    : Shaper(LUT::gSoftClipper16p0, -2.0f, 2.0f, -0.1f, true, 2.5f, 0.4f)),
          mLoopShaper(knobs.boost ? Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.1f, true, 2.7777777f, 0.36f)
                                  : Shaper(LUT::gZeltorDiodes, -2.0f, 2.0f, -0.07f, true, 12.5f, 0.08f)),
          mRate(rate)
    {
        const double fs = rate, F = fs * Factor(rate);
        // The smoothing step is derived from the block rate (rate / BlockLength) and 0.04. rho is
        // clamped to at most 1, and a step of zero or less gives 1, which jumps straight to the
        // target.
        blockStep = SmoothingStep(rate / static_cast<float>(BlockLength(rate)), 0.04f);
        const float rho = blockStep > 0.0f ? std::min(blockStep, 1.0f) : 1.0f;
        Set(knobs);
        // Each smoother starts at its target, so nothing ramps until Set changes a knob.
        for (std::size_t i = 0; i < 19; ++i)
            mSmoothed[i] = {mCoefs[i], rho};
        // The DC blocker runs at the circuit rate F. The input and output high-passes run at the
        // base rate fs.
        mDC = HighPass(10.0, F);
        mOutputHighPass = HighPass(8.0, fs);
        mInputHighPass = HighPass(mBoost ? 12.0 : 18.0, fs);
        mBranch = mBoost ? LowShelf(8.0, F, 1.0) : LowShelf(820.0, F, 0.5956621435290104);
        inputTrim = mCoefs[1];
        outputTrim = mCoefs[2];
        // These shaper outputs at 0 are subtracted in Circuit, so silence in gives 0 out of each
        // shaper.
        mZero[0] = mInputShaper(0.0f);
        mZero[1] = mDirectShaper(0.0f);
        mZero[2] = mLoopShaper(0.0f);
        // The loop shaper's table interval holding 0, read as its straight line.
        const double zero =
            -static_cast<double>(mLoopShaper.lookup.mInputMinimum) * mLoopShaper.lookup.mIndexScale;
        // The index checks keep i+1 at or below 1023 when reading the table. If the zero point
        // falls outside that range, the line stays zero-width and is never used.
        const double i = std::floor(zero);
        if (i >= 0.0 && i < 1023.0)
        {
            // The interval [mLineLow, mLineHigh) holds 0, and mLineSlope is the table's rise
            // across it times the index scale. Circuit uses slope*u strictly inside it, so the
            // loop passes exactly through 0.
            mLineLow =
                static_cast<float>(i / mLoopShaper.lookup.mIndexScale + mLoopShaper.lookup.mInputMinimum);
            mLineHigh = static_cast<float>((i + 1.0) / mLoopShaper.lookup.mIndexScale +
                                           mLoopShaper.lookup.mInputMinimum);
            mLineSlope =
                static_cast<float>(mLoopShaper.lookup.mIndexScale *
                                   (static_cast<double>(mLoopShaper.table[static_cast<std::size_t>(i) + 1]) -
                                    mLoopShaper.table[static_cast<std::size_t>(i)]));
        }
        Seed();
    }

    // Only the targets change here. The working values follow them in Smooth.
    void Set(const Knobs& knobs) { mCoefs = ComputeCoefs(knobs, mRate); }

    float blockStep = 0.0f; ///< the block-rate smoothing step
    float inputTrim = 0.0f, outputTrim = 0.0f;

    // The indices follow packet order: 0 is level, 1 and 2 are the trims, 3 and 4 are the loop,
    // 5..7 are the gain stage, 8..12 are the tone stack, and 13..18 are the shelves. Only the
    // model's own half is stepped.
    void Smooth()
    {
        const auto step = [this](std::size_t i) { return mSmoothed[i].Step(mCoefs[i]); };
        mKJ = step(3);
        mKG = step(4);
        mGain.b0 = step(6);
        mGain.b1 = step(7);
        mGain.a1 = step(5);
        if (mBoost)
        {
            mTreble.b0 = step(14);
            mTreble.b1 = step(15);
            mTreble.a1 = step(13);
            mBass.b0 = step(17);
            mBass.b1 = step(18);
            mBass.a1 = step(16);
        }
        else
        {
            mTb0 = step(10);
            mTb1 = step(11);
            mTb2 = step(12);
            mTa1 = step(8);
            mTa2 = step(9);
        }
        mLevel = step(0);
        inputTrim = step(1);
        outputTrim = step(2);
    }

    // Runs at the base rate on B samples, before resampling.
    void Input(const float* t, float* h, int B)
    {
        for (int j = 0; j < B; ++j)
            h[j] = mInputHighPass(t[j]);
    }

    // Works in place on exactly 64 samples at rate F.
    void Circuit(float* x)
    {
        for (int i = 0; i < 64; ++i)
        {
            const float h = mDC(mInputShaper(x[i]) - mZero[0]);
            const float v = mGain(h);
            const float dd = mDirectShaper(mBranch(h)) - mZero[1];
            // The loop's input is the gain stage's output minus the fed-back memory mM.
            const float u = v - mM;
            const float J = (u > mLineLow && u < mLineHigh) ? mLineSlope * u : mLoopShaper(u) - mZero[2];
            mM = Flush(mKJ * J - mKG * mM);
            const float y = J + dd;
            if (mBoost)
            {
                x[i] = mBass(mTreble(y));
            }
            else
            {
                // A transposed direct-form biquad with memories mS1 and mS2.
                const float o = mTb0 * y + mS1;
                mS1 = mTb1 * y + mS2 - mTa1 * o;
                mS2 = mTb2 * y - mTa2 * o;
                // The memories are cleared together, and only when both flush to zero.
                if (Flush(mS1) == 0.0f && Flush(mS2) == 0.0f)
                    mS1 = mS2 = 0.0f;
                x[i] = Flush(o);
            }
        }
    }

    void Output(const float* d, float* y, int B)
    {
        // The 1e-6 floor keeps a zero trim from dividing by zero. In line mode, outputTrim is
        // 3.1623, so the swing is about 4.73.
        const float swing = 14.962357f / std::fmax(std::fabs(outputTrim), 1e-6f);
        for (int j = 0; j < B; ++j)
            y[j] = std::clamp(mOutputHighPass(d[j]) * mLevel, -swing, swing);
    }

  private:
    bool mBoost;
    Shaper mInputShaper, mDirectShaper, mLoopShaper;
    float mRate;
    // mCoefs holds the targets. mSmoothed and the working fields below hold the values that are
    // ramping toward them.
    Coefs mCoefs{};
    std::array<Smoothed, 19> mSmoothed{};
    Section mDC, mOutputHighPass, mInputHighPass, mBranch, mGain, mTreble, mBass;
    float mKJ = 0, mKG = 0, mLevel = 0, mTb0 = 0, mTb1 = 0, mTb2 = 0, mTa1 = 0, mTa2 = 0;
    float mS1 = 0, mS2 = 0, mM = 0;
    // The shaper outputs at 0 for the input, direct and loop shapers, in that order.
    float mZero[3] = {};
    float mLineLow = 0, mLineHigh = 0, mLineSlope = 0;

    /** The working values as the state starts them (before the first block's smoothing). */
    void Seed()
    {
        // Filled from the targets so that the first Smooth starts where the state does. The trims
        // are set in the constructor instead.
        mKJ = mCoefs[3];
        mKG = mCoefs[4];
        mGain.b0 = mCoefs[6];
        mGain.b1 = mCoefs[7];
        mGain.a1 = mCoefs[5];
        mTreble.b0 = mCoefs[14];
        mTreble.b1 = mCoefs[15];
        mTreble.a1 = mCoefs[13];
        mBass.b0 = mCoefs[17];
        mBass.b1 = mCoefs[18];
        mBass.a1 = mCoefs[16];
        mLevel = mCoefs[0];
    }
};

using Instance = PlainInstance<Model, Knobs>;
} // namespace ZeltorPlain
