/*
 * Renders the chorus/vibrato. The process function walks a range of contexts, skips any with a
 * missing record or a line length outside 4 .. cLineEntries - 3, and runs CChorus through
 * Modulation::ProcessFrame on the rest. BeginBlock fills the state's per-sample ramp steps and the
 * block's oscillator values. Render then consumes them from position `from` onward, possibly over
 * several calls. All evolving values live in SVantorState and are written back at the end of each
 * Render, so a block split across host buffers resumes where it stopped.
 */
#include "Vantor_Algorithm.h"

#include "QVR_Flush.h"

#include <cmath>
#include <cstdint>

namespace Vantor
{
namespace
{
/** Below this the integrator section of the input filter counts as silent once its input is. */
constexpr float cSilentSection = 1.0e-15f;

/** The chorus/vibrato seen by the frame: ramps and oscillator per block, the line per sample. */
template <int N> class CChorus
{
  public:
    static constexpr int32_t cBlock = N;
    static constexpr bool cStereoRenderInMono = true;

    // Holds references only; the model is built per context inside the process loop, so the
    // packets and state outlive it.
    CChorus(const SVantorSyncRateCoefs& coefs, const SVantorMixMatrix& matrix, SVantorState& state) noexcept
        : mCoefs(coefs), mMatrix(matrix), mState(state)
    {
    }

    int32_t Mode() const noexcept { return mState.mChannelMode; }
    Modulation::SFrameValues& Frame() noexcept { return mState.mFrame; }
    int32_t& BlockPosition() noexcept { return mState.mBlockPosition; }

    /** The ramps' steps towards the packets, then the block's oscillator values. */
    void BeginBlock() noexcept
    {
        SVantorState& s = mState;
        const float t = s.mRampFactor;
        // Each step is a fraction t of the remaining gap, added once per sample and recomputed
        // every block, so the value closes in exponentially. At 48000 Hz with a block of 16, t is
        // about 6.67e-4, and one block covers about 1.07 % of the gap. A step under 1e-9 snaps the
        // value to its target and stops the stepping.
        const auto ramp = [t](float& value, float target, float& step)
        {
            step = (target - value) * t;
            if (std::fabs(step) < 1.0e-9f)
            {
                value = target;
                step = 0.0f;
            }
        };
        ramp(s.mGains[0], mMatrix.mDryLeft, s.mSteps[kRampDryLeft]);
        ramp(s.mGains[1], mMatrix.mDryRight, s.mSteps[kRampDryRight]);
        ramp(s.mGains[2], mMatrix.mWetLeft, s.mSteps[kRampWetLeft]);
        ramp(s.mGains[3], mMatrix.mWetRight, s.mSteps[kRampWetRight]);
        ramp(s.mTap, mMatrix.mTap, s.mSteps[kRampTap]);
        ramp(s.mFeedback, s.mFeedbackTarget, s.mSteps[kRampFeedback]);
        // The sweep never reaches past the line: the depth is held below the room behind the base delay.
        const float room = static_cast<float>(s.mLineLength - 1) - s.mBaseDelay;
        const float depth = mCoefs.mDepth > 0.0f ? (mCoefs.mDepth < room ? mCoefs.mDepth : room) : 0.0f;
        ramp(s.mDepth, depth, s.mSteps[kRampDepth]);

        const float* table = mCoefs.mMode == kModeVibrato ? s.mVibratoTable : s.mChorusTable;
        const double step = mCoefs.mPhaseStep;
        // Capping the index at 1022 keeps the i + 1 read at entry 1023 or below, inside the table.
        const float last = mCoefs.mLookup.mLastIndex < 1022.0f ? mCoefs.mLookup.mLastIndex : 1022.0f;
        const float scale = mCoefs.mLookup.mIndexScale, minimum = mCoefs.mLookup.mInputMinimum;
        const float a = s.mLFOCoef;
        double phase = s.mPhase;
        float h = s.mLFOValue;
        for (int32_t j = 0; j < N; ++j)
        {
            // The phase wraps only when it passes 1.0; exactly 1.0 stays and is clamped to the
            // last index below.
            phase += step;
            if (phase > 1.0)
                phase -= 1.0;
            float x = (static_cast<float>(phase) - minimum) * scale;
            x = x > last ? last : (x > 0.0f ? x : 0.0f); // a NaN lands on 0
            const auto i = static_cast<int32_t>(x);
            const float f = x - static_cast<float>(i);
            const float v = (1.0f - f) * table[i] + f * table[i + 1];
            // One-pole smoothing of the table value: each sample moves h by a of the gap, and a is
            // 200 / rate, so at 48000 Hz that is about 0.0042 of the gap.
            h = h + (v - h) * a;
            s.mOscillator[j] = h;
        }
        s.mPhase = phase;
        s.mLFOValue = h;
    }

    void EndBlock() noexcept {}

    void Render(const float* in0, const float* in1, float* out0, float* out1, int32_t from,
                int32_t count) noexcept
    {
        SVantorState& s = mState;
        float* const line = s.mLine;
        const int32_t length = s.mLineLength;
        const float base = s.mBaseDelay, c = s.mFilterCoef;
        const float* steps = s.mSteps;
        float g0 = s.mGains[0], g1 = s.mGains[1], g2 = s.mGains[2], g3 = s.mGains[3];
        float tap = s.mTap, feedback = s.mFeedback, depth = s.mDepth;
        float s1 = s.mFilter1, s2 = s.mFilter2, s3 = s.mFilter3, s4 = s.mFilter4;
        int32_t w = s.mWrite;
        // The fixed tap walks down with the write position, A samples above it.
        int32_t p = w + s.mTapDistance;
        if (p >= length)
            p -= length;
        float f = s.mLastFraction;

        for (int32_t i = 0; i < count; ++i)
        {
            const float h = s.mOscillator[from + i];
            depth += steps[kRampDepth];
            const float delay = depth * h + base;
            const auto v = static_cast<int32_t>(delay);
            f = delay - static_cast<float>(v);
            // Both w and v are at most L - 1, so one subtraction brings q into 0 .. L - 1. The
            // reads at q + 1 .. q + 3 may then reach cells L .. L + 2, which are the guard cells.
            int32_t q = w + v;
            if (q >= length)
                q -= length;
            const float y0 = line[q], y1 = line[q + 1], y2 = line[q + 2], y3 = line[q + 3];
            // A Catmull-Rom cubic between y1 and y2 left at twice its value; the level factor
            // halves it. At f = 0 the result is y1 × (0.91 + 0.09 h), so it is unity at h = 1 and
            // 0.91 at h = 0.
            const float wet =
                (((((y1 - y2) * 3.0f - y0 + y3) * f + (4.0f * y2 + 2.0f * y0 - (5.0f * y1 + y3))) * f + y2 -
                  y0) *
                     f +
                 2.0f * y1) *
                (0.045f * h + 0.455f);

            g0 += steps[kRampDryLeft];
            g1 += steps[kRampDryRight];
            g2 += steps[kRampWetLeft];
            g3 += steps[kRampWetRight];
            // Before w wraps from 0 to L - 1, cells 0 .. 2 are copied into the guard cells, so a
            // read running past the end sees the newest samples.
            if (w > 0)
                --w;
            else
            {
                line[length] = line[0];
                line[length + 1] = line[1];
                line[length + 2] = line[2];
                w = length - 1;
            }
            // Moves the tap down in step with w, wrapping from 0 to L - 1.
            p = (p > 0 ? p : length) - 1;
            tap += steps[kRampTap];
            const float xl = in0[i], xr = in1[i];
            // Only the left output receives the fixed tap.
            out0[i] = g2 * wet + g0 * xl + tap * line[p];
            const float right = g3 * wet + g1 * xr;
            // The right sum is always computed, but it is stored only when a second output buffer
            // is given.
            if (out1 != nullptr)
                out1[i] = right;

            feedback += steps[kRampFeedback];
            // The line's input is feedback × wet plus the two inputs, through two one-poles with
            // coefficient C and then the integrator pair. QVR::Flush is applied to each state.
            s1 = QVR::Flush(s1 + (feedback * wet + xl + xr - s1) * c);
            const float s2next = QVR::Flush(s2 + (s1 - s2) * c);
            s3 = QVR::Flush(s3 + (s2 + s2next - s4 - s3) * c);
            s4 = QVR::Flush(s4 + c * s3);
            // Once the one-poles are silent the integrator pair dies away too: flushing s3 alone would hold
            // s4 at a tiny constant for ever.
            if (s2next == 0.0f && std::fabs(s3) < cSilentSection && std::fabs(s4) < cSilentSection)
                s3 = s4 = 0.0f;
            s2 = s2next;
            // The new sample is written after the read, at the position just vacated by the
            // decrement.
            line[w] = s4;
        }

        // Writing every running value back lets the next Render, whether in the same block or the
        // next call, continue without a jump.
        s.mWrite = w;
        s.mGains[0] = g0;
        s.mGains[1] = g1;
        s.mGains[2] = g2;
        s.mGains[3] = g3;
        s.mTap = tap;
        s.mFeedback = feedback;
        s.mDepth = depth;
        s.mLastFraction = f;
        s.mFilter1 = s1;
        s.mFilter2 = s2;
        s.mFilter3 = s3;
        s.mFilter4 = s4;
    }

  private:
    const SVantorSyncRateCoefs& mCoefs;
    const SVantorMixMatrix& mMatrix;
    SVantorState& mState;
};
} // namespace

template <int N, int Unused>
void Vantor_AlgorithmProcessFunction(SVantor_Alg_Context* const* begin, const void* end) noexcept
{
    static_assert(N == 16 || N == 32 || N == 64, "blocks of 16, 32 or 64 samples by rate family");
    // A null range bound processes nothing.
    if (begin == nullptr || end == nullptr)
        return;
    for (SVantor_Alg_Context* const* it = begin; it < static_cast<SVantor_Alg_Context* const*>(end); ++it)
    {
        SVantor_Alg_Context* context = *it;
        if (context == nullptr || context->mCoefs == nullptr || context->mMatrix == nullptr ||
            context->mState == nullptr)
            continue;
        SVantorState& state = *context->mState;
        // A state whose line does not fit its block (never one the parameter object wrote) is not run.
        if (state.mLineLength < 4 || state.mLineLength > cLineEntries - 3)
            continue;
        CChorus<N> model(*context->mCoefs, *context->mMatrix, state);
        Modulation::ProcessFrame(context->mFrame, model);
    }
}

template void Vantor_AlgorithmProcessFunction<16, 0>(SVantor_Alg_Context* const*, const void*) noexcept;
template void Vantor_AlgorithmProcessFunction<32, 0>(SVantor_Alg_Context* const*, const void*) noexcept;
template void Vantor_AlgorithmProcessFunction<64, 0>(SVantor_Alg_Context* const*, const void*) noexcept;
} // namespace Vantor
