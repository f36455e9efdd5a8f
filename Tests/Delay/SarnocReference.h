/*
 * Reference builds its records and state in its constructor: Set first, then Start, because Start
 * seeds every smoother and section from the records. Process runs whole blocks through Block.
 * Later Set calls change only the targets that Block's smoothers move toward, plus the serial that
 * makes Block reload the 600 Hz bell. Between blocks it keeps the clipper's output, the ring and
 * its clock position, the LFO phase, the noise seed, the previous block's feedback signal and the
 * bypass ramp. The first block also calls Settle.
 */
#pragma once
// The bucket-brigade delay written out plainly, step by step in the model's own order: whole blocks, each
// step over the block before the next, one sample at a time. The process function is compared with it. It
// takes the parameters' plain values and computes its own coefficients from its own pot tapers, filter
// corners, gains and compander times typed below; it shares with the code only the frame's up/down samplers
// and the sampled curves (soft clip, line curve, compander gains, clock LFO cycle), whose points have their
// own tests.
//
// It keeps the model's recorded departures from the plain arithmetic: the 400 Hz high-pass before the line's
// curve is flushed like every recursion, trimmed input is held within +-1e6, the memories after the curve
// start where the curve's operating point leaves them (see Settle), and a write position that is no usable
// number starts the line over. A written stage's value takes the clock increment's reciprocal times the
// distance past the stage, as the process function computes it (the same quotient up to its rounding, which
// the loop would grow).
#include "TypedNumbers.h"

#include "Sarnoc_CoefsCompute.h" // SSarnocValues: the parameters' plain values
#include "Sarnoc_Tables.h"

#include "LUT_SoftClippers.h"
#include "QVR_UpDown.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace SarnocTest
{
/** Numbers of the model typed as its description gives them. */
namespace Typed
{
using Points = std::vector<std::pair<double, double>>; // (key, value)

// Pot tapers.
// clang-format off
inline const Points cMix = {{1, 10000},   {0.9, 9620},  {0.8, 9420},   {0.65, 7540},  {0.575, 6450}, {0.5, 5260},
                            {0.425, 3760}, {0.35, 2480}, {0.275, 1450}, {0.2, 195},    {0.1, 7.2},    {0, 2.7}};
// Read at the Feedback knob and multiplied by 0.0001 into the feedback gain.
inline const Points cFeedback = {{1, 8950},    {0.9, 8113},  {0.85, 6420}, {0.8, 3686},  {0.725, 2200},
                                 {0.65, 1274}, {0.575, 985}, {0.5, 806},   {0.425, 631}, {0.35, 470},
                                 {0.2, 121},   {0.1, 30},    {0, 1.6}};
// Dip in dB for the 600 Hz feedback bell, by Feedback knob.
inline const Points cFeedbackDip = {{1, -1.5}, {0.9, -1.5}, {0.85, -0.7}, {0.75, -0.5}, {0, -0.5}};
// Read at the Depth knob and multiplied by 0.00001 into the LFO depth.
inline const Points cLfo = {{1, 66700},     {0.95, 65500}, {0.9, 63200}, {0.85, 59200}, {0.8, 54500},
                            {0.725, 36900}, {0.65, 21863}, {0.5, 18200}, {0.35, 14300}, {0.275, 8500},
                            {0.2, 6500},    {0.15, 520},   {0.1, 12},    {0, 5}};
// Input Level knob to ohms; the divider and the input low-pass corner are computed from it.
inline const Points cInLevel = {{1, 1130000}, {0.9, 706000}, {0.8, 458000}, {0.7, 268000}, {0.6, 172000}, {0.5, 104700},
                                {0.4, 63670}, {0.3, 38700},  {0.2, 13060},  {0.1, 550},    {0, 25}};
// Also read at the Input Level knob: cHpf to the fourth power is the 400 Hz high-pass leak,
// cDistort the drive, and cDlyOut one factor of the delay output gain.
inline const Points cHpf = {{1, 0.85},    {0.9, 0.9},    {0.8, 0.95},  {0.65, 0.97}, {0.5, 0.98}, {0.35, 0.98},
                            {0.275, 0.98}, {0.2, 0.985}, {0.15, 0.985}, {0.1, 0.985}, {0, 0.985}};
inline const Points cDistort = {{1, 0.75},    {0.9, 0.75},    {0.8, 0.707}, {0.65, 0.707}, {0.5, 0.707}, {0.35, 0.791},
                                {0.275, 0.791}, {0.2, 0.791}, {0.15, 0.85},  {0.1, 0.89},   {0, 1}};
inline const Points cDlyOut = {{1, 1.122},   {0.9, 1.189}, {0.8, 1},  {0.65, 0.794}, {0.5, 1.124}, {0.35, 1.41},
                               {0.275, 1.31}, {0.2, 1.26}, {0.15, 1}, {0.1, 1.05},   {0, 1.1}};
// Keyed by delay in seconds (0.032 to 0.38), giving the knob position that the lists below are
// read at.
inline const Points cDelayToKnob = {{0.38, 1},     {0.375, 0.9},  {0.348, 0.8},  {0.292, 0.65},
                                    {0.234, 0.5},  {0.171, 0.35}, {0.132, 0.275}, {0.09, 0.2},
                                    {0.066, 0.15}, {0.042, 0.1},  {0.035, 0.05},  {0.032, 0}};
// Second factor of the delay output gain, read at that knob position.
inline const Points cDlyOutScaler = {{1, 0.933}, {0.9, 0.966}, {0.5, 1}, {0.35, 0.871}, {0.2, 0.891}, {0.1, 0.841}, {0, 0.841}};
// Added to the stages per second when the clock is computed.
inline const Points cLfoOffset = {{1, 1325},    {0.9, 1350}, {0.8, 1380}, {0.65, 1450}, {0.5, 1600},
                                  {0.35, 1880}, {0.2, 2220}, {0.1, 5500}, {0, 6100}};
inline const Points cLfoSpread = {{1, 0.02961185016},   {0.9, 0.02961185016}, {0.8, 0.03257303685},
                                  {0.65, 0.03553422168}, {0.5, 0.04441777617}, {0.35, 0.05922370031},
                                  {0.2, 0.07402962446},  {0.1, 0.1036414728},  {0, 0.1184474006}};
// Corner in Hz for the low-pass sections and the one-pole; the third section sits 140 Hz higher.
inline const Points cLpfCutoff = {{1, 3780}, {0.9, 3780}, {0.5, 3730}, {0.35, 3850}, {0.275, 3880}, {0.2, 3880}, {0.1, 3280}, {0, 3280}};
inline const Points cLpfQ = {{1, 0.825}, {0.9, 0.825}, {0.5, 0.825}, {0.35, 0.92}, {0.2, 0.93}, {0.1, 0.93}, {0, 0.93}};
// Dip in dB of the 1500 Hz bell.
inline const Points cBellDip = {{1, -1.2}, {0.9, -1.2}, {0.5, -1.2}, {0.275, 0}, {0.2, 0}, {0.1, 0}, {0, 0}};
// Output low-pass corner in Hz.
inline const Points cOutCutoff = {{1, 15000}, {0.5, 15000}, {0.35, 4200}, {0.2, 4200}, {0, 4200}};
// Share of the line curve's output added past the reconstruction sections.
inline const Points cLeakGain = {{1, 0.05}, {0.9, 0.045}, {0.75, 0.025}, {0.5, 0.027}, {0.35, 0.1}, {0.2, 0.09}, {0.1, 0.085}, {0, 0.085}};
// clang-format on

using TypedNumbers::BilinearOnePole;
using TypedNumbers::cPi;
using TypedNumbers::TaperLookup;

/** Second-order section, stored a1, a2, b0, b1, b2 (each / a0). */
struct Section
{
    // Coefficients already divided by a0, with a1 and a2 first.
    float a1, a2, b0, b1, b2;
};

/** The designer's low-pass (peaking = false) or peaking section; pass-through at 0 or from half the rate. */
inline Section Design(bool peaking, double fs, double f, double gainDB, double q)
{
    // At f of 0 or below, or at half the rate or above, the section returns b0 = 1 and the rest 0,
    // passing the signal unchanged.
    if (f <= 0.0 || f >= fs / 2.0)
        return {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    const double w = 2.0 * cPi * f / fs, s = std::sin(w), c = std::cos(w);
    // A is the amplitude of half the dB gain, so the peak's magnitude at f is 10^(gainDB / 20);
    // alpha grows as q falls.
    const double A = std::pow(10.0, gainDB / 40.0), alpha = s / (2.0 * q);
    double b0, b1, b2, a0, a1, a2;
    if (peaking)
        b0 = 1.0 + alpha * A, b1 = -2.0 * c, b2 = 1.0 - alpha * A, a0 = 1.0 + alpha / A, a1 = -2.0 * c,
        a2 = 1.0 - alpha / A;
    else
        b0 = (1.0 - c) / 2.0, b1 = 1.0 - c, b2 = (1.0 - c) / 2.0, a0 = 1.0 + alpha, a1 = -2.0 * c,
        a2 = 1.0 - alpha;
    // All five are divided by a0, so a0 is 1 in use.
    return {static_cast<float>(a1 / a0), static_cast<float>(a2 / a0), static_cast<float>(b0 / a0),
            static_cast<float>(b1 / a0), static_cast<float>(b2 / a0)};
}

/** v truncated toward zero to a multiple of 2^-23. */
inline double Quantized(double v)
{
    // Uses 2^23 steps: 0.1 becomes 838860 / 8388608, about 0.0999999, and negative values move up
    // toward zero.
    return std::trunc(v * 8388608.0) / 8388608.0;
}
} // namespace Typed

class Reference
{
  public:
    // Block size by rate: 16 up to 51 kHz, 32 up to 102 kHz, 64 above. The factor 64 / block makes
    // every oversampled block 64 samples. The ring holds 16384 stages, the expanded count, either
    // way.
    Reference(float fs, const Sarnoc::SSarnocValues& values, bool stereo)
        : mFs(fs), mB(fs <= 51000.0f    ? 16
                      : fs <= 102000.0f ? 32
                                        : 64),
          mF(64 / mB), mStereo(stereo), mRing(16384, 0.0f)
    {
        Set(values);
        Start();
    }

    /** New records for `values`, as the parameter object computes them after a change. */
    void Set(const Sarnoc::SSarnocValues& v)
    {
        using namespace Typed;
        const double fs = mFs;
        // Turns knob values 0 to 10 into positions 0 to 1, scaled in float before widening.
        auto knob = [](float value) { return static_cast<double>(value * 0.1f); };
        // Mix/gain.
        const auto angle = static_cast<float>(TaperLookup(cMix, knob(v.mMix)) * 0.0001);
        mRec.wet = static_cast<float>(std::sin(cPi / 2.0 * angle));
        mRec.dry = static_cast<float>(std::cos(cPi / 2.0 * angle));
        // Line level divides the input trim by the same factor, about 3.162, that it multiplies
        // the output trim by.
        mRec.inputGain = v.mLineLevel ? static_cast<float>(v.mInputTrim * 0.31622776601683794) : v.mInputTrim;
        mRec.outputGain =
            v.mLineLevel ? static_cast<float>(v.mOutputTrim * 3.1622776601683795) : v.mOutputTrim;
        const double level = knob(v.mInputLevel);
        const double ohms = TaperLookup(cInLevel, level);
        // At 5 the pot reads 104700 ohms, so the divider is (104700 + 21700) / 129000 = 0.9798.
        mRec.divider = static_cast<float>((ohms + 21700.0) / 129000.0);
        // RC corner with 27 pF, capped at 24 kHz; 1130000 ohms gives about 5118 Hz.
        const double fc = std::fmin(24000.0, 1.0 / (2.0 * cPi * (ohms + 21700.0) * 2.7e-11)); // 27 pF
        const double pole = std::exp(-(2.0 * cPi * fc / fs));
        float gain = static_cast<float>(1.0 - pole), feedback = static_cast<float>(-pole);
        // A corner at or above half the rate leaves the stage unfiltered: gain 1, feedback 0.
        if (fc >= fs / 2.0)
            gain = 1.0f, feedback = 0.0f;
        mRec.inputLowPassGain = static_cast<float>(Quantized(gain));
        mRec.inputLowPassA1 = static_cast<float>(Quantized(feedback));
        const auto h = static_cast<float>(TaperLookup(cHpf, level));
        mRec.highPassLeak = h * h * h * h;
        mRec.drive = static_cast<float>(TaperLookup(cDistort, level));
        mRec.inverseDrive = 1.0f / mRec.drive;
        // An expanded delay maps back through a quarter of its value, so 1.04 s reads the knob of
        // 0.26 s.
        const float normal = v.mExpanded ? v.mDelay * 0.25f : v.mDelay;
        const double k = TaperLookup(cDelayToKnob, normal);
        mRec.delayOutputGain =
            static_cast<float>(TaperLookup(cDlyOut, level) * TaperLookup(cDlyOutScaler, k));

        // Chorus/noise.
        const double fb = knob(v.mFeedback);
        mRec.feedbackGain = static_cast<float>(TaperLookup(cFeedback, fb) * 0.0001);
        mRec.bell600 = Design(true, fs, 600.0, TaperLookup(cFeedbackDip, fb), 0.6f);
        // Every Set raises the serial, even when the bell is unchanged; Block reloads the bell
        // when it sees a new serial.
        ++mRec.serial;
        mRec.lfoDepth = static_cast<float>(TaperLookup(cLfo, knob(v.mDepth)) * 0.00001);
        // In float as the object computes it: 48000 / 16 = 3000 blocks per second.
        const float blockRate = (1.0f / static_cast<float>(mB)) * mFs;
        // Cycles per block: 3.35 Hz for vibrato, 0.7272 Hz for chorus.
        mRec.phaseStep = (v.mVibrato ? 3.35 : 0.7272) / static_cast<double>(blockRate);
        // Noise off, or the master bypass on, zeroes both numerator coefficients.
        const float noise = v.mNoise && !v.mMasterBypass ? 5.62e-5f : 0.0f;
        const auto e100 = static_cast<float>(BilinearOnePole(100.0, fs));
        // The numerator sums to 15 (1 + e) times the level and differs by (1 - e) times it. The
        // shelf therefore gives 15 times the level at 0 Hz and the level itself at half the rate.
        mRec.noise = {e100, (14.0f * e100 + 16.0f) * 0.5f * noise, (16.0f * e100 + 14.0f) * 0.5f * noise};

        // Delay time.
        const float d = v.mDelay;
        mRec.stages = v.mExpanded ? 16384 : 4096;
        const auto n = static_cast<float>(mRec.stages);
        // x is the full clock in stages per second: n / d plus the offset looked up at the knob.
        const auto x = static_cast<float>(static_cast<double>(n / d) + TaperLookup(cLfoOffset, k));
        const float s = d * mFs;
        // p is the number of samples for one pass at x, so n / p equals x / fs.
        const float p = mFs * n / x;
        mRec.spread = static_cast<float>(TaperLookup(cLfoSpread, k));
        // n stages over the delay in samples less one block: 4096 / (12480 - 16) at 0.26 s and 48
        // kHz.
        mRec.baseClock = 1.0f / ((s - static_cast<float>(mB)) / n);
        // The depth is what the base clock lacks of x / fs; Block scales it by the LFO depth.
        mRec.clockDepth = n / p - mRec.baseClock;
        const auto cutoff = static_cast<float>(TaperLookup(cLpfCutoff, k));
        const auto q = static_cast<float>(TaperLookup(cLpfQ, k));
        // The first two low-pass sections share one design.
        mRec.lowPass1 = mRec.lowPass2 = Design(false, fs, cutoff, 0.0, q);
        mRec.lowPass3 = Design(false, fs, cutoff + 140.0, 0.0, q);
        mRec.bell1500 = Design(true, fs, 1500.0, static_cast<float>(TaperLookup(cBellDip, k)), 0.7f);
        mRec.onePole = LowPass(cutoff);
        mRec.outputLowPass = LowPass(static_cast<float>(TaperLookup(cOutCutoff, k)));
        mRec.leak = static_cast<float>(TaperLookup(cLeakGain, k));
        // A target of 1 fades to the untouched input, 0 to the processed mix.
        mBypassTarget = v.mMasterBypass ? 1.0f : 0.0f;
    }

    /** Whole blocks of both sides (in1 ignored, out1 untouched when mono). */
    void Process(const float* in0, const float* in1, float* out0, float* out1, std::size_t n)
    {
        // Samples past the last whole block are left unprocessed. In mono both input pointers are
        // in0, so step 2 sums the input with itself.
        for (std::size_t o = 0; o + static_cast<std::size_t>(mB) <= n; o += static_cast<std::size_t>(mB))
            Block(in0 + o, mStereo ? in1 + o : in0 + o, out0 + o, mStereo ? out1 + o : nullptr);
    }

  private:
    struct FirstOrder
    {
        float a1, b0, b1, x1 = 0.0f, y1 = 0.0f;
        float Run(float x)
        {
            // y = b0 x + b1 x1 - a1 y1, with tiny results flushed to 0.
            const float y = Flush(b0 * x + b1 * x1 - a1 * y1);
            x1 = x, y1 = y;
            return y;
        }
    };
    struct Biquad // b0, b1, b2, a1, a2, transposed direct form II
    {
        float c[5] = {};
        float s1 = 0.0f, s2 = 0.0f;
        float Run(float x)
        {
            // Transposed direct form II: the output comes from b0 and the first state, then the
            // states take the input and output terms.
            const float y = Flush(c[0] * x + s1);
            s1 = c[1] * x + s2 - c[3] * y;
            s2 = c[2] * x - c[4] * y;
            return y;
        }
    };
    struct Smooth
    {
        float v, k;
        // Each call closes fraction k of the gap to the target; Block calls it once per block.
        float Toward(float target) { return v = Flush(v + (target - v) * k); }
    };
    struct Envelope
    {
        float attack, release, env = 0.0f;
        float Follow(float a)
        {
            // Attack applies while the input exceeds the envelope and release otherwise; the
            // coefficient is the part of the gap kept each sample.
            env = Flush(a + (env - a) * (env < a ? attack : release));
            return env;
        }
    };
    struct Curve // a sampled curve and how it is indexed
    {
        std::vector<float> table;
        float minimum = 0.0f, scale = 0.0f, last = 0.0f;
        float operator()(float x) const
        {
            // Position is clamped to [0, last] and the index to last - 1 so that table[i + 1]
            // exists; position = last gives f = 1 and the last point.
            float position = (x - minimum) * scale;
            position = position > 0.0f ? position : 0.0f;
            position = position < last ? position : last;
            auto i = static_cast<int32_t>(position);
            const auto lastIndex = static_cast<int32_t>(last);
            i = i < lastIndex ? i : lastIndex - 1;
            const float f = position - static_cast<float>(i);
            return f * table[i + 1] + (1.0f - f) * table[i];
        }
    };
    struct Records
    {
        float wet, dry, inputGain, outputGain, divider, highPassLeak, drive, inverseDrive, delayOutputGain;
        float inputLowPassA1, inputLowPassGain;
        Typed::Section bell600;
        float feedbackGain, lfoDepth;
        int32_t serial = 0;
        double phaseStep;
        FirstOrder noise;
        int32_t stages;
        float spread, clockDepth, baseClock, leak;
        Typed::Section lowPass1, lowPass2, lowPass3, bell1500;
        FirstOrder onePole, outputLowPass;
    };

    // Values within 3e-20 of zero become 0.
    static float Flush(float v) { return std::fabs(v) <= 3.0e-20f ? 0.0f : v; }
    static float Clamp(float v) { return v < -1.0e6f ? -1.0e6f : (v > 1.0e6f ? 1.0e6f : v); }

    FirstOrder LowPass(float f) const
    {
        const double e = Typed::BilinearOnePole(f, mFs);
        // b0 = b1 = (1 + e) / 2 gives gain 1 at 0 Hz and 0 at half the rate.
        const auto b = static_cast<float>((1.0 + e) / 2.0);
        return {static_cast<float>(e), b, b};
    }
    FirstOrder HighPass(double f, double gain = 1.0) const
    {
        const double a1 = Typed::BilinearOnePole(f, mFs);
        // b1 = -b0 blocks 0 Hz; at half the rate the gain is 2 b0 / (1 - a1), which equals gain.
        const auto b0 = static_cast<float>(gain * (1.0 - a1) / 2.0);
        return {static_cast<float>(a1), b0, -b0};
    }
    // Converts record order (a1, a2, b0, b1, b2) to working order (b0, b1, b2, a1, a2).
    static std::vector<float> Ordered(const Typed::Section& s) { return {s.b0, s.b1, s.b2, s.a1, s.a2}; }

    /** A sampled curve over minimum .. maximum, less its value at 0 when `centred`. */
    static Curve Shaper(const float* curve, int32_t n, float minimum, float maximum, bool centred)
    {
        Curve c;
        c.table.assign(curve, curve + n);
        c.minimum = minimum;
        c.last = static_cast<float>(n - 1);
        // Indices per input unit: 1023 / 4 for 1024 points over -2 .. 2.
        c.scale = static_cast<float>(n - 1) / (maximum - minimum);
        if (centred)
        {
            // The value at 0 is read before the table is shifted, then subtracted from every
            // point, so the curve passes through 0.
            const float atZero = c(0.0f);
            for (float& t : c.table)
                t = (t - atZero) * 1.0f;
        }
        return c;
    }

    /** The state as a reset leaves it: the current records' values, every memory empty. */
    void Start()
    {
        using namespace Typed;
        const double fs = mFs;
        // Blocks in 40 ms: 48000 / 16 * 0.04 = 120, so c = 0.1^(1/120) ≈ 0.9810 and k ≈ 0.0190,
        // which closes 90 % in 120 blocks.
        const float steps = mFs / static_cast<float>(mB) * 0.04f;
        const float c = std::pow(0.1f, 1.0f / steps), k = 1.0f - c;
        // The section and one-pole smoothers fall back to 1, jumping straight to the target, when
        // k is outside (0, 1].
        const float kf = k > 0.0f && k <= 1.0f ? k : 1.0f;
        const double e500 = BilinearOnePole(500.0, fs), e65 = BilinearOnePole(65.0, fs);
        // 500 Hz shelf: the numerator sums to 1.122 (1 + e), giving 1.122 at 0 Hz, and differs by
        // 1 - e, giving 1 at half the rate.
        mShelf500 = {static_cast<float>(e500), static_cast<float>((0.122 * e500 + 2.122) / 2.0),
                     static_cast<float>((2.122 * e500 + 0.122) / 2.0)};
        mInputHighPass = HighPass(15.0, 0.825);
        mOutputHighPass = HighPass(8.5);
        // 65 Hz shelf, worked the same way: 0.556 at 0 Hz and 1 at half the rate.
        mShelf65 = {static_cast<float>(e65), static_cast<float>((-0.444 * e65 + 1.556) / 2.0),
                    static_cast<float>((1.556 * e65 - 0.444) / 2.0)};
        mFeedbackHighPass = HighPass(15.0);
        mCurveHighPass = HighPass(400.0);
        const double p1920 = std::exp(-2.0 * cPi * 1920.0 / fs);
        // At rates whose half is 1920 Hz or less the one-pole passes through; second holds p
        // itself, added in step 16.
        mLowPass1920 = fs / 2.0 <= 1920.0 ? std::pair<float, float>{1.0f, 0.0f}
                                          : std::pair<float, float>{static_cast<float>(1.0 - p1920),
                                                                    static_cast<float>(p1920)};
        // Fixed bell: -2.5 dB at 1500 Hz, Q 0.6.
        const Section fixed = Design(true, fs, 1500.0, -2.5, 0.6);
        const std::vector<float> fixedOrdered = Ordered(fixed), bellOrdered = Ordered(mRec.bell600);
        for (int i = 0; i < 5; ++i)
        {
            mFixedBell.c[i] = fixedOrdered[i];
            mFeedbackBell.c[i] = bellOrdered[i];
        }
        // Matching the serial keeps the first block from reloading the bell it was just seeded
        // with.
        mSerial = mRec.serial;
        // Each smoother and its section both start on the record's values, in working order.
        auto seed = [&](std::vector<Smooth>& pairs, Biquad& section, const Section& from)
        {
            const std::vector<float> o = Ordered(from);
            pairs.clear();
            for (int i = 0; i < 5; ++i)
            {
                pairs.push_back({o[i], kf});
                section.c[i] = o[i];
            }
        };
        seed(mLp1Pairs, mLp1, mRec.lowPass1);
        seed(mLp2Pairs, mLp2, mRec.lowPass2);
        seed(mLp3Pairs, mLp3, mRec.lowPass3);
        seed(mBellPairs, mBell1500, mRec.bell1500);
        mOnePolePairs = {{mRec.onePole.b0, kf}, {mRec.onePole.b1, kf}, {mRec.onePole.a1, kf}};
        mOnePole = mRec.onePole;
        mOutLpPairs = {{mRec.outputLowPass.b0, kf}, {mRec.outputLowPass.b1, kf}, {mRec.outputLowPass.a1, kf}};
        mOutLp = mRec.outputLowPass;
        mDivider = {mRec.divider, k};
        mFeedbackGain = {mRec.feedbackGain, k};
        mWet = {mRec.wet, k};
        mDry = {mRec.dry, k};
        mDrive = {mRec.drive, k};
        mInverseDrive = {mRec.inverseDrive, k};
        mHighPassLeak = {mRec.highPassLeak, k};
        mDelayOutputGain = {mRec.delayOutputGain, k};
        // Per-sample coefficient whose (ms * fs / 1000)-th power is 0.1; 10 ms at 48 kHz is 480
        // samples.
        auto tenth = [&](double ms) { return static_cast<float>(std::pow(0.1, 1.0 / (ms * fs * 0.001))); };
        mCompressor = {tenth(10.0), tenth(100.0)};
        mExpander = {tenth(35.0), tenth(120.0)};
        // The soft clipper and the line curve are centred on their value at 0; the compander gains
        // and the LFO are read as sampled.
        mSoftClip = Shaper(LUT::gSoftClipper16p0.data(), 1024, -2.0f, 2.0f, true);
        mLineCurve = Shaper(LUT::gSarnocDlyTable.data(), 1024, -5.1086764f, 5.1086764f, true);
        mCompGain = Shaper(LUT::gCompGain.data(), 256, 0.0f, 1.0f, false);
        mExpGain = Shaper(LUT::gExpGain.data(), 256, 0.0f, 1.0f, false);
        // The LFO curve spans its first 255 points over phase 0 .. 1.
        mLfoTable = Shaper(LUT::gSarnocLFO.data(), 255, 0.0f, 1.0f, false);
        mLfoTable.table.push_back(LUT::gSarnocLFO[255]);
        // Mono feeds the dry mix from the clipped stage (A) and stereo from the trimmed input (B),
        // as the dry terms in Block use them.
        mModeA = mStereo ? 0.0f : 0.5623f;
        mModeB = mStereo ? 0.92779505f : 0.0f;
        // Bypass, input and output gains close twice the per-block fraction; the bypass starts at
        // 0.
        mBypass = {0.0f, 2.0f * k};
        mInputGain = {mRec.inputGain, 2.0f * k};
        mOutputGain = {mRec.outputGain, 2.0f * k};
        // Only the sampler pair for the factor in use is initialised; factor 1 copies samples.
        if (mF == 4)
        {
            mUp4Coefs.Init(static_cast<int32_t>(mFs));
            mDown4Coefs.Init(static_cast<int32_t>(mFs));
        }
        else if (mF == 2)
        {
            mUp2Coefs.Init(static_cast<int32_t>(mFs));
            mDown2Coefs.Init(static_cast<int32_t>(mFs));
        }
    }

    /** Closed form of a section at rest under a constant input. */
    static float Rest(Biquad& f, float x)
    {
        // Steady-state gain H(1) = (b0 + b1 + b2) / (1 + a1 + a2), in double. The two states are
        // then set so that the next input x returns y again.
        const double gain = (static_cast<double>(f.c[0]) + f.c[1] + f.c[2]) / (1.0 + f.c[3] + f.c[4]);
        const auto y = static_cast<float>(gain * x);
        f.s1 = y - f.c[0] * x;
        f.s2 = f.c[2] * x - f.c[4] * y;
        return y;
    }
    static float Rest(FirstOrder& f, float x)
    {
        // Same for a first-order section: gain (b0 + b1) / (1 + a1), with both memories at their
        // rest values.
        const auto y = static_cast<float>((static_cast<double>(f.b0) + f.b1) / (1.0 + f.a1) * x);
        f.x1 = x, f.y1 = y;
        return y;
    }

    /** First block: the memories after the line's curve where its operating point under silence leaves them.
     */
    void Settle()
    {
        // Silence still feeds 0.03 times the inverse drive into the curve, so t is not 0. Settle
        // runs after step 1, so the inverse drive and output gain are this block's smoothed
        // values.
        const float t = mLineCurve((0.0f + 0.03f) * mInverseDriveNow);
        const float e = Rest(mLp3, Rest(mLp2, t)) + mRec.leak * t;
        // The expander envelope starts on the level it would be following.
        mExpander.env = Flush(std::fabs(e * 0.447f));
        const float y = mExpGain(mExpander.env) * e * mDelayOutputGainNow;
        Rest(mOutputHighPass, Rest(mShelf500, Rest(mBell1500, y)));
        // Evaluates to y either way: (1 - p) / (1 - p) when filtering, 1 / 1 when passing through.
        mLowPass1920State =
            static_cast<float>(static_cast<double>(mLowPass1920.first) / (1.0 - mLowPass1920.second) * y);
        // The feedback chain is also set at rest, from the 1920 Hz output through both bells, the
        // shelf and the high-pass.
        Rest(mFeedbackHighPass, Rest(mShelf65, Rest(mFeedbackBell, Rest(mFixedBell, mLowPass1920State))));
    }

    void Block(const float* in0, const float* in1, float* out0, float* out1)
    {
        const int B = mB;
        // Input gain, then the scaled inputs.
        const float g = mInputGain.Toward(mRec.inputGain);
        float x0[64], x1[64];
        for (int i = 0; i < B; ++i)
        {
            x0[i] = Clamp(in0[i] * g);
            x1[i] = Clamp(in1[i] * g);
        }

        // 1. Smoothing.
        const Typed::Section* targets[4] = {&mRec.lowPass1, &mRec.lowPass2, &mRec.lowPass3, &mRec.bell1500};
        std::vector<Smooth>* pairs[4] = {&mLp1Pairs, &mLp2Pairs, &mLp3Pairs, &mBellPairs};
        Biquad* sections[4] = {&mLp1, &mLp2, &mLp3, &mBell1500};
        // Each of the four sections' five coefficients moves toward the record's, in working
        // order.
        for (int s = 0; s < 4; ++s)
        {
            const std::vector<float> t = Ordered(*targets[s]);
            for (int i = 0; i < 5; ++i)
                sections[s]->c[i] = (*pairs[s])[i].Toward(t[i]);
        }
        mOnePole.b0 = mOnePolePairs[0].Toward(mRec.onePole.b0);
        mOnePole.b1 = mOnePolePairs[1].Toward(mRec.onePole.b1);
        mOnePole.a1 = mOnePolePairs[2].Toward(mRec.onePole.a1);
        mOutLp.b0 = mOutLpPairs[0].Toward(mRec.outputLowPass.b0);
        mOutLp.b1 = mOutLpPairs[1].Toward(mRec.outputLowPass.b1);
        mOutLp.a1 = mOutLpPairs[2].Toward(mRec.outputLowPass.a1);
        const float divider = mDivider.Toward(mRec.divider);
        const float drive = mDrive.Toward(mRec.drive);
        mInverseDriveNow = mInverseDrive.Toward(mRec.inverseDrive);
        const float leak400 = mHighPassLeak.Toward(mRec.highPassLeak);
        mDelayOutputGainNow = mDelayOutputGain.Toward(mRec.delayOutputGain);
        const float feedbackGain = mFeedbackGain.Toward(mRec.feedbackGain);
        const float wetTerm = mWet.Toward(mRec.wet) * 0.3975461423397064f;
        const float dry = mDry.Toward(mRec.dry);
        // The dry path takes the trimmed input through the divider in stereo, or the clipped stage
        // in mono, as the mode gains select.
        const float inputDry = dry * mModeB * divider, clippedDry = dry * mModeA;
        const float outputGain = mOutputGain.Toward(mRec.outputGain);
        // On a new serial the 600 Hz bell jumps to its new coefficients with no smoothing.
        if (mRec.serial != mSerial)
        {
            mSerial = mRec.serial;
            const std::vector<float> o = Ordered(mRec.bell600);
            for (int i = 0; i < 5; ++i)
                mFeedbackBell.c[i] = o[i];
        }
        // Only the first block settles.
        if (!mSettled)
        {
            Settle();
            mSettled = true;
        }
        // The phase wraps when it passes 1. The LFO value then ramps linearly over the block, from
        // where it is to the table's value at the new phase.
        mPhase += mRec.phaseStep;
        if (mPhase > 1.0)
            mPhase -= 1.0;
        const float lfoStep = (mLfoTable(static_cast<float>(mPhase)) - mLfo) * (1.0f / static_cast<float>(B));
        // The bypass is smoothed once per block; mRampEnd holds where the previous block's ramp
        // ended.
        const float m = mBypass.Toward(mBypassTarget);
        const float rampStep = (m - mRampEnd) * (1.0f / static_cast<float>(B + 1));

        // 2, 3. Sum and input high-pass.
        float sum[64];
        // Both channels are summed into one path before the 15 Hz high-pass.
        for (int i = 0; i < B; ++i)
            sum[i] = mInputHighPass.Run(x0[i] + x1[i]);

        // 4. Up to 64 samples.
        float over[64];
        // B times the factor is 64 at every rate, so the oversampled block is always 64 long.
        if (mF == 4)
            mUp4.ProcessUp(sum, over, &mUp4Coefs);
        else if (mF == 2)
            mUp2.ProcessUp(sum, over, &mUp2Coefs);
        else
            for (int i = 0; i < 64; ++i)
                over[i] = sum[i];

        // 5. The input pot's RC loop with the clipper inside.
        const float stageGain = divider * mRec.inputLowPassGain;
        for (int i = 0; i < 64; ++i)
        {
            // y = clip(g x - a1 y_prev); with a1 = -p this is clip(g x + p y_prev), the clipper
            // inside the RC recursion.
            mClipped = mSoftClip(over[i] * stageGain - mClipped * mRec.inputLowPassA1);
            over[i] = mClipped;
        }

        // 6. Down again.
        float clipped[64];
        if (mF == 4)
            mDown4.ProcessDown(over, clipped, &mDown4Coefs);
        else if (mF == 2)
            mDown2.ProcessDown(over, clipped, &mDown2Coefs);
        else
            for (int i = 0; i < 64; ++i)
                clipped[i] = over[i];

        // 7, 8, 9. Inverted feedback, compressor, anti-alias filters.
        float w[64]{}; // B samples are written; the rest stay 0
        for (int i = 0; i < B; ++i)
        {
            // mFeedback holds the previous block's feedback branch, so feedback lags one block; it
            // is subtracted and the result scaled by 1.122.
            float f = (clipped[i] - feedbackGain * mFeedback[i]) * 1.122f;
            // The compressor gain is read at the envelope of |f|.
            f = f * mCompGain(mCompressor.Follow(std::fabs(f)));
            // Anti-alias filtering: the first low-pass section, then the one-pole.
            w[i] = mOnePole.Run(mLp1.Run(f));
        }

        // 10. The stage line.
        const int32_t N = mRec.stages == 16384 ? 16384 : 4096;
        const auto n = static_cast<float>(N);
        float e[64];
        for (int j = 0; j < B; ++j)
        {
            const float previous = j == 0 ? mLastInput : w[j - 1];
            // Clock increment in stages per sample: the base clock plus the LFO-shaped depth.
            const float I = (mRec.spread * mLfo + mRec.clockDepth) * mRec.lfoDepth + mRec.baseClock;
            const auto h = static_cast<int32_t>(mP);
            mP += I;
            // A NaN, infinite, or 2^24-or-larger position restarts the line at 0.
            if (!(std::fabs(mP) < 16777216.0f))
                mP = 0.0f;
            else
            {
                const auto J = static_cast<int32_t>(mP);
                // Writes every stage crossed this sample, from h + 1 to J, or only the last N when
                // more were crossed. The value interpolates from the previous input at the
                // crossing time. From 10.8 to 11.3 with I = 0.5, stage 11 was passed 0.6 samples
                // ago, so it gets previous + 0.4 (w - previous).
                for (int32_t b = J - h > N ? J - N + 1 : h + 1; b <= J; ++b)
                    mRing[static_cast<std::size_t>((b - 1) & (N - 1))] =
                        previous + (1.0f - (mP - static_cast<float>(b)) * (1.0f / I)) * (w[j] - previous);
                // The position wraps to [0, n) after the writes.
                if (mP >= n)
                    mP -= n;
            }
            mLfo += lfoStep;
            // The output reads between stages q and q + 1 at the fractional position.
            const auto q = static_cast<int32_t>(mP);
            const float a = mRing[static_cast<std::size_t>(q & (N - 1))];
            e[j] =
                a + (mRing[static_cast<std::size_t>((q + 1) & (N - 1))] - a) * (mP - static_cast<float>(q));
        }
        // The block's last input starts the next block's interpolation.
        mLastInput = w[B - 1];

        // 11, 12. The line's curve after its leaky 400 Hz high-pass; reconstruction with leakage.
        float t[64];
        for (int j = 0; j < B; ++j)
        {
            // The curve input is the line output times drive and 4.2. The high-pass scales its
            // recursive terms by the leak, so a leak of 1 gives the plain high-pass.
            const float u = e[j] * drive * 4.2f;
            const float z = Flush(mCurveHighPass.b0 * u + leak400 * (mCurveHighPass.b1 * mCurveHighPass.x1 -
                                                                     mCurveHighPass.a1 * mCurveHighPass.y1));
            mCurveHighPass.x1 = u, mCurveHighPass.y1 = z;
            t[j] = mLineCurve((z + 0.03f) * mInverseDriveNow);
        }
        for (int j = 0; j < B; ++j)
            e[j] = mLp3.Run(mLp2.Run(t[j])) + mRec.leak * t[j];

        // 13. Noise.
        float noise[64];
        for (int j = 0; j < B; ++j)
        {
            // Linear congruential step, taken modulo 2^32 by unsigned wraparound.
            mSeed = mSeed * 196314165u + 907633515u;
            // The seed read as signed, times -2^-31, gives white noise within [-1, 1].
            const float white = static_cast<float>(static_cast<int32_t>(mSeed)) * -std::ldexp(1.0f, -31);
            const float y =
                Flush(mRec.noise.b0 * white + mRec.noise.b1 * mNoiseX1 - mRec.noise.a1 * mNoiseY1);
            mNoiseX1 = white, mNoiseY1 = y;
            noise[j] = y;
        }

        // 14. Expander, then the noise.
        float y[64];
        // The expander gain is read at the envelope of |e| times 0.447, then the delay output gain
        // is applied and the noise added.
        for (int j = 0; j < B; ++j)
            y[j] =
                mExpGain(mExpander.Follow(std::fabs(e[j] * 0.447f))) * e[j] * mDelayOutputGainNow + noise[j];

        // 15. Wet branch.
        float wet[64];
        // The wet branch runs the 1500 Hz bell, the 500 Hz shelf, the 8.5 Hz high-pass and the
        // output low-pass, in that order.
        for (int j = 0; j < B; ++j)
            wet[j] = mOutLp.Run(mOutputHighPass.Run(mShelf500.Run(mBell1500.Run(y[j]))));

        // 16, 17. Feedback branch, for the next block.
        for (int j = 0; j < B; ++j)
        {
            // Feedback is taken from y, before the wet filters, and stored for step 7 of the next
            // block.
            mLowPass1920State = Flush(mLowPass1920.first * y[j] + mLowPass1920.second * mLowPass1920State);
            mFeedback[j] =
                mFeedbackHighPass.Run(mShelf65.Run(mFeedbackBell.Run(mFixedBell.Run(mLowPass1920State))));
        }

        // 18. Mix, output trim, and the bypass cross-fade with the untouched input.
        float r = m;
        for (int j = 0; j < B; ++j)
        {
            const float mixed = clipped[j] * clippedDry + wet[j] * wetTerm;
            out0[j] = (x0[j] * inputDry + mixed) * outputGain * (1.0f - r) + in0[j] * r;
            if (out1 != nullptr)
                out1[j] = (x1[j] * inputDry + mixed) * outputGain * (1.0f - r) + in1[j] * r;
            r += rampStep;
        }
        // Saved so the next block's ramp starts from here.
        mRampEnd = r;
    }

    float mFs;
    int mB, mF;
    bool mStereo;
    // Records from the last Set; Block moves toward their values.
    Records mRec{};
    float mBypassTarget = 0.0f;
    // The serial last applied to mFeedbackBell.
    int32_t mSerial = 0;
    bool mSettled = false;

    FirstOrder mShelf500{}, mInputHighPass{}, mOutputHighPass{}, mShelf65{}, mFeedbackHighPass{},
        mCurveHighPass{};
    FirstOrder mOnePole{}, mOutLp{};
    std::pair<float, float> mLowPass1920; // gain (1 - p) and p
    float mLowPass1920State = 0.0f;
    Biquad mLp1, mLp2, mLp3, mBell1500, mFixedBell, mFeedbackBell;
    std::vector<Smooth> mLp1Pairs, mLp2Pairs, mLp3Pairs, mBellPairs, mOnePolePairs, mOutLpPairs;
    Smooth mDivider{}, mFeedbackGain{}, mWet{}, mDry{}, mDrive{}, mInverseDrive{}, mHighPassLeak{},
        mDelayOutputGain{};
    Smooth mBypass{}, mInputGain{}, mOutputGain{};
    float mInverseDriveNow = 0.0f, mDelayOutputGainNow = 0.0f;
    Envelope mCompressor{}, mExpander{};
    Curve mSoftClip, mLineCurve, mCompGain, mExpGain, mLfoTable;
    float mModeA = 0.0f, mModeB = 0.0f;
    float mClipped = 0.0f;
    float mFeedback[64] = {};
    // Stage memory, 16384 long for either count; indices masked by N - 1 use only the first N.
    std::vector<float> mRing;
    // mP is the clock position in stages, mLfo the LFO value at the current sample, and mLastInput
    // the previous block's last anti-aliased sample.
    float mP = 0.0f, mLfo = 0.0f, mLastInput = 0.0f;
    // LFO phase in cycles, kept in double.
    double mPhase = 0.0;
    uint32_t mSeed = 16073505u;
    float mNoiseX1 = 0.0f, mNoiseY1 = 0.0f;
    float mRampEnd = 0.0f;

    // The first four samplers are used when mF is 4 (16-sample blocks), the last four when mF is
    // 2.
    QVR_UpDown<16, 4, 6, true>::Coefs mUp4Coefs{};
    QVR_UpDown<16, 4, 6, true>::State mUp4{};
    QVR_UpDown<16, 4, 6, false>::Coefs mDown4Coefs{};
    QVR_UpDown<16, 4, 6, false>::State mDown4{};
    QVR_UpDown<32, 2, 6, true>::Coefs mUp2Coefs{};
    QVR_UpDown<32, 2, 6, true>::State mUp2{};
    QVR_UpDown<32, 2, 6, false>::Coefs mDown2Coefs{};
    QVR_UpDown<32, 2, 6, false>::State mDown2{};
};
} // namespace SarnocTest
