#pragma once
// The pieces every plain reference of a distortion model is built from, written out here with their own
// numbers: the flush rule, the bilinear one-pole coefficient, a pot taper read from a point list, and the
// category frame around a model (trims, the dry/wet and bypass crossfades, the oversampling shell; meters left
// out). Taken from the frame library, as services every model shares: the resamplers, the smoothing
// coefficient and the wave-shaper table's fill and read. The models' own numbers stay typed in each model's
// plain header.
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
constexpr double cPi = 3.14159265358979323846;

// The frame's down-sampling sets: phase q in rows, delay m = 0 (the newest) .. 5 in columns.
inline constexpr float cDown44[24] = {
    0.18970871f,   0.0999948308f, -0.0702128336f, 0.0390673615f,  -0.0197206847f,  0.00897057727f,
    0.125597551f,  0.186481029f,  -0.0908080041f, 0.0441486686f,  -0.0212776773f,  0.00708628213f,
    0.0649746731f, 0.23513706f,   -0.0657870322f, 0.0215018149f,  -0.00827715732f, 0.00175177457f,
    0.024108829f,  0.233532056f,  0.0048982189f,  -0.0236035772f, 0.0161025021f,   -0.00915677566f};
inline constexpr float cDown48[24] = {
    0.171476275f,  0.126602694f, -0.0779556632f, 0.0389560089f,   -0.0162574351f, 0.00543948077f,
    0.110174522f,  0.199107781f, -0.0804643258f, 0.0308746491f,   -0.0103546465f, 0.00101312506f,
    0.0555173233f, 0.231975406f, -0.0398134068f, -0.000271322089f, 0.00620049192f, -0.00485978508f,
    0.0199856386f, 0.219073579f, 0.0370488316f,  -0.0437292568f,  0.0268044025f,  -0.0125242416f};
inline constexpr float cDown96[12] = {0.0966523662f, 0.325037718f, 0.152766958f, -0.0774984136f, -0.00413308572f, 0.00597313838f,
                               0.0208790023f, 0.224446729f, 0.301577955f, -0.00958135445f, -0.0507274158f, 0.0122037586f};

/** A value strictly between -3e-20 and 3e-20 becomes 0. */
inline float Flush(float v)
{
    return std::fabs(static_cast<double>(v)) < 3.0e-20 ? 0.0f : v;
}

/** The bilinear one-pole coefficient of a corner f at rate r, the corner held to r / 2. */
inline double K(double f, double r)
{
    const double w = cPi * std::min(f, r / 2.0) / r;
    return -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
}

inline double Db(double db)
{
    return std::pow(10.0, db / 20.0);
}

/** A pot taper from (knob position, value) points, read the way every model reads its tables. */
struct Taper
{
    std::vector<std::pair<double, double>> points; ///< any order

    double operator()(double x) const
    {
        std::vector<std::pair<double, double>> p = points;
        std::sort(p.begin(), p.end());
        std::size_t i = 0;
        while (i < p.size() && !(p[i].first > x))
            ++i;
        if (i == p.size())
            return p.back().second;
        if (i == 0)
            return p.front().second;
        const auto& [k0, v0] = p[i - 1];
        const auto& [k1, v1] = p[i];
        return (x - k0) * (v1 - v0) / (k1 - k0) + v0;
    }
};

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
    return 64 / BlockLength(rate);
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
        return (static_cast<double>(table[static_cast<std::size_t>(i) + 1]) - table[static_cast<std::size_t>(i)]) *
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
    const double a = K(f, r);
    return {static_cast<float>(a), static_cast<float>((1.0 - a) / 2.0), static_cast<float>(-(1.0 - a) / 2.0)};
}

inline Section LowPass(double f, double r)
{
    const double a = K(f, r);
    return {static_cast<float>(a), static_cast<float>((1.0 + a) / 2.0), static_cast<float>((1.0 + a) / 2.0)};
}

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
        for (std::size_t at = 0; at + static_cast<std::size_t>(mB) <= in.size(); at += static_cast<std::size_t>(mB))
            Block(in.data() + at, out.data() + at);
        return out;
    }

  private:
    void Step(Crossfade& c, float target)
    {
        c.value = Flush(c.value + (target - c.value) * c.step);
    }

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
        const double e = std::fabs(static_cast<double>(got[i]) - want[i]) / std::fmax(1.0, std::fabs(want[i]));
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
        x[i] = static_cast<float>(0.4 * std::sin(2.0 * cPi * 196.0 * t) + 0.15 * std::sin(2.0 * cPi * 1250.0 * t) +
                                  noise + swell);
    }
    return x;
}

// ---- Frequency responses, for levels computed from the typed numbers ----------------------------------------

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

/** Gain of a sine at f through the up-sampler then the down-sampler of the factor for the rate (1 without). */
inline double ResamplerGain(double f, float rate)
{
    const int F = Factor(rate);
    if (F == 1)
        return 1.0;
    const float* down = F == 2 ? cDown96 : (static_cast<int>(rate) == 48000 ? cDown48 : cDown44);
    const double R = static_cast<double>(rate) * F;
    Complex up = 0.0, dn = 0.0;
    for (int p = 0; p < F; ++p)
        for (int m = 0; m < 6; ++m)
        {
            // Up: output F n + p from phase p; its taps are F times the down set's phase F - 1 - p.
            up += static_cast<double>(F) * down[6 * (F - 1 - p) + m] * std::polar(1.0, -2.0 * cPi * f * (F * m + p) / R);
            dn += static_cast<double>(down[6 * p + m]) * std::polar(1.0, -2.0 * cPi * f * (F * m - p) / R);
        }
    return std::abs(up) / F * std::abs(dn);
}
} // namespace PlainDistortion
