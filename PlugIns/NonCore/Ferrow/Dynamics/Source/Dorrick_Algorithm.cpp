// Stages and the functions that run them:
//   per-block smoothing of gains, mix and bypass       BeginBlock
//   input sanitising, trim, input meter, 40 Hz HP       ProcessSpan
//   oversampled shelf and OTA curve                     OTAStage -> Oversampled<F> / ShelfAndCurve
//   gain cell and feedback detector                     GainCell
//   50 Hz HP, level, output trim, mix, bypass, meters   ProcessSpan
// A span is the part of one 16-sample block that a host buffer covers; a whole block is one span.
#include "Dorrick_Algorithm.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cmath>
#include <cstring>

namespace Dorrick
{
namespace
{
constexpr int32_t cMaxOversampled = 64;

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

/** First-order section y = b0 x + b1 x1 - k y1 in place over count samples. */
inline void FirstOrder(float* x, int32_t count, const SDorrickFirstOrder& f, float& y1, float& x1) noexcept
{
    float yPrev = y1, xPrev = x1;
    for (int32_t k = 0; k < count; ++k)
    {
        const float in = x[k];
        const float y = QVR::Flush(f.mB0 * in + f.mB1 * xPrev - f.mK * yPrev);
        xPrev = in;
        yPrev = y;
        x[k] = y;
    }
    y1 = yPrev;
    x1 = xPrev;
}

/** Work done once at the start of every block, before its first sample. */
void BeginBlock(SDorrick_Alg_Context& c, float dryTarget, float bypassTarget) noexcept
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

    // The mix ramp starts at the newly smoothed dry weight; the bypass ramp runs on from where it stands.
    s.mDry = SmoothStep(s.mDry, dryTarget, s.mDryCoef);
    s.mBypassValue = SmoothStep(s.mBypassValue, bypassTarget, s.mBypassCoef);
    s.mCursor.mBypassStep = (s.mBypassValue - s.mBypassRamp) / static_cast<float>(cBlockLength);
    s.mCursor.mMinGain = 1.0f;
}

/**
 * Pre-emphasis shelf, then the OTA curve, over count samples from in to out (in place allowed). One pass:
 * the curve's lookups do not feed the shelf's recursion, so they overlap with it.
 */
void ShelfAndCurve(const float* in, float* out, int32_t count, SDorrickState& s,
                   const SDorrickFilters& f) noexcept
{
    const QVR_FastInterpolatedTableLookup<float, float> lookup = s.mOTALookup;
    const float* table = s.mOTATable;
    const SDorrickFirstOrder shelf = f.mShelf;
    float yPrev = s.mShelfY1, xPrev = s.mShelfX1;
    for (int32_t k = 0; k < count; ++k)
    {
        const float x = in[k];
        const float y = QVR::Flush(shelf.mB0 * x + shelf.mB1 * xPrev - shelf.mK * yPrev);
        xPrev = x;
        yPrev = y;
        // The curve's table gives 0 at 0 only up to rounding; exact silence stays exact, so that the gain
        // cell is not fed a constant residue that its moving gain would keep alive for as long as the
        // release.
        out[k] = y == 0.0f ? 0.0f : lookup.Lookup(table, y);
    }
    s.mShelfY1 = yPrev;
    s.mShelfX1 = xPrev;
}

/**
 * The OTA stage at F times the host rate: up-sample, shelf and curve, down-sample. A whole block runs
 * through the block samplers; a part of a block through their one-sample forms, which share the same
 * coefficients and history layout and give the same samples.
 */
template <int F>
void Oversampled(const float* h, float* o, int32_t count, Ferrow::SUpDownBlock<cBlockLength, F>& samplers,
                 SDorrickState& s, const SDorrickFilters& f) noexcept
{
    static_assert(cBlockLength * F <= cMaxOversampled, "the working buffer holds one oversampled block");
    float over[cMaxOversampled];
    if (count == cBlockLength)
    {
        samplers.mUpState.ProcessUp(h, over, &samplers.mUpCoefs);
        ShelfAndCurve(over, over, cBlockLength * F, s, f);
        samplers.mDownState.ProcessDown(over, o, &samplers.mDownCoefs);
        return;
    }
    using UpOne = typename QVR_UpDown<1, F, 6, true>::State;
    using DownOne = typename QVR_UpDown<1, F, 6, false>::State;
    static_assert(sizeof(UpOne) == sizeof(samplers.mUpState) &&
                      sizeof(DownOne) == sizeof(samplers.mDownState),
                  "the sampler history does not depend on the block length");
    UpOne up;
    DownOne down;
    std::memcpy(&up, &samplers.mUpState, sizeof(up));
    std::memcpy(&down, &samplers.mDownState, sizeof(down));
    for (int32_t k = 0; k < count; ++k)
        up.ProcessUp(h + k, over + F * k, &samplers.mUpCoefs);
    ShelfAndCurve(over, over, count * F, s, f);
    for (int32_t k = 0; k < count; ++k)
        down.ProcessDown(over + F * k, o + k, &samplers.mDownCoefs);
    std::memcpy(&samplers.mUpState, &up, sizeof(up));
    std::memcpy(&samplers.mDownState, &down, sizeof(down));
}

/** The oversampled OTA stage the Filters packet's factor asks for; any factor but 4 or 2 runs at the host
 * rate. */
void OTAStage(SDorrick_Alg_Context& c, const float* h, float* o, int32_t count) noexcept
{
    SDorrickState& s = *c.mState;
    const SDorrickFilters& f = *c.mFilters;
    SDorrickUpDownState& ud = *c.mUpDown;
    switch (f.mOversampling)
    {
    case 4:
        Oversampled<4>(h, o, count, ud.m4x, s, f);
        break;
    case 2:
        Oversampled<2>(h, o, count, ud.m2x, s, f);
        break;
    default:
        ShelfAndCurve(h, o, count, s, f);
        break;
    }
}

/**
 * The gain cell in place over count samples: x times the OTA gain times 2^-g through the 1250 Hz low-pass.
 * The detector reads the cell's own output: J = 8 (|y + T/2| - T), a quadratic knee K (J^2 up to J = 0.5,
 * J - 0.25 above), an envelope following K with the attack or release coefficient, and g = 250 e for the
 * next sample.
 */
void GainCell(SDorrick_Alg_Context& c, float* x, int32_t count) noexcept
{
    SDorrickState& s = *c.mState;
    const SDorrickSustain& sustain = *c.mSustain;
    const float a = c.mFilters->mLowPassA, b = c.mFilters->mLowPassB;
    const float threshold = sustain.mThreshold, halfThreshold = sustain.mHalfThreshold;
    const float attack = sustain.mAttack, release = sustain.mRelease;
    const float otaGain = s.mOTAGainWorking;
    float g = s.mReduction, e = s.mEnvelope, y1 = s.mLowPassY1, minGain = s.mCursor.mMinGain;
    for (int32_t k = 0; k < count; ++k)
    {
        const float in = x[k] * otaGain;
        const float m = std::exp2(-g);
        const float y = QVR::Flush(a * (in * m) - b * y1);
        y1 = y;
        x[k] = y;
        const float j = 8.0f * (std::fabs(y + halfThreshold) - threshold);
        const float knee = j > 0.5f ? j - 0.25f : (j < 0.0f ? 0.0f : j * j);
        e = QVR::Flush(knee > e ? knee + (e - knee) * attack : knee + (e - knee) * release);
        g = 250.0f * e;
        minGain = m < minGain ? m : minGain;
    }
    s.mReduction = g;
    s.mEnvelope = e;
    s.mLowPassY1 = y1;
    s.mCursor.mMinGain = minGain;
}

/** count samples of the current block from `position` within it and `offset` within the host's buffers. */
void ProcessSpan(SDorrick_Alg_Context& c, int32_t offset, int32_t position, int32_t count) noexcept
{
    SDorrickState& s = *c.mState;
    const SDorrickFilters& f = *c.mFilters;

    // Read the whole input before anything is written: the host may hand one buffer for both.
    float dry[cBlockLength], wet[cBlockLength];
    QVR::CopyFiniteOrZero(c.mInputs[0] + offset, dry, count);

    const float inputGain = s.mInputGain.mWorking;
    float inputPeak = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        wet[k] = dry[k] * inputGain;
        inputPeak = PeakOf(inputPeak, wet[k]);
    }
    RaiseMeter(c, kMeterInputLeft, inputPeak);

    FirstOrder(wet, count, f.mHighPass40, s.mHighPass40Y1, s.mHighPass40X1);
    float shaped[cBlockLength];
    OTAStage(c, wet, shaped, count);
    GainCell(c, shaped, count);
    if (float* meter = MeterSlot(c, kMeterGainReduction))
        *meter = 1.0f - s.mCursor.mMinGain;

    FirstOrder(shaped, count, f.mHighPass50, s.mHighPass50Y1, s.mHighPass50X1);
    const float level = s.mLevelWorking, outputGain = s.mOutputGain.mWorking;

    // Mix ramp: w + k r across the block, r = (w - end of the last ramp) / 17. Bypass ramp: q runs by d.
    const float w = s.mDry;
    const float r = (w - s.mDryRampEnd) / 17.0f;
    const float d = s.mCursor.mBypassStep;
    float q = s.mBypassRamp;
    float* out = c.mOutputs[0] + offset;
    float outputPeak = 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        const float processed = shaped[k] * level * outputGain;
        const float weight = w + static_cast<float>(position + k) * r;
        const float mixed = (1.0f - weight) * processed + weight * dry[k];
        const float y = (1.0f - q) * mixed + q * dry[k];
        q += d;
        out[k] = y;
        outputPeak = PeakOf(outputPeak, y);
    }
    s.mBypassRamp = q;
    if (position + count == cBlockLength)
        s.mDryRampEnd = w + static_cast<float>(cBlockLength) * r;
    RaiseMeter(c, kMeterOutputLeft, outputPeak);
}

void ProcessRecord(SDorrick_Alg_Context& c) noexcept
{
    if (!IsComplete(c))
        return;
    const int32_t n = *c.mBufferLength;
    if (n <= 0)
        return;
    SDorrickState& s = *c.mState;
    const float bypassTarget = *c.mMasterBypass != 0 ? 1.0f : 0.0f;
    const float dryTarget = 1.0f - c.mGain->mMix;

    int32_t position = s.mCursor.mPosition;
    if (position < 0 || position >= cBlockLength)
        position = 0;
    for (int32_t offset = 0; offset < n;)
    {
        if (position == 0)
            BeginBlock(c, dryTarget, bypassTarget);
        const int32_t count = cBlockLength - position < n - offset ? cBlockLength - position : n - offset;
        ProcessSpan(c, offset, position, count);
        offset += count;
        position = (position + count) % cBlockLength;
    }
    s.mCursor.mPosition = position;
}
} // namespace

template <int B, int N>
void Dorrick_AlgorithmProcessFunction(SDorrick_Alg_Context* const* begin,
                                      SDorrick_Alg_Context* const* end) noexcept
{
    static_assert(B == cBlockLength, "the compressor works in blocks of 16 at every rate");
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
