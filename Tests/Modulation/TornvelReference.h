/*
 * Renders a rotary speaker sample by sample from constants written out in full, for comparison
 * against the model. The constructor calls Set, which turns the chosen cabinet row into one-pole,
 * speed-glide and doppler coefficients. It then fixes the starting balance and speeds. Render
 * works in blocks of 16 samples. Per block, balance glides toward its target. Per sample, the
 * input splits at the crossover into a drum band and a horn band; the horn band also passes
 * through a feedback loop and a low pass. Each rotor's speed glides and advances its phase.
 * Sine-table reads at those phases set fixed-point tap delays into two 128-sample lines and the
 * microphones' amplitude modulation.
 */
#pragma once
// The rotary speaker written out plainly, step by step, with every number typed here: the cabinet table,
// the filter corners, the sine table, the taps, the microphones. It shares nothing with the model but the
// record of a sample: a wrong constant in the model moves its output away from this one.
#include "QVR_Flush.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace TornvelTest
{
/** One cabinet row: speeds in turns per second, times in seconds,
    microphone offsets in turns. */
struct STypedType
{
    const char* name;
    float inputGain;
    // Doppler constants become whole-sample depths through TypedDopplerDepth, and AM constants are
    // scaled by 2^-24 in Set; Mic2 is a phase offset in turns added for the second microphone.
    float hornFast, hornSlow, hornAccel, hornDecel, hornDoppler, hornAM, hornMic2;
    float drumFast, drumSlow, drumAccel, drumDecel, drumDoppler, drumAM, drumMic2;
};

// clang-format off
inline constexpr STypedType cTypedTypes[8] = {
    {"120",       1.7762624f, 6.5f, 0.5f, 1.288f,      1.189f,      15.277262f, 0.4f,  0.30277777f, 6.5f, 0.5f, 1.288f, 1.189f, 12.692953f, 0.44f, 0.28333333f},
    {"122",       1.7762624f, 6.5f, 0.6f, 0.59499997f, 0.59499997f, 15.77227f,  0.4f,  0.30277777f, 6.1f, 0.5f, 2.08f,  2.575f, 14.177984f, 0.4f,  0.28333333f},
    {"21H",       1.7762624f, 6.5f, 0.0f, 0.59499997f, 0.59499997f, 15.375836f, 0.4f,  0.30277777f, 6.1f, 0.0f, 2.08f,  2.575f, 14.177679f, 0.4f,  0.28333333f},
    {"Foam Drum", 1.7762624f, 6.5f, 0.6f, 0.59499997f, 0.59499997f, 15.475327f, 0.4f,  0.30277777f, 6.2f, 0.5f, 1.288f, 1.189f, 13.484909f, 0.44f, 0.28333333f},
    {"Rover",     1.3147376f, 7.0f, 0.1f, 0.496f,      0.496f,      13.2f,      0.52f, 0.28333333f, 7.0f, 0.1f, 0.496f, 0.496f, 13.2f,      0.52f, 0.28333333f},
    {"Memphis",   1.7762624f, 6.5f, 0.6f, 0.59499997f, 0.59499997f, 15.376142f, 0.4f,  0.30277777f, 6.1f, 0.0f, 2.08f,  7.03f,  14.177984f, 0.4f,  0.28333333f},
    {"Wolf",      1.7762624f, 6.1f, 0.5f, 3.169f,      10.0f,       14.286936f, 0.4f,  0.30277777f, 6.1f, 0.5f, 3.169f, 10.0f,  12.692953f, 0.4f,  0.28333333f},
    {"Watery",    1.7762624f, 7.0f, 2.2f, 0.892f,      0.892f,      20.0f,      0.56f, 0.46666667f, 7.0f, 2.2f, 0.892f, 0.892f, 20.0f,      0.54f, 0.46666667f},
};
// clang-format on

/** 1 - exp(-w / fs): the one-poles' coefficients by their angular corner w. */
inline float TypedOnePole(double w, double fs)
{
    // Example: w = 2 pi 800 at 48 kHz gives 1 - exp(-0.10472), about 0.0994.
    return static_cast<float>(1.0 - std::exp(-w / fs));
}
/** Acceleration or deceleration coefficient for a time T: 1 - exp(-1 / (T fs)) in double, stored as float. */
inline float TypedSpeedCoefficient(float seconds, double fs)
{
    // Example: 1.288 s at 48 kHz gives about 1.6175e-5 per sample.
    return static_cast<float>(1.0 - std::exp(-1.0 / (static_cast<double>(seconds) * fs)));
}
/** Doppler depth for a constant k: trunc(k fs 1.6454e-5) in single precision. */
inline int32_t TypedDopplerDepth(float k, float fs)
{
    // The cast truncates toward zero: 15.277262 x 48000 x 1.6454e-5 = 12.07, so depth 12.
    return static_cast<int32_t>(k * fs * 1.6454e-5f);
}
/** The sine table: 0.5 + 0.5 sin(2 pi i / 1022) for i 0..1022, entry 1023 = 0.5. */
inline std::vector<float> TypedSineTable()
{
    std::vector<float> t(1024);
    // With a period of 1022 points, entry 1022 comes back to 0.5 like entry 0, so the table closes
    // on itself.
    for (int i = 0; i < 1023; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<float>(0.5 + 0.5 * std::sin(2.0 * 3.141592653589793 * i / 1022.0));
    t[1023] = 0.5f;
    return t;
}

/** Speed switch values: 0 Slow, 1 Brake, 2 Fast. */
struct TypedSettings
{
    // 2 is Fast and type 1 is the "122" row.
    int32_t speed = 2;
    int32_t type = 1;
    float balance = 46.5f; ///< knob 0..100: -100 (drum only) .. 100 (horn only)
};

class Reference
{
  public:
    /** A new instance at `fs` with `inputs`/`outputs` 1/1, 2/2 or 1/2, started at `settings`. */
    Reference(float fs, int inputs, int outputs, const TypedSettings& settings)
        : mFs(fs), mInputs(inputs), mOutputs(outputs), mSine(TypedSineTable())
    {
        // Set must run first, because the lines below read mType, mBrake and mFast.
        Set(settings);
        // The balance moves once per block, fs/16 times a second, and covers 90 % of its gap in
        // 0.04 s. At 48 kHz that is 120 blocks, giving c about 0.98100 and a coefficient about
        // 0.0190.
        const float c = std::pow(0.1f, 1.0f / (fs * 0.0625f * 0.04f));
        mBalanceCoef = 1.0f - c;
        // No glide at start: balance and speeds begin at their end values.
        mBalance = mTargetBalance;
        if (mBrake)
            mHornSpeed = mDrumSpeed = 0.0;
        else if (mFast)
        {
            mHornSpeed = mType.hornFast;
            mDrumSpeed = mType.drumFast;
        }
        else
        {
            mHornSpeed = mType.hornSlow;
            mDrumSpeed = mType.drumSlow;
        }
    }

    /** A new packet for `settings`, from the next block on. */
    void Set(const TypedSettings& settings)
    {
        // The type indexes the table unchecked, so it must be 0..7.
        mType = cTypedTypes[settings.type];
        // Brake leaves mFast as it was.
        if (settings.speed == 1)
            mBrake = true;
        else
        {
            mBrake = false;
            mFast = settings.speed == 2;
        }
        // Example: knob 46.5 gives -7, 0 gives -100 and 100 gives 100.
        mTargetBalance = static_cast<float>(-100.0 + 200.0 * (settings.balance / 100.0));
        const double fs = mFs;
        mCrossover = TypedOnePole(5026.548245743669, fs);
        mFeedbackCoef = TypedOnePole(7694.3481252286665, fs);
        mHornLowPass = TypedOnePole(21991.14857512855, fs);
        mHornAccel = TypedSpeedCoefficient(mType.hornAccel, fs);
        mHornDecel = TypedSpeedCoefficient(mType.hornDecel, fs);
        mDrumAccel = TypedSpeedCoefficient(mType.drumAccel, fs);
        mDrumDecel = TypedSpeedCoefficient(mType.drumDecel, fs);
        // Depths use the float rate in single precision, while the coefficients above use double.
        mHornDepth = TypedDopplerDepth(mType.hornDoppler, mFs);
        mDrumDepth = TypedDopplerDepth(mType.drumDoppler, mFs);
        // Scaled by 2^-24 so that it multiplies the fixed-point tap values L1..D3 directly.
        mHornAM = mType.hornAM * 5.9604645e-08f;
        mDrumAM = mType.drumAM * 5.9604645e-08f;
    }

    /** Renders whole blocks of 16 (Mix 100 %, not bypassed). */
    void Render(const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& outLeft,
                std::vector<float>& outRight)
    {
        // Only whole blocks are written. With 100 samples, 96 are rendered and the last 4 outputs
        // are left untouched.
        for (std::size_t b = 0; b + 16 <= left.size(); b += 16)
        {
            mBalance = QVR::Flush(mBalance + (mTargetBalance - mBalance) * mBalanceCoef);
            // Example: balance -7 gives horn 0.465 and drum 0.535.
            const float wh = (mBalance + 100.0f) * 0.005f, wd = 1.0f - wh;
            const bool fastLaw = mFast && !mBrake;
            // Braking uses the slowing law with both targets at 0.
            const float hornSlow = mBrake ? 0.0f : mType.hornSlow, drumSlow = mBrake ? 0.0f : mType.drumSlow;
            for (std::size_t n = b; n < b + 16; ++n)
            {
                // The phases are wrapped before the next step, so a phase read in this sample may
                // lie just past -1 or 1; Read clamps it to the table end.
                if (p < -1.0f)
                    p += 1.0f;
                if (q > 1.0f)
                    q -= 1.0f;
                const float x =
                    mInputs == 2 ? 0.5f * (left[n] + right[n]) * mType.inputGain : left[n] * mType.inputGain;
                // Two cascaded one-poles give the drum band d, and x - l2 is the rest.
                l1 = QVR::Flush(l1 + (x - l1) * mCrossover);
                l2 = QVR::Flush(l2 + (l1 - l2) * mCrossover);
                const float d = l2;
                // r comes from the previous sample. It returns through three one-poles fed with
                // -u, and is added back with gain 3.1547868.
                const float u = (x - l2) + 3.1547868f * r;
                s1 = QVR::Flush(s1 + (-u - s1) * mFeedbackCoef);
                s2 = QVR::Flush(s2 + (s1 - s2) * mFeedbackCoef);
                r = QVR::Flush(r + (s2 - r) * mFeedbackCoef);
                h = QVR::Flush(h + (u - h) * mHornLowPass);

                mHornSpeed = Speed(mHornSpeed, fastLaw, mType.hornFast, mHornAccel, hornSlow, mHornDecel);
                mDrumSpeed = Speed(mDrumSpeed, fastLaw, mType.drumFast, mDrumAccel, drumSlow, mDrumDecel);
                // The horn phase falls while the drum phase rises, so the two rotors turn opposite
                // ways.
                p -= static_cast<float>(mHornSpeed * (1.0 / static_cast<double>(mFs)));
                q += static_cast<float>(mDrumSpeed * (1.0 / static_cast<double>(mFs)));

                const float o2 = 0.66796875f;
                // Table values 0..1 become 0..2^25. Example: 0.5 gives 2^24, which Tap turns into
                // exactly depth samples with fraction 0.
                const int32_t L1 = Fixed(Horn(p)), L2 = Fixed(Horn(p + o2)),
                              L3 = Fixed(Horn(p + mType.hornMic2));
                const int32_t D1 = Fixed(Drum(q)), D2 = Fixed(Drum(q + o2)),
                              D3 = Fixed(Drum(q + mType.drumMic2));

                // The index advances before the write, so a tap of 0 reads the current sample. At
                // depth 63 ("Watery" at 192 kHz) a value of 1 gives 126, and the b read reaches
                // 127, the last slot.
                w = (w + 1) % 128;
                mHornLine[w] = h;
                mDrumLine[w] = d;
                const float hA = Tap(mHornLine, L1, mHornDepth), hB = Tap(mHornLine, L2, mHornDepth);
                const float dA = Tap(mDrumLine, D1, mDrumDepth), dB = Tap(mDrumLine, D2, mDrumDepth);
                const float horn = wh * (hA + hB + 0.25f * h);
                const float drum = wd * (0.25f * d + dA + dB);
                // The gain is 1 - 2 v AM. Example: v 0.5 with AM 0.4 gives 0.6. Mic 2 uses the
                // mic-2 offset taps L3 and D3.
                const float mic1 = (1.0f - static_cast<float>(L1) * mHornAM) * horn +
                                   (1.0f - static_cast<float>(D1) * mDrumAM) * drum;
                const float mic2 = (1.0f - static_cast<float>(L3) * mHornAM) * horn +
                                   (1.0f - static_cast<float>(D3) * mDrumAM) * drum;
                // The mono layout sums mic 1 with half of mic 2.
                if (mOutputs == 1)
                    outLeft[n] = mic1 + 0.5f * mic2;
                else
                {
                    outLeft[n] = mic1;
                    outRight[n] = mic2;
                }
            }
        }
    }

  private:
    static double Speed(double v, bool fastLaw, float fast, float accel, float slow, float decel)
    {
        // Rising, v moves toward fast by accel. At or above fast it snaps straight to fast, and
        // likewise to slow when falling.
        if (fastLaw)
            v = fast > v ? v + (fast - v) * static_cast<double>(accel) : fast;
        else
            v = v > slow ? v + (slow - v) * static_cast<double>(decel) : slow;
        return QVR::Flush(v);
    }
    /** Table read at a phase: position (phase - minimum) x 1022 clamped to 0..1022, linear between points. */
    float Read(float phase, float minimum) const
    {
        // Horn phases read with minimum -1 over (-1, 0], drum phases with 0 over [0, 1]. Example:
        // drum 0.28333333 reads at 289.57.
        float x = (phase - minimum) * 1022.0f;
        x = x > 0.0f ? x : 0.0f;
        x = x < 1022.0f ? x : 1022.0f;
        const int i = static_cast<int>(x);
        const float f = x - static_cast<float>(i);
        return i >= 1022 ? mSine[1022]
                         : f * mSine[static_cast<std::size_t>(i + 1)] +
                               (1.0f - f) * mSine[static_cast<std::size_t>(i)];
    }
    // Phases above 0, such as p plus the second tap's offset, are moved down a turn before
    // reading.
    float Horn(float phase) const { return Read(phase > 0.0f ? phase - 1.0f : phase, -1.0f); }
    float Drum(float phase) const { return Read(phase > 1.0f ? phase - 1.0f : phase, 0.0f); }
    static int32_t Fixed(float v) { return static_cast<int32_t>(2.0f * v * 16777216.0f); }
    float Tap(const float* line, int32_t value, int32_t depth) const
    {
        // value and depth are never negative, so the shift gives the whole samples and the
        // remainder the 24-bit fraction.
        const int64_t product = static_cast<int64_t>(value) * depth;
        const auto n = static_cast<int32_t>(product >> 24);
        const float f = static_cast<float>(product % 16777216) * 5.9604645e-08f;
        // The double modulo keeps the index in 0..127 when w - n is negative.
        const float a = line[((w - n) % 128 + 128) % 128];
        const float b = line[((w - n - 1) % 128 + 128) % 128];
        return a + (b - a) * f;
    }

    float mFs;
    int mInputs, mOutputs;
    std::vector<float> mSine;
    STypedType mType{};
    bool mFast = true, mBrake = false;
    float mTargetBalance = 0.0f, mBalance = 0.0f, mBalanceCoef = 0.0f;
    float mCrossover = 0.0f, mFeedbackCoef = 0.0f, mHornLowPass = 0.0f;
    float mHornAccel = 0.0f, mHornDecel = 0.0f, mDrumAccel = 0.0f, mDrumDecel = 0.0f;
    int32_t mHornDepth = 0, mDrumDepth = 0;
    float mHornAM = 0.0f, mDrumAM = 0.0f;
    double mHornSpeed = 0.0, mDrumSpeed = 0.0;
    // p and q are the horn and drum phases. l1 and l2 are the crossover stages, s1, s2 and r the
    // feedback loop, and h the low-passed horn signal.
    float p = 0.0f, q = 0.0f, l1 = 0.0f, l2 = 0.0f, r = 0.0f, s1 = 0.0f, s2 = 0.0f, h = 0.0f;
    float mHornLine[128] = {}, mDrumLine[128] = {};
    // Shared by Render and Tap. It starts at 0, so the first write lands in slot 1.
    int32_t w = 0;
};
} // namespace TornvelTest
