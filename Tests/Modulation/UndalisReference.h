#pragma once
// The photocell phaser's render at 44.1/48 kHz written plainly in the order its blocks are specified: each
// stage runs over the whole block before the next (filters over 16 samples, the 2x interpolation to 32, the
// upper sections over 32, every second sample kept, the lower sections over 16). The process function
// interleaves these stages sample by sample so a block may stay open between host calls; this reference
// shows the interleaving changes nothing.
#include "Undalis_State.h"

#include "QVR_Flush.h"

#include <vector>

namespace UndalisTest
{
class Reference
{
  public:
    Reference(const Undalis::SUndalisCoefs& coefs, const Undalis::SUndalisState& start) : k(coefs), s(start)
    {
    }

    /** Renders whole blocks of 16 samples (mix 100 %, not bypassed: the frame leaves the render as it is). */
    std::vector<float> Render(const std::vector<float>& left, const std::vector<float>& right, bool stereo,
                              std::vector<float>* rightOut)
    {
        std::vector<float> out(left.size());
        if (rightOut != nullptr)
            rightOut->assign(left.size(), 0.0f);
        for (std::size_t b = 0; b + 16 <= left.size(); b += 16)
        {
            // Volume.
            s.mVolumeSmoothed =
                QVR::Flush(s.mVolumeSmoothed + (k.mVolume - s.mVolumeSmoothed) * s.mVolumeFactor);
            s.mVolume = s.mVolumeSmoothed;
            // LFO and lamp.
            s.mLFOPosition += s.mLFOStep;
            if (s.mLFOPosition > k.mLFOUpper)
                s.mLFOStep = k.mLFOFall;
            if (s.mLFOPosition < k.mLFOLower)
                s.mLFOStep = k.mLFORise;
            const float v = std::min(1.0f, std::max(0.0f, s.mLFOPosition));
            const float volts = (2.0f * v * v - v * v * v * v) * k.mLFODepth + k.mLFOOffset;
            s.mLamp = QVR::Flush(k.mLampLagA * volts - k.mLampLagB * s.mLamp);
            // Table row and the ramps towards it.
            float w = (s.mLamp - s.mLampLookup.mInputMinimum) * s.mLampLookup.mIndexScale;
            w = w > s.mLampLookup.mLastIndex ? s.mLampLookup.mLastIndex : std::max(w, 0.0f);
            const int i = static_cast<int>(w);
            const float phi = w - static_cast<float>(i);
            float target[4], step[4];
            for (int c = 0; c < 4; ++c)
            {
                target[c] = phi * k.mTable[i + 1][c] + (1.0f - phi) * k.mTable[i][c];
                step[c] = (target[c] - s.mRamp[c]) / ((c >= 2 && !stereo) ? 32.0f : 16.0f);
            }
            if (stereo)
            {
                for (int ch = 0; ch < 2; ++ch)
                {
                    const std::vector<float>& in = ch == 0 ? left : right;
                    float ramp[4] = {s.mRamp[0], s.mRamp[1], s.mRamp[2], s.mRamp[3]};
                    float x[16], y[16];
                    for (int n = 0; n < 16; ++n)
                        x[n] = in[b + n];
                    Pair(s.mPairs[2 * ch + 1], x, y, 16, ramp + 2, step + 2, k.mLeakHigh, k.mCellLag2A,
                         k.mCellLag2B);
                    Pair(s.mPairs[2 * ch], y, y, 16, ramp, step, k.mLeakLow, k.mCellLagA, k.mCellLagB);
                    std::vector<float>& o = ch == 0 ? out : *rightOut;
                    for (int n = 0; n < 16; ++n)
                        o[b + n] = (x[n] * k.mDryGain + y[n] * k.mWetGain) * s.mVolume;
                }
            }
            else
            {
                float x[16];
                for (int n = 0; n < 16; ++n)
                    x[n] = left[b + n];
                for (Undalis::SInputFilter& f : s.mFilters)
                    for (float& sample : x)
                    {
                        const float y = QVR::Flush(f.mB0 * sample + f.mB1 * f.mInput - f.mA1 * f.mOutput);
                        f.mInput = sample;
                        f.mOutput = y;
                        sample = y;
                    }
                // 2x: per input, two outputs from the last 12 inputs, newest first.
                float doubled[32];
                for (int n = 0; n < 16; ++n)
                {
                    mHistory.insert(mHistory.begin(), x[n]);
                    mHistory.resize(12);
                    for (int phase = 0; phase < 2; ++phase)
                    {
                        float sum = 0.0f;
                        for (int h = 0; h < 12; ++h)
                            sum += mHistory[static_cast<std::size_t>(h)] * s.mUp2Coefs.mCoefs[12 * phase + h];
                        doubled[2 * n + phase] = sum;
                    }
                }
                float ramp[4] = {s.mRamp[0], s.mRamp[1], s.mRamp[2], s.mRamp[3]};
                float upper[32], kept[16], wet[16];
                Pair(s.mPairs[1], doubled, upper, 32, ramp + 2, step + 2, k.mLeakHigh, k.mCellLag2A,
                     k.mCellLag2B);
                for (int n = 0; n < 16; ++n)
                    kept[n] = upper[2 * n];
                Pair(s.mPairs[0], kept, wet, 16, ramp, step, k.mLeakLow, k.mCellLagA, k.mCellLagB);
                for (int n = 0; n < 16; ++n)
                    out[b + n] = (doubled[2 * n] * k.mDryGain + wet[n] * k.mWetGain) * s.mVolume;
            }
            for (int c = 0; c < 4; ++c)
                s.mRamp[c] = target[c];
        }
        return out;
    }

  private:
    static void Pair(Undalis::SAllPassPair& p, const float* x, float* y, int count, float* ramp,
                     const float* step, float leak, float lagA, float lagB)
    {
        for (int n = 0; n < count; ++n)
        {
            const float j1 = (x[n] - p.mG1 * p.mS1) + p.mS1;
            const float y1 = ((p.mG1 * j1 - j1) + p.mS1) - leak * x[n];
            const float j2 = (y1 - p.mG2 * p.mS2) + p.mS2;
            y[n] = ((p.mG2 * j2 - j2) + p.mS2) - leak * y1;
            p.mS1 = QVR::Flush(j1);
            p.mS2 = QVR::Flush(j2);
            ramp[0] += step[0];
            ramp[1] += step[1];
            p.mG1 = QVR::Flush(ramp[0] * lagA - p.mG1 * lagB);
            p.mG2 = QVR::Flush(ramp[1] * lagA - p.mG2 * lagB);
        }
    }

    const Undalis::SUndalisCoefs& k;
    Undalis::SUndalisState s;
    std::vector<float> mHistory = std::vector<float>(12, 0.0f);
};
} // namespace UndalisTest
