#pragma once
// The spring reverb written plainly, step by step in its own order, whole blocks of N host samples (16, 32 or
// 64 by rate family): the DMA copies done in place on a FIFO array, the smoothers, the faded input, the
// rate converters, the driver, the group mixing, the dispersion chains section by section, the scatter, the
// working copy with its gains and one-poles, the output and the bypass ramp. Everything it uses is built from
// the numbers in BrettleNumbers.h and ReverbConverterNumbers.h. The process function is compared with it.
// At 88.2..192 kHz the springs are heard one host block later, as the process function plays them.
#include "BrettleNumbers.h"
#include "ReverbConverterNumbers.h"

#include "QVR_Flush.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace BrettleTest
{
class Reference
{
  public:
    /** A reset instance at the host rate with the knobs (0..10) of its first packet. */
    Reference(float rate, float decay, float tone, float mix)
        : mBlock(rate <= 51000.0f    ? 16
                 : rate <= 102000.0f ? 32
                                     : 64),
          mFamily(rate == 44100.0f || rate == 88200.0f || rate == 176400.0f ? 44100.0f : 48000.0f)
    {
        const bool fs48 = mFamily == 48000.0f;
        for (int k = 0; k < 16; ++k)
            mLength[k] = fs48 ? BrettleNumbers::cLengths48[k] : BrettleNumbers::cLengths44[k];
        BrettleNumbers::Place(mLength, mWrite, mRead);
        for (int c = 0; c < 2; ++c)
        {
            mCascadeGain[c] = c == 0 ? 0.70710677f : 1.0f;
            for (int q = 0; q < 4; ++q)
            {
                const BrettleNumbers::Section s =
                    BrettleNumbers::Make(BrettleNumbers::cDriver[4 * c + q], mFamily);
                mCascadeGain[c] *= s.b0;
                mCascade[c][q][0] = s.b1 / s.b0;
                mCascade[c][q][1] = s.b2 / s.b0;
                mCascade[c][q][2] = s.A1;
                mCascade[c][q][3] = s.A2;
            }
        }
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s < 20; ++s)
                mChain[c][s] = BrettleNumbers::Dispersion(c, s, fs48);
        Set(decay, tone, mix);
        const float d = BrettleNumbers::Smoothing(mFamily);
        const float* start = Targets();
        for (int m = 0; m < 18; ++m)
            mSmoother[m] = {start[m], d};
        mBypassCoef = 2.0f * d;
        if (mBlock > 16)
            mResampler = std::make_unique<ReverbNumbers::Resampler>(mBlock / 16);
    }

    /** A new packet for the knobs (0..10). */
    void Set(float decay, float tone, float mix)
    {
        mPacket = BrettleNumbers::Coefs(mFamily, decay * 0.1f, tone * 0.1f, mLength);
        mWet = mix * 0.1f;
    }

    int Block() const { return mBlock; }

    /** One host block of Block() samples. */
    void Process(const float* x, float* out, int32_t bypassOn)
    {
        constexpr int F = 0x8000;
        const int n = mBlock;
        // 1. DMA at the write position, then the position and the selector move on.
        for (int line = 0; line < 16; ++line)
            for (int i = 0; i < 16; ++i)
                mFifo[(mPosition + mWrite[line] + i) % F] = mScatter[mSel][16 * line + i];
        for (int line = 0; line < 16; ++line)
            for (int i = 0; i < 16; ++i)
                mGather[mSel][16 * line + i] = mFifo[(mPosition + mRead[line] + i) % F];
        mPosition = (mPosition + 16) % F;
        mSel = 1 - mSel;
        // 2. Bypass.
        const float bypass = bypassOn ? 1.0f : 0.0f;
        mBypass = QVR::Flush(mBypass + (bypass - mBypass) * mBypassCoef);
        const float u = (mBypass - mRamp) / static_cast<float>(n + 1);
        // 3. Smoothers.
        const float* targets = Targets();
        for (int m = 0; m < 18; ++m)
            mSmoother[m].value =
                QVR::Flush(mSmoother[m].value + (targets[m] - mSmoother[m].value) * mSmoother[m].coef);
        const float wet = mSmoother[0].value, dry = 1.0f - wet;
        // 4. Faded input.
        float faded[64];
        for (int j = 0; j < n; ++j)
            faded[j] = x[j] * (1.0f - mRamp - static_cast<float>(j) * u);
        // 5..10, and 11: the rate converters around the core.
        float springs[64];
        if (n == 16)
            Core(faded, springs, wet);
        else
            std::copy(mLate, mLate + n, springs);
        // 12.
        for (int j = 0; j < n; ++j)
        {
            out[j] = springs[j] + dry * faded[j] + mRamp * x[j];
            mRamp += u;
        }
        if (n > 16)
        {
            float core[16], coreOut[16];
            mResampler->Down(faded, core);
            Core(core, coreOut, wet);
            mResampler->Up(coreOut, mLate);
        }
    }

  private:
    struct Smoother
    {
        float value, coef;
    };

    /** Wet, the gains of lines 0, 3, 8, 11, the pole, the twelve b. */
    const float* Targets()
    {
        const BrettleNumbers::Packet& k = mPacket;
        const float t[18] = {mWet,   k.gain[0], k.gain[3], k.gain[8], k.gain[11], k.pole,
                             k.b[0], k.b[1],    k.b[2],    k.b[3],    k.b[4],     k.b[5],
                             k.b[6], k.b[7],    k.b[8],    k.b[9],    k.b[10],    k.b[11]};
        std::copy(t, t + 18, mTargets);
        return mTargets;
    }

    /** 16 core samples through the springs. */
    void Core(const float* in, float* out, float wet)
    {
        for (int j = 0; j < 16; ++j)
        {
            float e = in[j];
            for (int c = 0; c < 2; ++c)
            {
                e *= mCascadeGain[c];
                for (int q = 0; q < 4; ++q)
                {
                    const float* f = mCascade[c][q];
                    float* w = mCascadeState[c][q];
                    const float v = e + f[2] * w[0] + f[3] * w[1];
                    e = v + f[0] * w[0] + f[1] * w[1];
                    w[1] = w[0];
                    w[0] = v;
                }
            }
            float d[16], q[16];
            for (int line = 0; line < 16; ++line)
                d[line] = mWorking[16 * line + j];
            BrettleNumbers::MixGroup(d, q);
            BrettleNumbers::MixGroup(d + 8, q + 8);
            q[0] += e;
            q[8] += e;
            const int lines[4] = {0, 3, 8, 11};
            for (int c = 0; c < 4; ++c)
            {
                float v = q[lines[c]];
                for (int s = 0; s < 20; ++s)
                {
                    const BrettleNumbers::Section& f = mChain[c][s];
                    float* w = mChainState[c][s];
                    const float m = v + f.A1 * w[0] + f.A2 * w[1];
                    v = f.b0 * m + f.b1 * w[0] + f.b2 * w[1];
                    w[1] = w[0];
                    w[0] = m;
                }
                q[lines[c]] = v;
            }
            for (int line = 0; line < 16; ++line)
                mScatter[mSel][16 * line + j] = q[line];
        }
        // 9. The working copy from the gathered lines.
        const float* g = mGather[mSel];
        const int gainLines[4] = {0, 3, 8, 11};
        for (int c = 0; c < 4; ++c)
            for (int j = 0; j < 16; ++j)
                mWorking[16 * gainLines[c] + j] = mSmoother[1 + c].value * g[16 * gainLines[c] + j];
        for (int p = 0; p < 12; ++p)
        {
            const int line = BrettleNumbers::cOnePoleLines[p];
            for (int j = 0; j < 16; ++j)
            {
                mPole[p] =
                    QVR::Flush(mSmoother[6 + p].value * g[16 * line + j] - mSmoother[5].value * mPole[p]);
                mWorking[16 * line + j] = mPole[p];
            }
        }
        // 10.
        for (int j = 0; j < 16; ++j)
            out[j] = (mWorking[16 * 2 + j] + mWorking[16 * 10 + j]) * wet;
    }

    int mBlock;
    float mFamily;
    int32_t mLength[16] = {}, mWrite[16] = {}, mRead[16] = {};
    float mCascadeGain[2] = {}, mCascade[2][4][4] = {}, mCascadeState[2][4][2] = {};
    BrettleNumbers::Section mChain[4][20] = {};
    float mChainState[4][20][2] = {};
    BrettleNumbers::Packet mPacket{};
    float mWet = 0.0f, mTargets[18] = {};
    Smoother mSmoother[18] = {};
    float mBypass = 0.0f, mRamp = 0.0f, mBypassCoef = 0.0f;
    std::vector<float> mFifo = std::vector<float>(0x8000, 0.0f);
    float mGather[2][256] = {}, mScatter[2][256] = {};
    int mSel = 0, mPosition = 0;
    float mWorking[256] = {}, mPole[12] = {};
    float mLate[64] = {};
    std::unique_ptr<ReverbNumbers::Resampler> mResampler;
};
} // namespace BrettleTest
