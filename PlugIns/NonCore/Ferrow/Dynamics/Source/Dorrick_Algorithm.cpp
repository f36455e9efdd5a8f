// Stages and the functions that run them:
//   per-block smoothing of gains, mix and bypass      BeginBlock -> SBlockPlan
//   input sanitising, trim, input meter, 40 Hz HP      SFirstOrderChain (A)
//   up-sampling, shelf, OTA curve, down-sampling       QVR_UpDown, SFirstOrderChain (B), ApplyCurve
//   gain cell and feedback detector                    SGainCellChain (C)
//   50 Hz HP, level, output trim, mix, bypass, meter   SFirstOrderChain (D), MixOut
// Each stage's arithmetic lives once, in the chain types; two drivers run them. ProcessSpan takes any part of
// one block, stage after stage. ProcessBlocks takes whole blocks and runs the recursions of consecutive
// blocks side by side (A of block t, B of t - 1, C of t - 2, D of t - 3): each recursion is a serial chain of
// dependent operations, and independent chains in flight together keep the processor busy while each waits
// for its own last result; everything that does not wait for an earlier output works on whole blocks. Every
// chain sees the same samples in the same order either way, so both drivers give the same numbers.
#include "Dorrick_Algorithm.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cmath>
#include <cstring>

namespace Dorrick
{
namespace
{
constexpr int32_t B = cBlockLength;
constexpr int32_t cMaxOversampled = 4 * B;
/** +24 dBFS (the float just below it): the loudest the compressed signal may come out. */
constexpr float cWetLimit = 15.84893f;

inline float PeakOf(float peak, float x) noexcept
{
    const float magnitude = std::fabs(x);
    return magnitude > peak ? magnitude : peak;
}

inline float* MeterSlot(const SDorrick_Alg_Context& c, int32_t slot) noexcept
{
    return c.mMeters != nullptr ? c.mMeters[slot] : nullptr;
}

/** Raises a host meter slot to a peak magnitude. */
inline void RaiseMeter(const SDorrick_Alg_Context& c, int32_t slot, float peak) noexcept
{
    if (float* meter = MeterSlot(c, slot); meter != nullptr && peak > *meter)
        *meter = peak;
}

bool IsComplete(const SDorrick_Alg_Context& c) noexcept
{
    return c.mMasterBypass != nullptr && c.mInputs != nullptr && c.mOutputs != nullptr &&
           c.mBufferLength != nullptr && c.mSustain != nullptr && c.mFilters != nullptr &&
           c.mGain != nullptr && c.mUpDown != nullptr && c.mState != nullptr && c.mInputs[0] != nullptr &&
           c.mOutputs[0] != nullptr;
}

/** One-pole step of a smoothed value toward its target: v + (t - v) c, flushed. */
inline float SmoothStep(float value, float target, float coef) noexcept
{
    return QVR::Flush(value + (target - value) * coef);
}

/** The bypass weight after `count` samples of a ramp: the same additions the sample loop makes. */
inline float RampAfter(float start, float step, int32_t count) noexcept
{
    for (int32_t k = 0; k < count; ++k)
        start += step;
    return start;
}

/** What one block runs on: its smoothed gains and its two ramps. */
struct SBlockPlan
{
    float mInputGain, mOTAGain, mLevel, mOutputGain;
    float mDry, mDryStep;            ///< mix weight of sample k: mDry + k mDryStep
    float mBypassStart, mBypassStep; ///< bypass weight: mBypassStart, then mBypassStep more per sample
};

SBlockPlan PlanOf(const SDorrickState& s) noexcept
{
    return {s.mInputGain.mWorking, s.mOTAGainWorking, s.mLevelWorking,      s.mOutputGain.mWorking, s.mDry,
            s.mCursor.mDryStep,    s.mBypassRamp,     s.mCursor.mBypassStep};
}

/**
 * Work done once at the start of every block, before its first sample: the gains move toward the packets,
 * the dry weight toward 1 - mix and the bypass weight toward the master bypass. The mix ramp starts at the
 * newly smoothed dry weight and steps by 1/17 of its distance from where the last ramp ended; the bypass ramp
 * runs on from where the last one ended to the new smoothed value.
 */
SBlockPlan BeginBlock(SDorrick_Alg_Context& c, float dryTarget, float bypassTarget) noexcept
{
    SDorrickState& s = *c.mState;
    const SDorrickGain& gain = *c.mGain;
    s.mLevel.mValue = SmoothStep(s.mLevel.mValue, gain.mLevel, s.mLevel.mCoef);
    s.mLevelWorking = s.mLevel.mValue;
    s.mInputGain.mValue = SmoothStep(s.mInputGain.mValue, gain.mInputGain, s.mInputGain.mCoef);
    s.mInputGain.mWorking = s.mInputGain.mValue;
    s.mOutputGain.mValue = SmoothStep(s.mOutputGain.mValue, gain.mOutputGain, s.mOutputGain.mCoef);
    s.mOutputGain.mWorking = s.mOutputGain.mValue;
    s.mOTAGain.mValue = SmoothStep(s.mOTAGain.mValue, c.mSustain->mOTAGain, s.mOTAGain.mCoef);
    s.mOTAGainWorking = s.mOTAGain.mValue;

    s.mDry = SmoothStep(s.mDry, dryTarget, s.mDryCoef);
    s.mCursor.mDryStep = (s.mDry - s.mDryRampEnd) / 17.0f;
    s.mDryRampEnd = s.mDry + static_cast<float>(B) * s.mCursor.mDryStep;

    s.mBypassRamp = RampAfter(s.mBypassRamp, s.mCursor.mBypassStep, B);
    s.mBypassValue = SmoothStep(s.mBypassValue, bypassTarget, s.mBypassCoef);
    s.mCursor.mBypassStep = (s.mBypassValue - s.mBypassRamp) / static_cast<float>(B);
    return PlanOf(s);
}

/**
 * A first-order section y = b0 x + b1 x1 - k y1, its memories held in registers while a loop runs. Its two
 * parts: the feed-forward sum u = b0 x + b1 x1, which needs no earlier output, and the recursion u - k y1.
 */
struct SFirstOrderChain
{
    float mY1, mX1;

    float Step(const SDorrickFirstOrder& f, float x) noexcept
    {
        const float u = f.mB0 * x + f.mB1 * mX1;
        mX1 = x;
        return Recur(f, u);
    }

    float Recur(const SDorrickFirstOrder& f, float u) noexcept
    {
        mY1 = QVR::Flush(u - f.mK * mY1);
        return mY1;
    }

    /** The feed-forward sums of count inputs (the recursion's inputs), advancing x1 past them. */
    void Feed(const SDorrickFirstOrder& f, const float* x, float* u, int32_t count) noexcept
    {
        u[0] = f.mB0 * x[0] + f.mB1 * mX1;
        for (int32_t k = 1; k < count; ++k)
            u[k] = f.mB0 * x[k] + f.mB1 * x[k - 1];
        mX1 = x[count - 1];
    }
};

/** What the gain cell reads of the packets. */
struct SGainCellCoefs
{
    float mA, mB;                     ///< 1250 Hz low-pass: y = a x - b y1
    float mThreshold, mHalfThreshold; ///< T and T/2
    float mAttack, mRelease;

    explicit SGainCellCoefs(const SDorrick_Alg_Context& c) noexcept
        : mA(c.mFilters->mLowPassA), mB(c.mFilters->mLowPassB), mThreshold(c.mSustain->mThreshold),
          mHalfThreshold(c.mSustain->mHalfThreshold), mAttack(c.mSustain->mAttack),
          mRelease(c.mSustain->mRelease)
    {
    }
};

/**
 * The gain cell: the OTA's output times the OTA gain times 2^-g through the 1250 Hz low-pass. The detector
 * reads the cell's own output: J = 8 (|y + T/2| - T), a quadratic knee K (J^2 up to J = 0.5, J - 0.25
 * above), an envelope following K with the attack or release coefficient, and g = 250 e for the next sample.
 */
struct SGainCellChain
{
    float mG, mE, mY1, mMinGain;

    float Step(const SGainCellCoefs& k, float otaGain, float o) noexcept
    {
        const float x = o * otaGain;
        const float m = std::exp2(-mG);
        const float y = QVR::Flush(k.mA * (x * m) - k.mB * mY1);
        mY1 = y;
        const float j = 8.0f * (std::fabs(y + k.mHalfThreshold) - k.mThreshold);
        const float knee = j > 0.5f ? j - 0.25f : (j < 0.0f ? 0.0f : j * j);
        mE = QVR::Flush(knee > mE ? knee + (mE - knee) * k.mAttack : knee + (mE - knee) * k.mRelease);
        mG = 250.0f * mE;
        mMinGain = m < mMinGain ? m : mMinGain;
        return y;
    }
};

/** The chains' memories, taken from the state block for a call and put back after it. */
struct SChains
{
    SFirstOrderChain mHighPass40, mShelf, mHighPass50;
    SGainCellChain mCell;

    explicit SChains(const SDorrickState& s) noexcept
        : mHighPass40{s.mHighPass40Y1, s.mHighPass40X1}, mShelf{s.mShelfY1, s.mShelfX1},
          mHighPass50{s.mHighPass50Y1, s.mHighPass50X1}, mCell{s.mReduction, s.mEnvelope, s.mLowPassY1,
                                                               s.mCursor.mMinGain}
    {
    }

    void Store(SDorrickState& s) const noexcept
    {
        s.mHighPass40Y1 = mHighPass40.mY1;
        s.mHighPass40X1 = mHighPass40.mX1;
        s.mShelfY1 = mShelf.mY1;
        s.mShelfX1 = mShelf.mX1;
        s.mHighPass50Y1 = mHighPass50.mY1;
        s.mHighPass50X1 = mHighPass50.mX1;
        s.mReduction = mCell.mG;
        s.mEnvelope = mCell.mE;
        s.mLowPassY1 = mCell.mY1;
        s.mCursor.mMinGain = mCell.mMinGain;
    }
};

/**
 * The OTA curve over count shelved samples. The curve's table gives 0 at 0 only up to rounding; exact
 * silence stays exact, so that the gain cell is not fed a constant residue that its moving gain would keep
 * alive for as long as the release.
 */
void ApplyCurve(const SDorrickState& s, const float* shelved, float* out, int32_t count) noexcept
{
    s.mOTALookup.Process(s.mOTATable, shelved, out, count);
    for (int32_t k = 0; k < count; ++k)
        out[k] = shelved[k] == 0.0f ? 0.0f : out[k];
}

/**
 * Mix and bypass of one sample at `position` in its block; q is the running bypass weight. The compressed
 * signal is held within +-cWetLimit first: with every gain at its top (+32 dB of make-up after the cell) the
 * first few samples of an attack, before the detector has caught up, would otherwise reach +31 dBFS.
 */
inline float MixOut(const SBlockPlan& plan, int32_t position, float processed, float dry, float& q) noexcept
{
    processed = processed < -cWetLimit ? -cWetLimit : (processed > cWetLimit ? cWetLimit : processed);
    const float weight = plan.mDry + static_cast<float>(position) * plan.mDryStep;
    const float mixed = (1.0f - weight) * processed + weight * dry;
    const float y = (1.0f - q) * mixed + q * dry;
    q += plan.mBypassStep;
    return y;
}

/** The sampler block of a factor. */
template <int F> struct SSamplers
{
    using Block = Ferrow::SUpDownBlock<B, F>;
    static Block& Of(SDorrickUpDownState& ud) noexcept
    {
        if constexpr (F == 4)
            return ud.m4x;
        else
            return ud.m2x;
    }
};

/**
 * count samples of the current block, from `position` within it and `offset` within the host's buffers,
 * stage after stage. The family's oversampling shell runs the samplers sample by sample through their
 * one-sample forms, which share the block forms' coefficients and history layout and give the same samples.
 */
template <int F>
void ProcessSpan(SDorrick_Alg_Context& c, int32_t offset, int32_t position, int32_t count) noexcept
{
    SDorrickState& s = *c.mState;
    const SDorrickFilters& f = *c.mFilters;
    const SBlockPlan plan = PlanOf(s);
    SChains chains(s);
    if (position == 0)
        chains.mCell.mMinGain = 1.0f;

    // Read the whole input before anything is written: the host may hand one buffer for both.
    float dry[B], x[B], o[B];
    QVR::CopyFiniteOrZero(c.mInputs[0] + offset, dry, count);
    float inputPeak = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        const float trimmed = dry[k] * plan.mInputGain;
        inputPeak = PeakOf(inputPeak, trimmed);
        x[k] = chains.mHighPass40.Step(f.mHighPass40, trimmed);
    }
    RaiseMeter(c, kMeterInputLeft, inputPeak);

    // The shelf and the OTA curve, at the oversampled rate where the family oversamples.
    const auto shelfAndCurve = [&](float* samples, int32_t n)
    {
        float shelved[cMaxOversampled] = {}; // (a part of a block fills only its own samples)
        for (int32_t k = 0; k < n; ++k)
            shelved[k] = chains.mShelf.Step(f.mShelf, samples[k]);
        ApplyCurve(s, shelved, samples, n);
    };
    if constexpr (F == 1)
    {
        std::memcpy(o, x, sizeof(float) * static_cast<std::size_t>(count));
        shelfAndCurve(o, count);
    }
    else
    {
        Ferrow::ProcessOversampled(SSamplers<F>::Of(*c.mUpDown), x, o, count, shelfAndCurve);
    }

    const SGainCellCoefs cell(c);
    for (int32_t k = 0; k < count; ++k)
        o[k] = chains.mCell.Step(cell, plan.mOTAGain, o[k]);
    if (float* meter = MeterSlot(c, kMeterGainReduction))
        *meter = 1.0f - chains.mCell.mMinGain;

    float* out = c.mOutputs[0] + offset;
    float q = RampAfter(plan.mBypassStart, plan.mBypassStep, position);
    float outputPeak = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        const float processed = chains.mHighPass50.Step(f.mHighPass50, o[k]) * plan.mLevel * plan.mOutputGain;
        out[k] = MixOut(plan, position + k, processed, dry[k], q);
        outputPeak = PeakOf(outputPeak, out[k]);
    }
    RaiseMeter(c, kMeterOutputLeft, outputPeak);
    chains.Store(s);
}

/**
 * `blocks` whole blocks from `offset`, each begun here. Iteration t runs the recursions of A on block t, B on
 * t - 1, C on t - 2 and D on t - 3 side by side, sample by sample; around them, everything that does not
 * wait for an earlier output (trim, feed-forward sums, samplers, curve, mix) works on whole blocks. The first
 * three and last three iterations run the stages that have a block.
 */
template <int F>
void ProcessBlocks(SDorrick_Alg_Context& c, int32_t offset, int32_t blocks, float dryTarget,
                   float bypassTarget) noexcept
{
    SDorrickState& s = *c.mState;
    const SDorrickFilters& f = *c.mFilters;
    const SGainCellCoefs cell(c);
    const float* in = c.mInputs[0] + offset;
    float* out = c.mOutputs[0] + offset;
    SChains chains(s);

    SBlockPlan plans[4]{};
    float feedA[B], highPassed[B]; // A: feed-forward sums and output of block t
    float over[cMaxOversampled]{}; // block t - 1 at the oversampled rate, waiting for B
    float feedB[cMaxOversampled], shelved[cMaxOversampled];
    float shaped[2][B];        // the OTA stage's output of a block, waiting for C
    float cellOut[2][B];       // C's output of a block, waiting for D
    float feedD[B], lowCut[B]; // D: feed-forward sums and output of block t - 3
    float inputPeak = 0.0f, outputPeak = 0.0f;

    for (int32_t t = 0; t < blocks + 3; ++t)
    {
        const bool a = t < blocks, b = t >= 1 && t <= blocks, cc = t >= 2 && t <= blocks + 1, d = t >= 3;
        if (a)
        {
            plans[t & 3] = BeginBlock(c, dryTarget, bypassTarget);
            float trimmed[B];
            QVR::CopyFiniteOrZero(in + t * B, trimmed, B);
            for (int32_t k = 0; k < B; ++k)
            {
                trimmed[k] *= plans[t & 3].mInputGain;
                inputPeak = PeakOf(inputPeak, trimmed[k]);
            }
            chains.mHighPass40.Feed(f.mHighPass40, trimmed, feedA, B);
        }
        if (b)
            chains.mShelf.Feed(f.mShelf, over, feedB, B * F);
        const float* toCell = shaped[(t - 2) & 1];
        float* fromCell = cellOut[(t - 2) & 1];
        if (cc)
            chains.mCell.mMinGain = 1.0f;
        const float otaGain = plans[(t - 2) & 3].mOTAGain;
        if (d)
            chains.mHighPass50.Feed(f.mHighPass50, cellOut[(t - 3) & 1], feedD, B);

        const auto step = [&](int32_t k, bool doA, bool doB, bool doC, bool doD)
        {
            if (doA)
                highPassed[k] = chains.mHighPass40.Recur(f.mHighPass40, feedA[k]);
            if (doB)
                for (int32_t p = 0; p < F; ++p)
                    shelved[F * k + p] = chains.mShelf.Recur(f.mShelf, feedB[F * k + p]);
            if (doC)
                fromCell[k] = chains.mCell.Step(cell, otaGain, toCell[k]);
            if (doD)
                lowCut[k] = chains.mHighPass50.Recur(f.mHighPass50, feedD[k]);
        };
        if (a && b && cc && d)
            for (int32_t k = 0; k < B; ++k)
                step(k, true, true, true, true);
        else
            for (int32_t k = 0; k < B; ++k)
                step(k, a, b, cc, d);

        if (b)
        {
            float* o = shaped[(t - 1) & 1];
            if constexpr (F == 1)
            {
                ApplyCurve(s, shelved, o, B);
            }
            else
            {
                auto& samplers = SSamplers<F>::Of(*c.mUpDown);
                ApplyCurve(s, shelved, over, B * F);
                samplers.mDownState.ProcessDown(over, o, &samplers.mDownCoefs);
            }
        }
        if (cc)
        {
            if (float* meter = MeterSlot(c, kMeterGainReduction))
                *meter = 1.0f - chains.mCell.mMinGain;
        }
        if (a)
        {
            if constexpr (F == 1)
            {
                std::memcpy(over, highPassed, sizeof(highPassed));
            }
            else
            {
                auto& samplers = SSamplers<F>::Of(*c.mUpDown);
                samplers.mUpState.ProcessUp(highPassed, over, &samplers.mUpCoefs);
            }
        }
        if (d)
        {
            const SBlockPlan& plan = plans[(t - 3) & 3];
            float dry[B];
            QVR::CopyFiniteOrZero(in + (t - 3) * B, dry, B);
            float* o = out + (t - 3) * B;
            float q = plan.mBypassStart;
            for (int32_t k = 0; k < B; ++k)
            {
                o[k] = MixOut(plan, k, lowCut[k] * plan.mLevel * plan.mOutputGain, dry[k], q);
                outputPeak = PeakOf(outputPeak, o[k]);
            }
        }
    }
    RaiseMeter(c, kMeterInputLeft, inputPeak);
    RaiseMeter(c, kMeterOutputLeft, outputPeak);
    chains.Store(s);
}

template <int F> void ProcessRecordAt(SDorrick_Alg_Context& c, int32_t n) noexcept
{
    SDorrickState& s = *c.mState;
    const float bypassTarget = *c.mMasterBypass != 0 ? 1.0f : 0.0f;
    const float dryTarget = 1.0f - c.mGain->mMix;

    int32_t position = s.mCursor.mPosition;
    if (position < 0 || position >= B)
        position = 0;
    int32_t offset = 0;
    if (position != 0)
    {
        const int32_t count = B - position < n ? B - position : n;
        ProcessSpan<F>(c, 0, position, count);
        offset = count;
        position = (position + count) % B;
    }
    if (const int32_t blocks = (n - offset) / B; blocks > 0)
    {
        ProcessBlocks<F>(c, offset, blocks, dryTarget, bypassTarget);
        offset += blocks * B;
    }
    if (offset < n)
    {
        BeginBlock(c, dryTarget, bypassTarget);
        ProcessSpan<F>(c, offset, 0, n - offset);
        position = n - offset;
    }
    s.mCursor.mPosition = position;
}

void ProcessRecord(SDorrick_Alg_Context& c) noexcept
{
    if (!IsComplete(c))
        return;
    const int32_t n = *c.mBufferLength;
    if (n <= 0)
        return;
    // Any factor but 4 or 2 (an empty packet, say) runs the OTA stage at the host rate.
    switch (c.mFilters->mOversampling)
    {
    case 4:
        ProcessRecordAt<4>(c, n);
        break;
    case 2:
        ProcessRecordAt<2>(c, n);
        break;
    default:
        ProcessRecordAt<1>(c, n);
        break;
    }
}
} // namespace

template <int BaseBlock, int N>
void Dorrick_AlgorithmProcessFunction(SDorrick_Alg_Context* const* begin,
                                      SDorrick_Alg_Context* const* end) noexcept
{
    static_assert(BaseBlock == cBlockLength, "the compressor works in blocks of 16 at every rate");
    static_assert(N == 16 || N == 32 || N == 64, "N is 16 times the family's oversampling factor");
    if (begin == nullptr || end == nullptr)
        return;
    for (SDorrick_Alg_Context* const* it = begin; it < end; ++it)
        if (*it != nullptr)
            ProcessRecord(**it);
}

template void Dorrick_AlgorithmProcessFunction<16, 64>(SDorrick_Alg_Context* const*,
                                                       SDorrick_Alg_Context* const*) noexcept;
template void Dorrick_AlgorithmProcessFunction<16, 32>(SDorrick_Alg_Context* const*,
                                                       SDorrick_Alg_Context* const*) noexcept;
template void Dorrick_AlgorithmProcessFunction<16, 16>(SDorrick_Alg_Context* const*,
                                                       SDorrick_Alg_Context* const*) noexcept;
} // namespace Dorrick
