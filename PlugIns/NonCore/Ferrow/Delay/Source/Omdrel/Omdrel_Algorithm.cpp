// The tape-loop echo's process function. The model's stages, in their order, and the function that does each:
//
//  per host buffer, each instance      ProcessRecord (blocks of B samples; a buffer ending mid-block leaves
//  the
//                                      block open and the next call finishes it)
//  per block, before its first sample  BeginBlock:
//   1. input gain glides to its target
//   2. coefficients glide to the records; a new record moves the delay at once and closes the muffler
//                                                                                  SmoothParameters
//   3. the four wow oscillators step; the wow sum is interpolated across the block  AdvanceWow
//   4. the settle detector follows the delay; near it the muffler may open again    DetectSettling
//   5. the bypass value glides; the cross-fade ramp of the block is set
//  per sample of the block             ProcessLoop:
//   6. trim, input meters, 13.5 kHz low-pass, 8 Hz high-pass (the dry signals), record sum at the record
//      level, 6 kHz pre-emphasis, plus the last block's feedback signal, onto the tape  RecordToTape
//   7. the playback head: delay plus wow, interpolated; the hiss noise and its shelves  PlayFromTape
//   8. tape saturation at 176.4/192 kHz (up-sample, tape curve, down-sample)        Saturate, DoOmdrel
//   9. head EQ (tape treble, 70 ... 1310 Hz), plus hiss, 35 Hz high-pass, muffler   PlayToOutput
//  10. wet filters: output low-pass 1, 35 Hz high-pass, one-pole, output low-pass 2 PlayToOutput
//  11. comb (239 samples) and feedback filters (high-pass, 714 Hz, low-pass): the next block's feedback
//                                                                                  PlayToOutput
//  12. dry and wet mix, output trim, bypass cross-fade, output meters             PlayToOutput
//
// The tests keep a plain step-by-step rendering of these stages (Tests/Delay/OmdrelReference.h) and compare.
#include "Omdrel_Algorithm.h"

#include "Ferrow_UpDownBlock.h"
#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace Omdrel
{
namespace
{
constexpr double cTwoPi = 6.283185307179586;
constexpr float cTapeDrive = 50.0f;   // playback level into the tape curve
constexpr float cTapeLevel = 0.09f;   // and back out of it
constexpr float cHissLevel = 8.4e-5f; // noise level at hiss gain 1
constexpr float cWowWeights[4] = {0.063f, 0.025f, 0.01995f, 0.01778f};

/** The larger of a peak and a sample's magnitude. */
inline float PeakOf(float peak, float x) noexcept
{
    const float magnitude = std::fabs(x);
    return magnitude > peak ? magnitude : peak;
}

/** Raises a host meter slot to a peak magnitude. */
inline void RaiseMeter(float* const* meters, int32_t slot, float peak) noexcept
{
    if (meters != nullptr && meters[slot] != nullptr && peak > *meters[slot])
        *meters[slot] = peak;
}

template <int N> bool IsComplete(const SOmdrel_Alg_Context<N>& c) noexcept
{
    return c.mInputs != nullptr && c.mOutputs != nullptr && c.mBufferLength != nullptr &&
           c.mMasterBypass != nullptr && c.mCoefsMisc != nullptr && c.mCoefsHeadTilt != nullptr &&
           c.mDelayLine != nullptr && c.mState != nullptr && (N == 4 || c.mUpDown != nullptr) &&
           c.mInputs[0] != nullptr && c.mOutputs[0] != nullptr &&
           (c.mState->mChannelMode != 0 || (c.mInputs[1] != nullptr && c.mOutputs[1] != nullptr));
}

/**
 * Per-block smoothing of every coefficient toward the latest records, and the muffler's target: a new misc
 * record (new serial numbers) moves the delay at once, restarts the settle detector and closes the
 * muffler toward 500 Hz until the detector has caught up with the new delay.
 */
template <int N> void SmoothParameters(SOmdrel_Alg_Context<N>& c) noexcept
{
    SOmdrelState& s = *c.mState;
    const SOmdrelCoefsMisc& misc = *c.mCoefsMisc;
    const SOmdrelCoefsHeadTilt& tilt = *c.mCoefsHeadTilt;

    for (int k = 0; k < kNumEQ; ++k)
        s.mEQ[k].Step(tilt.mEQ[k]);
    s.mOutputLowPass1.Step(tilt.mOutputLowPass1);
    s.mOutputOnePole.Step(tilt.mOutputOnePole);
    s.mFeedbackLowPass.Step(tilt.mFeedbackLowPass);
    s.mOutputLowPass2.Step(tilt.mOutputLowPass2);
    s.mFeedbackHighPass.Step(tilt.mFeedbackHighPass);

    s.mWorkingFeedback = s.mFeedback.Step(misc.mFeedback);
    s.mWorkingRecordLevel = s.mRecordLevel.Step(misc.mRecordLevel);
    s.mWorkingWet = s.mWetGain.Step(misc.mWetGain);
    s.mWorkingDry = s.mDryGain.Step(misc.mDryGain);
    SOmdrelTrim& out = s.mOutputGain;
    out.mCurrent = FlushSmall(out.mCurrent + (misc.mOutputGain - out.mCurrent) * out.mFactor);
    out.mWorking = out.mCurrent;

    if (misc.mSerialA != s.mSerialASeen)
    {
        s.mSerialASeen = misc.mSerialA;
        const double glide = misc.mExpanded == 1 ? 0.34 : 1.7; // Hz
        const float factor = misc.mSampleRate > 0.0f
                                 ? static_cast<float>(1.0 - std::exp(-cTwoPi * glide / misc.mSampleRate))
                                 : 1.0f;
        const auto delay = static_cast<float>(misc.mDelayLessBlock);
        for (SOmdrelFollower& smoother : s.mDelaySmoother)
            smoother = {delay, factor};
        s.mSettle.mB0 = misc.mSettleB0;
        s.mSettle.mB1 = misc.mSettleB1;
        s.mSettle.mA1 = misc.mSettleA1;
        s.mSettle.mX1 = s.mSettle.mY1 = 0.0f;
        s.mMuffler.mTarget = s.mMuffle500;
    }
    if (misc.mSerialB != s.mSerialBSeen)
    {
        s.mSerialBSeen = misc.mSerialB;
        s.mMuffler.mTarget = s.mMuffle500;
    }
    s.mMuffler.mFilter.Step(s.mMuffler.mTarget);
}

/** Once per block: the settle detector low-passes the delay; within 10 % of it the muffler opens again. */
template <int N> void DetectSettling(SOmdrel_Alg_Context<N>& c) noexcept
{
    SOmdrelState& s = *c.mState;
    SOmdrelSettleFilter& f = s.mSettle;
    const float x = c.mCoefsMisc->mDelaySamples;
    const float y = FlushSmall(f.mB0 * x + f.mB1 * f.mX1 - f.mA1 * f.mY1);
    f.mX1 = x;
    f.mY1 = y;
    if (0.1f * x > std::fabs(x - y))
        s.mMuffler.mTarget = s.mMuffle25k;
}

/** Once per block: the four wow oscillators step, and the wow sum is interpolated across the block. */
template <int N> void AdvanceWow(SOmdrelState& s) noexcept
{
    constexpr int32_t B = SOmdrelFamily<N>::cBlockLength;
    for (int i = 0; i < 4; ++i)
    {
        SOmdrelWowOscillator& osc = s.mWow[i];
        osc.mX = osc.mX - osc.mE * osc.mY;
        osc.mY = osc.mY + osc.mE * osc.mX;
        s.mWowOut[i] = static_cast<float>(osc.mY);
    }
    const float sum = cWowWeights[0] * s.mWowOut[0] + cWowWeights[1] * s.mWowOut[1] +
                      cWowWeights[2] * s.mWowOut[2] + cWowWeights[3] * s.mWowOut[3];
    s.mCursor.mWowStep = (sum - s.mPrevWowSum) * (1.0f / static_cast<float>(B));
    s.mCursor.mWowLin = s.mPrevWowSum;
    s.mPrevWowSum = sum;
}

/** Work done once at the start of every block, before its first sample. */
template <int N> void BeginBlock(SOmdrel_Alg_Context<N>& c) noexcept
{
    constexpr int32_t B = SOmdrelFamily<N>::cBlockLength;
    SOmdrelState& s = *c.mState;

    SOmdrelTrim& in = s.mInputGain;
    in.mCurrent = FlushSmall(in.mCurrent + (c.mCoefsMisc->mInputGain - in.mCurrent) * in.mFactor);
    in.mWorking = in.mCurrent;

    SmoothParameters(c);
    AdvanceWow<N>(s);
    DetectSettling(c);

    // The cross-fade ramp starts at the new smoothed value and keeps the slope from the last ramp's end.
    SOmdrelBypass& bypass = s.mBypass;
    const float target = *c.mMasterBypass != 0 ? 1.0f : 0.0f;
    bypass.mValue = FlushSmall(bypass.mValue + (target - bypass.mValue) * bypass.mFactor);
    s.mCursor.mBypassGain = bypass.mValue;
    s.mCursor.mBypassStep = (bypass.mValue - bypass.mRampEnd) * (1.0f / static_cast<float>(B + 1));
}

/**
 * Trim, input conditioning and recording: the trimmed inputs pass the 13.5 kHz low-pass and the 8 Hz
 * high-pass (the dry signals), their sum at the record level passes the pre-emphasis, the fed-back
 * playback of the block before is added, and the result goes onto the tape. The two sides' filters run
 * as independent chains in one pass.
 */
template <int N, bool Stereo, class Count>
void RecordToTape(SOmdrel_Alg_Context<N>& c, const float* in0, const float* in1, float* __restrict dryLeft,
                  float* __restrict dryRight, int32_t position, Count count) noexcept
{
    constexpr int32_t mask = SOmdrelFamily<N>::cDelayLineLength - 1;
    SOmdrelState& s = *c.mState;
    const float gain = s.mInputGain.mWorking;
    const float recordLevel = s.mWorkingRecordLevel;
    const float feedback = s.mWorkingFeedback;
    SOmdrelOnePole lowLeft = s.mInputLowPass[0], lowRight = s.mInputLowPass[1];
    SOmdrelFirstOrder highLeft = s.mInputHighPass[0], highRight = s.mInputHighPass[1];
    SOmdrelSmoothedEQ preEmphasis = s.mEQ[kEQPreEmphasis];
    const float* fedBack = s.mPlayback + position;
    float* __restrict line = c.mDelayLine;
    const int32_t w = s.mWriteIndex & mask;

    float peakLeft = 0.0f, peakRight = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float left = in0[i] * gain;
        peakLeft = PeakOf(peakLeft, left);
        const float dl = highLeft.Process(lowLeft.Process(left));
        dryLeft[i] = dl;
        float dr = dl; // a mono input feeds both sides
        if constexpr (Stereo)
        {
            const float right = in1[i] * gain;
            peakRight = PeakOf(peakRight, right);
            dr = highRight.Process(lowRight.Process(right));
            dryRight[i] = dr;
        }
        const float record = preEmphasis.Process((dl + dr) * recordLevel) + feedback * fedBack[i];
        line[(w + i) & mask] = record;
    }

    s.mInputLowPass[0] = lowLeft;
    s.mInputHighPass[0] = highLeft;
    if constexpr (Stereo)
    {
        s.mInputLowPass[1] = lowRight;
        s.mInputHighPass[1] = highRight;
    }
    s.mEQ[kEQPreEmphasis] = preEmphasis;
    RaiseMeter(c.mMeters, kMeterInputLeft, peakLeft);
    if constexpr (Stereo)
        RaiseMeter(c.mMeters, kMeterInputRight, peakRight);
}

/**
 * The playback head and the hiss, as two independent chains in one pass. The head trails the sample just
 * recorded by the smoothed delay plus wow, interpolating linearly between samples; the hiss is a linear
 * congruential noise through two shelves at the misc record's hiss gain. DelayHeld: both delay smoothers
 * already sit on their target, so stepping them would leave them where they are.
 */
template <int N, bool DelayHeld, class Count>
void PlayFromTape(SOmdrel_Alg_Context<N>& c, float* __restrict playback, float* __restrict hiss,
                  Count count) noexcept
{
    constexpr int32_t L = SOmdrelFamily<N>::cDelayLineLength;
    constexpr int32_t mask = L - 1;
    static_assert((L & mask) == 0, "the line length is a power of two");
    constexpr auto cLongest = static_cast<float>(L - 2);
    SOmdrelState& s = *c.mState;
    const SOmdrelCoefsMisc& misc = *c.mCoefsMisc;
    const float* __restrict line = c.mDelayLine;
    int32_t w = s.mWriteIndex & mask;

    SOmdrelFollower wow1 = s.mWowSmoother[0], wow2 = s.mWowSmoother[1];
    SOmdrelFollower delay1 = s.mDelaySmoother[0], delay2 = s.mDelaySmoother[1];
    float lin = s.mCursor.mWowLin;
    const float linStep = s.mCursor.mWowStep;
    const float depth = misc.mWowDepth;
    const auto target = static_cast<float>(misc.mDelayLessBlock);

    uint32_t noise = s.mNoise;
    SOmdrelFirstOrder shelfHigh = s.mHissShelfHigh, shelfLow = s.mHissShelfLow;
    const float hissLevel = misc.mHissGain * cHissLevel;

    for (int32_t i = 0; i < count; ++i)
    {
        lin += linStep;
        wow1.Step(depth * lin);
        wow2.Step(wow1.mValue);
        if constexpr (!DelayHeld)
        {
            delay1.Step(target);
            delay2.Step(delay1.mValue);
        }
        float t = wow2.mValue + delay2.mValue;
        t = t > 0.0f ? (t < cLongest ? t : cLongest) : 0.0f; // also catches NaN
        const auto whole = static_cast<int32_t>(t);
        const float fraction = t - static_cast<float>(whole);
        const float s0 = line[(w - whole + L) & mask];
        const float s1 = line[(w - whole - 1 + L) & mask];
        playback[i] = s0 + (s1 - s0) * fraction;
        w = (w + 1) & mask;

        noise = noise * 196314165u + 907633515u;
        const float white = static_cast<float>(static_cast<int32_t>(noise)) * -4.656613e-10f;
        hiss[i] = shelfLow.Process(shelfHigh.Process(white)) * hissLevel;
    }

    s.mWowSmoother[0] = wow1;
    s.mWowSmoother[1] = wow2;
    s.mDelaySmoother[0] = delay1;
    s.mDelaySmoother[1] = delay2;
    s.mCursor.mWowLin = lin;
    s.mWriteIndex = w;
    s.mNoise = noise;
    s.mHissShelfHigh = shelfHigh;
    s.mHissShelfLow = shelfLow;
}

/**
 * The tape curve, in place on count samples at the oversampled rate. Four samples at a time: the same
 * operations as the table lookup's, lane by lane (so the same results), with only the two table reads per
 * sample done one by one.
 */
void DoOmdrel(float* __restrict x, const SOmdrelState& s, int32_t count) noexcept
{
    const QVR_FastInterpolatedTableLookup<float, float> lookup = s.mTapeLookup;
    const float* table = s.mTapeTable;
    int32_t i = 0;
    if (lookup.mLastIndexInt >= 1)
    {
        using Floats = float __attribute__((vector_size(16)));
        using Ints = int32_t __attribute__((vector_size(16)));
        const Floats minimum = Floats{} + lookup.mInputMinimum, scale = Floats{} + lookup.mIndexScale;
        const Floats last = Floats{} + lookup.mLastIndex, zero = Floats{};
        const Ints lastInt = Ints{} + lookup.mLastIndexInt;
        for (; i + 4 <= count; i += 4)
        {
            Floats in;
            std::memcpy(&in, x + i, sizeof(in));
            Floats position = (in * cTapeDrive - minimum) * scale;
            position = position > zero ? position : zero; // a NaN lands on 0
            position = position < last ? position : last;
            Ints index = __builtin_convertvector(position, Ints);
            // The last point reads as the end of the last interval.
            index = index < lastInt ? index : lastInt - 1;
            const Floats f = position - __builtin_convertvector(index, Floats);
            const Floats below = {table[index[0]], table[index[1]], table[index[2]], table[index[3]]};
            const Floats above = {table[index[0] + 1], table[index[1] + 1], table[index[2] + 1],
                                  table[index[3] + 1]};
            const Floats out = (f * above + (1.0f - f) * below) * cTapeLevel;
            std::memcpy(x + i, &out, sizeof(out));
        }
    }
    for (; i < count; ++i)
        x[i] = lookup.Lookup(table, x[i] * cTapeDrive) * cTapeLevel;
}

/** Saturation at 176.4/192 kHz: up-sample, tape curve, down-sample (a part of a block as well). */
template <int N, class Count>
void Saturate(float* __restrict playback, SOmdrel_Alg_Context<N>& c, Count count) noexcept
{
    if constexpr (N == 4)
        DoOmdrel(playback, *c.mState, count);
    else
        Ferrow::ProcessOversampled(*c.mUpDown, playback, playback, count,
                                   [&c](float* x, int32_t n) { DoOmdrel(x, *c.mState, n); });
}

/** Runs x through the sections in turn, in place on count samples; the sections work on local copies. */
template <class Count, class... Section>
inline void RunChain(float* __restrict x, Count count, Section&... section) noexcept
{
    auto local = std::make_tuple(section...);
    for (int32_t i = 0; i < count; ++i)
    {
        float v = x[i];
        std::apply([&v](auto&... stage) { ((v = stage.Process(v)), ...); }, local);
        x[i] = v;
    }
    std::tie(section...) = local;
}

/**
 * From the saturated playback to the outputs: head EQ, hiss, 35 Hz high-pass and muffler; then the echo
 * through the wet filters, and the signal fed back through the comb (each sample loses `amount` of itself
 * and gains minus `amount` of the one 239 samples before) and the feedback filters; then the mix, the
 * output trim and the cross-fade with the untouched input (read before the output is written: buffers may
 * be shared).
 *
 * The sections run in passes of two to four over the block rather than one sample at a time through all of
 * them: a pass keeps its sections' coefficients and memories in registers, and its short chain lets the
 * processor overlap the recursions of consecutive samples. Every section sees the same samples in the same
 * order either way.
 */
template <int N, bool Stereo, class Count>
void PlayToOutput(SOmdrel_Alg_Context<N>& c, const float* __restrict playback, const float* __restrict hiss,
                  const float* __restrict dryLeft, const float* __restrict dryRight, const float* in0,
                  const float* in1, float* out0, float* out1, int32_t position, Count count) noexcept
{
    constexpr int32_t B = SOmdrelFamily<N>::cBlockLength;
    SOmdrelState& s = *c.mState;
    SOmdrelSmoothedEQ* eq = s.mEQ;

    float muffled[B];
    std::memcpy(muffled, playback, sizeof(float) * static_cast<std::size_t>(count));
    RunChain(muffled, count, eq[kEQTapeTreble], eq[kEQ70], eq[kEQ270]);
    RunChain(muffled, count, eq[kEQ490], eq[kEQ180], eq[kEQ410]);
    RunChain(muffled, count, eq[kEQ590], eq[kEQ890], eq[kEQ1310]);
    for (int32_t i = 0; i < count; ++i)
        muffled[i] += hiss[i];
    RunChain(muffled, count, s.mPostEQHighPass, s.mMuffler.mFilter);

    float wet[B];
    std::memcpy(wet, muffled, sizeof(float) * static_cast<std::size_t>(count));
    RunChain(wet, count, s.mOutputLowPass1, s.mOutputHighPass, s.mOutputOnePole, s.mOutputLowPass2);

    float* __restrict comb = s.mCombRing;
    int32_t combIndex = s.mCombIndex;
    if (combIndex < 0 || combIndex >= cOmdrelCombLength)
        combIndex = 0;
    const float amount = c.mCoefsHeadTilt->mCombAmount;
    float* __restrict fedBack = s.mPlayback + position;
    for (int32_t i = 0; i < count; ++i)
    {
        const float x = muffled[i];
        comb[combIndex] = x;
        combIndex = combIndex + 1 == cOmdrelCombLength ? 0 : combIndex + 1;
        fedBack[i] = (1.0f - amount) * x - amount * comb[combIndex];
    }
    s.mCombIndex = combIndex;
    RunChain(fedBack, count, s.mFeedbackHighPass, eq[kEQ714], s.mFeedbackLowPass);

    const float dryGain = s.mWorkingDry, wetGain = s.mWorkingWet, outputGain = s.mOutputGain.mWorking;
    float g = s.mCursor.mBypassGain;
    const float step = s.mCursor.mBypassStep;
    float peakLeft = 0.0f, peakRight = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float x0 = in0[i];
        const float x1 = in1[i];
        const float echo = wet[i] * wetGain;
        const float y0 = ((dryLeft[i] * dryGain + echo) * outputGain) * (1.0f - g) + x0 * g;
        out0[i] = y0;
        peakLeft = PeakOf(peakLeft, y0);
        if constexpr (Stereo)
        {
            const float y1 = ((dryRight[i] * dryGain + echo) * outputGain) * (1.0f - g) + x1 * g;
            out1[i] = y1;
            peakRight = PeakOf(peakRight, y1);
        }
        g += step;
    }
    s.mCursor.mBypassGain = g;
    RaiseMeter(c.mMeters, kMeterOutputLeft, peakLeft);
    if constexpr (Stereo)
        RaiseMeter(c.mMeters, kMeterOutputRight, peakRight);
}

/**
 * count samples of the current block, from `position` within it and `offset` within the host's buffers.
 * The block's per-block work has been done. Count is int32_t, or a compile-time B for a whole block (the
 * usual case), which lets the compiler lay out every per-sample loop for exactly B samples.
 */
template <int N, bool Stereo, class Count>
void ProcessLoop(SOmdrel_Alg_Context<N>& c, int32_t offset, int32_t position, Count count) noexcept
{
    constexpr int32_t B = SOmdrelFamily<N>::cBlockLength;
    float input0[B], input1[B];
    QVR::CopyFiniteOrZero(c.mInputs[0] + offset, input0, count);
    if constexpr (Stereo)
        QVR::CopyFiniteOrZero(c.mInputs[1] + offset, input1, count);
    const float* in0 = input0;
    const float* in1 = Stereo ? input1 : in0;
    float* out0 = c.mOutputs[0] + offset;
    float* out1 = Stereo ? c.mOutputs[1] + offset : nullptr;

    float dryLeft[B], dryRight[B], playback[B], hiss[B];
    RecordToTape<N, Stereo>(c, in0, in1, dryLeft, dryRight, position, count);
    // A new delay is taken over at once (SmoothParameters), so the delay smoothers normally sit on their
    // target, a whole number of samples: a step moves them by exactly 0 and the flush keeps them.
    const SOmdrelState& s = *c.mState;
    const auto delayTarget = static_cast<float>(c.mCoefsMisc->mDelayLessBlock);
    if (s.mDelaySmoother[0].mValue == delayTarget && s.mDelaySmoother[1].mValue == delayTarget)
        PlayFromTape<N, true>(c, playback, hiss, count);
    else
        PlayFromTape<N, false>(c, playback, hiss, count);
    Saturate(playback, c, count);
    PlayToOutput<N, Stereo>(c, playback, hiss, dryLeft, Stereo ? dryRight : dryLeft, in0, in1, out0, out1,
                            position, count);

    if (position + count == B)
        for (SOmdrelSmoothedEQ& section : c.mState->mEQ)
            section.SettleMemories();
}

template <int N> void ProcessRecord(SOmdrel_Alg_Context<N>& c) noexcept
{
    constexpr int32_t B = SOmdrelFamily<N>::cBlockLength;
    if (!IsComplete(c))
        return;
    const int32_t n = *c.mBufferLength;
    SOmdrelState& s = *c.mState;
    int32_t position = s.mCursor.mPosition;
    if (position < 0 || position >= B)
        position = 0;
    for (int32_t offset = 0; offset < n;)
    {
        if (position == 0)
            BeginBlock(c);
        const int32_t count = B - position < n - offset ? B - position : n - offset;
        if (count == B && s.mChannelMode == 0)
            ProcessLoop<N, true>(c, offset, 0, std::integral_constant<int32_t, B>{});
        else if (count == B)
            ProcessLoop<N, false>(c, offset, 0, std::integral_constant<int32_t, B>{});
        else if (s.mChannelMode == 0)
            ProcessLoop<N, true>(c, offset, position, count);
        else
            ProcessLoop<N, false>(c, offset, position, count);
        offset += count;
        position += count;
        if (position == B)
        {
            s.mBypass.mRampEnd = s.mCursor.mBypassGain;
            position = 0;
        }
    }
    s.mCursor.mPosition = position;
}
} // namespace

template <class C, int B> void Omdrel_AlgorithmProcessFunction(C* const* begin, C* const* end) noexcept
{
    static_assert(B == SOmdrelFamily<C::cMultiple>::cBlockLength, "each rate family has its block length");
    if (begin == nullptr || end == nullptr)
        return;
    for (C* const* it = begin; it < end; ++it)
        if (*it != nullptr)
            ProcessRecord(**it);
}

template void
Omdrel_AlgorithmProcessFunction<SOmdrel_Alg_Context<1>, 16>(SOmdrel_Alg_Context<1>* const*,
                                                            SOmdrel_Alg_Context<1>* const*) noexcept;
template void
Omdrel_AlgorithmProcessFunction<SOmdrel_Alg_Context<2>, 32>(SOmdrel_Alg_Context<2>* const*,
                                                            SOmdrel_Alg_Context<2>* const*) noexcept;
template void
Omdrel_AlgorithmProcessFunction<SOmdrel_Alg_Context<4>, 64>(SOmdrel_Alg_Context<4>* const*,
                                                            SOmdrel_Alg_Context<4>* const*) noexcept;
} // namespace Omdrel
