// The multi-type reverb's real-time side.
//
// Per block of N host samples (StartBlock): levels follow the packet, the DMA objects scatter the block
// before's delay-line inputs into the FIFO and gather every tap for the next block, the write position moves
// down 16 samples, the buffer pair flips, and the bypass smoother takes its two steps (input fade, dry bypass
// ramp). Per sample range (DoAlgorithmRange), the core at 16 samples a block:
//   input matrix and five input all-passes per side -> lines 0..9, diffused input -> lines 10, 11;
//   early taps (lines 10, 11) and the cross-fed tank ends (lines 22, 23) -> tank all-pass 1 (lines 12..15),
//   tone one-pole and damping biquad -> all-pass 2 (16..19), damping taps -> all-pass 3 (20..23);
//   38 output taps -> output one-pole -> EQ (one state over left and right interleaved) -> dry/wet.
// At 88.2/96 and 176.4/192 kHz the faded input is decimated to the core rate and the core's output
// interpolated back (RunOversampledBlock), one block later.
#include "Lumbrane_Algorithm.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <algorithm>

namespace Reverb
{
namespace
{
constexpr int B = cLumbraneBurst;

/** y = b0 x + b1 x1 - a1 y1, flushed; state (y1, x1). */
inline float OnePole(const SLumbraneOnePole& c, float x, float* st) noexcept
{
    const float y = QVR::Flush(c.mB0 * x + c.mB1 * st[1] - c.mA1 * st[0]);
    st[0] = y;
    st[1] = x;
    return y;
}

/**
 * y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, flushed; state (y1, y2, x1, x2). Each past input is paired with
 * the output of the same age, so a biquad whose numerator equals its denominator passes its input unchanged.
 */
inline float Biquad(const SLumbraneBiquad& c, float x, float* st) noexcept
{
    const float y = QVR::Flush(c.mB0 * x + (c.mB1 * st[2] - c.mA1 * st[0]) + (c.mB2 * st[3] - c.mA2 * st[1]));
    st[1] = st[0];
    st[0] = y;
    st[3] = st[2];
    st[2] = x;
    return y;
}

/** Output-tap gain words, in summing order; the left taps are gather entries 30, 32 .. 66, the right 31
 * .. 67. */
constexpr int cOutputTaps = 19;
constexpr int cLeftGainWords[cOutputTaps] = {105, 109, 41, 42, 43, 44, 45, 46, 55, 56,
                                             57,  107, 47, 48, 49, 50, 51, 64, 65};
constexpr int cRightGainWords[cOutputTaps] = {106, 110, 41, 42, 43, 44, 45, 46, 69, 70,
                                              71,  108, 47, 48, 49, 50, 51, 60, 61};
constexpr int cRightNegated = 4; // the right sum subtracts its fifth term

template <int N> bool IsComplete(const SLumbraneAlg_Context& c) noexcept
{
    return c.mInputs != nullptr && c.mOutputs != nullptr && c.mBufferLength != nullptr &&
           c.mCoefs != nullptr && c.mDelayLines != nullptr && c.mState != nullptr && c.mScatter != nullptr &&
           c.mGather != nullptr && c.mInputs[0] != nullptr && c.mOutputs[0] != nullptr &&
           (c.mState->mStemMode != eLumbraneStereo || c.mInputs[1] != nullptr) &&
           (c.mState->mStemMode == eLumbraneMono || c.mOutputs[1] != nullptr);
}

/** The per-block steps before any sample of the block is processed. */
template <int N> void StartBlock(const SLumbraneAlg_Context& c, int32_t bypass) noexcept
{
    SLumbraneState& s = *c.mState;
    const SLumbraneCoefs& k = *c.mCoefs;
    SLumbraneBlockCursor& cursor = c.mDelayLines->mCursor;

    s.mWet.mCurrent = QVR::Flush(s.mWet.mCurrent + (k.mWet - s.mWet.mCurrent) * s.mWet.mCoef);
    s.mCoreWet = s.mWet.mCurrent;
    s.mDry.mCurrent = QVR::Flush(s.mDry.mCurrent + (k.mDry - s.mDry.mCurrent) * s.mDry.mCoef);
    s.mCoreDry = s.mDry.mCurrent;

    const int32_t half = k.mTableSelector & 1;
    const int32_t selector = s.mSelector & 1;
    const auto base = static_cast<uint32_t>(s.mWritePosition) * 4u;
    float* fifo = c.mDelayLines->mFifo;
    PostReverbDma(*c.mScatter, fifo, cLumbraneFifoBytes, s.mScatter[selector], k.mScatterOffsets[half],
                  cLumbraneLines, base);
    PostReverbDma(*c.mGather, fifo, cLumbraneFifoBytes, s.mGather[selector], k.mGatherOffsets[half],
                  cLumbraneGathers, base);
    s.mWritePosition = (s.mWritePosition - B) & (cLumbraneFifoSamples - 1);
    s.mSelector = 1 - selector;

    // The bypass smoother steps twice a block: the input fades with the first step, the dry path ramps
    // from there to the second.
    Ferrow::SSmoothBypassState& b = s.mBypass;
    const auto target = static_cast<float>(bypass);
    b.mSmoothed = QVR::Flush(b.mSmoothed + (target - b.mSmoothed) * b.mCoefficient);
    b.mRampEnd = b.mSmoothed;
    cursor.mFade = 1.0f - b.mSmoothed;
    b.mSmoothed = QVR::Flush(b.mSmoothed + (target - b.mSmoothed) * b.mCoefficient);
    const float step = (b.mSmoothed - b.mRampEnd) * (1.0f / static_cast<float>(N));
    cursor.mBypassGain = b.mSmoothed;
    cursor.mBypassStep = step;
    b.mRampEnd = b.mSmoothed + static_cast<float>(N) * step;
}

/** 44.1/48 kHz: host samples [p0, p1) of the open block through the core, sample for sample. */
void RunCoreRange(const SLumbraneAlg_Context& c, int mode, int p0, int p1, const float* in0, const float* in1,
                  float* out0, float* out1) noexcept
{
    SLumbraneBlockCursor& cursor = c.mDelayLines->mCursor;
    float x0[B] = {}, x1[B] = {}, faded0[B] = {}, faded1[B] = {}, y0[B] = {}, y1[B] = {};
    const float fade = cursor.mFade;
    for (int i = p0; i < p1; ++i)
    {
        x0[i] = QVR::FiniteOrZero(in0[i - p0]);
        x1[i] = mode == eLumbraneStereo ? QVR::FiniteOrZero(in1[i - p0]) : x0[i];
        faded0[i] = x0[i] * fade;
        faded1[i] = x1[i] * fade;
    }
    DoAlgorithmRange(*c.mState, *c.mCoefs, p0, p1, faded0, faded1, y0, y1);

    float gain = cursor.mBypassGain;
    const float step = cursor.mBypassStep;
    for (int i = p0; i < p1; ++i)
    {
        const int j = i - p0;
        if (mode == eLumbraneMono)
            out0[j] = (y0[i] + y1[i]) * 0.5f + x0[i] * gain;
        else
        {
            out0[j] = y0[i] + x0[i] * gain;
            out1[j] = y1[i] + x1[i] * gain;
        }
        gain += step;
    }
    cursor.mBypassGain = gain;
}

/** 88.2..192 kHz: host samples [p0, p1) of the open block: collect the faded input, play the block before. */
template <int N>
void RunOversampledRange(const SLumbraneAlg_Context& c, int mode, int p0, int p1, const float* in0,
                         const float* in1, float* out0, float* out1) noexcept
{
    SLumbraneBlockCursor& cursor = c.mDelayLines->mCursor;
    const float fade = cursor.mFade;
    const float step = cursor.mBypassStep;
    float gain = cursor.mBypassGain;
    for (int i = p0; i < p1; ++i)
    {
        const int j = i - p0;
        const float x0 = QVR::FiniteOrZero(in0[j]);
        const float x1 = mode == eLumbraneStereo ? QVR::FiniteOrZero(in1[j]) : x0;
        cursor.mInput[0][i] = x0 * fade;
        cursor.mInput[1][i] = x1 * fade;
        out0[j] = cursor.mOutput[0][i] + x0 * gain;
        if (mode != eLumbraneMono)
            out1[j] = cursor.mOutput[1][i] + x1 * gain;
        gain += step;
    }
    cursor.mBypassGain = gain;
}

/** 88.2..192 kHz: the collected block down to the core rate, through the core and back up. */
template <int N> void RunOversampledBlock(const SLumbraneAlg_Context& c, int mode) noexcept
{
    SLumbraneState& s = *c.mState;
    SLumbraneBlockCursor& cursor = c.mDelayLines->mCursor;
    float core[2][B], y[2][B];
    const int inputs = mode == eLumbraneStereo ? 2 : 1;
    for (int ch = 0; ch < inputs; ++ch)
    {
        if constexpr (N == 32)
            s.m2x.mDecimation[ch].ProcessDown(cursor.mInput[ch], core[ch], &s.m2x.mDecimationCoefs[ch]);
        else
            s.m4x.mDecimation[ch].ProcessDown(cursor.mInput[ch], core[ch], &s.m4x.mDecimationCoefs[ch]);
    }
    if (inputs == 1)
        std::copy(core[0], core[0] + B, core[1]);

    DoAlgorithmRange(s, *c.mCoefs, 0, B, core[0], core[1], y[0], y[1]);

    for (int ch = 0; ch < 2; ++ch)
    {
        if constexpr (N == 32)
            s.m2x.mInterpolation[ch].ProcessUp(y[ch], cursor.mOutput[ch], &s.m2x.mInterpolationCoefs[ch]);
        else
            s.m4x.mInterpolation[ch].ProcessUp(y[ch], cursor.mOutput[ch], &s.m4x.mInterpolationCoefs[ch]);
    }
    if (mode == eLumbraneMono)
        for (int i = 0; i < N; ++i)
            cursor.mOutput[0][i] = (cursor.mOutput[0][i] + cursor.mOutput[1][i]) * 0.5f;
}

template <int N> void ProcessInstance(const SLumbraneAlg_Context& c) noexcept
{
    const int32_t length = *c.mBufferLength;
    if (length <= 0 || !IsComplete<N>(c))
        return;
    const int mode = std::clamp<int32_t>(c.mState->mStemMode, eLumbraneStereo, eLumbraneMono);
    const int32_t bypass = c.mMasterBypass != nullptr && *c.mMasterBypass != 0 ? 1 : 0;
    const float* in0 = c.mInputs[0];
    const float* in1 = mode == eLumbraneStereo ? c.mInputs[1] : in0;
    float* out0 = c.mOutputs[0];
    float* out1 = mode == eLumbraneMono ? out0 : c.mOutputs[1];
    SLumbraneBlockCursor& cursor = c.mDelayLines->mCursor;

    for (int32_t done = 0; done < length;)
    {
        const int32_t position = std::clamp<int32_t>(cursor.mPosition, 0, N - 1);
        if (position == 0)
            StartBlock<N>(c, bypass);
        const int32_t count = std::min<int32_t>(N - position, length - done);
        if constexpr (N == B)
            RunCoreRange(c, mode, position, position + count, in0 + done, in1 + done, out0 + done,
                         out1 + done);
        else
            RunOversampledRange<N>(c, mode, position, position + count, in0 + done, in1 + done, out0 + done,
                                   out1 + done);
        done += count;
        cursor.mPosition = position + count;
        if (cursor.mPosition == N)
        {
            if constexpr (N != B)
                RunOversampledBlock<N>(c, mode);
            cursor.mPosition = 0;
        }
    }
}
} // namespace

void DoAlgorithmRange(SLumbraneState& s, const SLumbraneCoefs& k, int i0, int i1, const float* inL,
                      const float* inR, float* outL, float* outR) noexcept
{
    const float* g = s.mGather[s.mSelector & 1];
    float* w = s.mScatter[s.mSelector & 1];
    // Within a burst the newest sample comes first. What goes into a line is flushed: the all-passes
    // recirculate through the lines, and a coefficient above 0.5 would keep the smallest subnormal alive
    // there for ever.
    const auto tap = [g](int entry, int i) { return g[B * entry + (B - 1) - i]; };
    const auto put = [w](int line, int i, float v) { w[B * line + (B - 1) - i] = QVR::Flush(v); };
    SLumbraneFilterState& f = s.mFilters;

    float dryL[B], dryR[B], xL[B], xR[B];
    const float gainL = k.mInputMatrix[0] + k.mInputMatrix[2];
    const float gainR = k.mInputMatrix[1] + k.mInputMatrix[3];
    for (int i = i0; i < i1; ++i)
    {
        dryL[i] = inL[i] * gainL;
        dryR[i] = inR[i] * gainR;
        xL[i] = 0.5f * dryL[i];
        xR[i] = 0.5f * dryR[i];
    }

    // Input all-passes, the delay of each stage in its own line.
    for (int j = 0; j < 5; ++j)
    {
        const float cf = k.mInputStages[j].mCoef;
        for (int i = i0; i < i1; ++i)
        {
            const float tl = tap(2 * j, i), tr = tap(2 * j + 1, i);
            const float vl = xL[i] - cf * tl, vr = xR[i] - cf * tr;
            put(2 * j, i, vl);
            put(2 * j + 1, i, vr);
            xL[i] = cf * vl + tl;
            xR[i] = cf * vr + tr;
        }
    }
    for (int i = i0; i < i1; ++i)
    {
        put(10, i, xL[i]);
        put(11, i, xR[i]);
    }

    // Early taps, and the far ends of the tank crossed over into its inputs.
    const float* early = k.mEarlyTapGains;
    float tL[B], tR[B];
    for (int i = i0; i < i1; ++i)
    {
        const float eL =
            early[0] * tap(10, i) + early[1] * tap(12, i) + early[2] * tap(14, i) + early[3] * tap(16, i);
        const float eR =
            early[0] * tap(11, i) + early[1] * tap(13, i) + early[2] * tap(15, i) + early[3] * tap(17, i);
        const float aL = Biquad(k.mDamping[4], tap(18, i), f.mCrossFeed[0]);
        const float aR = Biquad(k.mDamping[5], tap(19, i), f.mCrossFeed[1]);
        tL[i] = aR + eL;
        tR[i] = eR - aL;
    }

    // A tank all-pass on both sides: its inner signal goes into lines `inner` (left) and `inner` + 1 (right),
    // its output into the two lines after those; its delay is taps `entry` and `entry` + 1.
    const auto tankAllpass = [&](float c, const float* inL, const float* inR, int entry, int inner)
    {
        for (int i = i0; i < i1; ++i)
        {
            const float sl = tap(entry, i), sr = tap(entry + 1, i);
            const float vl = inL[i] - c * sl, vr = inR[i] - c * sr;
            put(inner, i, vl);
            put(inner + 1, i, vr);
            put(inner + 2, i, c * vl + sl);
            put(inner + 3, i, c * vr + sr);
        }
    };
    tankAllpass(k.mTank1.mCoef, tL, tR, 20, 12);

    // Tone and damping, then tank all-pass 2.
    float dL[B], dR[B];
    for (int i = i0; i < i1; ++i)
    {
        dL[i] =
            Biquad(k.mDamping[0], OnePole(k.mTankLowpass[0], tap(22, i), f.mTankLowpass[0]), f.mDamping[0]);
        dR[i] =
            Biquad(k.mDamping[1], OnePole(k.mTankLowpass[1], tap(23, i), f.mTankLowpass[1]), f.mDamping[1]);
    }
    tankAllpass(k.mTank2.mCoef, dL, dR, 24, 16);

    // Damping taps, then tank all-pass 3.
    for (int i = i0; i < i1; ++i)
    {
        dL[i] = Biquad(k.mDamping[2], tap(26, i), f.mDampingTap[0]);
        dR[i] = Biquad(k.mDamping[3], tap(27, i), f.mDampingTap[1]);
    }
    tankAllpass(k.mTank3.mCoef, dL, dR, 28, 20);

    // Output taps.
    float sumL[B], sumR[B];
    for (int i = i0; i < i1; ++i)
        sumL[i] = sumR[i] = 0.0f;
    for (int m = 0; m < cOutputTaps; ++m)
    {
        const float gl = WordFloat(k, cLeftGainWords[m]);
        const float gr =
            m == cRightNegated ? -WordFloat(k, cRightGainWords[m]) : WordFloat(k, cRightGainWords[m]);
        for (int i = i0; i < i1; ++i)
        {
            sumL[i] += gl * tap(30 + 2 * m, i);
            sumR[i] += gr * tap(31 + 2 * m, i);
        }
    }

    // Output low-pass, EQ over left and right in turn, and the mix.
    const float dry = s.mCoreDry, wet = s.mCoreWet;
    for (int i = i0; i < i1; ++i)
    {
        const float oL = OnePole(k.mOutputLowpass[0], sumL[i], f.mOutputLowpass[0]);
        const float oR = OnePole(k.mOutputLowpass[1], sumR[i], f.mOutputLowpass[1]);
        const float eqL = Biquad(k.mEq, oL, f.mEq);
        const float eqR = Biquad(k.mEq, oR, f.mEq);
        outL[i] = dryL[i] * dry + eqL * wet;
        outR[i] = dryR[i] * dry + eqR * wet;
    }
}

void DoAlgorithm(SLumbraneState* state, const SLumbraneCoefs* coefs, float** in, float** out) noexcept
{
    DoAlgorithmRange(*state, *coefs, 0, B, in[0], in[1], out[0], out[1]);
}

template <int N>
void Lumbrane_AlgorithmProcessFunction(SLumbraneAlg_Context* const* first,
                                       SLumbraneAlg_Context* const* end) noexcept
{
    static_assert(N == 16 || N == 32 || N == 64, "16 host samples a block per 48 kHz of rate");
    for (SLumbraneAlg_Context* const* it = first; it != end; ++it)
        if (*it != nullptr)
            ProcessInstance<N>(**it);
}

template void Lumbrane_AlgorithmProcessFunction<16>(SLumbraneAlg_Context* const*,
                                                    SLumbraneAlg_Context* const*) noexcept;
template void Lumbrane_AlgorithmProcessFunction<32>(SLumbraneAlg_Context* const*,
                                                    SLumbraneAlg_Context* const*) noexcept;
template void Lumbrane_AlgorithmProcessFunction<64>(SLumbraneAlg_Context* const*,
                                                    SLumbraneAlg_Context* const*) noexcept;
} // namespace Reverb
