#pragma once
// The tape-loop echo's own numbers, typed here by hand and never read from the model: the twelve pot-taper
// lists, the misc and head-tilt records computed from plain parameter values by the model's formulas written
// out again, and the fixed sections of the state (corners, shelves, smoothing factors, wow oscillators). The
// tests compare the model with these, and the plain reference twin and the signal tests build their filters
// and gains from them, so a wrong constant in the model cannot move an expectation with it.
#include "TypedNumbers.h"

#include "Omdrel_Coefs.h"
#include "Omdrel_CoefsCompute.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace OmdrelNumbers
{
using TypedNumbers::BilinearOnePole;
using TypedNumbers::cPi;
using TypedNumbers::TaperLookup;

/** A pot-taper list: (knob position, value) pairs, knob 1.0 down to 0.0 as the model lists them. */
struct SPoint
{
    double key, value;
};
using Taper = std::vector<SPoint>;

/** Eleven points on the keys 1.0, 0.9, ... 0.0. */
inline Taper Standard(const double (&values)[11])
{
    static constexpr double cKeys[11] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0};
    Taper t;
    for (int i = 0; i < 11; ++i)
        t.push_back({cKeys[i], values[i]});
    return t;
}

// clang-format off
inline const Taper cMix = Standard({100000, 100000, 82000, 68000, 51000, 40000, 29000, 18000, 5680, 25.11, 11.7});
inline const Taper cFeedback = [] {
    Taper t = Standard({36000, 36000, 34000, 20200, 9400, 6130, 4860, 3050, 1530, 25.7, 8.42});
    t.push_back({0.65, 13500}); // the extra point between 0.7 and 0.6
    return t;
}();
inline const Taper cFeedLPCutoff = Standard({8200, 8000, 7600, 7300, 7100, 6900, 8200, 11000, 10000, 8400, 7200});
inline const Taper cOutCutoff = Standard({14000, 9100, 7200, 5800, 4800, 3900, 7500, 11000, 10000, 6100, 4800});
inline const Taper cTapeTrebleFreq =
    Standard({4700, 4500, 3900, 3400, 3000, 2700, 2680, 2660, 4740, 2615, 2600});
inline const Taper cRecLevel =
    Standard({1.122, 1.0, 0.794, 0.501, 0.355, 0.251, 0.178, 0.112, 0.063, 0.0281, 0.0112});
inline const Taper cCombAmt = Standard({0.035, 0.03, 0.025, 0.02, 0.017, 0.015, 0.016, 0.017, 0.018, 0.02, 0.022});
inline const Taper cHeadTilt = Standard({1.0, 0.8, 0.6, 0.4, 0.2, 0.1, 0.09, 0.08, 0.06, 0.04, 0.033});
inline const Taper cVqFeedCutoff =
    Standard({16000, 16000, 16000, 16000, 16000, 15000, 11000, 9000, 8000, 7500, 6800});
inline const Taper cVqOutCutoff =
    Standard({16000, 16000, 16000, 16000, 16000, 16000, 10000, 4500, 4500, 4200, 3500});
inline const Taper cVqPreDB = Standard({0, 0, 0, 0, 0, 0, 2, 6, 3, 1, 0});
inline const Taper cAzim2BellDB = Standard({2.4, 2.5, 2.7, 2.9, 3.1, 3.23, 2.5, 2.0, 2.0, 2.0, 2.0});
// clang-format on

// ----------------------------------------------------------------------------------------- section designs

inline Omdrel::SOmdrelFirstOrderCoefs LowPass(double f, double fs)
{
    const double a1 = BilinearOnePole(f, fs);
    const auto b = static_cast<float>((1.0 + a1) / 2.0);
    return {static_cast<float>(a1), b, b};
}
inline Omdrel::SOmdrelFirstOrderCoefs HighPass(double f, double fs)
{
    const double a1 = BilinearOnePole(f, fs);
    const auto b = static_cast<float>((1.0 - a1) / 2.0);
    return {static_cast<float>(a1), b, -b};
}
/** e = exp(-2 pi f/fs): b0 = 1 - e, a1 = -e; {1, 0} from fs/2 up and at or below 0 Hz. */
inline Omdrel::SOmdrelOnePoleCoefs ExponentialOnePole(double f, double fs)
{
    if (f >= fs / 2.0 || f <= 0.0)
        return {1.0f, 0.0f};
    const double e = std::exp(-2.0 * cPi * f / fs);
    return {static_cast<float>(1.0 - e), static_cast<float>(-e)};
}
/** Peaking section: w = 2 pi f/fs, A = 10^(g/40), alpha = sin w/(2Q), a0 = 1 + alpha/A. */
inline Omdrel::SOmdrelEQCoefs Peaking(double f, double gainDb, double q, double fs)
{
    const double w = 2.0 * cPi * f / fs, A = std::pow(10.0, gainDb / 40.0), alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha / A;
    const auto b1 = static_cast<float>(-2.0 * std::cos(w) / a0);
    return {b1, static_cast<float>((1.0 - alpha / A) / a0), static_cast<float>((1.0 + alpha * A) / a0), b1,
            static_cast<float>((1.0 - alpha * A) / a0)};
}

// ------------------------------------------------------------------------------------------------ records

/** The misc record for the values at fs with blocks of B samples; `serial` is both serial numbers. */
inline Omdrel::SOmdrelCoefsMisc Misc(const Omdrel::SOmdrelMiscValues& v, float fs, int32_t B, int32_t serial)
{
    Omdrel::SOmdrelCoefsMisc r{};
    r.mInputGain = v.mLineLevel ? static_cast<float>(v.mInputTrim * 0.31622776601683794) : v.mInputTrim;
    r.mOutputGain = v.mLineLevel ? static_cast<float>(v.mOutputTrim * 3.1622776601683795) : v.mOutputTrim;
    const double p = TaperLookup(cMix, v.mMix * 0.1f);
    const double phi = static_cast<double>(static_cast<float>(p * 9.9999997e-6)) * (cPi / 2.0);
    r.mWetGain = static_cast<float>(std::sin(phi)) * 2.1f;
    r.mDryGain = static_cast<float>(std::cos(phi));
    r.mFeedback = static_cast<float>(TaperLookup(cFeedback, v.mFeedback * 0.1f)) * 1e-5f;
    r.mRecordLevel = static_cast<float>(TaperLookup(cRecLevel, v.mRecordLevel * 0.1f) * 0.5);
    r.mWowDepth = v.mWowFlutter * 42460.0f * 2.0f;
    r.mHissGain = v.mTapeHiss && !v.mMasterBypass ? v.mHeadTilt * -0.1f * 0.8f + 1.3f : 0.0f;
    const double a1 = BilinearOnePole(v.mExpanded ? 3.84 : 19.2, fs);
    r.mSettleA1 = static_cast<float>(a1);
    r.mSettleB0 = r.mSettleB1 = static_cast<float>((1.0 + a1) / 2.0);
    r.mExpanded = v.mExpanded ? 1 : 0;
    r.mSerialA = r.mSerialB = serial;
    r.mSampleRate = fs;
    r.mDelaySamples = v.mDelay * fs;
    r.mDelayLessBlock = static_cast<int32_t>(r.mDelaySamples) - B;
    return r;
}

/** The head-tilt record for "Head Tilt" at fs. */
inline Omdrel::SOmdrelCoefsHeadTilt HeadTilt(float tilt, float fs)
{
    using namespace Omdrel;
    const float m = tilt * 0.1f;
    const auto h = static_cast<float>(TaperLookup(cHeadTilt, m));
    const float V = 1.0f - h;
    const bool upper = m >= 0.5f;
    SOmdrelCoefsHeadTilt r{};
    r.mEQ[kEQ70] = Peaking(70.0, 1.8f + V, 1.2, fs);
    r.mEQ[kEQ270] = Peaking(270.0, 1.11f * V + 0.8f, 1.8, fs);
    r.mEQ[kEQ490] = Peaking(490.0, static_cast<float>(TaperLookup(cAzim2BellDB, m)), 2.2, fs);
    r.mEQ[kEQ180] = Peaking(180.0, -0.55f * V - 2.5f, 1.6, fs);
    r.mEQ[kEQ410] = Peaking(410.0, -1.555f * V - 1.0f, 2.5, fs);
    r.mEQ[kEQ590] = Peaking(590.0, -0.555f * V - 0.5f, 2.5, fs);
    r.mEQ[kEQ890] = Peaking(890.0, upper ? 0.0f : -0.45f * V, 2.2, fs);
    r.mEQ[kEQ1310] = Peaking(1310.0, upper ? 0.0f : -0.6f * V, 2.2, fs);
    r.mEQ[kEQ714] = Peaking(714.0, V, 2.2, fs);
    r.mEQ[kEQTapeTreble] = Peaking(TaperLookup(cTapeTrebleFreq, m), 3.4f * h - 0.15f, 0.6, fs);
    r.mEQ[kEQPreEmphasis] = Peaking(6000.0, static_cast<float>(TaperLookup(cVqPreDB, m)), 1.0, fs);
    r.mOutputLowPass1 = LowPass(TaperLookup(cFeedLPCutoff, m), fs);
    r.mOutputOnePole = ExponentialOnePole(TaperLookup(cOutCutoff, m), fs);
    r.mFeedbackLowPass = LowPass(TaperLookup(cVqFeedCutoff, m), fs);
    r.mOutputLowPass2 = LowPass(TaperLookup(cVqOutCutoff, m), fs);
    r.mFeedbackHighPass = HighPass(101.0f - 60.0f * h, fs);
    r.mCombAmount = static_cast<float>(TaperLookup(cCombAmt, m));
    return r;
}

// ------------------------------------------------------------------------------- fixed sections of the state

/** Input conditioning: an exponential low-pass at 13500 Hz, then a high-pass at 8 Hz. */
inline Omdrel::SOmdrelOnePoleCoefs InputLowPass(double fs)
{
    return ExponentialOnePole(13500.0, fs);
}
inline Omdrel::SOmdrelFirstOrderCoefs InputHighPass(double fs)
{
    return HighPass(8.0, fs);
}
/** After the head EQ, and on the wet output. */
inline Omdrel::SOmdrelFirstOrderCoefs HighPass35(double fs)
{
    return HighPass(35.0, fs);
}
/** Hiss shelves: 1 at 0 Hz to 0.5 at fs/2 (corner 14 kHz), 12 at 0 Hz to 1 at fs/2 (corner 50 Hz). */
inline Omdrel::SOmdrelFirstOrderCoefs HissShelfHigh(double fs)
{
    const double a1 = BilinearOnePole(14000.0, fs);
    return {static_cast<float>(a1), static_cast<float>((a1 / 2.0 + 1.5) / 2.0),
            static_cast<float>((-0.5 - 1.5 * a1) * -0.5)};
}
inline Omdrel::SOmdrelFirstOrderCoefs HissShelfLow(double fs)
{
    const double a1 = BilinearOnePole(50.0, fs);
    return {static_cast<float>(a1), static_cast<float>((11.0 * a1 + 13.0) / 2.0),
            static_cast<float>((13.0 * a1 + 11.0) / 2.0)};
}
/** The muffler's closed (500 Hz) and open (25 kHz) pairs. */
inline Omdrel::SOmdrelOnePoleCoefs Muffle500(double fs)
{
    return ExponentialOnePole(500.0, fs);
}
inline Omdrel::SOmdrelOnePoleCoefs Muffle25k(double fs)
{
    return ExponentialOnePole(25000.0, fs);
}
/** Per-sample followers of the delay and the wow: 1.7 Hz (the delay's 0.34 Hz while expanded). */
inline float FollowerFactor(double hz, double fs)
{
    return static_cast<float>(1.0 - std::exp(-2.0 * cPi * hz / fs));
}
/** The four wow oscillators and the weights of their sum. */
inline constexpr double cWowHz[4] = {2.5, 5.2, 7.45, 9.7};
inline constexpr float cWowWeights[4] = {0.063f, 0.025f, 0.01995f, 0.01778f};
/** The tape curve's input range. */
inline constexpr float cTapeMinInput = -1.3774049f, cTapeRange = 2.7548098f;
/** Delay smoothers start here (samples). */
inline constexpr float cDelayStart = 20160.0f;
} // namespace OmdrelNumbers
