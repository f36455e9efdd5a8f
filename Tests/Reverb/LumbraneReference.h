#pragma once
// The multi-type reverb written plainly, step by step in its own order, per sample, whole blocks of 16 at the
// 44.1/48 kHz family: the DMA copies done in place on a FIFO array, the core sample after sample with every
// filter in its textbook form, then output filters, the mono average and the frame's bypass helper. The
// process function is compared with it.
#include "Lumbrane_Coefs.h"

#include "Ferrow_BypassSmoothing.h"
#include "Ferrow_Smoothing.h"
#include "QVR_Flush.h"

#include <vector>

namespace LumbraneTest
{
class Reference
{
  public:
    Reference(float lastWet, float lastDry)
    {
        mWet = lastWet;
        mDry = lastDry;
        float c = 0.0f, oneMinusC = 0.0f;
        Ferrow::SetSmoothingCoeffs(c, oneMinusC, 3000.0f, 0.04f);
        mBypass = {0.0f, 2.0f * oneMinusC, 0.0f};
    }

    /** One block of 16 samples. mode: 0 stereo, 1 mono to stereo, 2 mono (only inL and outL used). */
    void Block(const Reverb::SLumbraneCoefs& k, const float* inL, const float* inR, float* outL, float* outR,
               int32_t bypass, int mode)
    {
        using Reverb::WordFloat;
        using Reverb::WordInt;
        constexpr int F = Reverb::cLumbraneFifoSamples;
        // 1. Levels.
        mWet = QVR::Flush(mWet + (k.mWet - mWet) * 1.0f);
        mDry = QVR::Flush(mDry + (k.mDry - mDry) * 1.0f);
        // 2, 3. Scatter, then gather, at the write position.
        const int half = WordInt(k, 111);
        for (int e = 0; e < 24; ++e)
            for (int p = 0; p < 16; ++p)
                mFifo[((mWrite * 4 + k.mScatterOffsets[half][e]) / 4 + p) % F] = mScatterBuf[mSel][16 * e + p];
        for (int e = 0; e < 68; ++e)
            for (int p = 0; p < 16; ++p)
                mGatherBuf[mSel][16 * e + p] = mFifo[((mWrite * 4 + k.mGatherOffsets[half][e]) / 4 + p) % F];
        // 4.
        mWrite = (mWrite - 16 + F) % F;
        mSel = 1 - mSel;
        // 5. Input fade.
        mBypass.mSmoothed = QVR::Flush(mBypass.mSmoothed + (bypass - mBypass.mSmoothed) * mBypass.mCoefficient);
        mBypass.mRampEnd = mBypass.mSmoothed;
        const float fade = 1.0f - mBypass.mSmoothed;
        float fl[16], fr[16];
        for (int i = 0; i < 16; ++i)
        {
            fl[i] = inL[i] * fade;
            fr[i] = (mode == 0 ? inR[i] : inL[i]) * fade;
        }
        // 7. The core.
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
            const float qL = Biquad(k, 316, tap(26, i), mDampTapL), qR = Biquad(k, 321, tap(27, i), mDampTapR);
            c = WordFloat(k, 96);
            v = qL - c * tap(28, i);
            put(20, i, v);
            put(22, i, c * v + tap(28, i));
            v = qR - c * tap(29, i);
            put(21, i, v);
            put(23, i, c * v + tap(29, i));
            const int gl[19] = {105, 109, 41, 42, 43, 44, 45, 46, 55, 56, 57, 107, 47, 48, 49, 50, 51, 64, 65};
            const int gr[19] = {106, 110, 41, 42, 43, 44, 45, 46, 69, 70, 71, 108, 47, 48, 49, 50, 51, 60, 61};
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
            float right = dryR[i] * mDry + eqR * mWet;
            // 9. Mono: the average of the two halves.
            if (mode == 2)
                outL[i] = (outL[i] + right) * 0.5f;
            else
                outR[i] = right;
        }
        // 10. Dry bypass.
        const float* ins[2] = {inL, mode == 0 ? inR : inL};
        float* outs[2] = {outL, outR};
        Ferrow::ProcessBypassSmoothingPreserveTailEnd<16>(ins, outs, mBypass, bypass, mode);
    }

  private:
    static float OnePole(const Reverb::SLumbraneCoefs& k, int word, float x, float* st)
    {
        const float y = QVR::Flush(Reverb::WordFloat(k, word + 1) * x + Reverb::WordFloat(k, word + 2) * st[1] -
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
    Ferrow::SSmoothBypassState mBypass{};
    float mCrossL[4] = {}, mCrossR[4] = {}, mToneL[2] = {}, mToneR[2] = {}, mDampL[4] = {}, mDampR[4] = {},
          mDampTapL[4] = {}, mDampTapR[4] = {}, mOutL[2] = {}, mOutR[2] = {}, mEq[4] = {};
};
} // namespace LumbraneTest
