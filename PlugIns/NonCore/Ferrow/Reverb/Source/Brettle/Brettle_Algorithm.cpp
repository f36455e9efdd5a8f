// The spring reverb's real-time side.
//
// Per block of N host samples (StartBlock): the DMA objects scatter the lines' inputs of the block before and
// gather their outputs for the next one, the write position rises 16 samples, the buffer pair flips, the bypass
// smoother steps and the 18 coefficient smoothers move once.
// The core at 16 samples a block:
//   the gathered lines, lines 0, 3, 8, 11 scaled and the other twelve through one-pole low-passes, become this
//   block's line outputs (PrepareLineOutputs); the output hears lines 2 and 10 of them;
//   per sample range (RunCore): the faded input through the driver and pickup cascades is the excitation; each
//   group of eight lines is mixed from the block before's outputs (a Householder reflection of four lines and
//   three plane rotations), the excitation added to lines 0 and 8, lines 0, 3, 8, 11 through their dispersion
//   chains (the four side by side, section after section), and the result scattered into the lines.
// What enters a line is flushed; the sections' states are cleared chain by chain once they all fall quiet.
// At 88.2/96 and 176.4/192 kHz the faded input is decimated to the core rate and the springs' output
// interpolated back, one block later; the dry and bypass paths stay at the host rate.
#include "Brettle_Algorithm.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <algorithm>

namespace Reverb
{
namespace
{
constexpr int B = cBrettleBurst;

bool IsComplete(const SSpringAlg_Context& c) noexcept
{
    return c.mInputs != nullptr && c.mOutputs != nullptr && c.mBufferLength != nullptr && c.mCoefs != nullptr &&
           c.mState != nullptr && c.mDelayLines != nullptr && c.mScatter != nullptr && c.mGather != nullptr &&
           c.mInputs[0] != nullptr && c.mOutputs[0] != nullptr;
}

inline void Smooth(SBrettleSmoother& s, float target) noexcept
{
    s.mCurrent = QVR::Flush(s.mCurrent + (target - s.mCurrent) * s.mCoef);
}

/**
 * Once a block: a chain of sections whose every state has fallen below the flush threshold is cleared. The
 * states are not flushed one by one: inside a narrow all-pass they run far above its output, and zeroing them
 * singly near their zero crossings keeps the springs murmuring just above the threshold for ever; left alone
 * they would end in a subnormal limit cycle. Cleared as a whole, the chain falls silent long before any state
 * gets near the subnormal range.
 */
template <std::size_t N> void ClearIfQuiet(float (&states)[N][2]) noexcept
{
    bool quiet = true;
    for (const auto& w : states)
        quiet = quiet && QVR::Flush(w[0]) == 0.0f && QVR::Flush(w[1]) == 0.0f;
    if (quiet)
        for (auto& w : states)
            w[0] = w[1] = 0.0f;
}

/** ClearIfQuiet for the dispersion chains, kept side by side: each chain (lane) on its own. */
inline void ClearQuietChains(float (&states)[cBrettleDispersionSections][2][cBrettleChains]) noexcept
{
    for (int c = 0; c < cBrettleChains; ++c)
    {
        bool quiet = true;
        for (const auto& section : states)
            quiet = quiet && QVR::Flush(section[0][c]) == 0.0f && QVR::Flush(section[1][c]) == 0.0f;
        if (quiet)
            for (auto& section : states)
                section[0][c] = section[1][c] = 0.0f;
    }
}

/** The per-block steps before any sample of the block is processed. */
template <int N> void StartBlock(const SSpringAlg_Context& c, float bypass) noexcept
{
    SBrettleState& s = *c.mState;
    const SBrettleCoefs& k = *c.mCoefs;

    const int32_t selector = s.mSelector & 1;
    const auto base = static_cast<uint32_t>(s.mWritePosition) * 4u;
    float* fifo = c.mDelayLines->mFifo;
    PostReverbDma(*c.mScatter, fifo, cBrettleFifoBytes, s.mScatter[selector], s.mScatterOffsets, cBrettleLines,
                  base);
    PostReverbDma(*c.mGather, fifo, cBrettleFifoBytes, s.mGather[selector], s.mGatherOffsets, cBrettleLines, base);
    s.mWritePosition = (s.mWritePosition + B) & (cBrettleFifoSamples - 1);
    s.mSelector = 1 - selector;

    for (auto& cascade : s.mCascadeState)
        ClearIfQuiet(cascade);
    ClearQuietChains(s.mDispersionState);

    s.mBypassCurrent = QVR::Flush(s.mBypassCurrent + (bypass - s.mBypassCurrent) * s.mBypassCoef);
    s.mRampStep = (s.mBypassCurrent - s.mRamp) / static_cast<float>(N + 1);
    s.mRampStart = s.mRamp;

    Smooth(s.mSmoothers[eBrettleSmoothWet], k.mWet);
    for (int g = 0; g < 4; ++g)
        Smooth(s.mSmoothers[eBrettleSmoothGains + g], k.mLineGains[cBrettleChainLines[g]]);
    Smooth(s.mSmoothers[eBrettleSmoothPole], k.mPole);
    for (int i = 0; i < cBrettleOnePoles; ++i)
        Smooth(s.mSmoothers[eBrettleSmoothOnePoleB + i], k.mOnePoleB[i]);
    s.mCoreWet = s.mSmoothers[eBrettleSmoothWet].mCurrent;
    s.mCoreDry = 1.0f - s.mCoreWet;
    for (int g = 0; g < 4; ++g)
        s.mGains[g] = s.mSmoothers[eBrettleSmoothGains + g].mCurrent;
    const float a = -s.mSmoothers[eBrettleSmoothPole].mCurrent;
    for (int i = 0; i < cBrettleOnePoles; ++i)
    {
        s.mOnePole[i][0] = s.mSmoothers[eBrettleSmoothOnePoleB + i].mCurrent;
        s.mOnePole[i][1] = a;
    }
}

/** This block's line outputs from the lines gathered in the block before, into the working copy not in use. */
void PrepareLineOutputs(SBrettleState& s) noexcept
{
    const float* in = s.mGather[s.mSelector & 1];
    float* out = s.mWorking[1 - (s.mWorkingIndex & 1)];
    for (int g = 0; g < 4; ++g)
    {
        const int line = cBrettleChainLines[g];
        for (int i = 0; i < B; ++i)
            out[B * line + i] = s.mGains[g] * in[B * line + i];
    }
    for (int p = 0; p < cBrettleOnePoles; ++p)
    {
        const int line = cBrettleOnePoleLines[p];
        const float b = s.mOnePole[p][0], a = s.mOnePole[p][1];
        float y = s.mOnePoleState[p];
        for (int i = 0; i < B; ++i)
        {
            y = QVR::Flush(b * in[B * line + i] + a * y);
            out[B * line + i] = y;
        }
        s.mOnePoleState[p] = y;
    }
}

} // namespace

void MixBrettleGroup(const float (&r)[3][2], const float* d, float* q) noexcept
{
    const float p = (d[4] + d[5] + d[6] + d[7]) * 0.5f;
    const float h4 = d[4] - p, h5 = d[5] - p, h6 = d[6] - p, h7 = d[7] - p;
    q[2] = r[0][0] * d[0] + r[0][1] * d[3];
    q[1] = r[0][0] * d[3] - r[0][1] * d[0];
    q[5] = r[1][0] * d[2] + r[1][1] * h4;
    q[3] = r[1][0] * h4 - r[1][1] * d[2];
    q[4] = h5;
    q[7] = h6;
    q[0] = r[2][0] * h7 - r[2][1] * d[1];
    q[6] = r[2][1] * h7 + r[2][0] * d[1];
}

namespace
{

/** Core samples [i0, i1) of the block: faded input x in, the springs' output (times wet) out. */
void RunCore(SBrettleState& s, int i0, int i1, const float* x, float* out) noexcept
{
    const float* last = s.mWorking[s.mWorkingIndex & 1];
    const float* now = s.mWorking[1 - (s.mWorkingIndex & 1)];
    float* scatter = s.mScatter[s.mSelector & 1];

    // Driver and pickup: the excitation. Sample after sample, so that consecutive samples' passes through the
    // eight sections overlap in the processor.
    float e[B];
    for (int i = i0; i < i1; ++i)
    {
        float v = x[i];
        for (int cascade = 0; cascade < 2; ++cascade)
        {
            const SBrettleCascade& c = s.mCascades[cascade];
            v *= c.mGain;
            for (int k = 0; k < 4; ++k)
            {
                float* w = s.mCascadeState[cascade][k];
                const float m = v + c.mSections[k][2] * w[0] + c.mSections[k][3] * w[1];
                v = m + c.mSections[k][0] * w[0] + c.mSections[k][1] * w[1];
                w[1] = w[0];
                w[0] = m;
            }
        }
        e[i] = v;
    }

    // The lines' new inputs, mixed from the block before's outputs; the excitation into lines 0 and 8.
    float q[B][cBrettleLines];
    for (int i = i0; i < i1; ++i)
    {
        float d[cBrettleLines];
        for (int line = 0; line < cBrettleLines; ++line)
            d[line] = last[B * line + i];
        MixBrettleGroup(s.mRotations, d, q[i]);
        MixBrettleGroup(s.mRotations, d + 8, q[i] + 8);
        q[i][0] += e[i];
        q[i][8] += e[i];
    }

    // Lines 0, 3, 8, 11 through their dispersion chains, the four chains side by side, section after section.
    const SBrettleDispersionLanes& f = BrettleDispersionLanes(s.mFilterSet);
    float v[B][cBrettleChains];
    for (int i = i0; i < i1; ++i)
        for (int c = 0; c < cBrettleChains; ++c)
            v[i][c] = q[i][cBrettleChainLines[c]];
    for (int k = 0; k < cBrettleDispersionSections; ++k)
    {
        float w1[cBrettleChains], w2[cBrettleChains];
        for (int c = 0; c < cBrettleChains; ++c)
        {
            w1[c] = s.mDispersionState[k][0][c];
            w2[c] = s.mDispersionState[k][1][c];
        }
        for (int i = i0; i < i1; ++i)
            for (int c = 0; c < cBrettleChains; ++c)
            {
                const float m = v[i][c] + f.A1[k][c] * w1[c] + f.A2[k][c] * w2[c];
                v[i][c] = f.b0[k][c] * m + f.b1[k][c] * w1[c] + f.b2[k][c] * w2[c];
                w2[c] = w1[c];
                w1[c] = m;
            }
        for (int c = 0; c < cBrettleChains; ++c)
        {
            s.mDispersionState[k][0][c] = w1[c];
            s.mDispersionState[k][1][c] = w2[c];
        }
    }
    for (int i = i0; i < i1; ++i)
        for (int c = 0; c < cBrettleChains; ++c)
            q[i][cBrettleChainLines[c]] = v[i][c];

    for (int i = i0; i < i1; ++i)
    {
        for (int line = 0; line < cBrettleLines; ++line)
            scatter[B * line + i] = QVR::Flush(q[i][line]);
        out[i] = (now[B * 2 + i] + now[B * 10 + i]) * s.mCoreWet;
    }
}

template <int N> void ProcessInstance(const SSpringAlg_Context& c) noexcept
{
    const int32_t length = *c.mBufferLength;
    if (length <= 0 || !IsComplete(c))
        return;
    SBrettleState& s = *c.mState;
    const float bypass = c.mMasterBypass != nullptr && *c.mMasterBypass != 0 ? 1.0f : 0.0f;
    const float* in = c.mInputs[0];
    float* out = c.mOutputs[0];

    for (int32_t done = 0; done < length;)
    {
        const int32_t position = std::clamp<int32_t>(s.mPosition, 0, N - 1);
        if (position == 0)
        {
            StartBlock<N>(c, bypass);
            if constexpr (N == B)
                PrepareLineOutputs(s);
        }
        const int32_t count = std::min<int32_t>(N - position, length - done);
        float x[N], faded[N], springs[N];
        for (int32_t j = 0; j < count; ++j)
        {
            x[j] = QVR::FiniteOrZero(in[done + j]);
            faded[position + j] = x[j] * (1.0f - s.mRampStart - static_cast<float>(position + j) * s.mRampStep);
        }
        if constexpr (N == B)
            RunCore(s, position, position + count, faded, springs);
        else
            std::copy(faded + position, faded + position + count, s.mInput + position);

        // The dry path, and the bypassed input on a ramp that moves a step after every sample.
        for (int32_t j = 0; j < count; ++j)
        {
            const int32_t i = position + j;
            const float wet = N == B ? springs[i] : s.mOutput[i];
            out[done + j] = wet + s.mCoreDry * faded[i] + s.mRamp * x[j];
            s.mRamp += s.mRampStep;
        }
        done += count;
        s.mPosition = position + count;
        if (s.mPosition == N)
        {
            if constexpr (N != B)
            {
                float core[B], coreOut[B];
                if constexpr (N == 32)
                    s.m2x.mDecimation[0].ProcessDown(s.mInput, core, &s.m2x.mDecimationCoefs[0]);
                else
                    s.m4x.mDecimation[0].ProcessDown(s.mInput, core, &s.m4x.mDecimationCoefs[0]);
                PrepareLineOutputs(s);
                RunCore(s, 0, B, core, coreOut);
                if constexpr (N == 32)
                    s.m2x.mInterpolation[0].ProcessUp(coreOut, s.mOutput, &s.m2x.mInterpolationCoefs[0]);
                else
                    s.m4x.mInterpolation[0].ProcessUp(coreOut, s.mOutput, &s.m4x.mInterpolationCoefs[0]);
            }
            s.mWorkingIndex = 1 - (s.mWorkingIndex & 1);
            s.mPosition = 0;
        }
    }
}
} // namespace

template <int N>
void Brettle_AlgorithmProcessFunction(SSpringAlg_Context* const* first, SSpringAlg_Context* const* end) noexcept
{
    static_assert(N == 16 || N == 32 || N == 64, "16 host samples a block per 48 kHz of rate");
    for (SSpringAlg_Context* const* it = first; it != end; ++it)
        if (*it != nullptr)
            ProcessInstance<N>(**it);
}

template void Brettle_AlgorithmProcessFunction<16>(SSpringAlg_Context* const*, SSpringAlg_Context* const*) noexcept;
template void Brettle_AlgorithmProcessFunction<32>(SSpringAlg_Context* const*, SSpringAlg_Context* const*) noexcept;
template void Brettle_AlgorithmProcessFunction<64>(SSpringAlg_Context* const*, SSpringAlg_Context* const*) noexcept;
} // namespace Reverb
