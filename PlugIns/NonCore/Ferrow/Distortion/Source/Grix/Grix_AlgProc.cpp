/*
 * Runs the op-amp distortion's model hooks inside the category frame. BeginBlock glides the
 * per-block values once. InputStages then writes, for each base-rate position, the envelope and
 * three interpolated gains into the state's arrays. DoGrix reads those arrays at the oversampled
 * rate, one entry for every four samples. OutputStages reads the output gains from the same
 * positions, so InputStages must have covered those positions in the current block. Filter
 * memories live in the state, and the loops copy them into locals and write them back afterwards.
 */
#include "Grix_AlgProc.h"

#include "Distortion_Frame.h"
#include "QVR_Flush.h"

#include <cmath>

namespace Grix
{
namespace
{
// One glide step: value += (target - value) * step, flushed. For example, from 0 toward 1 with a
// step of 0.1 the value goes to 0.1, then 0.19.
inline float Step(SSmoothed& s, float target) noexcept
{
    s.mValue = QVR::Flush(s.mValue + (target - s.mValue) * s.mStep);
    return s.mValue;
}

// The active copies are what DoGrix reads; A0 is fixed at 1.
inline void StepSection(SSmoothedSection& s, const SGrixSection& target) noexcept
{
    s.mActiveB0 = Step(s.mB0, target.mB0);
    s.mActiveB1 = Step(s.mB1, target.mB1);
    s.mActiveK = Step(s.mK, target.mK);
    s.mActiveA0 = 1.0f;
}

/** y = b0 x + b1 x1 - k y1, flushed, with the section's memories. */
inline float Run(SFixedSection& f, float x) noexcept
{
    const float y = QVR::Flush(f.mB0 * x + f.mB1 * f.mX1 - f.mK * f.mY1);
    f.mX1 = x;
    f.mY1 = y;
    return y;
}

/** The same with coefficients from a packet and the memories kept apart. */
inline float Run(const SGrixSection& c, float& y1, float& x1, float x) noexcept
{
    const float y = QVR::Flush(c.mB0 * x + c.mB1 * x1 - c.mK * y1);
    x1 = x;
    y1 = y;
    return y;
}
} // namespace

void SmoothParameters(SGrixState& s, const SGrixCoefs& coefs) noexcept
{
    // The startup factor is taken before the countdown, so the last counted block still aims the
    // stability at half its value.
    const float startup = s.mStartupBlocks > 0 ? 0.5f : 1.0f;
    if (s.mStartupBlocks > 0)
        --s.mStartupBlocks;
    StepSection(s.mTone, coefs.mToneLowPass);
    StepSection(s.mShelf, coefs.mShelf);
    // The compensation fields are stored in the order k, b0, b1, which matches SGrixSection's
    // member order.
    StepSection(s.mCompensator, {coefs.mCompK, coefs.mCompB0, coefs.mCompB1});
    s.mLevelCopy = Step(s.mLevel, coefs.mLevel);
    s.mRatioCopy = Step(s.mRatio, coefs.mRatio);
    s.mDriveCopy = Step(s.mDrive, coefs.mDrive);
    s.mInputGainCopy = Step(s.mInputGain, coefs.mInputGain);
    s.mStabilityCopy = Step(s.mStability, startup * coefs.mStability);
    s.mFrame.mInputTrim = Step(s.mInputTrim, coefs.mInputTrim);
    s.mFrame.mOutputTrim = Step(s.mOutputTrim, coefs.mOutputTrim);
}

template <int B> void SGrixModel<B>::BeginBlock(Context& c) noexcept
{
    SmoothParameters(*c.mState, *c.mCoefs);
}

template <int B>
void SGrixModel<B>::InputStages(Context& c, const float* in, float* out, int32_t position,
                                int32_t count) noexcept
{
    SGrixState& s = *c.mState;
    const SGrixCoefs& coefs = *c.mCoefs;
    const SGrixGainEntry* entries = c.mGainTable->mEntries;
    const auto& index = s.mGainIndexLookup;
    // A last index of zero or below becomes 1, so entries[i + 1] stays inside the entries that are
    // used.
    const int32_t lastEntry = index.mLastIndexInt > 0 ? index.mLastIndexInt : 1;
    float e = s.mEnvelopeValue, last = s.mLastEnvelope;
    float feed = s.mFeedToGroundGain.mValue, comp = s.mCompensationGain.mValue,
          gain = s.mOutputGainSmoother.mValue;
    const float kappa = s.mFeedToGroundGain.mStep;
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t j = position + k;
        const float t = in[k];
        e = QVR::Flush(s.mEnvelopeIn * std::fabs(t) - s.mEnvelopeFeedback * e);
        s.mEnvelope[j] = e;

        // The envelope's column of the gain tables, between two entries of the packet.
        const float column = index.Position(s.mInputIndexLookup.Lookup(s.mInputIndexTable, e));
        int32_t i = static_cast<int32_t>(column);
        // The cap keeps i + 1 at or below lastEntry, and at column == lastEntry it gives f = 1, so
        // hi is read in full. For example, column 3.25 gives i = 3 and f = 0.25.
        i = i < lastEntry ? i : lastEntry - 1;
        const float f = column - static_cast<float>(i);
        const SGrixGainEntry& lo = entries[i];
        const SGrixGainEntry& hi = entries[i + 1];
        // Each gain glides per sample toward the blend of the two entries, and the compensation
        // target is also scaled by the ratio. The locals are written back after the loop.
        feed = QVR::Flush(feed + (lo.mFeedToGround * (1.0f - f) + hi.mFeedToGround * f - feed) * kappa);
        comp =
            QVR::Flush(comp + ((lo.mCompensation * (1.0f - f) + hi.mCompensation * f) * s.mRatioCopy - comp) *
                                  s.mCompensationGain.mStep);
        gain = QVR::Flush(gain +
                          (lo.mOutput * (1.0f - f) + hi.mOutput * f - gain) * s.mOutputGainSmoother.mStep);
        s.mFeedToGround[j] = feed;
        s.mCompensation[j] = comp;
        s.mOutputGain[j] = gain;

        // The input gain is applied before the host-rate high-pass, whose coefficients come
        // straight from the packet.
        float h = Run(coefs.mInputHighPass, s.mInputHighPassY1, s.mInputHighPassX1, t * s.mInputGainCopy);
        // The change in the envelope since the previous sample, times the drive, is added after
        // the high-pass.
        h += s.mDriveCopy * std::fabs(e - last);
        last = e;
        out[k] = h;
    }
    s.mEnvelopeValue = e;
    s.mLastEnvelope = last;
    s.mFeedToGroundGain.mValue = feed;
    s.mCompensationGain.mValue = comp;
    s.mOutputGainSmoother.mValue = gain;
}

template <int B>
void SGrixModel<B>::Circuit(Context& c, const float* in, float* out, int32_t offset, int32_t count) noexcept
{
    DoGrix(*c.mState, in, out, offset, count);
}

template <int B>
void SGrixModel<B>::OutputStages(Context& c, const float* in, float* out, int32_t position,
                                 int32_t count) noexcept
{
    SGrixState& s = *c.mState;
    const SGrixSection& lowPass = c.mCoefs->mOutputLowPass;
    for (int32_t k = 0; k < count; ++k)
    {
        // The output gain is the one InputStages wrote for this base-rate position.
        const float o = in[k] * s.mOutputGain[position + k];
        const float y = Run(s.mHighPass85, Run(s.mHighPass75, o));
        out[k] = Run(lowPass, s.mOutputLowPassY1, s.mOutputLowPassX1, y) * s.mLevelCopy;
    }
}

void DoGrix(SGrixState& s, const float* in, float* out, int32_t offset, int32_t count) noexcept
{
    // Coefficients are read once per call, so a change made by SmoothParameters takes effect only
    // from the next call.
    const float cb0 = s.mCompensator.mActiveB0, cb1 = s.mCompensator.mActiveB1, ck = s.mCompensator.mActiveK;
    const float sb0 = s.mShelf.mActiveB0, sb1 = s.mShelf.mActiveB1, sk = s.mShelf.mActiveK;
    const float lb0 = s.mInnerLowPass.mB0, lb1 = s.mInnerLowPass.mB1, lk = s.mInnerLowPass.mK;
    const float sigma = s.mStabilityCopy;
    float l1 = s.mInnerLowPass.mY1, u1 = s.mInnerLowPass.mX1, l2 = s.mCompensator.mX1;
    float f1 = s.mCompensator.mY1, s1 = s.mShelf.mY1;
    const auto opAmp = s.mOpAmpLookup;

    // The count must not exceed cOversampledBlock, the size of this buffer.
    float stage[Distortion::cOversampledBlock];
    for (int32_t n = 0; n < count; ++n)
    {
        // Every four oversampled samples share the gains of one base-rate sample.
        const int32_t g = (offset + n) >> 2;
        const float e = s.mFeedToGround[g], d = s.mCompensation[g];
        // The compensation section and the shelf act on L's previous values only, so the feedback
        // has no delay-free loop; the current L is computed afterwards from u.
        const float f = QVR::Flush(cb0 * l1 + cb1 * l2 - ck * f1);
        const float sh = QVR::Flush(sb0 * f + sb1 * f1 - sk * s1);
        const float u = in[n] - d * l1 - e * sh;
        const float l = QVR::Flush(lb0 * u + lb1 * u1 - lk * l1);
        stage[n] = opAmp.Lookup(s.mOpAmpTable, sigma * l);
        l2 = l1;
        l1 = l;
        f1 = f;
        s1 = sh;
        u1 = u;
    }
    s.mInnerLowPass.mY1 = l1;
    s.mInnerLowPass.mX1 = u1;
    s.mCompensator.mX1 = l2;
    s.mCompensator.mY1 = f1;
    // The shelf's input is the compensation output, so its x1 memory equals the compensator's
    // final y1.
    s.mShelf.mX1 = f1;
    s.mShelf.mY1 = s1;
    s.mInnerLast = l1;

    const auto clipper = s.mClipperLookup;
    const float tb0 = s.mTone.mActiveB0, tb1 = s.mTone.mActiveB1, tk = s.mTone.mActiveK;
    float x1 = s.mTone.mX1, y1 = s.mTone.mY1;
    // The second pass writes out only after the first pass has read every in[n], which is what
    // allows out to be in.
    for (int32_t n = 0; n < count; ++n)
    {
        const float x = clipper.Lookup(s.mClipperTable, stage[n]);
        y1 = QVR::Flush(tb0 * x + tb1 * x1 - tk * y1);
        x1 = x;
        out[n] = y1;
    }
    s.mTone.mX1 = x1;
    s.mTone.mY1 = y1;
}

template <int B, int V>
void Grix_AlgorithmProcessFunction(SGrix_Alg_Context* const* first, const void* end) noexcept
{
    // The frame drives the hooks of SGrixModel<B>.
    Distortion::ProcessFunction<SGrixModel<B>>(first, end);
}

// Each of the three block lengths gets its model hooks and its process function compiled here.
template struct SGrixModel<16>;
template struct SGrixModel<32>;
template struct SGrixModel<64>;
template void Grix_AlgorithmProcessFunction<16, 0>(SGrix_Alg_Context* const*, const void*) noexcept;
template void Grix_AlgorithmProcessFunction<32, 0>(SGrix_Alg_Context* const*, const void*) noexcept;
template void Grix_AlgorithmProcessFunction<64, 0>(SGrix_Alg_Context* const*, const void*) noexcept;
} // namespace Grix
