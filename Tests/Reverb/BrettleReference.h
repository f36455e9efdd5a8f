#pragma once
// The spring reverb written plainly, step by step in its own order, whole blocks of 16 at the 44.1/48 kHz
// family: the DMA copies done in place on a FIFO array, the smoothers, the faded input, the driver, the group
// mixing, the dispersion chains section by section, the scatter, the working copy with its gains and
// one-poles, the output and the bypass ramp. The process function is compared with it.
#include "Brettle_Algorithm.h"
#include "Brettle_FilterSets.h"
#include "Brettle_State.h"

#include "QVR_Flush.h"

#include <cstring>
#include <vector>

namespace BrettleTest
{
class Reference
{
  public:
    /** Starts from a state block as the parameter object sets it up (offsets, smoothers, cascades). */
    explicit Reference(const Reverb::SBrettleState& start) : s(start) {}

    void Block(const Reverb::SBrettleCoefs& k, const float* x, float* out, int32_t bypassOn)
    {
        constexpr int F = Reverb::cBrettleFifoSamples;
        // 1. DMA at the write position, then the position and the selector move on.
        for (int line = 0; line < 16; ++line)
            for (int i = 0; i < 16; ++i)
                mFifo[(s.mWritePosition + s.mScatterOffsets[line] / 4 + i) % F] = s.mScatter[s.mSelector][16 * line + i];
        for (int line = 0; line < 16; ++line)
            for (int i = 0; i < 16; ++i)
                s.mGather[s.mSelector][16 * line + i] = mFifo[(s.mWritePosition + s.mGatherOffsets[line] / 4 + i) % F];
        s.mWritePosition = (s.mWritePosition + 16) % F;
        s.mSelector = 1 - s.mSelector;
        // 2. Bypass.
        const float bypass = bypassOn ? 1.0f : 0.0f;
        s.mBypassCurrent = QVR::Flush(s.mBypassCurrent + (bypass - s.mBypassCurrent) * s.mBypassCoef);
        const float u = (s.mBypassCurrent - s.mRamp) / 17.0f;
        // 3. Smoothers.
        const float targets[18] = {k.mWet,         k.mLineGains[0], k.mLineGains[3], k.mLineGains[8],
                                   k.mLineGains[11], k.mPole,       k.mOnePoleB[0],  k.mOnePoleB[1],
                                   k.mOnePoleB[2], k.mOnePoleB[3],  k.mOnePoleB[4],  k.mOnePoleB[5],
                                   k.mOnePoleB[6], k.mOnePoleB[7],  k.mOnePoleB[8],  k.mOnePoleB[9],
                                   k.mOnePoleB[10], k.mOnePoleB[11]};
        for (int m = 0; m < 18; ++m)
            s.mSmoothers[m].mCurrent =
                QVR::Flush(s.mSmoothers[m].mCurrent + (targets[m] - s.mSmoothers[m].mCurrent) * s.mSmoothers[m].mCoef);
        const float wet = s.mSmoothers[0].mCurrent, dry = 1.0f - wet;
        // 4. Faded input.
        float faded[16];
        for (int j = 0; j < 16; ++j)
            faded[j] = x[j] * (1.0f - s.mRamp - static_cast<float>(j) * u);
        // 5..8 per sample.
        const Reverb::SBrettleDispersionSet& chains = Reverb::BrettleDispersionSet(s.mFilterSet);
        for (int j = 0; j < 16; ++j)
        {
            float e = faded[j];
            for (int c = 0; c < 2; ++c)
            {
                e *= s.mCascades[c].mGain;
                for (int q = 0; q < 4; ++q)
                {
                    const float* f = s.mCascades[c].mSections[q];
                    float* w = mCascade[c][q];
                    const float v = e + f[2] * w[0] + f[3] * w[1];
                    e = v + f[0] * w[0] + f[1] * w[1];
                    w[1] = w[0];
                    w[0] = v;
                }
            }
            float d[16], q[16];
            for (int line = 0; line < 16; ++line)
                d[line] = mWorking[16 * line + j];
            Reverb::MixBrettleGroup(s.mRotations, d, q);
            Reverb::MixBrettleGroup(s.mRotations, d + 8, q + 8);
            q[0] += e;
            q[8] += e;
            const int lines[4] = {0, 3, 8, 11};
            for (int c = 0; c < 4; ++c)
            {
                float v = q[lines[c]];
                for (int sec = 0; sec < 20; ++sec)
                {
                    const Reverb::SBrettleSection& f = chains.mChains[c][sec];
                    float* w = mChains[c][sec];
                    const float m = v + f.A1 * w[0] + f.A2 * w[1];
                    v = f.b0 * m + f.b1 * w[0] + f.b2 * w[1];
                    w[1] = w[0];
                    w[0] = m;
                }
                q[lines[c]] = v;
            }
            for (int line = 0; line < 16; ++line)
                s.mScatter[s.mSelector][16 * line + j] = q[line];
        }
        // 9. The working copy from the gathered lines.
        const float* g = s.mGather[s.mSelector];
        const int gainLines[4] = {0, 3, 8, 11};
        for (int c = 0; c < 4; ++c)
            for (int j = 0; j < 16; ++j)
                mWorking[16 * gainLines[c] + j] = s.mSmoothers[1 + c].mCurrent * g[16 * gainLines[c] + j];
        const int poleLines[12] = {1, 2, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15};
        for (int p = 0; p < 12; ++p)
            for (int j = 0; j < 16; ++j)
            {
                mPoles[p] = QVR::Flush(s.mSmoothers[6 + p].mCurrent * g[16 * poleLines[p] + j] -
                                       s.mSmoothers[5].mCurrent * mPoles[p]);
                mWorking[16 * poleLines[p] + j] = mPoles[p];
            }
        // 10, 12.
        for (int j = 0; j < 16; ++j)
        {
            const float core = (mWorking[16 * 2 + j] + mWorking[16 * 10 + j]) * wet;
            out[j] = core + dry * faded[j] + s.mRamp * x[j];
            s.mRamp += u;
        }
    }

  private:
    Reverb::SBrettleState s;
    std::vector<float> mFifo = std::vector<float>(Reverb::cBrettleFifoSamples, 0.0f);
    float mWorking[256] = {};
    float mCascade[2][4][2] = {};
    float mChains[4][20][2] = {};
    float mPoles[12] = {};
};
} // namespace BrettleTest
