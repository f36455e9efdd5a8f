/*
 * Reference<N> runs the echo for one rate family, with N as 1, 2 or 4, to match the families'
 * 131072, 262144 and 524288-sample lines. The constructor makes its records through Set and seeds
 * every filter, gain, follower, oscillator and the zero-centred tape table from them. Process cuts
 * its input into B-sample blocks and applies the smoothed input trim, Block, and the bypass
 * cross-fade. Block glides coefficients and gains once per block and acts on changed record
 * serials. It then runs the signal through conditioning, delay line, hiss, saturation, head EQ,
 * muffler, comb and output mix, in that order. Feedback reaches the line one block late through
 * mPlayback, and Set may be called between Process calls.
 */
#pragma once
// The tape-loop echo written out plainly, step by step in the model's own order: one sample at a time, no
// vector code, no tuples, whole blocks only. It computes its own records from the parameter values and starts
// from its own state, every corner, gain, taper list and smoothing factor taken from the model's own numbers
// typed by hand (OmdrelNumbers); from the model it takes only the record layouts, the raw tape curve (only
// its telling points are typed in, pinned by OmdrelTapeCurve) and the frame's up/down samplers.
#include "OmdrelNumbers.h"

#include "Omdrel_Coefs.h"
#include "Omdrel_CoefsCompute.h"
#include "Omdrel_TapeTable.h"

#include "QVR_UpDown.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace OmdrelTest
{
template <int N> class Reference
{
  public:
    // B is 16, 32 or 64 samples and F is 4, 2 or 1, so B times F is always 64, the oversampled
    // block that Block's over array holds.
    static constexpr int B = 16 * N;
    static constexpr int F = 4 / N;

    /** An echo at `fs` set to `values`, its state starting at the values' records as a new instance's does.
     */
    Reference(float fs, bool stereo, const Omdrel::SOmdrelMiscValues& values)
        : mStereo(stereo), mLine(static_cast<size_t>(131072 * N), 0.0f)
    {
        using namespace OmdrelNumbers;
        Set(values, fs);
        const Omdrel::SOmdrelCoefsMisc& misc = mMisc;
        const Omdrel::SOmdrelCoefsHeadTilt& tilt = mTilt;
        // The gains glide with k as it stands. The coefficient glides use kClamped, so a k outside
        // (0, 1), NaN included, becomes 1 and jumps straight to the target.
        const float k = TypedNumbers::BlockSmoothingStep(fs, static_cast<float>(B));
        const float kClamped = k > 0.0f && k < 1.0f ? k : 1.0f;
        for (int ch = 0; ch < 2; ++ch)
        {
            // Both channels are seeded even in mono, though a mono echo runs only channel 0.
            mInHP[ch] = Fixed(InputHighPass(fs));
            mInLP[ch] = {InputLowPass(fs).mB0, InputLowPass(fs).mA1, 0.0f};
        }
        mPostEQHP = Fixed(HighPass35(fs));
        mOutHP = Fixed(HighPass35(fs));
        // The smoothed filters start on the record's own coefficients, so their first glide
        // changes nothing.
        mOutLP1 = Smoothed(tilt.mOutputLowPass1, kClamped);
        mFbHP = Smoothed(tilt.mFeedbackHighPass, kClamped);
        mOutLP2 = Smoothed(tilt.mOutputLowPass2, kClamped);
        mFbLP = Smoothed(tilt.mFeedbackLowPass, kClamped);
        mOutOnePole = {tilt.mOutputOnePole.mB0, tilt.mOutputOnePole.mA1, kClamped, 0.0f};
        for (int i = 0; i < 2; ++i)
        {
            // The followers start at cDelayStart. Block replaces them with mDelayLessBlock the
            // first time it sees a record whose serial differs from mSerialA.
            mDelay[i] = {cDelayStart, FollowerFactor(1.7, fs)};
            mWowSm[i] = {0.0f, FollowerFactor(1.7, fs)};
        }
        mSettle = {misc.mSettleB0, misc.mSettleB1, misc.mSettleA1, 0.0f, 0.0f};
        mHissHigh = Fixed(HissShelfHigh(fs));
        mHissLow = Fixed(HissShelfLow(fs));
        mMuffle500 = {Muffle500(fs).mB0, Muffle500(fs).mA1};
        mMuffle25k = {Muffle25k(fs).mB0, Muffle25k(fs).mA1};
        mMuffler = {mMuffle25k.b0, mMuffle25k.a1, kClamped, 0.0f};
        // A zero target that stands until Block first sees a new serial and aims the muffler at
        // its 500 Hz pair.
        mMufflerTarget = {0.0f, 0.0f};
        for (int j = 0; j < Omdrel::kNumEQ; ++j)
        {
            const Omdrel::SOmdrelEQCoefs& c = tilt.mEQ[j];
            mEQ[j] = {{c.mA1, c.mA2, c.mB0, c.mB1, c.mB2}, kClamped};
        }
        // The mix gains use the unclamped k, and the bypass and trims below use twice k.
        mFeedback = {misc.mFeedback, k};
        mWet = {misc.mWetGain, k};
        mDry = {misc.mDryGain, k};
        mRecord = {misc.mRecordLevel, k};
        const float blocksPerSecond = fs / static_cast<float>(B);
        // Each wow oscillator advances once per block, with e = 2 sin(pi f / blocks per second),
        // starting at x 1 and y 0. At 44100 Hz with B at 16, that is 2756.25 blocks per second.
        for (int i = 0; i < 4; ++i)
            mWow[i] = {2.0 * std::sin(2.0 * cPi * cWowHz[i] / static_cast<double>(blocksPerSecond) / 2.0),
                       1.0, 0.0};
        // The curve less its value at input 0, looked up over the curve's input range.
        mTapeScale = 1023.0f / cTapeRange;
        mTapeMinimum = cTapeMinInput;
        // zero is the table position for input 0. Subtracting the curve's interpolated value there
        // makes Tape(0) return exactly 0.
        const float zero = (0.0f - mTapeMinimum) * mTapeScale;
        const int i0 = static_cast<int>(zero);
        const float f0 = zero - static_cast<float>(i0);
        const float offset = LUT::gOmdrelTape[static_cast<size_t>(i0)] * (1.0f - f0) +
                             LUT::gOmdrelTape[static_cast<size_t>(i0 + 1)] * f0;
        for (int i = 0; i < 1024; ++i)
            mTape[i] = LUT::gOmdrelTape[static_cast<size_t>(i)] - offset;
        mBypass = {0.0f, 2.0f * k};
        mInputGain = {misc.mInputGain, 2.0f * k};
        mOutputGain = {misc.mOutputGain, 2.0f * k};
        if constexpr (N < 4)
        {
            // Init takes the rate as an integer, so a fractional fs is truncated.
            mUpCoefs.Init(static_cast<int32_t>(fs));
            mDownCoefs.Init(static_cast<int32_t>(fs));
        }
    }

    /** New records for `values`, as the parameter object computes them after a change. */
    void Set(const Omdrel::SOmdrelMiscValues& values, float fs)
    {
        // Each call takes the next serial, so the constructor's record carries 1 and every later
        // Set a larger one.
        mMisc = OmdrelNumbers::Misc(values, fs, B, ++mSerial);
        mTilt = OmdrelNumbers::HeadTilt(values.mHeadTilt, fs);
    }
    const Omdrel::SOmdrelCoefsMisc& Misc() const { return mMisc; }
    const Omdrel::SOmdrelCoefsHeadTilt& HeadTilt() const { return mTilt; }

    /** n samples (a whole number of blocks) with the records and master bypass as they stand. */
    void Process(const float* in0, const float* in1, float* out0, float* out1, int n, int bypass)
    {
        const Omdrel::SOmdrelCoefsMisc& misc = mMisc;
        const Omdrel::SOmdrelCoefsHeadTilt& tilt = mTilt;
        // Only whole blocks are processed. A tail of n % B samples is neither read nor written.
        for (int o = 0; o + B <= n; o += B)
        {
            // Input gain, then the trimmed inputs (a mono input feeds both sides).
            mInputGain.v = Flush(mInputGain.v + (misc.mInputGain - mInputGain.v) * mInputGain.factor);
            float left[B], right[B];
            for (int i = 0; i < B; ++i)
            {
                left[i] = in0[o + i] * mInputGain.v;
                right[i] = (mStereo ? in1[o + i] : in0[o + i]) * mInputGain.v;
            }
            float y0[B], y1[B];
            Block(left, right, y0, y1, misc, tilt);

            // Bypass cross-fade with the untrimmed input.
            mBypass.v = Flush(mBypass.v + ((bypass != 0 ? 1.0f : 0.0f) - mBypass.v) * mBypass.factor);
            // g starts at the newly smoothed bypass value and moves each sample by the gap from
            // the last block's final g, split into B + 1 steps. The final g is kept in mRampEnd
            // for the next block.
            const float step = (mBypass.v - mRampEnd) * (1.0f / static_cast<float>(B + 1));
            float g = mBypass.v;
            for (int i = 0; i < B; ++i)
            {
                // At g 1 the output is the untrimmed input; at g 0 it is the echo's output.
                out0[o + i] = y0[i] * (1.0f - g) + in0[o + i] * g;
                // In mono, in1 and out1 are never touched, since Block's out1 values are dropped
                // here.
                if (mStereo)
                    out1[o + i] = y1[i] * (1.0f - g) + in1[o + i] * g;
                g += step;
            }
            mRampEnd = g;
        }
    }

  private:
    // A direct-form-I first-order section with its coefficients in the order a1, b0, b1, as Fixed
    // fills them.
    struct FirstOrder
    {
        float a1, b0, b1, x1, y1;
        float Run(float x)
        {
            const float y = Flush(b1 * x1 + b0 * x - a1 * y1);
            x1 = x;
            y1 = y;
            return y;
        }
    };
    // Glide moves each coefficient a fraction factor of the way to its target once per block. Run
    // then filters with whatever values that leaves.
    struct SmoothedFirstOrder
    {
        float c[3]; // a1, b0, b1
        float factor, x1, y1;
        void Glide(const Omdrel::SOmdrelFirstOrderCoefs& t)
        {
            const float target[3] = {t.mA1, t.mB0, t.mB1};
            for (int j = 0; j < 3; ++j)
                c[j] = Flush(c[j] + (target[j] - c[j]) * factor);
        }
        float Run(float x)
        {
            const float y = Flush(c[2] * x1 + c[1] * x - c[0] * y1);
            x1 = x;
            y1 = y;
            return y;
        }
    };
    // y = b0 x - a1 y1, with no input history kept.
    struct OnePole
    {
        float b0, a1, y1;
        float Run(float x)
        {
            y1 = Flush(b0 * x - a1 * y1);
            return y1;
        }
    };
    struct SmoothedOnePole
    {
        float b0, a1, factor, y1;
        void Glide(float targetB0, float targetA1)
        {
            b0 = Flush(b0 + (targetB0 - b0) * factor);
            a1 = Flush(a1 + (targetA1 - a1) * factor);
        }
        float Run(float x)
        {
            y1 = Flush(b0 * x - a1 * y1);
            return y1;
        }
    };
    // A transposed-direct-form-II biquad. Its two states start at zero, and its coefficients glide
    // toward the record's like the first-order sections.
    struct EQ
    {
        float c[5]; // a1, a2, b0, b1, b2
        float factor, s1 = 0.0f, s2 = 0.0f;
        void Glide(const Omdrel::SOmdrelEQCoefs& t)
        {
            const float target[5] = {t.mA1, t.mA2, t.mB0, t.mB1, t.mB2};
            for (int j = 0; j < 5; ++j)
                c[j] = Flush(c[j] + (target[j] - c[j]) * factor);
        }
        float Run(float x)
        {
            const float y = Flush(c[2] * x + s1);
            s1 = c[3] * x + s2 - c[0] * y;
            s2 = c[4] * x - c[1] * y;
            return y;
        }
    };
    struct Gain
    {
        float v, factor;
        float Glide(float target)
        {
            v = Flush(v + (target - v) * factor);
            return v;
        }
    };
    // Called once per sample, where Gain's Glide is called once per block.
    struct Follower
    {
        float v, factor;
        void Follow(float target) { v = Flush(v + (target - v) * factor); }
    };
    // e is the step; x and y are the oscillator's two outputs, with y used as the wow value.
    struct Oscillator
    {
        double e, x, y;
    };
    struct Pair
    {
        float b0, a1;
    };
    // A first-order filter fed the delay in samples once per block. Its output shows how far the
    // settle detector still lags the delay.
    struct Settle
    {
        float b0, b1, a1, x1, y1;
    };

    // Values inside (-3e-20, 3e-20) become exactly 0, so decaying filter states end at zero
    // instead of lingering at tiny magnitudes.
    static float Flush(float v) { return (v > -3e-20f && v < 3e-20f) ? 0.0f : v; }
    static FirstOrder Fixed(const Omdrel::SOmdrelFirstOrderCoefs& c)
    {
        return {c.mA1, c.mB0, c.mB1, 0.0f, 0.0f};
    }
    static SmoothedFirstOrder Smoothed(const Omdrel::SOmdrelFirstOrderCoefs& c, float factor)
    {
        return {{c.mA1, c.mB0, c.mB1}, factor, 0.0f, 0.0f};
    }

    /** The tape curve: gain 50, the interpolated table, gain 0.09. */
    float Tape(float x) const
    {
        float position = (x * 50.0f - mTapeMinimum) * mTapeScale;
        if (position > 1023.0f)
            position = 1023.0f;
        // The negated test also sends NaN to position 0.
        if (!(position > 0.0f))
            position = 0.0f;
        // At position 1023, i is 1022 and f is 1, so i + 1 stays inside the table and the result
        // is mTape[1023] times 0.09.
        const int i = position >= 1023.0f ? 1022 : static_cast<int>(position);
        const float f = position - static_cast<float>(i);
        return (mTape[i] * (1.0f - f) + mTape[i + 1] * f) * 0.09f;
    }

    /** One block from the trimmed inputs to the mixed outputs. */
    void Block(const float* left, const float* right, float* out0, float* out1,
               const Omdrel::SOmdrelCoefsMisc& misc, const Omdrel::SOmdrelCoefsHeadTilt& tilt)
    {
        using namespace Omdrel;
        // 1. Smoothing; a new record moves the delay at once and closes the muffler.
        for (int k = 0; k < kNumEQ; ++k)
            mEQ[k].Glide(tilt.mEQ[k]);
        mOutLP1.Glide(tilt.mOutputLowPass1);
        mOutOnePole.Glide(tilt.mOutputOnePole.mB0, tilt.mOutputOnePole.mA1);
        mFbLP.Glide(tilt.mFeedbackLowPass);
        mOutLP2.Glide(tilt.mOutputLowPass2);
        mFbHP.Glide(tilt.mFeedbackHighPass);
        const float feedback = mFeedback.Glide(misc.mFeedback);
        const float recordLevel = mRecord.Glide(misc.mRecordLevel);
        const float wetGain = mWet.Glide(misc.mWetGain);
        const float dryGain = mDry.Glide(misc.mDryGain);
        mOutputGain.v = Flush(mOutputGain.v + (misc.mOutputGain - mOutputGain.v) * mOutputGain.factor);
        // mSerialA starts at 0, so the first Block after construction takes this path. The delay
        // followers jump to mDelayLessBlock with a 0.34 glide when expanded and 1.7 otherwise, the
        // settle filter's history is cleared, and the muffler is aimed at 500 Hz.
        if (misc.mSerialA != mSerialA)
        {
            mSerialA = misc.mSerialA;
            const double glide = misc.mExpanded == 1 ? 0.34 : 1.7;
            const float factor = OmdrelNumbers::FollowerFactor(glide, misc.mSampleRate);
            for (Follower& d : mDelay)
                d = {static_cast<float>(misc.mDelayLessBlock), factor};
            mSettle = {misc.mSettleB0, misc.mSettleB1, misc.mSettleA1, 0.0f, 0.0f};
            mMufflerTarget = mMuffle500;
        }
        // A change in mSerialB alone only closes the muffler, leaving the delay and the settle
        // detector as they are.
        if (misc.mSerialB != mSerialB)
        {
            mSerialB = misc.mSerialB;
            mMufflerTarget = mMuffle500;
        }
        mMuffler.Glide(mMufflerTarget.b0, mMufflerTarget.a1);

        // 2. Input conditioning and the record signal; 3. pre-emphasis.
        float dryLeft[B], dryRight[B], record[B];
        for (int i = 0; i < B; ++i)
        {
            dryLeft[i] = mInHP[0].Run(mInLP[0].Run(left[i]));
            dryRight[i] = mStereo ? mInHP[1].Run(mInLP[1].Run(right[i])) : dryLeft[i];
            // The record signal takes the sum of both sides, so a mono input counts dryLeft twice.
            record[i] = mEQ[kEQPreEmphasis].Run((dryLeft[i] + dryRight[i]) * recordLevel);
        }

        // 4. The delay line: feedback, write, wow, read.
        const int L = 131072 * N;
        // mPlayback holds the previous block's feedback path output, so feedback lags one block.
        for (int i = 0; i < B; ++i)
            record[i] += feedback * mPlayback[i];
        for (int i = 0; i < B; ++i)
            mLine[static_cast<size_t>(mWrite + i)] = record[i];
        float wowOut[4];
        for (int k = 0; k < 4; ++k)
        {
            // y is updated with the already updated x, the magic-circle form that keeps the
            // oscillator's amplitude steady over many blocks.
            mWow[k].x = mWow[k].x - mWow[k].e * mWow[k].y;
            mWow[k].y = mWow[k].y + mWow[k].e * mWow[k].x;
            wowOut[k] = static_cast<float>(mWow[k].y);
        }
        const float* w = OmdrelNumbers::cWowWeights;
        const float sum = w[0] * wowOut[0] + w[1] * wowOut[1] + w[2] * wowOut[2] + w[3] * wowOut[3];
        float playback[B];
        float lin = mPrevWowSum;
        for (int i = 0; i < B; ++i)
        {
            // lin ramps from the previous block's weighted sum to this one's and reaches sum
            // exactly at the block's last sample.
            lin += (sum - mPrevWowSum) * (1.0f / static_cast<float>(B));
            mWowSm[0].Follow(misc.mWowDepth * lin);
            mWowSm[1].Follow(mWowSm[0].v);
            mDelay[0].Follow(static_cast<float>(misc.mDelayLessBlock));
            mDelay[1].Follow(mDelay[0].v);
            const float t = mWowSm[1].v + mDelay[1].v;
            const int whole = static_cast<int>(t);
            const float f = t - static_cast<float>(whole);
            // The double modulo wraps a negative index. With mWrite 5 and whole 10, the read lands
            // at 131067 when L is 131072.
            const float s0 = mLine[static_cast<size_t>(((mWrite - whole) % L + L) % L)];
            const float s1 = mLine[static_cast<size_t>(((mWrite - whole - 1) % L + L) % L)];
            playback[i] = s0 + (s1 - s0) * f;
            // Reads advance the write position one sample at a time, ending B on, where the next
            // block's writes begin.
            mWrite = (mWrite + 1) % L;
        }
        mPrevWowSum = sum;

        // 5. Hiss.
        float hiss[B];
        for (int i = 0; i < B; ++i)
        {
            // A 32-bit linear congruential step that wraps on overflow. The cast to a signed value
            // times -4.656613e-10 scales it into about -1 to 1.
            mNoise = mNoise * 196314165u + 907633515u;
            const float white = static_cast<float>(static_cast<int32_t>(mNoise)) * -4.656613e-10f;
            hiss[i] = mHissLow.Run(mHissHigh.Run(white)) * (misc.mHissGain * 8.4e-5f);
        }

        // 6. Saturation at 176.4/192 kHz.
        float over[64];
        // At N below 4, the B samples are upsampled to 64 at F times the rate and the tape curve
        // runs there. At N 4 the 64 samples are copied through.
        if constexpr (N < 4)
            mUp.ProcessUp(playback, over, &mUpCoefs);
        else
            for (int i = 0; i < 64; ++i)
                over[i] = playback[i];
        for (int i = 0; i < 64; ++i)
            over[i] = Tape(over[i]);
        if constexpr (N < 4)
            mDown.ProcessDown(over, playback, &mDownCoefs);
        else
            for (int i = 0; i < 64; ++i)
                playback[i] = over[i];

        // 7. Head EQ; 8. hiss; 9. 35 Hz high-pass.
        const int headOrder[9] = {kEQTapeTreble, kEQ70,  kEQ270, kEQ490, kEQ180,
                                  kEQ410,        kEQ590, kEQ890, kEQ1310};
        float muffled[B];
        for (int i = 0; i < B; ++i)
        {
            float x = playback[i];
            for (int k : headOrder)
                x = mEQ[k].Run(x);
            x += hiss[i];
            muffled[i] = mPostEQHP.Run(x);
        }

        // 10. Settle detector, once per block: the muffler opens (next block) once it nears the delay.
        const float d = misc.mDelaySamples;
        // The delay in samples drives the settle filter once per block. With d at 16537.5, the
        // muffler target opens once the output is within 1653.75 of d.
        const float y = Flush(mSettle.b0 * d + mSettle.b1 * mSettle.x1 - mSettle.a1 * mSettle.y1);
        mSettle.x1 = d;
        mSettle.y1 = y;
        if (0.1f * d > std::fabs(d - y))
            mMufflerTarget = mMuffle25k;

        // 11. Muffler; 12. wet filters; 13. comb; 14. feedback filters; 15. outputs.
        for (int i = 0; i < B; ++i)
        {
            const float m = mMuffler.Run(muffled[i]);
            const float wet = mOutLP2.Run(mOutOnePole.Run(mOutHP.Run(mOutLP1.Run(m))));
            // After the increment, mCombIndex points at the sample written 239 steps earlier.
            // combed therefore mixes the present sample with that one, weighted by mCombAmount.
            mComb[mCombIndex] = m;
            mCombIndex = (mCombIndex + 1) % 240;
            const float combed = (1.0f - tilt.mCombAmount) * m - tilt.mCombAmount * mComb[mCombIndex];
            // Kept for the next block, whose record signal adds feedback times these values.
            mPlayback[i] = mFbLP.Run(mEQ[kEQ714].Run(mFbHP.Run(combed)));
            out0[i] = (dryLeft[i] * dryGain + wet * wetGain) * mOutputGain.v;
            // out1 is filled even in mono; Process copies it out only for a stereo echo.
            out1[i] = (dryRight[i] * dryGain + wet * wetGain) * mOutputGain.v;
        }
    }

    bool mStereo;
    // 131072 times N samples of tape, all starting at zero.
    std::vector<float> mLine;
    int mWrite = 0;
    FirstOrder mInHP[2], mPostEQHP, mOutHP, mHissHigh, mHissLow;
    OnePole mInLP[2];
    SmoothedFirstOrder mOutLP1, mFbHP, mOutLP2, mFbLP;
    SmoothedOnePole mOutOnePole, mMuffler;
    Pair mMuffle500, mMuffle25k, mMufflerTarget;
    Follower mDelay[2], mWowSm[2];
    Settle mSettle;
    EQ mEQ[Omdrel::kNumEQ];
    Gain mFeedback, mWet, mDry, mRecord, mBypass, mInputGain, mOutputGain;
    float mRampEnd = 0.0f;
    Oscillator mWow[4];
    float mPrevWowSum = 0.0f;
    float mPlayback[B] = {};
    float mComb[240] = {};
    int mCombIndex = 0;
    float mTape[1024];
    float mTapeMinimum, mTapeScale;
    // A fixed seed, so every run of a reference produces the same hiss.
    uint32_t mNoise = 16073505u;
    // The serials last seen in a record. Block acts when the record's serials differ from these.
    int32_t mSerialA = 0, mSerialB = 0;
    int32_t mSerial = 0;
    Omdrel::SOmdrelCoefsMisc mMisc{};
    Omdrel::SOmdrelCoefsHeadTilt mTilt{};
    // The resamplers of the oversampled families (unused at 176.4/192 kHz).
    static constexpr int cUpB = N < 4 ? B : 32, cUpF = N < 4 ? F : 2;
    typename QVR_UpDown<cUpB, cUpF, 6, true>::Coefs mUpCoefs{};
    typename QVR_UpDown<cUpB, cUpF, 6, true>::State mUp{};
    typename QVR_UpDown<cUpB, cUpF, 6, false>::Coefs mDownCoefs{};
    typename QVR_UpDown<cUpB, cUpF, 6, false>::State mDown{};
};
} // namespace OmdrelTest
