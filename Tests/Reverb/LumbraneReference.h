#pragma once
// The multi-type reverb written plainly, step by step in its own order, per sample, whole host blocks of N
// samples (16, 32 or 64 by rate family): the DMA copies done in place on a FIFO array, the core sample after
// sample with every filter in its textbook form, then output filters, the mono average and the dry bypass
// ramp; at 88.2..192 kHz the faded input goes down to the core rate and the core's output comes back up
// through the converters of ReverbConverterNumbers.h, heard one host block later (the bypass path is not
// delayed). It runs on a packet built by LumbraneNumbers::Packet. The process function is compared with it.
#include "Lumbrane_Coefs.h"
#include "ReverbConverterNumbers.h"

#include "QVR_Flush.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace LumbraneTest
{
class Reference
{
  public:
    Reference(float rate, float lastWet, float lastDry)
        : mBlock(rate <= 51000.0f    ? 16
                 : rate <= 102000.0f ? 32
                                     : 64)
    {
        mWet = lastWet;
        mDry = lastDry;
        // 0.04 s at 3000 blocks a second, stepped twice a block.
        mBypassCoef = 2.0f * (1.0f - static_cast<float>(std::pow(0.1, 1.0 / (3000.0 * 0.04))));
        for (int ch = 0; ch < 2; ++ch)
            if (mBlock > 16)
                mResampler[ch] = std::make_unique<ReverbNumbers::Resampler>(mBlock / 16);
    }
    int Block() const { return mBlock; }

    /** One host block of Block() samples. mode: 0 stereo, 1 mono to stereo, 2 mono (only inL and outL used).
     */
    void Process(const Reverb::SLumbraneCoefs& k, const float* inL, const float* inR, float* outL,
                 float* outR, int32_t bypass, int mode)
    {
        using Reverb::WordInt;
        constexpr int F = Reverb::cLumbraneFifoSamples;
        const int n = mBlock;
        // 1. Levels.
        mWet = QVR::Flush(mWet + (k.mWet - mWet) * 1.0f);
        mDry = QVR::Flush(mDry + (k.mDry - mDry) * 1.0f);
        // 2, 3. Scatter, then gather, at the write position.
        const int half = WordInt(k, 111);
        for (int e = 0; e < 24; ++e)
            for (int p = 0; p < 16; ++p)
                mFifo[((mWrite * 4 + k.mScatterOffsets[half][e]) / 4 + p) % F] =
                    mScatterBuf[mSel][16 * e + p];
        for (int e = 0; e < 68; ++e)
            for (int p = 0; p < 16; ++p)
                mGatherBuf[mSel][16 * e + p] = mFifo[((mWrite * 4 + k.mGatherOffsets[half][e]) / 4 + p) % F];
        // 4.
        mWrite = (mWrite - 16 + F) % F;
        mSel = 1 - mSel;
        // 5. Input fade.
        mBypass = QVR::Flush(mBypass + (static_cast<float>(bypass) - mBypass) * mBypassCoef);
        const float rampEnd = mBypass;
        const float fade = 1.0f - mBypass;
        float fl[64], fr[64];
        for (int i = 0; i < n; ++i)
        {
            fl[i] = inL[i] * fade;
            fr[i] = (mode == 0 ? inR[i] : inL[i]) * fade;
        }
        // 6..9.
        float wetL[64], wetR[64];
        if (n == 16)
            Core(k, fl, fr, wetL, wetR);
        else
        {
            std::copy(mLate[0], mLate[0] + n, wetL);
            std::copy(mLate[1], mLate[1] + n, wetR);
            float cl[16], cr[16], yl[16], yr[16];
            mResampler[0]->Down(fl, cl);
            if (mode == 0)
                mResampler[1]->Down(fr, cr);
            else
                std::copy(cl, cl + 16, cr);
            Core(k, cl, cr, yl, yr);
            mResampler[0]->Up(yl, mLate[0]);
            mResampler[1]->Up(yr, mLate[1]);
        }
        if (mode == 2)
            for (int i = 0; i < n; ++i)
                wetL[i] = (wetL[i] + wetR[i]) * 0.5f;
        // 10. Dry bypass, from the ramp end of step 5 to the smoother's second step.
        mBypass = QVR::Flush(mBypass + (static_cast<float>(bypass) - mBypass) * mBypassCoef);
        const float slope = (mBypass - rampEnd) / static_cast<float>(n);
        for (int j = 0; j < n; ++j)
        {
            const float gain = mBypass + static_cast<float>(j) * slope;
            outL[j] = wetL[j] + inL[j] * gain;
            if (mode != 2)
                outR[j] = wetR[j] + (mode == 0 ? inR[j] : inL[j]) * gain;
        }
    }

  private:
    /** 16 core samples: the core, the output filters and the levels. */
    void Core(const Reverb::SLumbraneCoefs& k, const float* fl, const float* fr, float* outL, float* outR)
    {
        using Reverb::WordFloat;
        float sumL[16], sumR[16], dryL[16], dryR[16];
        const float* g = mGatherBuf[mSel];
        float* w = mScatterBuf[mSel];
        auto tap = [g](int e, int i) { return g[16 * e + 15 - i]; };
        auto put = [w](int line, int i, float v) { w[16 * line + 15 - i] = v; };
        for (int i = 0; i < 16; ++i)
        {
            const float Lp = fl[i] * (WordFloat(k, 0) + WordFloat(k, 2));
            const float Rp = fr[i] * (WordFloat(k, 1) + WordFloat(k, 3));
            dryL[i] = Lp;
            dryR[i] = Rp;
            float xL = 0.5f * Lp, xR = 0.5f * Rp;
            for (int j = 1; j <= 5; ++j)
            {
                const float c = WordFloat(k, 3 * j + 3);
                float v = xL - c * tap(2 * j - 2, i);
                put(2 * j - 2, i, v);
                xL = c * v + tap(2 * j - 2, i);
                v = xR - c * tap(2 * j - 1, i);
                put(2 * j - 1, i, v);
                xR = c * v + tap(2 * j - 1, i);
            }
            put(10, i, xL);
            put(11, i, xR);
            const float eL = WordFloat(k, 80) * tap(10, i) + WordFloat(k, 81) * tap(12, i) +
                             WordFloat(k, 82) * tap(14, i) + WordFloat(k, 83) * tap(16, i);
            const float eR = WordFloat(k, 80) * tap(11, i) + WordFloat(k, 81) * tap(13, i) +
                             WordFloat(k, 82) * tap(15, i) + WordFloat(k, 83) * tap(17, i);
            const float aL = Biquad(k, 326, tap(18, i), mCrossL);
            const float aR = Biquad(k, 331, tap(19, i), mCrossR);
            const float tL = aR + eL, tR = eR - aL;
            float c = WordFloat(k, 88);
            float v = tL - c * tap(20, i);
            put(12, i, v);
            put(14, i, c * v + tap(20, i));
            v = tR - c * tap(21, i);
            put(13, i, v);
            put(15, i, c * v + tap(21, i));
            const float pL = OnePole(k, 300, tap(22, i), mToneL), pR = OnePole(k, 303, tap(23, i), mToneR);
            const float dL = Biquad(k, 306, pL, mDampL), dR = Biquad(k, 311, pR, mDampR);
            c = WordFloat(k, 91);
            v = dL - c * tap(24, i);
            put(16, i, v);
            put(18, i, c * v + tap(24, i));
            v = dR - c * tap(25, i);
            put(17, i, v);
            put(19, i, c * v + tap(25, i));
            const float qL = Biquad(k, 316, tap(26, i), mDampTapL),
                        qR = Biquad(k, 321, tap(27, i), mDampTapR);
            c = WordFloat(k, 96);
            v = qL - c * tap(28, i);
            put(20, i, v);
            put(22, i, c * v + tap(28, i));
            v = qR - c * tap(29, i);
            put(21, i, v);
            put(23, i, c * v + tap(29, i));
            // clang-format off
            const int gl[19] = {105, 109, 41, 42, 43, 44, 45, 46, 55, 56, 57, 107, 47, 48, 49, 50, 51, 64, 65};
            const int gr[19] = {106, 110, 41, 42, 43, 44, 45, 46, 69, 70, 71, 108, 47, 48, 49, 50, 51, 60, 61};
            // clang-format on
            float l = 0.0f, r = 0.0f;
            for (int m = 0; m < 19; ++m)
            {
                l += WordFloat(k, gl[m]) * tap(30 + 2 * m, i);
                r += (m == 4 ? -1.0f : 1.0f) * WordFloat(k, gr[m]) * tap(31 + 2 * m, i);
            }
            sumL[i] = l;
            sumR[i] = r;
        }
        // 13..15.
        for (int i = 0; i < 16; ++i)
        {
            sumL[i] = OnePole(k, 336, sumL[i], mOutL);
            sumR[i] = OnePole(k, 339, sumR[i], mOutR);
        }
        for (int i = 0; i < 16; ++i)
        {
            const float eqL = Biquad(k, 342, sumL[i], mEq);
            const float eqR = Biquad(k, 342, sumR[i], mEq);
            outL[i] = dryL[i] * mDry + eqL * mWet;
            outR[i] = dryR[i] * mDry + eqR * mWet;
        }
    }

    static float OnePole(const Reverb::SLumbraneCoefs& k, int word, float x, float* st)
    {
        const float y =
            QVR::Flush(Reverb::WordFloat(k, word + 1) * x + Reverb::WordFloat(k, word + 2) * st[1] -
                       Reverb::WordFloat(k, word) * st[0]);
        st[0] = y;
        st[1] = x;
        return y;
    }
    static float Biquad(const Reverb::SLumbraneCoefs& k, int word, float x, float* st)
    {
        using Reverb::WordFloat;
        const float y = QVR::Flush(WordFloat(k, word + 2) * x + WordFloat(k, word + 3) * st[2] +
                                   WordFloat(k, word + 4) * st[3] - WordFloat(k, word) * st[0] -
                                   WordFloat(k, word + 1) * st[1]);
        st[1] = st[0];
        st[0] = y;
        st[3] = st[2];
        st[2] = x;
        return y;
    }

    std::vector<float> mFifo = std::vector<float>(Reverb::cLumbraneFifoSamples, 0.0f);
    float mGatherBuf[2][68 * 16] = {};
    float mScatterBuf[2][24 * 16] = {};
    int mSel = 0, mWrite = 0;
    float mWet = 1.0f, mDry = 1.0f;
    float mBypass = 0.0f, mBypassCoef = 0.0f;
    int mBlock;
    float mLate[2][64] = {};
    std::unique_ptr<ReverbNumbers::Resampler> mResampler[2];
    float mCrossL[4] = {}, mCrossR[4] = {}, mToneL[2] = {}, mToneR[2] = {}, mDampL[4] = {}, mDampR[4] = {},
          mDampTapL[4] = {}, mDampTapR[4] = {}, mOutL[2] = {}, mOutR[2] = {}, mEq[4] = {};
};
} // namespace LumbraneTest
