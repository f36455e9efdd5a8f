#include "Morvex_Algorithm.h"

#include "QVR_Flush.h"

#include <cmath>
#include <cstdint>

namespace Morvex
{
namespace
{
/** The sweep s(x) = 2 x^2 - x^4: 0 at rest, 1 at either end of the phase. */
inline float Sweep(float x) noexcept
{
    const float x2 = x * x;
    return 2.0f * x2 - x2 * x2;
}

/** exp(e - s f), held where every stage stays stable (a coefficient within -1 .. 1). */
inline float Corner(float e, float s, float f) noexcept
{
    const float c = std::exp(e - s * f);
    return c > 0.0f ? (c < 1.99f ? c : 1.99f) : 0.0f; // a NaN lands on 0
}

/** Four all-pass stages with coefficients a, b, a, b and the feedback from the last; returns the last output.
    The states are flushed once per block (EndBlock): from above 3e-20 no state can fall to a denormal within
   a block. */
inline float Stages(float x, float feedback, float& last, float* s, float a, float b) noexcept
{
    float p = x + feedback * last;
    const float k[4] = {a, b, a, b};
    for (int i = 0; i < 4; ++i)
    {
        const float y = s[i] + k[i] * p;
        s[i] = p - k[i] * y;
        p = y;
    }
    last = p;
    return p;
}

template <int N> class CPhaser
{
  public:
    static constexpr int32_t cBlock = N;
    static constexpr bool cStereoRenderInMono = true;

    CPhaser(const SMrvxPhaserCoefs& coefs, SMrvxPhaserState& state) noexcept : mCoefs(coefs), mState(state) {}

    int32_t Mode() const noexcept { return mState.mChannelMode; }
    Modulation::SFrameValues& Frame() noexcept { return mState.mFrame; }
    int32_t& BlockPosition() noexcept { return mState.mBlockPosition; }

    /** The gains' ramps, then the control update of the block's first sample. */
    void BeginBlock() noexcept
    {
        SMrvxPhaserState& s = mState;
        const SMrvxPhaserCoefs& c = mCoefs;
        const float g = s.mRampFactor, a = c.mWetDry;
        const auto ramp = [g](float current, float target, float& value, float& step)
        {
            step = (target - current) * g;
            if (std::fabs(step) < 1.0e-6f)
            {
                value = target;
                step = 0.0f;
            }
        };
        ramp(s.mWetGain, 2.0f * a - a * a, s.mWetGain, s.mGainSteps[0]);
        ramp(s.mDryGain, 1.0f - a * a, s.mDryGain, s.mGainSteps[1]);
        ramp(s.mFeedbackGain, c.mFeedback * 0.6f - 0.1f, s.mFeedbackGain, s.mFeedbackStep);

        // Control update: the oscillator, the right channel's offset phase and the coefficients' glide.
        const float step = c.mPhaseStep;
        float o = s.mPhase + step;
        if (o > 1.0f)
            o -= 2.0f;
        s.mOffset = s.mOffset + (c.mOffset - s.mOffset) * step;
        float t = s.mOffset + o;
        for (int i = 0; i < 4 && t > 1.0f; ++i)
            t -= 2.0f;
        if (!(t <= 1.0f && t > -3.0f)) // an offset the packet never carries: follow the left phase
            t = o;
        s.mPhase = o;
        s.mPhaseRight = t;
        const float cl = Corner(c.mSweepRest, Sweep(o), c.mSweepSpan);
        const float cr = Corner(c.mSweepRest, Sweep(t), c.mSweepSpan);
        const float inverse = 1.0f / static_cast<float>(N);
        s.mK3Step = (cl - 1.0f - s.mK3) * inverse;
        s.mK0Step = (0.8f * cl - 1.0f - s.mK0) * inverse;
        s.mK1Step = (cr - 1.0f - s.mK1) * inverse;
        s.mK2Step = (0.8f * cr - 1.0f - s.mK2) * inverse;
        s.mCounter = N;
    }

    void EndBlock() noexcept
    {
        SMrvxPhaserState& s = mState;
        for (int i = 0; i < 4; ++i)
        {
            s.mLeft[i] = QVR::Flush(s.mLeft[i]);
            s.mRight[i] = QVR::Flush(s.mRight[i]);
        }
        s.mLastLeft = QVR::Flush(s.mLastLeft);
        s.mLastRight = QVR::Flush(s.mLastRight);
    }

    void Render(const float* in0, const float* in1, float* out0, float* out1, int32_t from,
                int32_t count) noexcept
    {
        SMrvxPhaserState& s = mState;
        float k0 = s.mK0, k1 = s.mK1, k2 = s.mK2, k3 = s.mK3;
        float wet = s.mWetGain, dry = s.mDryGain, feedback = s.mFeedbackGain;
        float yl = s.mLastLeft, yr = s.mLastRight;
        for (int32_t i = 0; i < count; ++i)
        {
            if (from + i > 0)
                --s.mCounter;
            k0 += s.mK0Step;
            k1 += s.mK1Step;
            k2 += s.mK2Step;
            k3 += s.mK3Step;
            const float xl = in0[i], xr = in1[i];
            out0[i] = wet * Stages(xl, feedback, yl, s.mLeft, k3, k0) + dry * xl;
            const float right = wet * Stages(xr, feedback, yr, s.mRight, k1, k2) + dry * xr;
            if (out1 != nullptr)
                out1[i] = right;
            feedback += s.mFeedbackStep;
            wet += s.mGainSteps[0];
            dry += s.mGainSteps[1];
        }
        s.mK0 = k0;
        s.mK1 = k1;
        s.mK2 = k2;
        s.mK3 = k3;
        s.mWetGain = wet;
        s.mDryGain = dry;
        s.mFeedbackGain = feedback;
        s.mLastLeft = yl;
        s.mLastRight = yr;
    }

  private:
    const SMrvxPhaserCoefs& mCoefs;
    SMrvxPhaserState& mState;
};
} // namespace

template <int N, int Unused>
void Morvex_AlgorithmProcessFunction(SMorvexAlg_Context* const* begin, const void* end) noexcept
{
    static_assert(N == 16 || N == 32 || N == 64, "blocks of 16, 32 or 64 samples by rate family");
    Modulation::ProcessInstances(begin, end,
                                 [](SMorvexAlg_Context& c) { return CPhaser<N>(*c.mCoefs, *c.mState); });
}

template void Morvex_AlgorithmProcessFunction<16, 0>(SMorvexAlg_Context* const*, const void*) noexcept;
template void Morvex_AlgorithmProcessFunction<32, 0>(SMorvexAlg_Context* const*, const void*) noexcept;
template void Morvex_AlgorithmProcessFunction<64, 0>(SMorvexAlg_Context* const*, const void*) noexcept;
} // namespace Morvex
