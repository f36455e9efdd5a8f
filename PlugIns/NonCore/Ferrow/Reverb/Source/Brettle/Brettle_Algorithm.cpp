// The spring reverb's real-time side.
//
// Per block of N host samples (StartBlock): the DMA objects scatter the lines' inputs of the block before and
// gather their outputs for the next one, the write position rises 16 samples, the buffer pair flips, the
// bypass smoother steps and the 18 coefficient smoothers move once. The core at 16 samples a block:
//   the gathered lines, lines 0, 3, 8, 11 scaled and the other twelve through one-pole low-passes (four lines
//   side by side), become this block's line outputs (PrepareLineOutputs); the output hears lines 2 and 10;
//   per sample range (RunCore): the faded input through the driver and pickup cascades is the excitation
//   (Excite); each group of eight lines is mixed from the block before's outputs (a Householder reflection of
//   four lines and three plane rotations, MixGroup, four samples at a time), the excitation added to lines 0
//   and 8, lines 0, 3, 8, 11 through their dispersion chains (Disperse: the four chains side by side, four
//   sections at a time as a wavefront), and the result scattered into the lines.
// Every reorganisation keeps each value's operations and their order, so the output is the same to the bit
// as the plain step-by-step model's.
// What enters a line is flushed; the sections' states are cleared chain by chain once they all fall quiet.
// At 88.2/96 and 176.4/192 kHz the faded input is decimated to the core rate and the springs' output
// interpolated back, one block later; the dry and bypass paths stay at the host rate.
#include "Brettle_Algorithm.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cstring>

namespace Reverb
{
namespace
{
constexpr int B = cBrettleBurst;

using Floats = float __attribute__((vector_size(16)));

inline Floats Load(const float* p) noexcept
{
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store(float* p, Floats v) noexcept
{
    std::memcpy(p, &v, sizeof v);
}

bool IsComplete(const SSpringAlg_Context& c) noexcept
{
    return c.mInputs != nullptr && c.mOutputs != nullptr && c.mBufferLength != nullptr &&
           c.mCoefs != nullptr && c.mState != nullptr && c.mDelayLines != nullptr && c.mScatter != nullptr &&
           c.mGather != nullptr && c.mInputs[0] != nullptr && c.mOutputs[0] != nullptr;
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
    PostReverbDma(*c.mScatter, fifo, cBrettleFifoBytes, s.mScatter[selector], s.mScatterOffsets,
                  cBrettleLines, base);
    PostReverbDma(*c.mGather, fifo, cBrettleFifoBytes, s.mGather[selector], s.mGatherOffsets, cBrettleLines,
                  base);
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

/** This block's line outputs from the lines gathered in the block before, into the working copy not in use.
 */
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
    // The twelve one-poles four lines at a time (a lane each), four samples at a time turned from the lines'
    // rows into columns and back, so the three groups' recursions run side by side.
    static_assert(cBrettleOnePoles % 4 == 0 && B % 4 == 0, "one-pole lines and samples go in fours");
    constexpr int G = cBrettleOnePoles / 4;
    Floats b[G], a[G], y[G];
    for (int g = 0; g < G; ++g)
        for (int lane = 0; lane < 4; ++lane)
        {
            b[g][lane] = s.mOnePole[4 * g + lane][0];
            a[g][lane] = s.mOnePole[4 * g + lane][1];
            y[g][lane] = s.mOnePoleState[4 * g + lane];
        }
    for (int i = 0; i < B; i += 4)
        for (int g = 0; g < G; ++g)
        {
            const int* lines = cBrettleOnePoleLines + 4 * g;
            __m128 r0 = Load(in + B * lines[0] + i), r1 = Load(in + B * lines[1] + i);
            __m128 r2 = Load(in + B * lines[2] + i), r3 = Load(in + B * lines[3] + i);
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3); // rk: sample i + k of the four lines
            Floats yg = y[g];
            r0 = yg = QVR::FlushLanes(b[g] * Floats(r0) + a[g] * yg);
            r1 = yg = QVR::FlushLanes(b[g] * Floats(r1) + a[g] * yg);
            r2 = yg = QVR::FlushLanes(b[g] * Floats(r2) + a[g] * yg);
            r3 = yg = QVR::FlushLanes(b[g] * Floats(r3) + a[g] * yg);
            y[g] = yg;
            _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
            Store(out + B * lines[0] + i, r0);
            Store(out + B * lines[1] + i, r1);
            Store(out + B * lines[2] + i, r2);
            Store(out + B * lines[3] + i, r3);
        }
    for (int g = 0; g < G; ++g)
        for (int lane = 0; lane < 4; ++lane)
            s.mOnePoleState[4 * g + lane] = y[g][lane];
}

/** MixBrettleGroup's steps on any type with float arithmetic: on Floats, four samples with lane-wise the same
    operations. */
template <class T> inline void MixGroup(const float (&r)[3][2], const T* d, T* q) noexcept
{
    const T p = (d[4] + d[5] + d[6] + d[7]) * 0.5f;
    const T h4 = d[4] - p, h5 = d[5] - p, h6 = d[6] - p, h7 = d[7] - p;
    q[2] = r[0][0] * d[0] + r[0][1] * d[3];
    q[1] = r[0][0] * d[3] - r[0][1] * d[0];
    q[5] = r[1][0] * d[2] + r[1][1] * h4;
    q[3] = r[1][0] * h4 - r[1][1] * d[2];
    q[4] = h5;
    q[7] = h6;
    q[0] = r[2][0] * h7 - r[2][1] * d[1];
    q[6] = r[2][1] * h7 + r[2][0] * d[1];
}

} // namespace

void MixBrettleGroup(const float (&r)[3][2], const float* d, float* q) noexcept
{
    MixGroup(r, d, q);
}

namespace
{

/** The driver and pickup cascades on core samples [i0, i1): the excitation e from the faded input x. Sample
    after sample, so that consecutive samples' passes through the eight sections overlap in the processor. */
void Excite(SBrettleState& s, int i0, int i1, const float* x, float* e) noexcept
{
    // Locals, so the compiler knows the state's stores leave the coefficients alone.
    SBrettleCascade c[2] = {s.mCascades[0], s.mCascades[1]};
    float w[2][4][2];
    std::copy(&s.mCascadeState[0][0][0], &s.mCascadeState[0][0][0] + 16, &w[0][0][0]);
    for (int i = i0; i < i1; ++i)
    {
        float v = x[i];
        for (int cascade = 0; cascade < 2; ++cascade)
        {
            v *= c[cascade].mGain;
            for (int k = 0; k < 4; ++k)
            {
                const float(&h)[4] = c[cascade].mSections[k];
                float(&wk)[2] = w[cascade][k];
                const float m = v + h[2] * wk[0] + h[3] * wk[1];
                v = m + h[0] * wk[0] + h[1] * wk[1];
                wk[1] = wk[0];
                wk[0] = m;
            }
        }
        e[i] = v;
    }
    std::copy(&w[0][0][0], &w[0][0][0] + 16, &s.mCascadeState[0][0][0]);
}

/**
 * Lines 0, 3, 8, 11 (a lane each) through their dispersion sections on samples [0, n) of v. Four sections at
 * a time as a wavefront: section k + j takes sample t - j while section k takes t, so four recursions are in
 * flight at once; each section still sees its samples in order and each sample its sections in order.
 */
void Disperse(SBrettleState& s, Floats* v, int n) noexcept
{
    static_assert(cBrettleDispersionSections % 4 == 0, "the sections go in fours");
    const SBrettleDispersionLanes& f = BrettleDispersionLanes(s.mFilterSet);
    for (int k = 0; k < cBrettleDispersionSections; k += 4)
    {
        Floats w1[4], w2[4], A1[4], A2[4], b0[4], b1[4], b2[4];
        for (int j = 0; j < 4; ++j)
        {
            w1[j] = Load(s.mDispersionState[k + j][0]);
            w2[j] = Load(s.mDispersionState[k + j][1]);
            A1[j] = Load(f.A1[k + j]);
            A2[j] = Load(f.A2[k + j]);
            b0[j] = Load(f.b0[k + j]);
            b1[j] = Load(f.b1[k + j]);
            b2[j] = Load(f.b2[k + j]);
        }
        const auto step = [&](int j, int i)
        {
            const Floats m = v[i] + A1[j] * w1[j] + A2[j] * w2[j];
            v[i] = b0[j] * m + b1[j] * w1[j] + b2[j] * w2[j];
            w2[j] = w1[j];
            w1[j] = m;
        };
        for (int t = 0; t < n + 3; ++t)
            if (t >= 3 && t < n)
            {
                step(0, t);
                step(1, t - 1);
                step(2, t - 2);
                step(3, t - 3);
            }
            else
                for (int j = 0; j < 4; ++j)
                    if (t - j >= 0 && t - j < n)
                        step(j, t - j);
        for (int j = 0; j < 4; ++j)
        {
            Store(s.mDispersionState[k + j][0], w1[j]);
            Store(s.mDispersionState[k + j][1], w2[j]);
        }
    }
}

/** Core samples [i0, i1) of the block: faded input x in, the springs' output (times wet) out. */
void RunCore(SBrettleState& s, int i0, int i1, const float* x, float* out) noexcept
{
    const float* last = s.mWorking[s.mWorkingIndex & 1];
    const float* now = s.mWorking[1 - (s.mWorkingIndex & 1)];
    float* scatter = s.mScatter[s.mSelector & 1];

    float e[B];
    Excite(s, i0, i1, x, e);

    // The lines' new inputs q (line by line), mixed from the block before's outputs; the excitation into
    // lines 0 and 8. Four samples at a time, the rest one by one.
    float q[cBrettleLines][B];
    int i = i0;
    for (; i + 4 <= i1; i += 4)
    {
        Floats d[cBrettleLines], m[cBrettleLines];
        for (int line = 0; line < cBrettleLines; ++line)
            d[line] = Load(last + B * line + i);
        MixGroup(s.mRotations, d, m);
        MixGroup(s.mRotations, d + 8, m + 8);
        const Floats excitation = Load(e + i);
        m[0] += excitation;
        m[8] += excitation;
        for (int line = 0; line < cBrettleLines; ++line)
            Store(q[line] + i, m[line]);
    }
    for (; i < i1; ++i)
    {
        float d[cBrettleLines], m[cBrettleLines];
        for (int line = 0; line < cBrettleLines; ++line)
            d[line] = last[B * line + i];
        MixGroup(s.mRotations, d, m);
        MixGroup(s.mRotations, d + 8, m + 8);
        m[0] += e[i];
        m[8] += e[i];
        for (int line = 0; line < cBrettleLines; ++line)
            q[line][i] = m[line];
    }

    // Lines 0, 3, 8, 11 through their dispersion chains.
    Floats v[B];
    const int n = i1 - i0;
    for (int j = 0; j < n; ++j)
        for (int c = 0; c < cBrettleChains; ++c)
            v[j][c] = q[cBrettleChainLines[c]][i0 + j];
    Disperse(s, v, n);
    for (int j = 0; j < n; ++j)
        for (int c = 0; c < cBrettleChains; ++c)
            q[cBrettleChainLines[c]][i0 + j] = v[j][c];

    for (int line = 0; line < cBrettleLines; ++line)
    {
        i = i0;
        for (; i + 4 <= i1; i += 4)
            Store(scatter + B * line + i, QVR::FlushLanes(Load(q[line] + i)));
        for (; i < i1; ++i)
            scatter[B * line + i] = QVR::Flush(q[line][i]);
    }
    for (i = i0; i < i1; ++i)
        out[i] = (now[B * 2 + i] + now[B * 10 + i]) * s.mCoreWet;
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
            faded[position + j] =
                x[j] * (1.0f - s.mRampStart - static_cast<float>(position + j) * s.mRampStep);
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
void Brettle_AlgorithmProcessFunction(SSpringAlg_Context* const* first,
                                      SSpringAlg_Context* const* end) noexcept
{
    static_assert(N == 16 || N == 32 || N == 64, "16 host samples a block per 48 kHz of rate");
    for (SSpringAlg_Context* const* it = first; it != end; ++it)
        if (*it != nullptr)
            ProcessInstance<N>(**it);
}

template void Brettle_AlgorithmProcessFunction<16>(SSpringAlg_Context* const*,
                                                   SSpringAlg_Context* const*) noexcept;
template void Brettle_AlgorithmProcessFunction<32>(SSpringAlg_Context* const*,
                                                   SSpringAlg_Context* const*) noexcept;
template void Brettle_AlgorithmProcessFunction<64>(SSpringAlg_Context* const*,
                                                   SSpringAlg_Context* const*) noexcept;
} // namespace Reverb
