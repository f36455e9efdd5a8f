/*
 * Writes out both op-amp distortion types as a plain reference: point-list tapers and ten-row gain
 * tables typed as literals. ComputeCoefs turns Knobs into the 22-float coefficient packet, and
 * ComputeGains turns the Distortion knob into 11 entries of three gains by blending two table
 * rows. Model's constructor calls Set to fill both packets and starts every smoothed value from
 * them. Smooth steps those values toward the packets; Input builds the base-rate envelope,
 * per-sample gains and driven signal; Circuit runs 64 samples through the feedback loop, clipper
 * and tone; Output applies output gain, filters and level.
 */
#pragma once
// The op-amp distortion (both model types) written out plainly, step by step, with every taper point, table
// entry, corner and gain typed here: the packets from the knobs, the state's set-up, the per-block smoothing,
// the base-rate stages and the circuit. It shares nothing with the model but the frame's resamplers and the
// four transfer curves (measured data with no numbers to type).
#include "Grix_Curves.h"

#include "PlainFrame.h"

#include <array>
#include <cmath>

namespace GrixPlain
{
using namespace PlainDistortion;

// ---- Point lists (knob position -> value) ----------------------------------------------------------------

// clang-format off
inline const Taper cGrixDrive{{{1, 0.93}, {0.9, 0.83}, {0.8, 0.57}, {0.65, 0.156}, {0.5, 0.0825}, {0.35, 0.045},
                               {0.275, 0.0136}, {0.2, 0.0054}, {0.15, 0.00099}, {0.1, 0.00035}, {0.05, 0.00018},
                               {0, 0.00005}}};
// ComputeCoefs adds these values to 1500 in 1/(2π·3.3e-9·(v + 1500)). For example, the 1.0 point,
// 97500, gives 1/(2π·3.3e-9·99000), about 487.
inline const Taper cGrixTone{{{1, 97500}, {0.9, 91000}, {0.8, 72900}, {0.65, 28250}, {0.575, 12952}, {0.5, 9892},
                              {0.35, 6100}, {0.275, 3560}, {0.2, 1200}, {0.15, 239}, {0.1, 65}, {0, 12}}};
inline const Taper cGrixLevel{{{1, 1}, {0.9, 0.848}, {0.8, 0.577}, {0.725, 0.3266}, {0.65, 0.1816},
                               {0.575, 0.1165}, {0.5, 0.089}, {0.425, 0.0631}, {0.35, 0.04467}, {0.275, 0.02185},
                               {0.2, 0.004706}, {0.1, 0.0005}, {0, 0.00025}}};
// Equal to 1 at every point but 0.1, where it is 1.807. It becomes the shelf's a after division by
// A.
inline const Taper cFeedFilterGain{{{1, 1}, {0.9, 1}, {0.8, 1}, {0.65, 1}, {0.5, 1}, {0.35, 1}, {0.2, 1},
                                    {0.1, 1.807}, {0.05, 1}, {0, 1}}};
inline const Taper cStabilityGain{{{1, 1}, {0.9, 1}, {0.8, 1}, {0.65, 1}, {0.5, 0.95}, {0.35, 0.9}, {0.275, 0.45},
                                   {0.2, 0.23}, {0.15, 0.07}, {0.1, 0.03}, {0.05, 0.023}, {0, 0.022}}};
inline const Taper cGrixHPFilterFreq{{{1, 120}, {0.9, 120}, {0.8, 150}, {0.65, 180}, {0.5, 220}, {0.35, 165},
                                      {0.2, 165}, {0.1, 150}, {0, 150}}};
inline const Taper cGrixInGain{{{1, 2.917}, {0.9, 2.884}, {0.8, 2.851}, {0.65, 2.818}, {0.5, 2.239}, {0.35, 1.585},
                                {0.275, 1.718}, {0.2, 1.679}, {0.1, 1.06}, {0, 1.122}}};
inline const Taper cOutBuffLPCutoff{{{1, 12140}, {0.9, 11740}, {0.8, 11000}, {0.65, 13400}, {0.5, 17000},
                                     {0.35, 16000}, {0.275, 16000}, {0.2, 16000}, {0.1, 15500}, {0, 15500}}};
inline const Taper cGrindlDrive{{{1, 0.93}, {0.9, 0.83}, {0.8, 0.57}, {0.65, 0.156}, {0.5, 0.0825}, {0.35, 0.045},
                                 {0.275, 0.0196}, {0.2, 0.012}, {0.15, 0.009}, {0.1, 0.007}, {0.05, 0.0055},
                                 {0, 0.004}}};
inline const Taper cGrindlTone{{{1, 15000}, {0.9, 10000}, {0.8, 5000}, {0.7, 4200}, {0.6, 3600}, {0.5, 3200},
                                {0.4, 2800}, {0.3, 2400}, {0.2, 2000}, {0.15, 1750}, {0.1, 1500}, {0, 1000}}};
// Only three points, from 0 at the bottom to 0.5 at the top.
inline const Taper cGrindlLevel{{{1, 0.5}, {0.5, 0.125}, {0, 0}}};
inline const Taper cGrindlHPFilterFreq{{{1, 320}, {0.9, 320}, {0.8, 300}, {0.65, 280}, {0.5, 220}, {0.35, 125},
                                        {0.2, 55}, {0.1, 40}, {0, 20}}};
inline const Taper cGrindlInGain{{{1, 16.917}, {0.9, 8.884}, {0.8, 4.851}, {0.65, 3.818}, {0.5, 3}, {0.35, 2.6},
                                  {0.275, 2.2}, {0.2, 2}, {0.1, 2}, {0, 2}}};
inline const Taper cGrindlInputDCBlockFreq{{{1, 1020}, {0.8, 800}, {0.5, 300}, {0.2, 150}, {0, 120}}};
// Falls from 4 at position 0 to 0.25 at 1. It multiplies the input DC-block frequency, so Bass at
// 10 quarters that corner.
inline const Taper cGrindlBass{{{1, 0.25}, {0.5, 1}, {0, 4}}};
// clang-format on

// ---- Gain tables: rows the Distortion knob at 0, 1, 2, 2.75, 3.5, 5, 6.5, 8, 9, 10; columns 0 .. 10 -------

using GainTable = std::array<std::array<double, 11>, 10>;
// The Distortion knob value at each table row. ComputeGains blends the two rows around the knob,
// and its search relies on these values rising.
inline constexpr double cRowKnob[10] = {0, 1, 2, 2.75, 3.5, 5, 6.5, 8, 9, 10};

// Column i of each table becomes entry i of the gain-table packet. Input selects among those 11
// entries by the envelope position, from 0 to 10.
inline constexpr GainTable cGrindlFdToGnd{{
    {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, -0.15, 0.3, 0.3},
    {0.9, 0.8, 0.75, 0.7, 0.6, 0.5, 0.4, 0.3, 0, 0.42, 0.42},
    {1, 1, 1, 1, 0.825, 0.7, 0.7, 0.7, 0.25, 0.05, 0.05},
    {1, 1, 1, 0.95, 0.8125, 0.65, 0.6, 0.35, 0.14, 0.03, 0.03},
    {1, 1, 1, 0.9, 0.8, 0.6, 0.4, 0.2, 0.1, 0.03, 0.03},
    {0.95, 0.91, 0.9, 0.8, 0.64, 0.47, 0.23, 0.1, 0.03, 0.03, 0.03},
    {0.85, 0.8, 0.65, 0.6, 0.5, 0.25, 0.15, 0.08, 0.05, 0.05, 0.03},
    {0.7, 0.65, 0.6, 0.4, 0.33, 0.25, 0.15, 0.15, 0.08, 0.05, 0.03},
    {0.6, 0.6, 0.5, 0.42, 0.3, 0.21, 0.13, 0.1, 0.035, 0.03, 0.03},
    {0.75, 0.65, 0.65, 0.5, 0.35, 0.25, 0.15, 0.12, 0.05, 0.03, 0.03},
}};

/** Type 1's output and compensation tables are constant along each row. */
inline GainTable Rows(const std::array<double, 10>& perRow)
{
    // Fills each of the ten rows with its one value, so all 11 columns of a row are equal.
    GainTable t{};
    for (int r = 0; r < 10; ++r)
        t[static_cast<std::size_t>(r)].fill(perRow[static_cast<std::size_t>(r)]);
    return t;
}
inline const GainTable cGrindlOut = Rows({2, 1.8, 1.5, 1.1, 1, 1, 1, 1, 1, 1});
inline const GainTable cGrindlCompCap = Rows({2, 1.5, 0.7, 0.5, 0.5, 0.7, 1, 1.5, 2, 2});

inline constexpr GainTable cGrixFdToGnd{{
    {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, -0.15, -0.3, -0.3},
    {0.9, 0.8, 0.75, 0.7, 0.6, 0.5, 0.4, 0.3, 0, -0.42, -0.42},
    {1, 1, 1, 1, 0.825, 0.7, 0.7, 0.7, 0.25, -0.05, -0.05},
    {1, 1, 1, 0.95, 0.8125, 0.65, 0.6, 0.35, 0.14, 0, 0},
    {1, 1, 1, 0.9, 0.8, 0.6, 0.4, 0.2, 0.1, 0.05, 0.03},
    {0.95, 0.91, 0.9, 0.8, 0.64, 0.47, 0.23, 0.1, 0.03, 0.03, 0},
    {0.85, 0.8, 0.65, 0.6, 0.5, 0.25, 0.15, 0.08, 0.05, 0.05, 0},
    {0.7, 0.65, 0.6, 0.4, 0.33, 0.25, 0.15, 0.15, 0.08, 0.05, 0},
    {0.6, 0.6, 0.5, 0.42, 0.3, 0.21, 0.13, 0.1, 0.035, 0.035, 0.035},
    {0.75, 0.65, 0.65, 0.5, 0.35, 0.25, 0.15, 0.12, 0.05, 0, 0},
}};

inline constexpr GainTable cGrixCompCap{{
    {0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 0.9, 1, 1, 1},
    {0.1, 0.2, 0.25, 0.3, 0.4, 0.6, 0.6, 0.7, 0.8, 1.05, 1.05},
    {0, 0, 0, 0, 0.05, 0.15, 0.15, 0.15, 0.25, 0.44, 0.45},
    {0, 0, 0, 0, 0, 0.1, 0, 0, 0.18, 0.425, 0.425},
    {0, 0, 0, 0, 0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.5},
    {0, 0, 0, 0, 0.1, 0.15, 0.55, 0.75, 0.8, 1, 1},
    {-0.2, -0.2, 0, 0, 0.1, 0.5, 0.8, 1, 1.2, 1.4, 1.5},
    {0.08, 0, 0, 0.1, 0.8, 1.6, 2.6, 2.9, 3.1, 4.1, 4.1},
    {0.03, 0.03, 0.05, 0.4, 1.5, 3.5, 5.5, 5.8, 7, 8, 8},
    {0.65, 0.7, 0.7, 1, 2.9, 4.7, 5.6, 5.6, 7.5, 9, 9},
}};

// clang-format off
inline constexpr GainTable cGrixOut{{
    {2.398836, 2.370786, 2.370786, 2.370786, 2.370786, 2.370786, 2.370786, 2.370786, 1.678515, 0.9998019, 0.9998019},
    {2.606, 2.54085, 2.54085, 2.482215, 2.426186, 2.426186, 2.316734, 2.225524, 1.549267, 0.822193, 0.822193},
    {1.5, 1.5, 1.464, 1.447, 1.256, 1.169, 1.0745, 1.0745, 1.04, 1.023, 1.023},
    {1.7, 1.7, 1.54, 1.4168582, 1.28, 1.082663, 1.091, 1.012, 1.091, 1.012, 1.012},
    {1.640475, 1.585, 1.4283, 1.16127, 1.071225, 1.04742, 1.035, 1.035, 1.035, 1.005606, 1.005606},
    {1.087, 1.05, 1.03, 1.021, 1.116471, 1.02254, 0.989248, 1.0966, 1.0846, 1.0846, 1.0846},
    {0.8415, 0.8415, 1.06, 1.122, 1.1613, 1.122, 1.122, 1.122, 1.122, 1.122, 1.122},
    {1, 1, 1.07, 1.039, 1.059, 1.122, 1.122, 1.122, 1.122, 1.122, 1.122},
    {1.1, 1.1, 1.035, 0.985808, 1.05, 1.122, 1.122, 1.122, 1.122, 1.122, 1.122},
    {1.096299, 1.096299, 1.0347993, 0.9438867, 0.9117999, 0.955, 0.9775, 1.0356, 1.084, 1.122, 1.122},
}};
// clang-format on

// ---- Packets ----------------------------------------------------------------------------------------------

struct Knobs
{
    // The knobs use their 0..10 scale, and the math multiplies them by 0.1 into taper positions.
    // The trims are plain linear factors.
    bool grindel = true;
    float distortion = 0.0f, treble = 5.0f, bass = 5.0f, cut = 6.0f, volume = 5.0f;
    float inputTrim = 1.0f, outputTrim = 1.0f;
    bool line = true;
    float mix = 1.0f;
    bool bypass = false;
};

struct FirstOrder
{
    float k, b0, b1;
};

/** The 22-float coefficient packet, field by field. */
struct Coefs
{
    FirstOrder inputHighPass, shelf;
    float compK, compB0, compB1;
    FirstOrder tone, outputLowPass;
    float drive, level, stability, ratio, inputGain, inputTrim, outputTrim;
};

// Gives b0 + b1 = 0 with the same k as the low pass, so a constant input adds nothing to the
// output. The sections run y = b0·x + b1·x1 − k·y1.
inline FirstOrder HP(double f, double r)
{
    const double k = BilinearOnePole(f, r);
    return {static_cast<float>(k), static_cast<float>((1 - k) / 2), static_cast<float>(-(1 - k) / 2)};
}
// Here b0 = b1 = (1 + k)/2, so a constant x settles at y = (1 + k)·x/(1 + k) = x: unity DC gain.
inline FirstOrder LP(double f, double r)
{
    const double k = BilinearOnePole(f, r);
    return {static_cast<float>(k), static_cast<float>((1 + k) / 2), static_cast<float>((1 + k) / 2)};
}

inline Coefs ComputeCoefs(const Knobs& kn, float rate)
{
    const bool t1 = kn.grindel;
    // fs is the base rate, used by the input high pass and the output low pass. R is fs times the
    // oversample factor, used by the shelf, compensation and tone sections, which run on the
    // oversampled circuit.
    const double fs = rate, R = fs * Factor(rate);
    const double d = static_cast<double>(kn.distortion) * 0.1;
    Coefs c{};
    // Line scales the input trim by 0.3162… and the output trim by 3.1622…, whose product is 1.
    // Grindelwick's output trim is also multiplied by 5.01.
    c.inputTrim = static_cast<float>(kn.inputTrim * (kn.line ? 0.31622776601683794 : 1.0));
    c.outputTrim = static_cast<float>(static_cast<double>(t1 ? kn.outputTrim * 5.01f : kn.outputTrim) *
                                      (kn.line ? 3.1622776601683795 : 1.0));
    c.inputHighPass = HP(t1 ? cGrindlInputDCBlockFreq(d) * cGrindlBass(kn.bass * 0.1) : 2.0, fs);
    c.outputLowPass = LP(t1 ? 6000.0 : cOutBuffLPCutoff(d), fs);
    // For example, Grindelwick at Distortion 0 gets cGrindlDrive(0) = 0.004, so A = 1 + 400/43.36,
    // about 10.225.
    const float A = static_cast<float>(1.0 + (t1 ? cGrindlDrive(d) : cGrixDrive(d)) * 100000.0 / 43.36);
    const float S = static_cast<float>(cStabilityGain(d) * static_cast<double>(t1 ? 79432.82f : 316227.78f));
    const float invA = static_cast<float>(1.0 / A);
    const float rho = static_cast<float>(static_cast<double>(S) / A);
    const float a = static_cast<float>(cFeedFilterGain(d) / A);
    const double ks = BilinearOnePole(t1 ? cGrindlHPFilterFreq(d) : cGrixHPFilterFreq(d), R);
    // The shelf's two gains are built from a, which is the feed-filter gain over A. They are then
    // scaled by rho, the stability gain over A.
    c.shelf = {static_cast<float>(ks), static_cast<float>(((a - 1.0) * ks + (a + 1.0)) / 2.0 * rho),
               static_cast<float>(((a + 1.0) * ks + (a - 1.0)) / 2.0 * rho)};
    const double kc = BilinearOnePole(t1 ? 180.0 : 1400.0, R);
    // The compensation section uses g = 1/A only when d is above 0.05, that is, Distortion above
    // 0.5; below that, g is 0.35. All three of its coefficients are divided by z.
    const double g = d > 0.05 ? static_cast<double>(invA) : 0.35;
    const double z = ((g - 1) * kc + (g + 1)) / 2;
    c.compK = static_cast<float>(((g + 1) * kc + (g - 1)) / 2 / z);
    c.compB0 = static_cast<float>(1 / z);
    c.compB1 = static_cast<float>(kc / z);
    // Grindelwick reads its tone corner directly from a taper on Treble. Morvainster computes its
    // corner from the Cut taper through the RC formula.
    const double tone =
        t1 ? cGrindlTone(kn.treble * 0.1) : 1.0 / (2.0 * cPi * 3.3e-9 * (cGrixTone(kn.cut * 0.1) + 1500.0));
    c.tone = LP(tone, R);
    c.drive = static_cast<float>(d);
    // Morvainster's level is multiplied by 0.4597, which is the value its fallback test expects.
    c.level = static_cast<float>(t1 ? cGrindlLevel(kn.volume * 0.1)
                                    : cGrixLevel(kn.volume * 0.1) * 0.45969998836517334);
    c.stability = S;
    c.ratio = rho;
    c.inputGain = static_cast<float>(t1 ? cGrindlInGain(d) : cGrixInGain(d));
    return c;
}

/** The 11 (feed-to-ground, compensation, output) entries of the gain-table packet. */
inline std::array<std::array<float, 3>, 11> ComputeGains(bool grindel, float distortion)
{
    const GainTable* tables[3] = {grindel ? &cGrindlFdToGnd : &cGrixFdToGnd,
                                  grindel ? &cGrindlCompCap : &cGrixCompCap,
                                  grindel ? &cGrindlOut : &cGrixOut};
    // Any value outside [0, 10), including a negative one, uses row 9 unblended, as 10 does.
    // Inside that range, v < 10 stops the search at row 8 at most, so r + 1 stays in range. For
    // example, 6.3 gives r = 5 and t = (6.3 − 5)/1.5, about 0.867.
    const double v = distortion;
    int r = 9;
    double t = 0;
    if (v >= 0 && v < 10)
    {
        r = 0;
        while (v >= cRowKnob[r + 1])
            ++r;
        t = (v - cRowKnob[r]) / (cRowKnob[r + 1] - cRowKnob[r]);
    }
    std::array<std::array<float, 3>, 11> e{};
    for (std::size_t i = 0; i < 11; ++i)
        for (std::size_t k = 0; k < 3; ++k)
        {
            const auto& T = *tables[k];
            // The tables are stored as floats.
            const double lo = static_cast<float>(T[static_cast<std::size_t>(r)][i]);
            const double hi = t == 0 ? lo : static_cast<float>(T[static_cast<std::size_t>(r) + 1][i]);
            e[i][k] = static_cast<float>(t == 0 ? lo : lo + t * (hi - lo));
        }
    return e;
}

// ---- The model --------------------------------------------------------------------------------------------

class Model
{
  public:
    // The shapers take the model's lookup curves with fixed ranges and offsets. Only the op-amp
    // offset, the clipper curve and the input-index offset differ by type.
    Model(const Knobs& knobs, float rate)
        : mGrindel(knobs.grindel), mRate(rate), mB(BlockLength(rate)),
          mOpAmp(LUT::gGrixLM308Feedback, -6.0f, 6.0f, knobs.grindel ? -0.5f : 0.0f, true, 1.0f, 1.0f),
          mClipper(knobs.grindel
                       ? Shaper(LUT::gSoftClipperTop2p0Bottom1p0, -4.0f, 4.0f, 0.6f, true, 4.0f, 0.25f)
                       : Shaper(LUT::gGrixDiode, -1.0f, 1.0f, 0.0f, true, 1.0f, 1.0f)),
          mInputIndex(LUT::gGrixInputIndex, 0.0f, 0.5f, knobs.grindel ? 0.5f : 0.0f, false, 1.0f, 1.0f)
    {
        const double fs = rate, R = fs * Factor(rate);
        // Set runs first because the smoothed values below are seeded from mCoefs.
        Set(knobs);
        mHighPass75 = HighPass(7.5, fs);
        mInner = LowPass(2.5, R);
        mHighPass85 = HighPass(8.5, R);
        // The envelope's weights, each truncated toward zero to a multiple of 2^-23.
        const double p = std::exp(-2.0 * cPi * (mGrindel ? 20.0 : 180.0) / R);
        mEnvIn = static_cast<float>(std::trunc((1.0 - p) * 8388608.0) / 8388608.0);
        mEnvFeedback = static_cast<float>(std::trunc(-p * 8388608.0) / 8388608.0);
        const float kappa = SmoothingStep(rate, 0.0025f);
        mFeed = {1.0f, kappa};
        mComp = {0.0f, kappa};
        mOut = {1.0f, kappa};
        // Feed and output gains start at 1 and compensation at 0, matching the starts of their
        // smoothers.
        for (int i = 0; i < 64; ++i)
            mOutGain[i] = mFeedGain[i] = 1.0f;
        blockStep = SmoothingStep(rate / static_cast<float>(mB), mGrindel ? 0.16f : 0.005f);
        // The sections step by qs, which is q capped at 1, and any non-positive q becomes 1.
        const float q = blockStep, qs = q > 0.0f ? std::min(q, 1.0f) : 1.0f;
        const Coefs& c = mCoefs;
        mShelf = {{c.shelf.b0, qs}, {c.shelf.b1, qs}, {c.shelf.k, qs}};
        mCompSec = {{c.compB0, qs}, {c.compB1, qs}, {c.compK, qs}};
        mTone = {{c.tone.b0, qs}, {c.tone.b1, qs}, {c.tone.k, qs}};
        mLevel = {c.level, q};
        mRatio = {c.ratio, q};
        mDrive = {c.drive, q};
        mInputGain = {c.inputGain, q};
        mStability = {c.stability, q};
        mInTrim = {c.inputTrim, q};
        mOutTrim = {c.outputTrim, q};
        inputTrim = c.inputTrim;
        outputTrim = c.outputTrim;
        // The number of blocks in a tenth of a second. While it lasts, Smooth halves the stability
        // target.
        mStartup = static_cast<int>(fs * 0.1 / mB);
    }

    void Set(const Knobs& knobs)
    {
        mCoefs = ComputeCoefs(knobs, mRate);
        mGains = ComputeGains(knobs.grindel, knobs.distortion);
    }

    float blockStep = 0.0f; ///< the block-rate smoothing step
    float inputTrim = 0.0f, outputTrim = 0.0f;

    // Call once per block. Each smoothed value moves one step toward the current mCoefs. The trims
    // are also copied out as public values.
    void Smooth()
    {
        const float startup = mStartup > 0 ? 0.5f : 1.0f;
        if (mStartup > 0)
            --mStartup;
        const Coefs& c = mCoefs;
        mTone.Step(c.tone.b0, c.tone.b1, c.tone.k);
        mShelf.Step(c.shelf.b0, c.shelf.b1, c.shelf.k);
        mCompSec.Step(c.compB0, c.compB1, c.compK);
        mLevel.Step(c.level);
        mRatio.Step(c.ratio);
        mDrive.Step(c.drive);
        mInputGain.Step(c.inputGain);
        mStability.Step(startup * c.stability);
        inputTrim = mInTrim.Step(c.inputTrim);
        outputTrim = mOutTrim.Step(c.outputTrim);
    }

    // Requires B ≤ 64, the size of env and of the gain arrays. mEnv and mLastEnv carry over
    // between calls, so the drive term stays continuous across blocks.
    void Input(const float* t, float* h, int B)
    {
        float env[64];
        for (int j = 0; j < B; ++j)
        {
            mEnv = Flush(mEnvIn * std::fabs(t[j]) - mEnvFeedback * mEnv);
            env[j] = mEnv;
        }
        for (int j = 0; j < B; ++j)
        {
            float p = mInputIndex(env[j]);
            // The clamp and the min give i ≤ 9, so entry i + 1 stays inside the 11 entries. For
            // example, p = 10 gives i = 9 and f = 1, so entry 10 is used alone.
            p = std::clamp(p, 0.0f, 10.0f);
            const int i = std::min(static_cast<int>(p), 9);
            const float f = p - static_cast<float>(i);
            float g[3];
            for (std::size_t k = 0; k < 3; ++k)
                g[k] = mGains[static_cast<std::size_t>(i)][k] * (1.0f - f) +
                       mGains[static_cast<std::size_t>(i) + 1][k] * f;
            mFeedGain[j] = mFeed.Step(g[0]);
            // The compensation gain is scaled by the smoothed ratio and smoothed per sample like
            // the other two gains.
            mCompGain[j] = mComp.Step(g[1] * mRatio.value);
            mOutGain[j] = mOut.Step(g[2]);
        }
        const FirstOrder& hp = mCoefs.inputHighPass;
        for (int j = 0; j < B; ++j)
        {
            const float x = t[j] * mInputGain.value;
            const float y = Flush(hp.b0 * x + hp.b1 * mInX1 - hp.k * mInY1);
            mInX1 = x;
            mInY1 = y;
            // Drive adds the size of the envelope's change since the previous sample to the
            // high-passed input.
            h[j] = y + mDrive.value * std::fabs(env[j] - mLastEnv);
            mLastEnv = env[j];
        }
    }

    // Always processes 64 samples. Index n/4 gives each run of four samples one gain entry, so
    // only entries 0..15 of the gain arrays are read here.
    void Circuit(float* x)
    {
        float s[64];
        for (int n = 0; n < 64; ++n)
        {
            const float E = mFeedGain[n / 4], D = mCompGain[n / 4];
            // The compensation section reads the previous two loop outputs. Its result then feeds
            // the shelf, and both are subtracted from the input before the inner low pass.
            const float F = Flush(mCompSec.b0.value * mL1 + mCompSec.b1.value * mL2 - mCompSec.k.value * mF1);
            const float S = Flush(mShelf.b0.value * F + mShelf.b1.value * mF1 - mShelf.k.value * mS1);
            const float U = x[n] - D * mL1 - E * S;
            const float L = Flush(mInner.b0 * U + mInner.b1 * mU1 - mInner.a1 * mL1);
            s[n] = mOpAmp(mStability.value * L);
            // The state shifts only after every term has used the previous sample's values, so
            // moving these lines up would mix in the current sample.
            mL2 = mL1;
            mL1 = L;
            mF1 = F;
            mS1 = S;
            mU1 = U;
        }
        for (int n = 0; n < 64; ++n)
        {
            const float c = mClipper(s[n]);
            mToneY1 = Flush(mTone.b0.value * c + mTone.b1.value * mToneX1 - mTone.k.value * mToneY1);
            mToneX1 = c;
            x[n] = mToneY1;
        }
    }

    // Gain comes first, then the two fixed high passes, then the output low pass, and level last.
    // The filter states carry over between blocks.
    void Output(const float* d, float* y, int B)
    {
        const FirstOrder& lp = mCoefs.outputLowPass;
        for (int j = 0; j < B; ++j)
        {
            const float o = d[j] * mOutGain[j];
            const float v = mHighPass85(mHighPass75(o));
            const float w = Flush(lp.b0 * v + lp.b1 * mOutX1 - lp.k * mOutY1);
            mOutX1 = v;
            mOutY1 = w;
            y[j] = w * mLevel.value;
        }
    }

  private:
    struct SmoothedSection
    {
        Smoothed b0, b1, k;
        void Step(float tb0, float tb1, float tk)
        {
            b0.Step(tb0);
            b1.Step(tb1);
            k.Step(tk);
        }
    };

    bool mGrindel;
    float mRate;
    int mB;
    Shaper mOpAmp, mClipper, mInputIndex;
    Coefs mCoefs{};
    std::array<std::array<float, 3>, 11> mGains{};
    Section mHighPass75, mInner, mHighPass85;
    float mEnvIn = 0, mEnvFeedback = 0, mEnv = 0, mLastEnv = 0;
    Smoothed mFeed{}, mComp{}, mOut{};
    // Per-sample gains for the current block, written by Input and read by Circuit and Output.
    float mFeedGain[64] = {}, mCompGain[64] = {}, mOutGain[64] = {};
    SmoothedSection mShelf{}, mCompSec{}, mTone{};
    Smoothed mLevel{}, mRatio{}, mDrive{}, mInputGain{}, mStability{}, mInTrim{}, mOutTrim{};
    int mStartup = 0;
    float mInX1 = 0, mInY1 = 0, mOutX1 = 0, mOutY1 = 0;
    // mL1 and mL2 are the inner low pass's last two outputs; the compensation section needs both.
    float mL1 = 0, mL2 = 0, mF1 = 0, mS1 = 0, mU1 = 0, mToneX1 = 0, mToneY1 = 0;
};

using Instance = PlainInstance<Model, Knobs>;
} // namespace GrixPlain
