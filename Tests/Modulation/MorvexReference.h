#pragma once
// The four-stage phaser written out plainly, step by step, with every number typed here: the four tapers,
// the sweep's exponents, the feedback, the gains, the stages. It shares nothing with the model but the record
// of a sample.
#include "TypedNumbers.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace MorvexTest
{
// clang-format off
inline const TypedNumbers::TaperPoints cTypedSpeed    = {{0.0, 0.15}, {0.25, 0.3}, {0.5, 1.0}, {0.75, 2.57}, {1.0, 11.0}};
inline const TypedNumbers::TaperPoints cTypedDepth    = {{0.15, 0.55}, {0.3, 0.5}, {1.0, 0.5}, {2.57, 0.4}, {11.0, 0.15}};
inline const TypedNumbers::TaperPoints cTypedFeedback = {{0.15, 0.25}, {0.3, 0.2}, {1.0, 0.15}, {2.57, 0.15}, {11.0, 0.15}};
inline const TypedNumbers::TaperPoints cTypedToKnob   = {{0.15, 0.0}, {0.3, 0.25}, {1.0, 0.5}, {2.57, 0.75}, {11.0, 1.0}};
// clang-format on

/** Block length by rate family. */
inline int32_t TypedBlock(float fs)
{
    return fs > 102000.0f ? 64 : (fs > 51000.0f ? 32 : 16);
}

/** The packet's values for a Rate knob 0..10 (Sync off) at fs. */
struct TypedPacket
{
    float rate, e, f, b, step;
};

inline TypedPacket MakeTypedPacket(float rateKnob, float fs)
{
    const float p = rateKnob * 0.1f;
    TypedPacket k{};
    k.rate = static_cast<float>(TypedNumbers::TaperLookup(cTypedSpeed, p));
    const auto d = static_cast<float>(TypedNumbers::TaperLookup(cTypedDepth, k.rate));
    const auto v = static_cast<float>(TypedNumbers::TaperLookup(cTypedFeedback, k.rate));
    k.step = k.rate * static_cast<float>(2 * TypedBlock(fs)) * (1.0f / fs);
    const float t = 0.42f * d + 0.4f, w = 0.4f - 0.4f * d;
    k.e = 4.605f * t + (std::log(6.2831853f / fs) + 4.605f);
    k.f = 4.605f * (t - w);
    k.b = (2.0f * v - v * v) * 0.9f;
    return k;
}

class Reference
{
  public:
    Reference(float fs, int channels, float rateKnob) : mFs(fs), mChannels(channels), N(TypedBlock(fs))
    {
        Set(rateKnob);
        mFeedbackGain = k.b * 0.6f - 0.1f;
        mRampFactor = 2.0f / (fs / static_cast<float>(N));
    }

    void Set(float rateKnob) { k = MakeTypedPacket(rateKnob, mFs); }

    /** Whole blocks (Mix 100 %, not bypassed); mono renders the input as both channels and averages them. */
    void Render(const std::vector<float>& left, const std::vector<float>& right, std::vector<float>& outLeft,
                std::vector<float>& outRight)
    {
        for (std::size_t b = 0; b + static_cast<std::size_t>(N) <= left.size();
             b += static_cast<std::size_t>(N))
        {
            float wetStep = 0.0f, dryStep = 0.0f, feedbackStep = 0.0f;
            Ramp(mWet, 2.0f * 0.5f - 0.5f * 0.5f, wetStep);
            Ramp(mDry, 1.0f - 0.5f * 0.5f, dryStep);
            Ramp(mFeedbackGain, k.b * 0.6f - 0.1f, feedbackStep);
            o += k.step;
            if (o > 1.0f)
                o -= 2.0f;
            u = u + (2.0f - u) * k.step;
            float t = u + o;
            while (t > 1.0f)
                t -= 2.0f;
            const float cl = std::exp(k.e - Sweep(o) * k.f), cr = std::exp(k.e - Sweep(t) * k.f);
            const float targets[4] = {0.8f * cl - 1.0f, cr - 1.0f, 0.8f * cr - 1.0f, cl - 1.0f}; // k0..k3
            float steps[4];
            for (int i = 0; i < 4; ++i)
                steps[i] = (targets[i] - c[i]) / static_cast<float>(N);
            for (std::size_t n = b; n < b + static_cast<std::size_t>(N); ++n)
            {
                for (int i = 0; i < 4; ++i)
                    c[i] += steps[i];
                const float xl = left[n], xr = mChannels == 2 ? right[n] : left[n];
                const float l = mWet * Stages(xl, mLastLeft, mLeft, c[3], c[0]) + mDry * xl;
                const float r = mWet * Stages(xr, mLastRight, mRight, c[1], c[2]) + mDry * xr;
                if (mChannels == 2)
                {
                    outLeft[n] = l;
                    outRight[n] = r;
                }
                else
                    outLeft[n] = 0.5f * (l + r);
                mFeedbackGain += feedbackStep;
                mWet += wetStep;
                mDry += dryStep;
            }
        }
    }

  private:
    static float Sweep(float x)
    {
        const float x2 = x * x;
        return 2.0f * x2 - x2 * x2;
    }
    /** A gain's step for the block: (target - current) x 2 / (fs / N); below 1e-6 the gain takes its target.
     */
    void Ramp(float& value, float target, float& step) const
    {
        step = (target - value) * mRampFactor;
        if (std::fabs(step) < 1.0e-6f)
        {
            value = target;
            step = 0.0f;
        }
    }
    float Stages(float x, float& last, float* s, float a, float b2) const
    {
        float p = x + mFeedbackGain * last;
        const float kk[4] = {a, b2, a, b2};
        for (int i = 0; i < 4; ++i)
        {
            const float y = s[i] + kk[i] * p;
            s[i] = p - kk[i] * y;
            p = y;
        }
        last = p;
        return p;
    }

    float mFs;
    int mChannels;
    int32_t N;
    TypedPacket k{};
    float mWet = 0.75f, mDry = 0.75f, mFeedbackGain = 0.0f, mRampFactor = 0.0f;
    float o = 0.0f, u = 2.0f;
    float c[4] = {};
    float mLeft[4] = {}, mRight[4] = {};
    float mLastLeft = 0.0f, mLastRight = 0.0f;
};
} // namespace MorvexTest
