#pragma once
// The photocell phaser written out plainly, step by step, with every number typed here: the ten tapers,
// the gains and levels, the leak, the lags, the input filters, the lamp's row scale, the resampler
// coefficients and how each family uses them, the all-pass coefficient formula and its cap. Each stage runs
// over the whole block before the next (filters over 16 samples, the 2x interpolation to 32, the upper
// sections over 32, every second sample kept, the lower sections over 16), where the process function
// interleaves them sample by sample so a block may stay open between host calls. The only thing taken from
// the model is the corner curve between its measured corners (its shape is the model's own
// choice; the table tests pin it at the listed points): the packet record is filled here.
#include "TypedNumbers.h"

#include "Undalis_Coefs.h"
#include "Undalis_PhaseTables.h"

#include "QVR_Flush.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

namespace UndalisTest
{
using TypedNumbers::TaperLookup;
using TypedNumbers::TaperPoints;

// clang-format off
inline const TaperPoints cTypedSpeed         = {{1, 8.6}, {0.8, 3.8}, {0.5, 2.4}, {0.2, 1.7}, {0, 1.0}};
inline const TaperPoints cTypedRateToKnob    = {{8.6, 1}, {3.8, 0.8}, {2.4, 0.5}, {1.7, 0.2}, {1.0, 0}};
inline const TaperPoints cTypedDepthVoltage  = {{1, 5.2}, {0.8, 4.4}, {0.5, 2.5}, {0, 0}};
inline const TaperPoints cTypedDepthTweak    = {{1, 1.15}, {0.8, 1.73}, {0.6, 1.8}, {0.5, 1.74}, {0.2, 1.49}, {0, 1.0}};
inline const TaperPoints cTypedOffsetVoltage = {{1, 9.0}, {0.8, 9.0}, {0.5, 9.8}, {0.2, 9.8}, {0, 9.8}};
inline const TaperPoints cTypedOffsetTweak   = {{1, 1.0}, {0.8, 0.2}, {0.5, -0.2}, {0, -0.5}};
inline const TaperPoints cTypedSquare        = {{1, 1.4}, {0.8, 1.4}, {0.5, 1.4}, {0.2, 1.4}, {0, 1.0}};
inline const TaperPoints cTypedTriSaw        = {{1, 0.3}, {0.8, 0.38}, {0.5, 0.44}};
inline const TaperPoints cTypedTriSawTweak   = {{1, 0.06}, {0.8, 0.02}, {0.5, 0}};
inline const TaperPoints cTypedSmoothing     = {{1, 22}, {0.8, 15}, {0.5, 14}, {0, 14}};

// clang-format on

inline constexpr float cTyped96[24] = {
    0.13655935f,   0.41191787f,   -0.006033781f, -0.10032246f,  0.10658104f,    -0.08360735f,
    0.05563148f,   -0.031865373f, 0.013494684f,  -0.005996171f, -0.0076555675f, 0.0032973476f,
    0.028619992f,  0.31202653f,   0.28392315f,   -0.18554737f,  0.08117758f,    -0.017564401f,
    -0.014671327f, 0.026568467f,  -0.02741611f,  0.020264132f,  -0.018854987f,  0.0034754106f};
inline constexpr float cTyped192[24] = {
    0.17147627f,  0.1266027f,  -0.07795566f,  0.03895601f,    -0.016257435f,  0.0054394808f,
    0.11017452f,  0.19910778f, -0.080464326f, 0.030874649f,   -0.0103546465f, 0.0010131251f,
    0.055517323f, 0.2319754f,  -0.039813407f, -0.0002713221f, 0.006200492f,   -0.004859785f,
    0.019985639f, 0.21907358f, 0.03704883f,   -0.043729257f,  0.026804402f,   -0.012524242f};

/** 44100 for 44.1/88.2/176.4 kHz, 48000 for 48/96/192 kHz, any other rate unchanged. */
inline float TypedBaseRate(float fs)
{
    for (float base : {44100.0f, 48000.0f})
        for (float k : {1.0f, 2.0f, 4.0f})
            if (fs == base * k)
                return base;
    return fs;
}
/** Host samples per base-rate sample: 1, 2 or 4 by family. */
inline int TypedFactor(float fs)
{
    const double n = std::trunc(static_cast<double>(fs));
    return n >= 102001.0 && n <= 204000.0 ? 4 : (n >= 51001.0 && n <= 102000.0 ? 2 : 1);
}

/** c = 1 - a of a first-order all-pass at corner fc running at fs: 2t / (1 + t), t = tan(pi min(fc, 0.99 fs
    / 2) / fs). */
inline float TypedAllPass(double fc, double fs)
{
    const double t = std::tan(3.141592653589793 * std::min(fc, 0.99 * fs / 2.0) / fs);
    return static_cast<float>(2.0 * t / (1.0 + t));
}

/** The table for an input and base rate: columns 0 and 1 at the 44.1 or 48 kHz rate, columns 2 and 3 there
    (stereo input) or at twice it; row 256 zeros. */
inline void TypedTable(float (&table)[257][4], bool stereo, float base)
{
    const auto n = static_cast<int64_t>(base);
    const double low = n >= 1 && n <= 46000 ? 44100.0 : 48000.0;
    const double high = stereo ? low : 2.0 * low;
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 4; ++c)
            table[r][c] = TypedAllPass(Undalis::CornerFrequency(r, c), c < 2 ? low : high);
    for (int c = 0; c < 4; ++c)
        table[256][c] = 0.0f;
}

/** A lag pair (1 - p, -p), p = exp(-2 pi f / rate); (1, 0) for f <= 0 or f at half the rate or more. */
inline void TypedLag(float& a, float& b, double f, double rate)
{
    if (f <= 0.0 || f >= 0.5 * rate)
    {
        a = 1.0f;
        b = 0.0f;
        return;
    }
    const double p = std::exp(-2.0 * 3.141592653589793 * f / rate);
    a = static_cast<float>(1.0 - p);
    b = static_cast<float>(-p);
}

/** The whole packet for the knobs of `v` (Rate, Depth, Volume 0..10, Mode; Sync off) at host rate fs. */
inline void MakeTypedPacket(Undalis::SUndalisCoefs& k, const Undalis::SUndalisValues& v, float fs,
                            bool stereo)
{
    const float base = TypedBaseRate(fs);
    const float kn = v.mRate * 0.1f, d = v.mDepth * 0.1f;
    const auto T = [](const TaperPoints& p, double x) { return static_cast<float>(TaperLookup(p, x)); };
    const float hz = T(cTypedSpeed, kn);
    k.mVolume = v.mVolume * 0.1f;
    k.mLFODepth = 2.0f * T(cTypedDepthTweak, kn) * T(cTypedDepthVoltage, d);
    k.mLFOOffset = T(cTypedOffsetTweak, kn) + T(cTypedOffsetVoltage, d) - 0.5f * k.mLFODepth;
    const float chorus = 0.63095737f, vibrato = 0.7943282f; // -4 dB, -2 dB
    k.mDryGain = v.mChorus ? chorus : 0.0f;
    k.mWetGain = 0.81450625f * (v.mChorus ? chorus : vibrato);
    k.mLeakLow = k.mLeakHigh = 0.05f;
    const float tau = T(cTypedTriSaw, d) + T(cTypedTriSawTweak, kn);
    const float s = 0.5f * T(cTypedSquare, kn);
    k.mBlockRate = base * 0.0625f;
    k.mBlockPeriod = 1.0f / k.mBlockRate;
    k.mLFOUpper = 0.5f + s;
    k.mLFOLower = 0.5f - s;
    const float span = k.mLFOUpper - k.mLFOLower;
    k.mLFORise = std::min(span, k.mBlockPeriod * hz * span / tau);
    k.mLFOFall = std::max(-span, -(k.mBlockPeriod * hz * span / (1.0f - tau)));
    const double f = T(cTypedSmoothing, kn);
    TypedLag(k.mLampLagA, k.mLampLagB, f, k.mBlockRate);
    TypedLag(k.mCellLagA, k.mCellLagB, f, base);
    TypedLag(k.mCellLag2A, k.mCellLag2B, f, 2.0 * base);
    const auto a1 = [base](double corner)
    {
        const double w = 3.141592653589793 * std::min(0.5 * base, corner) / base;
        return -std::sin(3.141592653589793 / 4.0 - w) / std::sin(3.141592653589793 / 4.0 + w);
    };
    const double hs = a1(15000.0), ls = a1(120.0), hp = a1(10.0), u = 0.7079457843841379;
    k.mFilter[0][0] = static_cast<float>(hs);
    k.mFilter[0][1] = static_cast<float>(0.25 * hs + 0.75);
    k.mFilter[0][2] = static_cast<float>(0.75 * hs + 0.25);
    k.mFilter[1][0] = static_cast<float>(ls);
    k.mFilter[1][1] = static_cast<float>(((u - 1.0) * ls + (u + 1.0)) / 2.0);
    k.mFilter[1][2] = static_cast<float>(((u + 1.0) * ls + (u - 1.0)) / 2.0);
    k.mFilter[2][0] = static_cast<float>(hp);
    k.mFilter[2][1] = static_cast<float>((1.0 - hp) / 2.0);
    k.mFilter[2][2] = static_cast<float>(-(1.0 - hp) / 2.0);
    k.mInputChannels = stereo ? 2 : 1;
    TypedTable(k.mTable, stereo, base);
}

/** A FIR history, newest first. */
class History
{
  public:
    explicit History(std::size_t n) : mValues(n, 0.0f) {}
    void Push(float x)
    {
        mValues.push_front(x);
        mValues.pop_back();
    }
    float operator[](std::size_t h) const { return mValues[h]; }

  private:
    std::deque<float> mValues;
};

class Reference
{
  public:
    /** A new instance at host rate fs for a stereo or mono input, at the knobs of `v`. */
    Reference(float fs, bool stereo, const Undalis::SUndalisValues& v)
        : mStereo(stereo), F(TypedFactor(fs)), k(std::make_unique<Undalis::SUndalisCoefs>())
    {
        Set(v, fs);
        const float base = TypedBaseRate(fs);
        mVolume = mVolumeSmoothed = k->mVolume;
        const float c = std::pow(0.1f, 1.0f / (base * 0.04f * 0.0625f));
        mVolumeFactor = 1.0f - c;
        for (int col = 0; col < 4; ++col)
            mRamp[col] = k->mTable[0][col];
        for (int p = 0; p < 4; ++p)
        {
            mPairs[p].g1 = k->mTable[0][(p % 2) * 2];
            mPairs[p].g2 = k->mTable[0][(p % 2) * 2 + 1];
        }
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mFilter[i][j] = k->mFilter[i][j];
        mStep = k->mLFORise;
    }

    void Set(const Undalis::SUndalisValues& v, float fs) { MakeTypedPacket(*k, v, fs, mStereo); }
    const Undalis::SUndalisCoefs& Packet() const { return *k; }

    /** Renders whole blocks of 16 base-rate samples (16 F host samples; Mix 100 %, not bypassed). */
    void Render(const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& outLeft,
                std::vector<float>& outRight)
    {
        const auto N = static_cast<std::size_t>(16 * F);
        for (std::size_t b = 0; b + N <= left.size(); b += N)
        {
            mVolumeSmoothed = QVR::Flush(mVolumeSmoothed + (k->mVolume - mVolumeSmoothed) * mVolumeFactor);
            mVolume = mVolumeSmoothed;
            // The input to the base rate.
            float in[2][16];
            for (int ch = 0; ch < (mStereo ? 2 : 1); ++ch)
                for (int n = 0; n < 16; ++n)
                    in[ch][n] = Down(ch, ch == 0 ? left : right, b + static_cast<std::size_t>(n * F));
            // LFO and lamp.
            mPosition += mStep;
            if (mPosition > k->mLFOUpper)
                mStep = k->mLFOFall;
            if (mPosition < k->mLFOLower)
                mStep = k->mLFORise;
            const float v = std::min(1.0f, std::max(0.0f, mPosition));
            const float volts = (2.0f * (v * v) - (v * v) * (v * v)) * k->mLFODepth + k->mLFOOffset;
            mLamp = QVR::Flush(k->mLampLagA * volts - k->mLampLagB * mLamp);
            // Table row (255 rows over 18 V) and the ramps towards it.
            float w = (mLamp - 0.0f) * (255.0f / 18.0f);
            w = w > 255.0f ? 255.0f : std::max(w, 0.0f);
            const int i = static_cast<int>(w);
            const float phi = w - static_cast<float>(i);
            float target[4], step[4];
            for (int c = 0; c < 4; ++c)
            {
                target[c] = phi * k->mTable[i + 1][c] + (1.0f - phi) * k->mTable[i][c];
                step[c] = (target[c] - mRamp[c]) / ((c >= 2 && !mStereo) ? 32.0f : 16.0f);
            }
            float rendered[2][16];
            if (mStereo)
                for (int ch = 0; ch < 2; ++ch)
                {
                    float ramp[4] = {mRamp[0], mRamp[1], mRamp[2], mRamp[3]};
                    float y[16];
                    Pair(mPairs[2 * ch + 1], in[ch], y, 16, ramp + 2, step + 2, k->mLeakHigh, k->mCellLag2A,
                         k->mCellLag2B);
                    Pair(mPairs[2 * ch], y, y, 16, ramp, step, k->mLeakLow, k->mCellLagA, k->mCellLagB);
                    for (int n = 0; n < 16; ++n)
                        rendered[ch][n] = (in[ch][n] * k->mDryGain + y[n] * k->mWetGain) * mVolume;
                }
            else
            {
                float x[16];
                std::copy(in[0], in[0] + 16, x);
                for (int f = 0; f < 3; ++f)
                    for (float& sample : x)
                    {
                        const float y = QVR::Flush(mFilter[f][1] * sample + mFilter[f][2] * mFilterIn[f] -
                                                   mFilter[f][0] * mFilterOut[f]);
                        mFilterIn[f] = sample;
                        mFilterOut[f] = y;
                        sample = y;
                    }
                float doubled[32];
                for (int n = 0; n < 16; ++n)
                    Up2(mInternal, x[n], doubled + 2 * n);
                float ramp[4] = {mRamp[0], mRamp[1], mRamp[2], mRamp[3]};
                float upper[32], kept[16], wet[16];
                Pair(mPairs[1], doubled, upper, 32, ramp + 2, step + 2, k->mLeakHigh, k->mCellLag2A,
                     k->mCellLag2B);
                for (int n = 0; n < 16; ++n)
                    kept[n] = upper[2 * n];
                Pair(mPairs[0], kept, wet, 16, ramp, step, k->mLeakLow, k->mCellLagA, k->mCellLagB);
                for (int n = 0; n < 16; ++n)
                    rendered[0][n] = (doubled[2 * n] * k->mDryGain + wet[n] * k->mWetGain) * mVolume;
            }
            for (int c = 0; c < 4; ++c)
                mRamp[c] = target[c];
            // Back to the host rate.
            for (int ch = 0; ch < (mStereo ? 2 : 1); ++ch)
            {
                std::vector<float>& out = ch == 0 ? outLeft : outRight;
                for (int n = 0; n < 16; ++n)
                {
                    float host[4];
                    if (F == 1)
                        host[0] = rendered[ch][n];
                    else if (F == 2)
                        Up2(mOutUp[ch], rendered[ch][n], host);
                    else
                        Up4(ch, rendered[ch][n], host);
                    for (int s = 0; s < F; ++s)
                        out[b + static_cast<std::size_t>(n * F + s)] = host[s];
                }
            }
        }
    }

  private:
    struct SPair
    {
        float s1 = 0.0f, s2 = 0.0f, g1 = 0.0f, g2 = 0.0f;
    };

    /** The 2x interpolator: per input two outputs, phase 0 from twice words 12..23, phase 1 from twice 0..11.
     */
    static void Up2(History& history, float x, float* out)
    {
        history.Push(x);
        for (int phase = 0; phase < 2; ++phase)
        {
            float sum = 0.0f;
            for (std::size_t h = 0; h < 12; ++h)
                sum += history[h] * (2.0f * cTyped96[(phase == 0 ? 12 : 0) + h]);
            out[phase] = sum;
        }
    }
    /** The 4x interpolator: phase L from four times words 6 (3 - L) .. 6 (3 - L) + 5. */
    void Up4(int ch, float x, float* out)
    {
        mOutUp4[ch].Push(x);
        for (int L = 0; L < 4; ++L)
        {
            float sum = 0.0f;
            for (std::size_t h = 0; h < 6; ++h)
                sum += mOutUp4[ch][h] * (4.0f * cTyped192[6 * (3 - L) + static_cast<int>(h)]);
            out[L] = sum;
        }
    }
    /** One base-rate input sample from the F host samples starting at `at`. */
    float Down(int ch, const std::vector<float>& x, std::size_t at)
    {
        if (F == 1)
            return x[at];
        if (F == 2)
        {
            mDownFirst[ch].Push(x[at]);
            mDownSecond[ch].Push(x[at + 1]);
            float sum = 0.0f;
            for (std::size_t h = 0; h < 12; ++h)
                sum += mDownFirst[ch][h] * cTyped96[h] + mDownSecond[ch][h] * cTyped96[12 + h];
            return sum;
        }
        // Output n: the sum over a = 0..5 and s = 0..3 of host sample 4 (n - a) + s times word 6 s + a.
        for (int s = 0; s < 4; ++s)
            mDown4[ch][s].Push(x[at + static_cast<std::size_t>(s)]);
        float sum = 0.0f;
        for (std::size_t a = 0; a < 6; ++a)
            for (int s = 0; s < 4; ++s)
                sum += mDown4[ch][s][a] * cTyped192[6 * s + static_cast<int>(a)];
        return sum;
    }

    static void Pair(SPair& p, const float* x, float* y, int count, float* ramp, const float* step,
                     float leak, float lagA, float lagB)
    {
        for (int n = 0; n < count; ++n)
        {
            const float j1 = (x[n] - p.g1 * p.s1) + p.s1;
            const float y1 = ((p.g1 * j1 - j1) + p.s1) - leak * x[n];
            const float j2 = (y1 - p.g2 * p.s2) + p.s2;
            y[n] = ((p.g2 * j2 - j2) + p.s2) - leak * y1;
            p.s1 = QVR::Flush(j1);
            p.s2 = QVR::Flush(j2);
            ramp[0] += step[0];
            ramp[1] += step[1];
            p.g1 = QVR::Flush(ramp[0] * lagA - p.g1 * lagB);
            p.g2 = QVR::Flush(ramp[1] * lagA - p.g2 * lagB);
        }
    }

    bool mStereo;
    int F;
    std::unique_ptr<Undalis::SUndalisCoefs> k;
    float mVolume = 0.0f, mVolumeSmoothed = 0.0f, mVolumeFactor = 0.0f;
    float mLamp = 0.0f, mPosition = 0.0f, mStep = 0.0f;
    float mRamp[4] = {};
    SPair mPairs[4];
    float mFilter[3][3] = {}, mFilterIn[3] = {}, mFilterOut[3] = {};
    History mInternal{12};
    History mOutUp[2] = {History(12), History(12)};
    History mOutUp4[2] = {History(6), History(6)};
    History mDownFirst[2] = {History(12), History(12)}, mDownSecond[2] = {History(12), History(12)};
    History mDown4[2][4] = {{History(6), History(6), History(6), History(6)},
                            {History(6), History(6), History(6), History(6)}};
};
} // namespace UndalisTest
