#pragma once
// The pieces every plain reference of a distortion model is built from, written out here with their own
// numbers: the flush rule, a pot taper read from a point list, the first-order sections, and the category
// frame around a model (trims, the dry/wet and bypass crossfades, the oversampling shell; meters left out)
// with the instance that puts a plain model in it. Taken from the frame library, as services every model
// shares: the resamplers, the smoothing coefficient and the wave-shaper table's fill and read. The models'
// own numbers stay typed in each model's plain header; the bilinear coefficient and the resamplers' typed
// sets are the tests' shared ones (TypedNumbers.h, FrameResamplerNumbers.h).
#include "FrameResamplerNumbers.h"
#include "TypedNumbers.h"

#include "Ferrow_Smoothing.h"
#include "Ferrow_UpDownBlock.h"
#include "Ferrow_WaveShaper.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <algorithm>
#include <complex>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace PlainDistortion
{
using TypedNumbers::cPi;
using TypedNumbers::ResamplerGain;

/** A value strictly between -3e-20 and 3e-20 becomes 0. */
inline float Flush(float v)
{
    return std::fabs(static_cast<double>(v)) < 3.0e-20 ? 0.0f : v;
}

using TypedNumbers::BilinearOnePole;

inline double Db(double db)
{
    return std::pow(10.0, db / 20.0);
}

/** A pot taper from (knob position, value) points, read the way every model reads its tables. */
struct Taper
{
    std::vector<std::pair<double, double>> points; ///< any order

    double operator()(double x) const { return TypedNumbers::TaperLookup(points, x); }
};

/** A taper from (knob position, decibels) points, the values turned into gains. */
inline Taper Decibels(std::vector<std::pair<double, double>> points)
{
    for (auto& p : points)
        p.second = Db(p.second);
    return {points};
}

/** The standard eleven keys 1.0, 0.9 .. 0.0 with their values in that order. */
inline Taper Standard(const std::vector<double>& values, bool decibels = false)
{
    constexpr double keys[11] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0};
    Taper t;
    for (std::size_t i = 0; i < values.size() && i < 11; ++i)
        t.points.push_back({keys[i], decibels ? Db(values[i]) : values[i]});
    return t;
}

/** The block length of a rate (16, 32 or 64) and the oversampling factor that brings it to 64. */
inline int32_t BlockLength(float rate)
{
    const auto r = static_cast<int64_t>(rate);
    return r <= 51000 ? 16 : (r <= 102000 ? 32 : 64);
}
inline int32_t Factor(float rate)
{
    return TypedNumbers::OversamplingFactor(rate);
}

/** 1 - c with c = 0.1^(1 / (rate x time)). */
inline float SmoothingStep(float rate, float time)
{
    float c = 0.0f, oneMinusC = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, oneMinusC, rate, time);
    return oneMinusC;
}

/** A transfer curve over [minimum, maximum] turned into gain (C(scale x + offset) - C(offset)) (the value at
    the offset kept when `remove` is false), filled and read by the frame's wave-shaper helpers. */
struct Shaper
{
    std::vector<float> table;
    QVR_FastInterpolatedTableLookup<float, float> lookup{};

    template <class Curve>
    Shaper(const Curve& curve, float lo, float hi, float offset, bool remove, float scale, float gain)
        : table(curve.size())
    {
        Ferrow::SetWaveShaperTable(&lookup, table.data(), curve.data(), lo, hi, offset, remove, scale, gain,
                                   static_cast<int32_t>(curve.size()));
    }

    /** The slope of the interpolation in the table interval that holds the input x. */
    double Slope(float x) const
    {
        const int last = static_cast<int>(table.size()) - 1;
        const double p = std::clamp((static_cast<double>(x) - lookup.mInputMinimum) * lookup.mIndexScale, 0.0,
                                    static_cast<double>(last));
        const int i = std::min(static_cast<int>(p), last - 1);
        return (static_cast<double>(table[static_cast<std::size_t>(i) + 1]) -
                table[static_cast<std::size_t>(i)]) *
               lookup.mIndexScale;
    }

    float operator()(float x) const { return lookup.Lookup(table.data(), x); }
};

/** y = b0 x + b1 x1 - a1 y1 with its two memories; flushed when asked. */
struct Section
{
    float a1 = 0.0f, b0 = 0.0f, b1 = 0.0f;
    float x1 = 0.0f, y1 = 0.0f;

    float operator()(float x, bool flush = true)
    {
        float y = b0 * x + b1 * x1 - a1 * y1;
        if (flush)
            y = Flush(y);
        x1 = x;
        y1 = y;
        return y;
    }
};

inline Section HighPass(double f, double r)
{
    const double a = BilinearOnePole(f, r);
    return {static_cast<float>(a), static_cast<float>((1.0 - a) / 2.0), static_cast<float>(-(1.0 - a) / 2.0)};
}

inline Section LowPass(double f, double r)
{
    const double a = BilinearOnePole(f, r);
    return {static_cast<float>(a), static_cast<float>((1.0 + a) / 2.0), static_cast<float>((1.0 + a) / 2.0)};
}

/** A value smoothed once per block toward its target, flushed. */
struct Smoothed
{
    float value, step;
    float Step(float target)
    {
        value = Flush(value + (target - value) * step);
        return value;
    }
};

/** A crossfade weight: smoothed once per block and ramped across it. */
struct Crossfade
{
    float value = 0.0f, step = 0.0f, end = 0.0f;
};

/**
 * The category frame around a plain model M, which supplies: float inputTrim, outputTrim (moved by its
 * smoothing); void Smooth(); void Input(const float* t, float* h, int B); void Circuit(float* x) on 64
 * samples in place; void Output(const float* d, float* y, int B).
 */
template <class M> class Frame
{
  public:
    Frame(M& model, float rate, float dryWeight, bool bypass, float step)
        : mModel(model), mB(BlockLength(rate))
    {
        mDry = {dryWeight, step, dryWeight};
        const float b = bypass ? 1.0f : 0.0f;
        mBypass = {b, step, b};
        Set(dryWeight, bypass);
        if (mB == 16)
            mUp4.Init(static_cast<int32_t>(rate));
        else if (mB == 32)
            mUp2.Init(static_cast<int32_t>(rate));
    }

    void Set(float dryWeight, bool bypass)
    {
        mDryTarget = dryWeight;
        mBypassTarget = bypass ? 1.0f : 0.0f;
    }

    /** Whole blocks only. */
    std::vector<float> Render(const std::vector<float>& in)
    {
        std::vector<float> out(in.size());
        for (std::size_t at = 0; at + static_cast<std::size_t>(mB) <= in.size();
             at += static_cast<std::size_t>(mB))
            Block(in.data() + at, out.data() + at);
        return out;
    }

  private:
    void Step(Crossfade& c, float target) { c.value = Flush(c.value + (target - c.value) * c.step); }

    void Block(const float* in, float* out)
    {
        const int B = mB;
        float t[64], h[64], x[64], d[64], y[64];
        const float inputTrim = mModel.inputTrim; // as the previous block left it
        for (int k = 0; k < B; ++k)
            t[k] = in[k] * inputTrim;
        mModel.Smooth();
        Step(mDry, mDryTarget);
        Step(mBypass, mBypassTarget);
        mModel.Input(t, h, B);
        if (B == 16)
        {
            mUp4.mUpState.ProcessUp(h, x, &mUp4.mUpCoefs);
            mModel.Circuit(x);
            mUp4.mDownState.ProcessDown(x, d, &mUp4.mDownCoefs);
        }
        else if (B == 32)
        {
            mUp2.mUpState.ProcessUp(h, x, &mUp2.mUpCoefs);
            mModel.Circuit(x);
            mUp2.mDownState.ProcessDown(x, d, &mUp2.mDownCoefs);
        }
        else
        {
            std::copy(h, h + 64, x);
            mModel.Circuit(x);
            std::copy(x, x + 64, d);
        }
        mModel.Output(d, y, B);
        const float dryRamp = (mDry.value - mDry.end) / static_cast<float>(B + 1);
        const float bypassRamp = (mBypass.value - mBypass.end) / static_cast<float>(B + 1);
        for (int k = 0; k < B; ++k)
        {
            const float g = mDry.value + static_cast<float>(k) * dryRamp;
            float v = ((1.0f - g) * y[k] + g * t[k]) * mModel.outputTrim;
            const float b = mBypass.value + static_cast<float>(k) * bypassRamp;
            out[k] = (1.0f - b) * v + b * in[k];
        }
        mDry.end = mDry.value + static_cast<float>(B) * dryRamp;
        mBypass.end = mBypass.value + static_cast<float>(B) * bypassRamp;
    }

    M& mModel;
    int mB;
    Crossfade mDry, mBypass;
    float mDryTarget = 0.0f, mBypassTarget = 0.0f;
    Ferrow::SUpDownBlock<16, 4> mUp4{};
    Ferrow::SUpDownBlock<32, 2> mUp2{};
};

/**
 * A plain model M in the frame: a whole instance. Its knobs carry the frame's mix and bypass; M takes them
 * with the rate, and its block-rate smoothing step `blockStep` moves the frame's crossfades twice as fast.
 */
template <class M, class Knobs> class PlainInstance
{
  public:
    PlainInstance(const Knobs& knobs, float rate)
        : mModel(knobs, rate), mFrame(mModel, rate, 1.0f - knobs.mix, knobs.bypass, 2.0f * mModel.blockStep)
    {
    }
    void Set(const Knobs& knobs)
    {
        mModel.Set(knobs);
        mFrame.Set(1.0f - knobs.mix, knobs.bypass);
    }
    std::vector<float> Render(const std::vector<float>& x) { return mFrame.Render(x); }

  private:
    M mModel;
    Frame<M> mFrame;
};

/** The largest difference of two renderings, relative to the reference where it exceeds 1, and where. */
struct Difference
{
    double worst = 0.0, peak = 0.0;
    std::size_t at = 0;
};
inline Difference Compare(const std::vector<float>& got, const std::vector<float>& want)
{
    Difference d;
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
    {
        const double e =
            std::fabs(static_cast<double>(got[i]) - want[i]) / std::fmax(1.0, std::fabs(want[i]));
        if (e > d.worst)
        {
            d.worst = e;
            d.at = i;
        }
        d.peak = std::fmax(d.peak, std::fabs(static_cast<double>(want[i])));
    }
    return d;
}

/** A test input: a guitar-like tone with noise and a louder swell in its first half. */
inline std::vector<float> TestInput(std::size_t n, float rate)
{
    std::vector<float> x(n);
    uint32_t seed = 12345u;
    for (std::size_t i = 0; i < n; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.1;
        const double t = static_cast<double>(i) / rate;
        const double swell = i > n / 8 && i < n / 2 ? 0.6 * std::sin(2.0 * cPi * 3.0 * t) : 0.0;
        x[i] = static_cast<float>(0.4 * std::sin(2.0 * cPi * 196.0 * t) +
                                  0.15 * std::sin(2.0 * cPi * 1250.0 * t) + noise + swell);
    }
    return x;
}

// ---- Frequency responses, for levels computed from the typed numbers --------------------------------------

using Complex = std::complex<double>;

/** z^-1 at frequency f and rate r. */
inline Complex ZInv(double f, double r)
{
    return std::polar(1.0, -2.0 * cPi * f / r);
}

/** (b0 + b1 z^-1) / (1 + a1 z^-1). */
inline Complex FirstOrderResponse(double a1, double b0, double b1, double f, double r)
{
    const Complex z = ZInv(f, r);
    return (b0 + b1 * z) / (1.0 + a1 * z);
}

/** (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2). */
inline Complex BiquadResponse(double a1, double a2, double b0, double b1, double b2, double f, double r)
{
    const Complex z = ZInv(f, r);
    return (b0 + b1 * z + b2 * z * z) / (1.0 + a1 * z + a2 * z * z);
}
} // namespace PlainDistortion
