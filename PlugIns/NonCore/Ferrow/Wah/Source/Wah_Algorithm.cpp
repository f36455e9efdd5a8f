// The wah's process function. Stages and the functions that run them:
//   per block: trims, mix and bypass smoothed                      BeginBlock, EndBlock
//   input rule and trim, mix, output trim, bypass cross-fade       Run
//   the pedal model on a whole block                               RunWholeBlock: filter, upShape,
//   downHighPass
//     (a three-stage pipeline four samples at a time)
//   the pedal model on a part of a block, stage after stage        Filter, UpSample, Shape, DownSample,
//   HighPass
// Both forms of the model give every sample the same operations in the same order, so they agree to the bit.
#include "Wah_Algorithm.h"

#include "QVR_Finite.h"
#include "QVR_Flush.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Wah
{
namespace
{
constexpr float cShaperDrive = 1.09f; // into the shaper
constexpr float cShaperLevel = 0.95f; // and back out of it
constexpr float cRampDivisor = 17.0f; // the cross-fade ramps cover 16/17 of a step per block
constexpr int cTaps = 8;              // per resampler phase

/** A run of a whole block: its length is known at compile time and has no remainder past the vectors. */
template <class Count> constexpr bool cWholeBlock = !std::is_same_v<Count, int32_t>;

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

/** The filter's coefficients while they glide: the first smoothing stage follows the pedal, the second the
    first. */
struct SGlide
{
    float f1, q1, l1, m1, h1;
    float f2, q2, l2, m2, h2;

    explicit SGlide(const SWahState& s) noexcept
        : f1(s.mFrequency1), q1(s.mDamping1), l1(s.mLowPass1), m1(s.mBandPass1), h1(s.mHighPass1),
          f2(s.mFrequency2), q2(s.mDamping2), l2(s.mLowPass2), m2(s.mBandPass2), h2(s.mHighPass2)
    {
    }

    /** One step toward the pedal record, taken at the start of every pair of samples. */
    void Step(const SWahCoefs& c, float a) noexcept
    {
        f1 = f1 + (c.mFrequency - f1) * a;
        q1 = q1 + (c.mDamping - q1) * a;
        l1 = l1 + (c.mLowPass - l1) * a;
        m1 = m1 + (c.mBandPass - m1) * a;
        h1 = h1 + (c.mHighPass - h1) * a;
        q2 = q2 + (q1 - q2) * a;
        l2 = l2 + (l1 - l2) * a;
        m2 = m2 + (m1 - m2) * a;
        h2 = h2 + (h1 - h2) * a;
        f2 = f2 + (f1 - f2) * a;
    }

    void Store(SWahState& s) const noexcept
    {
        s.mFrequency1 = f1, s.mDamping1 = q1, s.mLowPass1 = l1, s.mBandPass1 = m1, s.mHighPass1 = h1;
        s.mFrequency2 = f2, s.mDamping2 = q2, s.mLowPass2 = l2, s.mBandPass2 = m2, s.mHighPass2 = h2;
    }
};

/**
 * The pedal's output gain for count samples from `position`: both stages step toward g at every even
 * position, and both samples of the pair get the second. The gains depend on nothing in the signal, so they
 * are worked out while the filter runs (filling the time its recursion waits) and applied after the
 * high-pass.
 */
struct SPedalGain
{
    float e, f;

    explicit SPedalGain(const SWahState& s) noexcept : e(s.mGain1), f(s.mGain2) {}

    void Step(float g, float a) noexcept
    {
        e = e + (g - e) * a;
        f = f + (e - f) * a;
    }

    void Store(SWahState& s) const noexcept
    {
        s.mGain1 = e;
        s.mGain2 = f;
    }
};

/**
 * The state-variable filter on count samples from `position` within the block: the coefficients step at
 * every even position, then each sample runs hp = x - l - Q b, b += F hp, l += F b and becomes
 * L l + (1 - L) b + H hp.
 */
template <class Count>
void Filter(const float* __restrict x, float* __restrict y, float* __restrict gains, const SWahCoefs& coefs,
            SWahState& s, int32_t position, Count count) noexcept
{
    SGlide g(s);
    SPedalGain pedalGain(s);
    const SWahCoefs c = coefs;
    const float a = c.mSmoothing;
    float b = s.mBand, l = s.mLow;
    for (int32_t i = 0; i < count; ++i)
    {
        if (((position + i) & 1) == 0)
        {
            g.Step(c, a);
            pedalGain.Step(c.mGain, a);
        }
        gains[i] = pedalGain.f;
        const float hp = QVR::Flush(x[i] - l - g.q2 * b);
        b = g.f2 * hp + b;
        l = g.f2 * b + l;
        y[i] = g.l2 * l + g.m2 * b + g.h2 * hp;
    }
    g.Store(s);
    pedalGain.Store(s);
    s.mBand = b;
    s.mLow = l;
}

/** Oldest first: the 8 samples of a history ring whose next write slot (its oldest sample) is `index`. */
inline void ReadRing(const float* ring, int32_t index, float* line) noexcept
{
    if (index == 0) // whole blocks leave the slot where it was, at 0 from the reset on
    {
        std::memcpy(line, ring, cTaps * sizeof(float));
        return;
    }
    for (int j = 0; j < cTaps; ++j)
        line[j] = ring[(index + j) & (cTaps - 1)];
}

/** Puts the newest 8 samples of line (oldest first, `count` new ones after the history) back into the ring;
    returns the new write slot. */
inline int32_t WriteRing(float* ring, int32_t index, const float* line, int32_t count) noexcept
{
    const int32_t next = (index + count) & (cTaps - 1);
    if (next == 0)
    {
        std::memcpy(ring, line + count, cTaps * sizeof(float));
        return next;
    }
    for (int j = 0; j < cTaps; ++j)
        ring[(next + j) & (cTaps - 1)] = line[count + j];
    return next;
}

/**
 * One 8-tap phase of a resampler for count outputs: out[i] = sum over k of c[k] x[i - k], x being line
 * past its 8-sample history, k = 0 first. Four outputs at a time with the same operations lane by lane.
 */
template <class Count>
inline void Phase(const float* c, const float* line, float* out, int32_t i, Count count) noexcept
{
    for (; i + 4 <= count; i += 4)
    {
        Floats acc = c[0] * Load(line + cTaps + i);
        for (int k = 1; k < cTaps; ++k)
            acc += c[k] * Load(line + cTaps + i - k);
        Store(out + i, acc);
    }
    if constexpr (!cWholeBlock<Count>)
        for (; i < count; ++i)
        {
            float acc = c[0] * line[cTaps + i];
            for (int k = 1; k < cTaps; ++k)
                acc += c[k] * line[cTaps + i - k];
            out[i] = acc;
        }
}

/** 2x up-sampling through the 8-sample history ring: the even outputs to even[], the odd ones to odd[]. */
template <class Count>
void UpSample(const float* __restrict y, float* __restrict even, float* __restrict odd, SWahUpDown& ud,
              Count count) noexcept
{
    float line[cTaps + cBlockLength]; // oldest first: the history, then this run
    const int32_t index = ud.mUpIndex & (cTaps - 1);
    ReadRing(ud.mUpHistory, index, line);
    for (int32_t i = 0; i < count; ++i)
        line[cTaps + i] = y[i];
    Phase(ud.mUpCoefs, line, even, 0, count);
    Phase(ud.mUpCoefs + cTaps, line, odd, 0, count);
    ud.mUpIndex = static_cast<int16_t>(WriteRing(ud.mUpHistory, index, line, count));
}

/** 2x down-sampling: each even/odd pair enters the two rings, one output per pair. */
template <class Count>
void DownSample(const float* __restrict even, const float* __restrict odd, float* __restrict z,
                SWahUpDown& ud, Count count) noexcept
{
    float e[cTaps + cBlockLength], o[cTaps + cBlockLength];
    const int32_t index = ud.mDownIndex & (cTaps - 1);
    ReadRing(ud.mDownEven, index, e);
    ReadRing(ud.mDownOdd, index, o);
    for (int32_t i = 0; i < count; ++i)
    {
        e[cTaps + i] = even[i];
        o[cTaps + i] = odd[i];
    }
    const float* d = ud.mDownCoefs;
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        Floats acc = d[0] * Load(e + cTaps + i) + d[cTaps] * Load(o + cTaps + i);
        for (int k = 1; k < cTaps; ++k)
            acc += d[k] * Load(e + cTaps + i - k) + d[cTaps + k] * Load(o + cTaps + i - k);
        Store(z + i, acc);
    }
    if constexpr (!cWholeBlock<Count>)
        for (; i < count; ++i)
        {
            float acc = d[0] * e[cTaps + i] + d[cTaps] * o[cTaps + i];
            for (int k = 1; k < cTaps; ++k)
                acc += d[k] * e[cTaps + i - k] + d[cTaps + k] * o[cTaps + i - k];
            z[i] = acc;
        }
    WriteRing(ud.mDownEven, index, e, count);
    ud.mDownIndex = static_cast<int16_t>(WriteRing(ud.mDownOdd, index, o, count));
}

/** The shaper, in place: 0.95 T(1.09 x), through the frame's lookup (a NaN lands on a table end). */
void Shape(float* __restrict x, const SWahState& s, int32_t count) noexcept
{
    for (int32_t i = 0; i < count; ++i)
        x[i] *= cShaperDrive;
    s.mShaperLookup.Process(s.mShaperTable, x, x, count);
    for (int32_t i = 0; i < count; ++i)
        x[i] *= cShaperLevel;
}

/** 25 Hz high-pass, y = b0 x + b1 x1 - k y1 (flushed), times the pedal's output gain. */
template <class Count>
void HighPass(const float* __restrict x, const float* __restrict gains, float* __restrict out, SWahState& s,
              Count count) noexcept
{
    const float k = s.mHighPassK, b0 = s.mHighPassB0, b1 = s.mHighPassB1;
    float x1 = s.mHighPassX1, y1 = s.mHighPassY1;
    for (int32_t i = 0; i < count; ++i)
    {
        const float in = x[i];
        y1 = QVR::Flush(b0 * in + b1 * x1 - k * y1);
        x1 = in;
        out[i] = y1 * gains[i];
    }
    s.mHighPassX1 = x1;
    s.mHighPassY1 = y1;
}

/** The resamplers' taps, each spread over four lanes: worked out once for every whole block of a call. */
struct SLaneTaps
{
    Floats mUp[2 * cTaps], mDown[2 * cTaps];

    explicit SLaneTaps(const SWahUpDown& ud) noexcept
    {
        for (int m = 0; m < 2 * cTaps; ++m)
        {
            const float u = ud.mUpCoefs[m], d = ud.mDownCoefs[m];
            mUp[m] = Floats{u, u, u, u};
            mDown[m] = Floats{d, d, d, d};
        }
    }
};

/**
 * The pedal model on one whole block, its stages interleaved four samples at a time: while the filter's
 * recursion works through samples 4g..4g+3, the up-sampler and the shaper take the four before and the
 * down-sampler and the high-pass the four before those, so the processor fills the filter's waits with them.
 * Every sample goes through the same operations in the same order as in RunModel's stage-after-stage form,
 * so the output is the same to the bit.
 */
void RunWholeBlock(const float* __restrict t, float* __restrict out, const SWahCoefs& coefs, SWahState& s,
                   SWahUpDown& ud, const SLaneTaps& taps) noexcept
{
    constexpr int32_t B = cBlockLength;
    static_assert(B % 4 == 0, "the block goes in fours");

    // Both smoothing stages of the filter's four coefficients and of (H, output gain) as lanes: each lane
    // takes the same step toward its target as SGlide and SPedalGain take.
    const SWahCoefs& c = coefs;
    const float a = c.mSmoothing;
    const Floats target = {c.mFrequency, c.mDamping, c.mLowPass, c.mBandPass};
    const Floats targetHg = {c.mHighPass, c.mGain, 0.0f, 0.0f};
    Floats stage1 = {s.mFrequency1, s.mDamping1, s.mLowPass1, s.mBandPass1};
    Floats stage2 = {s.mFrequency2, s.mDamping2, s.mLowPass2, s.mBandPass2};
    Floats stage1Hg = {s.mHighPass1, s.mGain1, 0.0f, 0.0f};
    Floats stage2Hg = {s.mHighPass2, s.mGain2, 0.0f, 0.0f};
    float band = s.mBand, low = s.mLow;
    float gains[B];
    // Oldest first: each line holds the 8-sample history, then this block.
    float up[cTaps + B], even[cTaps + B], odd[cTaps + B];
    const int32_t upIndex = ud.mUpIndex & (cTaps - 1);
    const int32_t downIndex = ud.mDownIndex & (cTaps - 1);
    ReadRing(ud.mUpHistory, upIndex, up);
    ReadRing(ud.mDownEven, downIndex, even);
    ReadRing(ud.mDownOdd, downIndex, odd);

    const float k = s.mHighPassK, b0 = s.mHighPassB0, b1 = s.mHighPassB1;
    float x1 = s.mHighPassX1, y1 = s.mHighPassY1;
    using Lookup = QVR_FastInterpolatedTableLookup<float, float>;
    const Lookup::SLanes<Floats> lookup(s.mShaperLookup);
    const float* const table = s.mShaperTable;
    const Floats* const u = taps.mUp;
    const Floats* const d = taps.mDown;

    const auto filter = [&](int32_t i0)
    {
        for (int32_t i = i0; i < i0 + 4; i += 2)
        {
            stage1 = stage1 + (target - stage1) * a;
            stage1Hg = stage1Hg + (targetHg - stage1Hg) * a;
            stage2 = stage2 + (stage1 - stage2) * a;
            stage2Hg = stage2Hg + (stage1Hg - stage2Hg) * a;
            const float f = stage2[0], q = stage2[1], l = stage2[2], m = stage2[3], h = stage2Hg[0];
            gains[i] = gains[i + 1] = stage2Hg[1];
            for (int32_t j = i; j < i + 2; ++j)
            {
                const float hp = QVR::Flush(t[j] - low - q * band);
                band = f * hp + band;
                low = f * band + low;
                up[cTaps + j] = l * low + m * band + h * hp;
            }
        }
    };
    const auto upShape = [&](int32_t i)
    {
        // 2x up-sampling: the two phases of outputs i..i+3.
        Floats e = u[0] * Load(up + cTaps + i), o = u[cTaps] * Load(up + cTaps + i);
        for (int m = 1; m < cTaps; ++m)
            e += u[m] * Load(up + cTaps + i - m);
        for (int m = 1; m < cTaps; ++m)
            o += u[cTaps + m] * Load(up + cTaps + i - m);
        // The shaper, 0.95 T(1.09 x).
        Store(even + cTaps + i, Lookup::LookupLanes(lookup, table, e * cShaperDrive) * cShaperLevel);
        Store(odd + cTaps + i, Lookup::LookupLanes(lookup, table, o * cShaperDrive) * cShaperLevel);
    };
    const auto downHighPass = [&](int32_t i)
    {
        // 2x down-sampling.
        Floats z = d[0] * Load(even + cTaps + i) + d[cTaps] * Load(odd + cTaps + i);
        for (int m = 1; m < cTaps; ++m)
            z += d[m] * Load(even + cTaps + i - m) + d[cTaps + m] * Load(odd + cTaps + i - m);
        // The 25 Hz high-pass and the pedal's output gain.
        for (int j = 0; j < 4; ++j)
        {
            const float in = z[j];
            y1 = QVR::Flush(b0 * in + b1 * x1 - k * y1);
            x1 = in;
            out[i + j] = y1 * gains[i + j];
        }
    };
    // A three-stage pipeline: each stage reads what the one before wrote a round earlier, so no load waits
    // on a store still in flight.
    filter(0);
    filter(4);
    upShape(0);
    for (int32_t i = 8; i < B; i += 4)
    {
        filter(i);
        upShape(i - 4);
        downHighPass(i - 8);
    }
    upShape(B - 4);
    downHighPass(B - 8);
    downHighPass(B - 4);

    s.mFrequency1 = stage1[0], s.mDamping1 = stage1[1], s.mLowPass1 = stage1[2], s.mBandPass1 = stage1[3];
    s.mFrequency2 = stage2[0], s.mDamping2 = stage2[1], s.mLowPass2 = stage2[2], s.mBandPass2 = stage2[3];
    s.mHighPass1 = stage1Hg[0], s.mGain1 = stage1Hg[1];
    s.mHighPass2 = stage2Hg[0], s.mGain2 = stage2Hg[1];
    s.mBand = band;
    s.mLow = low;
    s.mHighPassX1 = x1;
    s.mHighPassY1 = y1;
    ud.mUpIndex = static_cast<int16_t>(WriteRing(ud.mUpHistory, upIndex, up, B));
    WriteRing(ud.mDownEven, downIndex, even, B);
    ud.mDownIndex = static_cast<int16_t>(WriteRing(ud.mDownOdd, downIndex, odd, B));
}

/** The pedal model on count samples of trimmed input from `position` within the block. */
template <class Count>
void RunModel(const float* t, float* out, const SWahCoefs& coefs, SWahState& s, SWahUpDown& ud, float* work,
              float* oversampled, int32_t position, Count count, const SLaneTaps* taps) noexcept
{
    if constexpr (cWholeBlock<Count>)
        if (s.mShaperLookup.mLastIndexInt >= 1 && taps != nullptr)
        {
            RunWholeBlock(t, out, coefs, s, ud, *taps);
            return;
        }
    float gains[cBlockLength];
    Filter(t, work, gains, coefs, s, position, count);
    // The oversampled samples lie even ones first, then odd ones.
    float* even = oversampled;
    float* odd = oversampled + cBlockLength;
    UpSample(work, even, odd, ud, count);
    Shape(even, s, count);
    Shape(odd, s, count);
    DownSample(even, odd, work, ud, count);
    HighPass(work, gains, out, s, count);
}

bool IsComplete(const SWah_Alg_Context& c) noexcept
{
    return c.mMasterBypass != nullptr && c.mBufferLength != nullptr && c.mInputs != nullptr &&
           c.mOutputs != nullptr && c.mState != nullptr && c.mPedal != nullptr && c.mMixGain != nullptr &&
           c.mUpDown != nullptr && c.mInputs[0] != nullptr && c.mOutputs[0] != nullptr;
}

/** One block smoother step toward target, flushed. */
inline float Smooth(float value, float target, float coefficient) noexcept
{
    return QVR::Flush(value + (target - value) * coefficient);
}

/** The work done once at the start of every block: trims, mix and bypass move toward their targets. */
void BeginBlock(SWahState& s, const SWahMixGain& mixGain, float bypassTarget) noexcept
{
    s.mInputGain.mValue = Smooth(s.mInputGain.mValue, mixGain.mInputGain, s.mInputGain.mCoefficient);
    s.mInputGain.mWorking = s.mInputGain.mValue;
    s.mOutputGain.mValue = Smooth(s.mOutputGain.mValue, mixGain.mOutputGain, s.mOutputGain.mCoefficient);
    s.mOutputGain.mWorking = s.mOutputGain.mValue;
    s.mDry.mValue = Smooth(s.mDry.mValue, mixGain.mDryWeight, s.mDry.mCoefficient);
    s.mBypass.mValue = Smooth(s.mBypass.mValue, bypassTarget, s.mBypass.mCoefficient);
}

/** Slope of a cross-fade ramp: from the last block's end to the new smoothed value in 17 steps. */
inline float RampStep(const SWahRamp& ramp) noexcept
{
    return (ramp.mValue - ramp.mRampEnd) / cRampDivisor;
}

/** At the end of every block the ramps remember where they stopped. */
void EndBlock(SWahState& s) noexcept
{
    constexpr auto B = static_cast<float>(cBlockLength);
    s.mDry.mRampEnd = s.mDry.mValue + B * RampStep(s.mDry);
    s.mBypass.mRampEnd = s.mBypass.mValue + B * RampStep(s.mBypass);
}

/**
 * count samples of the current block from `position`: input rule and trim, the model, then mix, output trim
 * and bypass. The input is copied before the output is written (the host may pass one buffer for both).
 */
template <class Count>
void Run(SWah_Alg_Context& c, const float* in, float* out, int32_t position, Count count,
         const SLaneTaps* taps) noexcept
{
    constexpr int32_t B = cBlockLength;
    SWahState& s = *c.mState;
    float x[B], t[B], wet[B], work[B], oversampled[2 * B];
    // The family's input rule also holds absurd finite samples at its limit, so no trim, resonance or gain
    // further on can carry a sample past the float range.
    QVR::CopyFiniteOrZero(in, x, count);
    const float inputGain = s.mInputGain.mWorking;
    for (int32_t i = 0; i < count; ++i)
        t[i] = x[i] * inputGain;

    RunModel(t, wet, *c.mPedal, s, *c.mUpDown, work, oversampled, position, count, taps);

    const float d = s.mDry.mValue, dStep = RampStep(s.mDry);
    const float b = s.mBypass.mValue, bStep = RampStep(s.mBypass);
    const float outputGain = s.mOutputGain.mWorking;
    for (int32_t i = 0; i < count; ++i)
    {
        const auto at = static_cast<float>(position + i);
        const float w = d + at * dStep;
        const float mixed = ((1.0f - w) * wet[i] + w * t[i]) * outputGain;
        const float v = b + at * bStep;
        out[i] = (1.0f - v) * mixed + v * x[i];
    }
}

void ProcessRecord(SWah_Alg_Context& c) noexcept
{
    constexpr int32_t B = cBlockLength;
    if (!IsComplete(c))
        return;
    const int32_t n = *c.mBufferLength;
    if (n <= 0)
        return;
    SWahState& s = *c.mState;
    SWahUpDown& ud = *c.mUpDown;
    const float bypassTarget = *c.mMasterBypass != 0 ? 1.0f : 0.0f;
    const float* in = c.mInputs[0];
    float* out = c.mOutputs[0];

    int32_t position = ud.mBlockPosition;
    if (position < 0 || position >= B)
        position = 0;
    SLaneTaps taps(ud); // the coefficients do not change within a call
    for (int32_t offset = 0; offset < n;)
    {
        if (position == 0)
            BeginBlock(s, *c.mMixGain, bypassTarget);
        const int32_t count = B - position < n - offset ? B - position : n - offset;
        if (count == B)
            Run(c, in + offset, out + offset, 0, std::integral_constant<int32_t, B>{}, &taps);
        else
            Run(c, in + offset, out + offset, position, count, nullptr);
        offset += count;
        position += count;
        if (position == B)
        {
            EndBlock(s);
            position = 0;
        }
    }
    ud.mBlockPosition = position;
}
} // namespace

template <int B> void Wah_AlgorithmProcessFunction(SWah_Alg_Context* const* begin, const void* end) noexcept
{
    static_assert(B == cBlockLength, "the wah works in blocks of 16 samples at every rate");
    if (begin == nullptr || end == nullptr)
        return;
    const auto* last = static_cast<SWah_Alg_Context* const*>(end);
    for (SWah_Alg_Context* const* it = begin; it < last; ++it)
        if (*it != nullptr)
            ProcessRecord(**it);
}

template <int B>
void ProcessLoop(const float* trimmedIn, float* out, const SWahCoefs* coefs, SWahState* state,
                 void* upDownState, float* work, float* oversampled) noexcept
{
    static_assert(B == cBlockLength, "the wah works in blocks of 16 samples at every rate");
    SWahUpDown& ud = *static_cast<SWahUpDown*>(upDownState);
    const SLaneTaps taps(ud);
    RunModel(trimmedIn, out, *coefs, *state, ud, work, oversampled, 0, std::integral_constant<int32_t, B>{},
             &taps);
}

template void Wah_AlgorithmProcessFunction<16>(SWah_Alg_Context* const*, const void*) noexcept;
template void ProcessLoop<16>(const float*, float*, const SWahCoefs*, SWahState*, void*, float*,
                              float*) noexcept;
} // namespace Wah
