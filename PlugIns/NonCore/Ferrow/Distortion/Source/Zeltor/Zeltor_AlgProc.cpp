#include "Zeltor_AlgProc.h"

#include "Distortion_Frame.h"
#include "QVR_Flush.h"

#include <cmath>

namespace Zeltor
{
namespace
{
/**
 * The loudest the wet signal may leave the output trim: +23.5 dBFS. Only the boost's treble and bass shelves
 * near their tops, with the output trim and "Line" near theirs, lift a driven signal this far; the bound
 * keeps every setting below +24 dBFS and leaves every quieter output untouched.
 */
constexpr float cOutputCeiling = 14.962357f;

using Distortion::HighPass;
using Distortion::Smooth;

inline void SmoothSection(SSmoothedSection& s, float b0, float b1, float a1) noexcept
{
    s.mWorkingB0 = Smooth(s.mB0, b0);
    s.mWorkingB1 = Smooth(s.mB1, b1);
    s.mWorkingA0 = 1.0f;
    s.mWorkingA1 = Smooth(s.mA1, a1);
}

/** y = b0 x + b1 x1 - a1 y1, flushed; the memories are locals of the caller's loop. */
inline float Section(float b0, float b1, float a1, float x, float& x1, float& y1) noexcept
{
    const float y = QVR::Flush(b0 * x + b1 * x1 - a1 * y1);
    x1 = x;
    y1 = y;
    return y;
}
} // namespace

void SmoothParameters(SZeltor_Alg_Context* context) noexcept
{
    SZeltorState& s = *context->mState;
    const SZeltorCoefs& c = *context->mCoefs;
    s.mWorkingLoopInputCoef = Smooth(s.mLoopInputCoef, c.mLoopInputCoef);
    s.mWorkingLoopMemoryCoef = Smooth(s.mLoopMemoryCoef, c.mLoopMemoryCoef);
    SmoothSection(s.mGainStage, c.mGainStageB0, c.mGainStageB1, c.mGainStageA1);
    if (s.mModelType == Distortion::eDistortionModelType_Lumtane)
    {
        SmoothSection(s.mTrebleShelf, c.mTrebleB0, c.mTrebleB1, c.mTrebleA1);
        SmoothSection(s.mBassShelf, c.mBassB0, c.mBassB1, c.mBassA1);
    }
    else
    {
        SToneFilter& t = s.mTone;
        t.mWorkingB0 = Smooth(t.mB0, c.mToneB0);
        t.mWorkingB1 = Smooth(t.mB1, c.mToneB1);
        t.mWorkingB2 = Smooth(t.mB2, c.mToneB2);
        t.mWorkingA1 = Smooth(t.mA1, c.mToneA1);
        t.mWorkingA2 = Smooth(t.mA2, c.mToneA2);
    }
    s.mWorkingLevel = Smooth(s.mLevel, c.mLevel);
    s.mFrame.mInputTrim = Smooth(s.mInputGain, c.mInputGain);
    s.mFrame.mOutputTrim = Smooth(s.mOutputGain, c.mOutputGain);
}

template <int B>
void SZeltorModel<B>::InputStages(Context& c, const float* in, float* out, int32_t, int32_t count) noexcept
{
    SHighPass highPass = c.mState->mInputHighPass;
    for (int32_t k = 0; k < count; ++k)
        out[k] = HighPass(highPass, in[k]);
    c.mState->mInputHighPass = highPass;
}

template <int B>
void SZeltorModel<B>::Circuit(Context& c, const float* in, float* out, int32_t, int32_t count) noexcept
{
    DoZeltorDistortion(*c.mState, in, out, count);
}

template <int B>
void SZeltorModel<B>::OutputStages(Context& c, const float* in, float* out, int32_t, int32_t count) noexcept
{
    SZeltorState& s = *c.mState;
    SHighPass highPass = s.mOutputHighPass;
    const float level = s.mWorkingLevel;
    // The frame multiplies the wet signal by this block's output trim next.
    const float swing = cOutputCeiling / std::fmax(std::fabs(s.mFrame.mOutputTrim), 1e-6f);
    for (int32_t k = 0; k < count; ++k)
        out[k] = std::fmin(std::fmax(HighPass(highPass, in[k]) * level, -swing), swing);
    s.mOutputHighPass = highPass;
}

namespace
{
/** The circuit up to the sum of the loop and the branch, into y; the tone section follows in its own pass. */
void RunCircuit(SZeltorState& s, const float* in, float* y, int32_t count) noexcept
{
    using Lookup = QVR_FastInterpolatedTableLookup<float, float>;
    const Lookup s1 = s.mShaperLookup[kShaperInput], s2 = s.mShaperLookup[kShaperDirect],
                 s3 = s.mShaperLookup[kShaperLoop];
    const float* t1 = s.mShaperTable[kShaperInput];
    const float* t2 = s.mShaperTable[kShaperDirect];
    const float* t3 = s.mShaperTable[kShaperLoop];
    const float z1 = s.mShaperZero[kShaperInput], z2 = s.mShaperZero[kShaperDirect],
                z3 = s.mShaperZero[kShaperLoop];

    SHighPass dc = s.mDCBlocker;
    const SSmoothedSection& g = s.mGainStage;
    const float gb0 = g.mWorkingB0, gb1 = g.mWorkingB1, ga1 = g.mWorkingA1;
    float gx1 = g.mX1, gy1 = g.mY1;
    const SFixedSection& b = s.mBranchShelf;
    float bx1 = b.mX1, by1 = b.mY1;
    const float kJ = s.mWorkingLoopInputCoef, kG = s.mWorkingLoopMemoryCoef;
    const float low = s.mLoopLinearLow, high = s.mLoopLinearHigh, slope = s.mLoopLinearSlope;
    float m = s.mLoopMemory;

    for (int32_t i = 0; i < count; ++i)
    {
        const float h = HighPass(dc, s1.Lookup(t1, in[i]) - z1);
        const float v = Section(gb0, gb1, ga1, h, gx1, gy1);
        const float d = s2.Lookup(t2, Section(b.mB0, b.mB1, b.mA1, h, bx1, by1)) - z2;
        const float u = v - m;
        const float J = u > low && u < high ? slope * u : s3.Lookup(t3, u) - z3;
        m = QVR::Flush(kJ * J - kG * m);
        y[i] = J + d;
    }

    s.mDCBlocker = dc;
    s.mGainStage.mX1 = gx1;
    s.mGainStage.mY1 = gy1;
    s.mBranchShelf.mX1 = bx1;
    s.mBranchShelf.mY1 = by1;
    s.mLoopMemory = m;
    s.mLoopMemoryCopy = m;
}

void RunShelves(SZeltorState& s, const float* y, float* out, int32_t count) noexcept
{
    SSmoothedSection& t = s.mTrebleShelf;
    SSmoothedSection& b = s.mBassShelf;
    const float tb0 = t.mWorkingB0, tb1 = t.mWorkingB1, ta1 = t.mWorkingA1;
    const float bb0 = b.mWorkingB0, bb1 = b.mWorkingB1, ba1 = b.mWorkingA1;
    float tx1 = t.mX1, ty1 = t.mY1, bx1 = b.mX1, by1 = b.mY1;
    for (int32_t i = 0; i < count; ++i)
        out[i] = Section(bb0, bb1, ba1, Section(tb0, tb1, ta1, y[i], tx1, ty1), bx1, by1);
    t.mX1 = tx1;
    t.mY1 = ty1;
    b.mX1 = bx1;
    b.mY1 = by1;
}

void RunTone(SZeltorState& s, const float* y, float* out, int32_t count) noexcept
{
    SToneFilter& t = s.mTone;
    const float b0 = t.mWorkingB0, b1 = t.mWorkingB1, b2 = t.mWorkingB2, a1 = t.mWorkingA1, a2 = t.mWorkingA2;
    float s1 = t.mS1, s2 = t.mS2;
    // The recursion runs on the unflushed output, and the two memories are cleared together once both are
    // below the flush threshold: clearing one alone would break the near cancellation between them that
    // the poles close to DC rely on, and keep the filter circling just above the threshold.
    for (int32_t i = 0; i < count; ++i)
    {
        const float x = y[i];
        const float o = b0 * x + s1;
        s1 = b1 * x + s2 - a1 * o;
        s2 = b2 * x - a2 * o;
        if (QVR::Flush(s1) == 0.0f && QVR::Flush(s2) == 0.0f)
            s1 = s2 = 0.0f;
        out[i] = QVR::Flush(o);
    }
    t.mS1 = s1;
    t.mS2 = s2;
}
} // namespace

void DoZeltorDistortion(SZeltorState& s, const float* in, float* out, int32_t count) noexcept
{
    float y[Distortion::cOversampledBlock];
    count = count < Distortion::cOversampledBlock ? count : Distortion::cOversampledBlock;
    RunCircuit(s, in, y, count);
    if (s.mModelType == Distortion::eDistortionModelType_Lumtane)
        RunShelves(s, y, out, count);
    else
        RunTone(s, y, out, count);
}

template <int B, int V>
void Zeltor_AlgorithmProcessFunction(SZeltor_Alg_Context* const* first, const void* end) noexcept
{
    Distortion::ProcessFunction<SZeltorModel<B>>(first, end);
}

template struct SZeltorModel<16>;
template struct SZeltorModel<32>;
template struct SZeltorModel<64>;
template void Zeltor_AlgorithmProcessFunction<16, 0>(SZeltor_Alg_Context* const*, const void*) noexcept;
template void Zeltor_AlgorithmProcessFunction<32, 0>(SZeltor_Alg_Context* const*, const void*) noexcept;
template void Zeltor_AlgorithmProcessFunction<64, 0>(SZeltor_Alg_Context* const*, const void*) noexcept;
} // namespace Zeltor
