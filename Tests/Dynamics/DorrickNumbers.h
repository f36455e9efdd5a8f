#pragma once
// The compressor's numbers written out here by hand, and the packets and state they give, built without the
// model's tapers, packet code, curve or set-up: the four taper point lists and their lookup, the Sustain,
// Gain and Filters packets, the OTA curve and stage, and the state's smoothers and start values. The tests
// compare the model with these, and the plain reference runs on them. Only the frame's resamplers (their
// coefficient loader included) are shared with the model.
#include "TypedNumbers.h"

#include "Dorrick_AlgContext.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace DorrickNumbers
{
using TypedNumbers::BilinearOnePole;
using TypedNumbers::cPi;

struct Point
{
    double key, value;
};
/** Taper points, key: value, as listed (largest key first). Gains in dB, times in ms. */
// clang-format off
inline constexpr Point cOTAGainDb[7] = {{1.0, 23}, {0.8, 23}, {0.6, 18}, {0.5, 16}, {0.4, 12}, {0.2, 2}, {0.0, -2}};
inline constexpr Point cThresholdDb[7] = {{1.0, -25}, {0.8, -24}, {0.6, -23}, {0.5, -23},
                                          {0.4, -22}, {0.2, -22}, {0.0, -22}};
inline constexpr Point cAttackMs[5] = {{1.0, 140}, {0.8, 200}, {0.5, 200}, {0.2, 300}, {0.0, 400}};
inline constexpr Point cReleaseMs[5] = {{1.0, 500}, {0.8, 600}, {0.5, 800}, {0.2, 2200}, {0.0, 2600}};
// clang-format on

inline double DbToGain(double dB)
{
    return dB == -200.0 ? 0.0 : std::pow(10.0, dB / 20.0);
}

/** A taper at `position` over its points, their values turned into gains first when `decibels`. */
template <int N> double Taper(const Point (&points)[N], float position, bool decibels)
{
    TypedNumbers::TaperPoints gains;
    for (const Point& p : points)
        gains.emplace_back(p.key, decibels ? DbToGain(p.value) : p.value);
    return TypedNumbers::TaperLookup(gains, position);
}

/** The Sustain packet for a Sustain value 0..10 at the controller's rate fs. */
inline Dorrick::SDorrickSustain Sustain(double sustain, float fs)
{
    Dorrick::SDorrickSustain s{};
    const float p = static_cast<float>(sustain) * 0.1f;
    s.mKnob = p;
    s.mOTAGain = static_cast<float>(Taper(cOTAGainDb, p, true));
    s.mThreshold = static_cast<float>(Taper(cThresholdDb, p, true));
    s.mHalfThreshold = s.mThreshold * 0.5f;
    s.mSampleRate = fs;
    const float a = static_cast<float>(Taper(cAttackMs, p, false));
    const float r = static_cast<float>(Taper(cReleaseMs, p, false));
    s.mAttack = a != 0.0f ? std::pow(0.1f, 1.0f / (a * fs * 0.001f)) : 0.0f;
    s.mRelease = r != 0.0f ? std::pow(0.1f, 1.0f / (fs * r * 0.001f)) : 0.0f;
    return s;
}

/** The Gain packet: Instrument -10 dB in / +10 dB out, Line once more each. */
inline Dorrick::SDorrickGain Gain(double level, float inputTrim, float outputTrim, float mix, bool line)
{
    const double down = 0.31622776601683794, up = 3.1622776601683795;
    Dorrick::SDorrickGain g{};
    g.mInputGain = static_cast<float>(inputTrim * down * (line ? down : 1.0));
    g.mOutputGain = static_cast<float>(outputTrim * up * (line ? up : 1.0));
    g.mLevel = static_cast<float>(level) * 0.1f;
    g.mMix = mix;
    return g;
}

/** The high-pass triple of a corner f at rate r. */
inline Dorrick::SDorrickFirstOrder HighPass(double f, double r)
{
    const double k = BilinearOnePole(f, r);
    return {static_cast<float>(k), static_cast<float>((1.0 - k) / 2.0), static_cast<float>(-(1.0 - k) / 2.0)};
}

/** The shelf's gain at DC (-18 dB); 1 at the Nyquist frequency. */
inline constexpr double cShelfGain = 0.12589254117941673;

/** The Filters packet at the controller's rate fs. */
inline Dorrick::SDorrickFilters Filters(float fs)
{
    Dorrick::SDorrickFilters f{};
    const int32_t m = 192000 / static_cast<int32_t>(fs);
    const double r = fs, fo = static_cast<double>(fs) * m;
    const double k = BilinearOnePole(9000.0, fo), g = cShelfGain;
    f.mShelf = {static_cast<float>(k), static_cast<float>(((g - 1.0) * k + (g + 1.0)) / 2.0),
                static_cast<float>(((g + 1.0) * k + (g - 1.0)) / 2.0)};
    const double h = std::exp(-2.0 * cPi * 1250.0 / r);
    f.mLowPassA = r / 2.0 <= 1250.0 ? 1.0f : static_cast<float>(1.0 - h);
    f.mLowPassB = r / 2.0 <= 1250.0 ? 0.0f : static_cast<float>(-h);
    f.mHighPass40 = HighPass(40.0, r);
    f.mHighPass10 = HighPass(10.0, fo);
    f.mHighPass50 = HighPass(50.0, r);
    f.mOversampling = m;
    return f;
}

/** The OTA stage: 0.32 (curve(x s + 0.02) - c) with s = 25.118864315095795 / 0.32 (+28 dB over 0.32). */
struct OtaStage
{
    float table[1024];
    float minimum, scale;

    OtaStage()
    {
        float curve[1024];
        for (int i = 0; i < 1024; ++i)
            curve[i] = static_cast<float>(std::tanh(-4.0 + (i + 0.5) / 128.0));
        // The curve's value at 0.02: position (0 + 4.02) x 1023 / 8 over the range -4.02 .. 3.98, linear
        // between neighbours, in single precision as the stage works.
        const float range = 3.98f - -4.02f;
        const float q = (0.0f - -4.02f) * (1023.0f / range);
        const int i = static_cast<int>(q);
        const float f = q - static_cast<float>(i);
        const float c = (1.0f - f) * curve[i] + f * curve[i + 1];
        for (int n = 0; n < 1024; ++n)
            table[n] = (curve[n] - c) * 0.32f;
        const float inputScale = static_cast<float>(25.118864315095795 / 0.32);
        const float lo = -4.02f / inputScale, hi = 3.98f / inputScale;
        minimum = lo;
        scale = 1023.0f / (hi - lo);
    }
    float operator()(float x) const
    {
        float q = (x - minimum) * scale;
        q = q > 1023.0f ? 1023.0f : (q < 0.0f ? 0.0f : q);
        const int i = static_cast<int>(q);
        const float f = q - static_cast<float>(i);
        return i >= 1023 ? table[1023] : (1.0f - f) * table[i] + f * table[i + 1];
    }
};

/** The per-block smoothing coefficient: 1 - 0.1^(1 / ((fs / B) x 0.04)), B = 16, 32 or 64 by family. */
inline float Smoothing(float fs)
{
    const int32_t r = static_cast<int32_t>(fs);
    const float b = (r == 88200 || r == 96000) ? 32.0f : (r == 176400 || r == 192000) ? 64.0f : 16.0f;
    return TypedNumbers::BlockSmoothingStep(fs, b);
}

/** The state's smoothers and memories as the reset leaves them (the OTA table is OtaStage's). */
inline void ResetState(Dorrick::SDorrickState& s, float fs, float otaGain, const Dorrick::SDorrickGain& g)
{
    std::memset(&s, 0, sizeof s);
    const float c = Smoothing(fs);
    s.mLevel = {g.mLevel, c};
    s.mOTAGain = {otaGain, c};
    s.mOTAGainWorking = otaGain;
    s.mLevelWorking = g.mLevel;
    s.mInputGain = {g.mInputGain, c, g.mInputGain};
    s.mOutputGain = {g.mOutputGain, c, g.mOutputGain};
    s.mDry = 1.0f - g.mMix;
    s.mDryRampEnd = 1.0f - g.mMix;
    s.mDryCoef = 2.0f * c;
    s.mBypassCoef = 2.0f * c;
}

/** The frame's samplers for the rate: 4x at 44.1/48 kHz, 2x at 88.2/96 kHz, none above. */
inline void ResetUpDown(Dorrick::SDorrickUpDownState& u, float fs)
{
    std::memset(&u, 0, sizeof u);
    const int32_t r = static_cast<int32_t>(fs);
    if (r == 44100 || r == 48000)
        u.m4x.Init(r);
    else if (r == 88200 || r == 96000)
        u.m2x.Init(r);
}
} // namespace DorrickNumbers
