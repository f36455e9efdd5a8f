// The bucket-brigade delay's process function. The model's stages, in their order, and the function that does
// each (stages run over the span of a block one after another, each sample by sample):
//
//  per host buffer, each instance       ProcessRecord (blocks of B samples; a buffer ending mid-block leaves
//                                       the block open and the next call finishes it)
//  per block, before its first sample   BeginBlock:
//   1. input gain glides to its target
//   2. coefficients glide to the records; a new chorus record replaces the 600 Hz bell  SmoothParameters
//   3. the clock LFO's phase steps; its value ramps to the new target across the block
//   4. the bypass value glides; the cross-fade ramp of the block is set
//  per sample                           ProcessSpan:
//   5. trim, input meters, sum of the sides, 15 Hz high-pass                     ConditionInput
//   6. up to 176.4/192 kHz, the input pot's RC loop around the soft clipper, down again   RunInputStage
//   7. the last block's feedback subtracted, compressor, anti-alias low-pass and one-pole   IntoLine
//   8. the stage line: stages written as the clock crosses them, the oldest cells read   ClockLine
//   9. the line's curve after its leaky 400 Hz high-pass, reconstruction low-passes with leakage
//                                                                               Reconstruct
//      the expander, plus the clock noise                                       Expand
//  10. wet filters (1500 Hz bell, 500 Hz shelf, 8.5 Hz high-pass, output low-pass)   Wet
//      feedback filters (1920 Hz low-pass, two bells, 65 Hz shelf, 15 Hz high-pass) into the next
//      block's feedback                                                         Feedback
//  11. dry and wet mix with the mode gains, output trim, bypass cross-fade, output meters   ProcessSpan
#include "Sarnoc_Algorithm.h"

#include "Ferrow_UpDownBlock.h"
#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cmath>
#include <cstring>

namespace Sarnoc
{
namespace
{
constexpr float cWetScale = 0.3975461423397064f; // the wet path's level into the mix
constexpr float cFeedbackBoost = 1.122f;         // the feedback path's gain after the subtraction
constexpr float cCurveDrive = 4.2f;              // line level into its transfer curve
constexpr float cCurveBias = 0.03f;              // the line's operating point on its curve
constexpr float cExpanderSense = 0.447f;         // line level into the expander's detector
constexpr float cInputLimit = 1.0e6f;            // far beyond any audio: keeps extreme input finite

/**
 * QVR::Flush's rule (|v| <= 3e-20 becomes 0, a NaN passes), written as one compare of the magnitude so that
 * it compiles to a select: a data-dependent branch per section and sample, mispredicted on noisy audio, cost
 * more than the rest of the section.
 */
inline float Flush(float v) noexcept
{
    return !(std::fabs(v) <= QVR::cFlushThresholdFloat) ? v : 0.0f;
}
static_assert(QVR::Flush(3.0e-20f) == 0.0f && QVR::Flush(-3.0e-20f) == 0.0f, "the same threshold, included");

inline float Larger(float a, float b) noexcept
{
    return a > b ? a : b;
}

/** An input sample held within +-cInputLimit. */
inline float Limited(float x) noexcept
{
    return x < -cInputLimit ? -cInputLimit : (x > cInputLimit ? cInputLimit : x);
}

/** A magnitude into a host meter slot. */
inline void RaiseMeter(float* const* meters, int32_t slot, float peak) noexcept
{
    if (meters != nullptr && meters[slot] != nullptr && peak > *meters[slot])
        *meters[slot] = peak;
}

inline float Lookup(const QVR_FastInterpolatedTableLookup<float, float>& lookup, const float* table,
                    float x) noexcept
{
    return lookup.Lookup(table, x);
}

/** y = b0 x + b1 x1 - a1 y1, flushed. */
inline float Run(SSarnocFirstOrder& f, float x) noexcept
{
    const float y = Flush(f.mB0 * x + f.mB1 * f.mX1 - f.mA1 * f.mY1);
    f.mX1 = x;
    f.mY1 = y;
    return y;
}

/** Working b0, b1, 1.0, a1: y = b0 x + b1 x1 - a1 y1, flushed. */
inline float Run(SSarnocSmoothedFirstOrder& f, float x) noexcept
{
    const float* c = f.mWorking;
    const float y = Flush(c[0] * x + c[1] * f.mX1 - c[3] * f.mY1);
    f.mX1 = x;
    f.mY1 = y;
    return y;
}

/** Transposed direct form II with working b0, b1, b2, a1, a2: y = b0 x + s1, flushed. */
inline float RunBiquad(const float* c, float& s1, float& s2, float x) noexcept
{
    const float y = Flush(c[0] * x + s1);
    s1 = c[1] * x + s2 - c[3] * y;
    s2 = c[2] * x - c[4] * y;
    return y;
}
inline float Run(SSarnocSmoothedBiquad& f, float x) noexcept
{
    return RunBiquad(f.mWorking, f.mS1, f.mS2, x);
}
inline float Run(SSarnocBiquad& f, float x) noexcept
{
    return RunBiquad(f.mWorking, f.mS1, f.mS2, x);
}

/** One envelope step: attack while the level rises above it, release otherwise. */
inline float Follow(SSarnocEnvelope& e, float level) noexcept
{
    const float coef = e.mEnvelope < level ? e.mAttack : e.mRelease;
    e.mEnvelope = Flush(level + (e.mEnvelope - level) * coef);
    return e.mEnvelope;
}

inline float Glide(SSarnocSmoothed& s, float target) noexcept
{
    s.mCurrent = Flush(s.mCurrent + (target - s.mCurrent) * s.mCoef);
    return s.mCurrent;
}

void Glide(SSarnocSmoothedBiquad& f, const SSarnocBiquadCoefs& t) noexcept
{
    const float target[5] = {t.mB0, t.mB1, t.mB2, t.mA1, t.mA2};
    for (int i = 0; i < 5; ++i)
        f.mWorking[i] = Glide(f.mPairs[i], target[i]);
}

void Glide(SSarnocSmoothedFirstOrder& f, const SSarnocFirstOrderCoefs& t) noexcept
{
    f.mWorking[0] = Glide(f.mPairs[0], t.mB0);
    f.mWorking[1] = Glide(f.mPairs[1], t.mB1);
    f.mWorking[2] = 1.0f;
    f.mWorking[3] = Glide(f.mPairs[2], t.mA1);
}

bool IsComplete(const SSarnoc_Alg_Context& c, int32_t blockLength) noexcept
{
    return c.mInputs != nullptr && c.mOutputs != nullptr && c.mBufferLength != nullptr &&
           c.mMasterBypass != nullptr && c.mCoefsMixGain != nullptr && c.mCoefsChorus != nullptr &&
           c.mCoefsDelayTime != nullptr && c.mRing != nullptr && c.mState != nullptr &&
           (blockLength == 64 || c.mUpDown != nullptr) && c.mInputs[0] != nullptr &&
           c.mOutputs[0] != nullptr &&
           (c.mState->mChannelMode != 0 || (c.mInputs[1] != nullptr && c.mOutputs[1] != nullptr));
}

/** Once per block: every smoothed value one step toward the records. */
void SmoothParameters(SSarnoc_Alg_Context& c) noexcept
{
    SSarnocState& s = *c.mState;
    const SSarnocCoefsMixGain& mix = *c.mCoefsMixGain;
    const SSarnocCoefsChorusNoise& chorus = *c.mCoefsChorus;
    const SSarnocCoefsDelayTime& time = *c.mCoefsDelayTime;

    Glide(s.mLowPass1, time.mLowPass1);
    Glide(s.mLowPass2, time.mLowPass2);
    Glide(s.mLowPass3, time.mLowPass3);
    Glide(s.mBell1500, time.mBell1500);
    Glide(s.mOnePole, time.mOnePole);
    Glide(s.mOutputLowPass, time.mOutputLowPass);

    s.mWorkingDivider = Glide(s.mDivider, mix.mDivider);
    s.mWorkingDrive = Glide(s.mDrive, mix.mDrive);
    s.mWorkingInverseDrive = Glide(s.mInverseDrive, mix.mInverseDrive);
    s.mWorkingHighPassLeak = Glide(s.mHighPassLeak, mix.mHighPassLeak);
    s.mWorkingDelayOutputGain = Glide(s.mDelayOutputGain, mix.mDelayOutputGain);
    s.mWorkingFeedbackGain = Glide(s.mFeedbackGain, chorus.mFeedbackGain);

    const float wet = Glide(s.mWetGain, mix.mWetGain);
    const float dry = Glide(s.mDryGain, mix.mDryGain);
    s.mWorkingWet = wet * cWetScale;
    s.mWorkingInputDry = dry * s.mModeGainB * s.mWorkingDivider;
    s.mWorkingClippedDry = dry * s.mModeGainA;

    s.mOutputGain = Flush(s.mOutputGain + (mix.mOutputGain - s.mOutputGain) * s.mOutputGainCoef);
    s.mOutputGainWorking = s.mOutputGain;

    // The feedback bell is not smoothed: a new record (a new serial) replaces it whole.
    if (chorus.mSerial != s.mLastSerial)
    {
        s.mLastSerial = chorus.mSerial;
        const SSarnocBiquadCoefs& b = chorus.mFeedbackBell;
        const float working[5] = {b.mB0, b.mB1, b.mB2, b.mA1, b.mA2};
        std::memcpy(s.mFeedbackBell.mWorking, working, sizeof working);
    }
}

/** A second-order section at rest under a constant input x: y = x times its gain at 0 Hz. */
float SettleBiquad(const float* c, float& s1, float& s2, float x) noexcept
{
    const double gain = (static_cast<double>(c[0]) + c[1] + c[2]) / (1.0 + c[3] + c[4]);
    const auto y = static_cast<float>(gain * x);
    s1 = y - c[0] * x;
    s2 = c[2] * x - c[4] * y;
    return y;
}

/** A first-order section (b0, b1, a1) at rest under a constant input x. */
float SettleFirstOrder(float b0, float b1, float a1, float& x1, float& y1, float x) noexcept
{
    const auto y = static_cast<float>((static_cast<double>(b0) + b1) / (1.0 + a1) * x);
    x1 = x;
    y1 = y;
    return y;
}
float Settle(SSarnocFirstOrder& f, float x) noexcept
{
    return SettleFirstOrder(f.mB0, f.mB1, f.mA1, f.mX1, f.mY1, x);
}

/**
 * Silence through a line of empty cells still leaves the curve's value at its operating point after the line:
 * a constant that the filters and the expander after the curve carry. On an instance's first block (after its
 * coefficients have taken their first step) their memories are set where that constant leaves them, instead
 * of at zero: the same arithmetic from a settled start, so a new instance starts without a bump.
 */
void SettleOnTheOperatingPoint(SSarnoc_Alg_Context& c) noexcept
{
    SSarnocState& s = *c.mState;
    // The line's output is 0, its 400 Hz high-pass stays at 0: the curve is read at the operating point
    // alone.
    const float t = Lookup(s.mDelayCurveLookup, s.mDelayCurve, (0.0f + cCurveBias) * s.mWorkingInverseDrive);
    const float lp2 = SettleBiquad(s.mLowPass2.mWorking, s.mLowPass2.mS1, s.mLowPass2.mS2, t);
    const float e = SettleBiquad(s.mLowPass3.mWorking, s.mLowPass3.mS1, s.mLowPass3.mS2, lp2) +
                    c.mCoefsDelayTime->mLeakGain * t;
    s.mExpander.mEnvelope = Flush(std::fabs(e * cExpanderSense));
    const float y =
        Lookup(s.mExpGainLookup, s.mExpGain, s.mExpander.mEnvelope) * e * s.mWorkingDelayOutputGain;

    // The wet filters: the 8.5 Hz high-pass takes the constant away; the output low-pass sees 0.
    Settle(s.mOutputHighPass,
           Settle(s.mLowShelf500, SettleBiquad(s.mBell1500.mWorking, s.mBell1500.mS1, s.mBell1500.mS2, y)));
    // The feedback filters: the 15 Hz high-pass takes the constant away; the feedback stays 0.
    const auto v = static_cast<float>(static_cast<double>(s.mFeedbackLowPassGain) /
                                      (1.0 + s.mFeedbackLowPassFeedback) * y);
    s.mFeedbackLowPassY1 = v;
    const float fixed = SettleBiquad(s.mFixedBell.mWorking, s.mFixedBell.mS1, s.mFixedBell.mS2, v);
    const float fed = SettleBiquad(s.mFeedbackBell.mWorking, s.mFeedbackBell.mS1, s.mFeedbackBell.mS2, fixed);
    Settle(s.mFeedbackHighPass, Settle(s.mLowShelf65, fed));
    s.mSettled = 1;
}

/** Work done once at the start of every block, before its first sample. */
template <int B> void BeginBlock(SSarnoc_Alg_Context& c) noexcept
{
    SSarnocState& s = *c.mState;
    s.mInputGain = Flush(s.mInputGain + (c.mCoefsMixGain->mInputGain - s.mInputGain) * s.mInputGainCoef);
    s.mInputGainWorking = s.mInputGain;

    SmoothParameters(c);
    if (s.mSettled == 0)
        SettleOnTheOperatingPoint(c);

    // The clock LFO: its phase steps once per block, its value ramps to the table's value across the block.
    const SSarnocCoefsChorusNoise& chorus = *c.mCoefsChorus;
    double phase = s.mLfoPhase + chorus.mLfoPhaseStep;
    if (phase > 1.0)
        phase -= 1.0;
    if (!(phase >= 0.0 && phase <= 1.0))
        phase = 0.0; // a damaged record cannot push the phase off the table
    s.mLfoPhase = phase;
    // The record's lookup reads the state's table: it may not reach past the table's last point.
    QVR_FastInterpolatedTableLookup<float, float> lfo = chorus.mLfo;
    constexpr int32_t cLast = static_cast<int32_t>(sizeof s.mLfoTable / sizeof s.mLfoTable[0]) - 1;
    if (!(lfo.mLastIndexInt >= 0 && lfo.mLastIndexInt <= cLast &&
          lfo.mLastIndex <= static_cast<float>(cLast)))
        lfo.mLastIndexInt = 0; // reads the first point
    const float target = Lookup(lfo, s.mLfoTable, static_cast<float>(phase));
    s.mCursor.mLfoStep = (target - s.mLfoValue) * (1.0f / static_cast<float>(B));

    const float bypass = *c.mMasterBypass != 0 ? 1.0f : 0.0f;
    s.mBypass = Flush(s.mBypass + (bypass - s.mBypass) * s.mBypassCoef);
    s.mCursor.mBypassGain = s.mBypass;
    s.mCursor.mBypassStep = (s.mBypass - s.mRampEnd) * (1.0f / static_cast<float>(B + 1));
}

/** Stage 6 on count base-rate samples: up-sample, the RC loop with the clipper inside, down-sample. `divider`
   is the block's smoothed input divider. */
template <int B>
void RunInputStage(SSarnoc_Alg_Context& c, float* __restrict x, int32_t count, float divider) noexcept
{
    constexpr int F = 64 / B;
    SSarnocState& s = *c.mState;
    const float drive = divider * c.mCoefsMixGain->mInputLowPassGain;
    const float feedback = c.mCoefsMixGain->mInputLowPassA1;
    // Local copies: the samples written below could otherwise alias the state, and every step would reload
    // it.
    const QVR_FastInterpolatedTableLookup<float, float> lookup = s.mSoftClipLookup;
    const float* const table = s.mSoftClip;
    float y = s.mSoftClipOut;
    const auto clip = [&](float* __restrict v, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            y = lookup.Lookup(table, v[i] * drive - y * feedback);
            v[i] = y;
        }
    };
    if constexpr (F == 1)
        clip(x, count);
    else
        Ferrow::ProcessOversampled(*static_cast<Ferrow::SUpDownBlock<B, F>*>(c.mUpDown), x, x, count, clip);
    s.mSoftClipOut = y;
}

/**
 * Stage 6 on the next whole block while the current one runs stages 7 to 10: Start up-samples the block,
 * each Step takes one oversampled sample through the RC loop (the same operations as RunInputStage's), and
 * Finish takes the rest and down-samples. The RC loop is one long chain of dependent operations per sample;
 * stepped between the current block's samples, its waits are filled with their work.
 */
template <int B> class SInputStageSteps
{
  public:
    static constexpr int F = 64 / B;

    SInputStageSteps(SSarnoc_Alg_Context& c, float* x, float divider) noexcept
        : mContext(c), mX(x), mDrive(divider * c.mCoefsMixGain->mInputLowPassGain),
          mFeedback(c.mCoefsMixGain->mInputLowPassA1), mLookup(c.mState->mSoftClipLookup),
          mTable(c.mState->mSoftClip), mY(c.mState->mSoftClipOut)
    {
        if constexpr (F == 1)
            std::memcpy(mOver, x, sizeof mOver);
        else
        {
            auto& ud = *static_cast<Ferrow::SUpDownBlock<B, F>*>(c.mUpDown);
            ud.mUpState.ProcessUp(x, mOver, &ud.mUpCoefs);
        }
    }

    void Step() noexcept
    {
        if (mNext < B * F)
        {
            mY = mLookup.Lookup(mTable, mOver[mNext] * mDrive - mY * mFeedback);
            mOver[mNext++] = mY;
        }
    }

    void Finish() noexcept
    {
        while (mNext < B * F)
            Step();
        if constexpr (F == 1)
            std::memcpy(mX, mOver, sizeof mOver);
        else
        {
            auto& ud = *static_cast<Ferrow::SUpDownBlock<B, F>*>(mContext.mUpDown);
            ud.mDownState.ProcessDown(mOver, mX, &ud.mDownCoefs);
        }
        mContext.mState->mSoftClipOut = mY;
    }

  private:
    SSarnoc_Alg_Context& mContext;
    float* mX;
    const float mDrive, mFeedback;
    const QVR_FastInterpolatedTableLookup<float, float> mLookup;
    const float* const mTable;
    float mY;
    int32_t mNext = 0;
    float mOver[B * F];
};

/** No next block: the steps do nothing. */
struct SNoSteps
{
    void Step() noexcept {}
};

/** Stage 7: the inverted feedback, the compressor and the anti-alias filters; the line's input. */
inline float IntoLine(SSarnocState& s, float clipped, int32_t position) noexcept
{
    float f = (clipped - s.mWorkingFeedbackGain * s.mDelayPath[position]) * cFeedbackBoost;
    const float envelope = Follow(s.mCompressor, std::fabs(f));
    f *= Lookup(s.mCompGainLookup, s.mCompGain, envelope);
    return Run(s.mOnePole, Run(s.mLowPass1, f));
}

/**
 * Stage 8 on count samples, in place: for each sample the write position advances by the clock increment;
 * every stage it crosses takes the input interpolated at the moment of crossing; the output is read between
 * the two oldest cells. The position, the LFO and the last input stay in locals through the span (the ring's
 * cells are floats too, and writes to them would otherwise make every step reload them).
 *
 * The position wraps by one line length per sample: after the line shortens (16384 to 4096 stages) it walks
 * down in steps of N within a few samples, and meanwhile the ring's mask already places it where it wraps to,
 * so the line goes on where it was. Only a position that is no usable number (not finite, or beyond any line
 * by far: a damaged clock) starts the line over.
 */
void ClockLine(SSarnoc_Alg_Context& c, float* __restrict x, int32_t count) noexcept
{
    SSarnocState& s = *c.mState;
    const SSarnocCoefsDelayTime& time = *c.mCoefsDelayTime;
    // The stage count masks the ring: only the two line lengths the model has are taken.
    const int32_t stages = time.mStages == cSarnocExpandedStages ? cSarnocExpandedStages : cSarnocStages;
    const int32_t mask = stages - 1;
    const auto n = static_cast<float>(stages);
    constexpr float cPositionLimit = 16777216.0f; // 2^24 stages: beyond it a position is no usable number
    float* __restrict ring = c.mRing;
    const float spread = time.mLfoSpread, clockDepth = time.mClockDepth, baseClock = time.mBaseClock;
    const float depth = c.mCoefsChorus->mLfoDepth, lfoStep = s.mCursor.mLfoStep;

    float p = s.mWritePosition, lfo = s.mLfoValue, previous = s.mLineInput[0];
    if (!(std::fabs(p) < cPositionLimit))
        p = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float input = x[i];
        const float increment = (spread * lfo + clockDepth) * depth + baseClock;
        const auto before = static_cast<int32_t>(p);
        p += increment;
        if (std::fabs(p) < cPositionLimit)
        {
            const auto after = static_cast<int32_t>(p);
            if (after > before) // so the increment is above 0
            {
                // A clock past a whole line in one sample: only the last N stages it crosses remain.
                const int32_t first = after - before > stages ? after - stages + 1 : before + 1;
                const float inverse = 1.0f / increment;
                for (int32_t b = first; b <= after; ++b)
                    ring[(b - 1) & mask] =
                        previous + (1.0f - (p - static_cast<float>(b)) * inverse) * (input - previous);
            }
            if (p >= n)
                p -= n;
        }
        else
            p = 0.0f; // a damaged clock: start the line over rather than leave the ring
        previous = input;
        lfo += lfoStep;

        const auto q = static_cast<int32_t>(p);
        const float oldest = ring[q & mask];
        x[i] = oldest + (ring[(q + 1) & mask] - oldest) * (p - static_cast<float>(q));
    }
    s.mWritePosition = p;
    s.mLfoValue = lfo;
    s.mLineInput[0] = previous;
}

/** Stage 9, first part: the line's curve after its leaky high-pass, the reconstruction filters with leakage.
 */
inline float Reconstruct(SSarnoc_Alg_Context& c, float line) noexcept
{
    SSarnocState& s = *c.mState;
    // The 400 Hz high-pass leaks: its recursive part is scaled by the leak. Flushed like every recursion:
    // left alone, its decay sticks on a denormal value for good.
    const float u = line * s.mWorkingDrive * cCurveDrive;
    const float z =
        Flush(s.mCurveB0 * u + s.mWorkingHighPassLeak * (s.mCurveB1 * s.mCurveX1 - s.mCurveA1 * s.mCurveY1));
    s.mCurveX1 = u;
    s.mCurveY1 = z;
    // The signal sits on the curve's operating point (the bias); the bias and the driven signal together are
    // brought back by 1/drive, undoing the drive applied above. The curve's value at the operating point
    // stays in: a constant that holds the expander partly open and so sets where it works.
    const float t = Lookup(s.mDelayCurveLookup, s.mDelayCurve, (z + cCurveBias) * s.mWorkingInverseDrive);
    return Run(s.mLowPass3, Run(s.mLowPass2, t)) + c.mCoefsDelayTime->mLeakGain * t;
}

/** Stage 9, second part: the expander, then the clock noise (after it, so not expanded). */
inline float Expand(SSarnoc_Alg_Context& c, float e) noexcept
{
    SSarnocState& s = *c.mState;
    const SSarnocFirstOrderCoefs& noiseFilter = c.mCoefsChorus->mNoiseFilter;
    s.mNoise = s.mNoise * 196314165u + 907633515u;
    const float white = static_cast<float>(static_cast<int32_t>(s.mNoise)) * -4.656613e-10f;
    const float noise =
        Flush(noiseFilter.mB0 * white + noiseFilter.mB1 * s.mNoiseX1 - noiseFilter.mA1 * s.mNoiseY1);
    s.mNoiseX1 = white;
    s.mNoiseY1 = noise;

    const float envelope = Follow(s.mExpander, std::fabs(e * cExpanderSense));
    return Lookup(s.mExpGainLookup, s.mExpGain, envelope) * e * s.mWorkingDelayOutputGain + noise;
}

/** Stage 10, the wet signal. */
inline float Wet(SSarnocState& s, float y) noexcept
{
    return Run(s.mOutputLowPass, Run(s.mOutputHighPass, Run(s.mLowShelf500, Run(s.mBell1500, y))));
}

/** Stage 10, the feedback signal (for the next block, at the same position). */
inline float Feedback(SSarnocState& s, float y) noexcept
{
    s.mFeedbackLowPassY1 =
        Flush(s.mFeedbackLowPassGain * y - s.mFeedbackLowPassFeedback * s.mFeedbackLowPassY1);
    const float fed = Run(s.mFeedbackBell, Run(s.mFixedBell, s.mFeedbackLowPassY1));
    return Run(s.mFeedbackHighPass, Run(s.mLowShelf65, fed));
}

/** Stage 5's results for a span of a block, and the untouched inputs the mix needs. */
template <int B> struct SFront
{
    float dry0[B], dry1[B], scaled0[B], scaled1[B], sum[B];
};

/** Stage 5 on count samples from `offset` within the host's buffers, trimmed by `gain`. */
template <int B, bool Stereo>
void ConditionInput(SSarnoc_Alg_Context& c, int32_t offset, int32_t count, float gain, SFront<B>& f) noexcept
{
    SSarnocState& s = *c.mState;
    const float* in0 = c.mInputs[0] + offset;
    const float* in1 = Stereo ? c.mInputs[1] + offset : in0;

    // The untouched inputs (non-finite samples as silence), read before any output is written: the host may
    // hand the same buffer for both.
    QVR::CopyFiniteOrZero(in0, f.dry0, count);
    if constexpr (Stereo)
        QVR::CopyFiniteOrZero(in1, f.dry1, count);

    // 5. Trim, meters, sum, 15 Hz high-pass.
    float peak0 = 0.0f, peak1 = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float x0 = Limited(f.dry0[i] * gain);
        const float x1 = Stereo ? Limited(f.dry1[i] * gain) : x0;
        f.scaled0[i] = x0;
        f.scaled1[i] = x1;
        peak0 = Larger(peak0, std::fabs(x0));
        peak1 = Larger(peak1, std::fabs(x1));
        f.sum[i] = Run(s.mInputHighPass, x0 + x1);
    }
    RaiseMeter(c.mMeters, kMeterInputLeft, peak0);
    if constexpr (Stereo)
        RaiseMeter(c.mMeters, kMeterInputRight, peak1);
}

/**
 * Stages 7 to 11 on count samples of the current block, from `position` within it and `offset` within the
 * host's buffers, f.sum holding stage 6's output. `steps` takes the next block's stage 6 a step at a time
 * between these samples.
 */
template <int B, bool Stereo, class Steps>
void FinishSpan(SSarnoc_Alg_Context& c, int32_t offset, int32_t position, int32_t count, const SFront<B>& f,
                Steps& steps) noexcept
{
    SSarnocState& s = *c.mState;
    float* out0 = c.mOutputs[0] + offset;
    float* out1 = Stereo ? c.mOutputs[1] + offset : nullptr;

    // 7 to 10, each stage over the span in turn: a stage's recursions stay in registers, and its short chain
    // lets the processor overlap consecutive samples. Every stage sees the same samples in the same order as
    // sample by sample (a feedback sample is read in 7 before 10 writes it, at the same position).
    float line[B], wet[B];
    for (int32_t i = 0; i < count; ++i)
    {
        steps.Step();
        line[i] = IntoLine(s, f.sum[i], position + i);
    }
    ClockLine(c, line, count);
    for (int32_t i = 0; i < count; ++i)
    {
        steps.Step();
        line[i] = Reconstruct(c, line[i]);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        steps.Step();
        line[i] = Expand(c, line[i]);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        steps.Step();
        wet[i] = Wet(s, line[i]);
    }
    float fed[B];
    for (int32_t i = 0; i < count; ++i)
        fed[i] = Feedback(s, line[i]);
    std::memcpy(s.mDelayPath + position, fed, sizeof(float) * static_cast<std::size_t>(count));

    // 11. The mix, the output trim and the cross-fade with the untouched input.
    const float inputDry = s.mWorkingInputDry, clippedDry = s.mWorkingClippedDry, wetTerm = s.mWorkingWet;
    const float outputGain = s.mOutputGainWorking;
    float r = s.mCursor.mBypassGain;
    const float step = s.mCursor.mBypassStep;
    float peak0 = 0.0f, peak1 = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const float mixed = f.sum[i] * clippedDry + wet[i] * wetTerm;
        const float y0 = (f.scaled0[i] * inputDry + mixed) * outputGain * (1.0f - r) + f.dry0[i] * r;
        out0[i] = y0;
        peak0 = Larger(peak0, std::fabs(y0));
        if constexpr (Stereo)
        {
            const float y1 = (f.scaled1[i] * inputDry + mixed) * outputGain * (1.0f - r) + f.dry1[i] * r;
            out1[i] = y1;
            peak1 = Larger(peak1, std::fabs(y1));
        }
        r += step;
    }
    s.mCursor.mBypassGain = r;
    RaiseMeter(c.mMeters, kMeterOutputLeft, peak0);
    if constexpr (Stereo)
        RaiseMeter(c.mMeters, kMeterOutputRight, peak1);
}

/** count samples of the current block, from `position` within it and `offset` within the host's buffers. */
template <int B, bool Stereo>
void ProcessSpan(SSarnoc_Alg_Context& c, int32_t offset, int32_t position, int32_t count) noexcept
{
    SSarnocState& s = *c.mState;
    SFront<B> f;
    ConditionInput<B, Stereo>(c, offset, count, s.mInputGainWorking, f);
    // 6. The oversampled input stage, in place: sum[] becomes the clipped signal.
    RunInputStage<B>(c, f.sum, count, s.mWorkingDivider);
    SNoSteps none;
    FinishSpan<B, Stereo>(c, offset, position, count, f, none);
}

/**
 * `blocks` whole blocks (at least one) from `offset`, the first begun here. While a block runs stages 7 to
 * 11, the next one's stages 5 and 6 run beside it. They use the input gain and divider that the next block's
 * BeginBlock then sets: each is one glide step from the current value toward the same record, so it is the
 * same number. Every stage sees the same samples in the same order as in ProcessSpan.
 */
template <int B, bool Stereo>
void ProcessWholeBlocks(SSarnoc_Alg_Context& c, int32_t offset, int32_t blocks) noexcept
{
    SSarnocState& s = *c.mState;
    const SSarnocCoefsMixGain& mix = *c.mCoefsMixGain;
    SFront<B> front[2];
    BeginBlock<B>(c);
    ConditionInput<B, Stereo>(c, offset, B, s.mInputGainWorking, front[0]);
    RunInputStage<B>(c, front[0].sum, B, s.mWorkingDivider);
    for (int32_t k = 0; k < blocks; ++k)
    {
        const SFront<B>& now = front[k & 1];
        if (k + 1 < blocks)
        {
            SFront<B>& next = front[(k + 1) & 1];
            const float gain = Flush(s.mInputGain + (mix.mInputGain - s.mInputGain) * s.mInputGainCoef);
            const float divider =
                Flush(s.mDivider.mCurrent + (mix.mDivider - s.mDivider.mCurrent) * s.mDivider.mCoef);
            ConditionInput<B, Stereo>(c, offset + (k + 1) * B, B, gain, next);
            SInputStageSteps<B> steps(c, next.sum, divider);
            FinishSpan<B, Stereo>(c, offset + k * B, 0, B, now, steps);
            steps.Finish();
        }
        else
        {
            SNoSteps none;
            FinishSpan<B, Stereo>(c, offset + k * B, 0, B, now, none);
        }
        s.mRampEnd = s.mCursor.mBypassGain;
        if (k + 1 < blocks)
            BeginBlock<B>(c);
    }
}

template <int B> void ProcessRecord(SSarnoc_Alg_Context& c) noexcept
{
    if (!IsComplete(c, B))
        return;
    const int32_t n = *c.mBufferLength;
    SSarnocState& s = *c.mState;
    int32_t position = s.mCursor.mPosition;
    if (position < 0 || position >= B)
        position = 0;
    for (int32_t offset = 0; offset < n;)
    {
        if (const int32_t blocks = (n - offset) / B; position == 0 && blocks > 0)
        {
            if (s.mChannelMode == 0)
                ProcessWholeBlocks<B, true>(c, offset, blocks);
            else
                ProcessWholeBlocks<B, false>(c, offset, blocks);
            offset += blocks * B;
            continue;
        }
        if (position == 0)
            BeginBlock<B>(c);
        const int32_t count = B - position < n - offset ? B - position : n - offset;
        if (s.mChannelMode == 0)
            ProcessSpan<B, true>(c, offset, position, count);
        else
            ProcessSpan<B, false>(c, offset, position, count);
        offset += count;
        position += count;
        if (position == B)
        {
            s.mRampEnd = s.mCursor.mBypassGain;
            position = 0;
        }
    }
    s.mCursor.mPosition = position;
}
} // namespace

template <int B>
void Sarnoc_AlgorithmProcessFunction(SSarnoc_Alg_Context* const* begin,
                                     SSarnoc_Alg_Context* const* end) noexcept
{
    if (begin == nullptr || end == nullptr)
        return;
    for (SSarnoc_Alg_Context* const* it = begin; it < end; ++it)
        if (*it != nullptr)
            ProcessRecord<B>(**it);
}

template void Sarnoc_AlgorithmProcessFunction<16>(SSarnoc_Alg_Context* const*,
                                                  SSarnoc_Alg_Context* const*) noexcept;
template void Sarnoc_AlgorithmProcessFunction<32>(SSarnoc_Alg_Context* const*,
                                                  SSarnoc_Alg_Context* const*) noexcept;
template void Sarnoc_AlgorithmProcessFunction<64>(SSarnoc_Alg_Context* const*,
                                                  SSarnoc_Alg_Context* const*) noexcept;
} // namespace Sarnoc
