#include "Undalis_Algorithm.h"

#include "QVR_Flush.h"

#include <cstdint>

namespace Undalis
{
namespace
{
/** A sample through two all-pass sections in series, each minus `leak` times its own input, computed with
    the coefficients of the sample before; then the ramps step and the coefficients follow them through the
    lag g <- A r - B g. */
inline float AllPassPair(SAllPassPair& p, float x, float* ramp, const float* step, float leak, float lagA,
                         float lagB) noexcept
{
    const float j1 = (x - p.mG1 * p.mS1) + p.mS1;
    const float y1 = ((p.mG1 * j1 - j1) + p.mS1) - leak * x;
    const float j2 = (y1 - p.mG2 * p.mS2) + p.mS2;
    const float y = ((p.mG2 * j2 - j2) + p.mS2) - leak * y1;
    p.mS1 = QVR::Flush(j1);
    p.mS2 = QVR::Flush(j2);
    ramp[0] += step[0];
    ramp[1] += step[1];
    p.mG1 = QVR::Flush(ramp[0] * lagA - p.mG1 * lagB);
    p.mG2 = QVR::Flush(ramp[1] * lagA - p.mG2 * lagB);
    return y;
}

/** y = b0 x + b1 x[-1] - a1 y[-1], flushed. */
inline float InputFilter(SInputFilter& f, float x) noexcept
{
    const float y = QVR::Flush(f.mB0 * x + f.mB1 * f.mInput - f.mA1 * f.mOutput);
    f.mInput = x;
    f.mOutput = y;
    return y;
}

/** The photocell phaser seen by the frame, for N host samples per block (F = N / 16 per base sample). */
template <int N> class CPhaser
{
  public:
    static constexpr int32_t cBlock = N;
    static constexpr int32_t F = N / cBaseBlock;
    static constexpr bool cStereoRenderInMono = false;

    explicit CPhaser(SUndalisAlg_Context& c) noexcept : mCoefs(*c.mCoefs), mState(*c.mState) {}

    int32_t Mode() const noexcept
    {
        return mCoefs.mInputChannels == 2 ? Modulation::kChannelModeStereo : Modulation::kChannelModeMono;
    }
    Modulation::SFrameValues& Frame() noexcept { return mState.mFrame; }
    int32_t& BlockPosition() noexcept { return mState.mOpen.mPosition; }
    void BeginBlock() noexcept {}
    void EndBlock() noexcept {}

    void Render(const float* in0, const float* in1, float* out0, float* out1, int32_t from,
                int32_t count) noexcept
    {
        const bool stereo = Mode() == Modulation::kChannelModeStereo;
        SOpenBlock& open = mState.mOpen;
        for (int32_t i = 0; i < count; ++i)
        {
            const int32_t t = from + i;
            const int32_t phase = t % F;
            open.mGroup[0][phase] = in0[i];
            if (stereo)
                open.mGroup[1][phase] = in1[i];
            if (phase == F - 1)
                RenderBaseSample(t / F, stereo);
            // The base-rate sample just rendered starts here; before it, the rest of the one before.
            const int32_t pending = phase == F - 1 ? 0 : phase + 1;
            out0[i] = open.mPending[0][pending];
            if (stereo)
                out1[i] = open.mPending[1][pending];
        }
    }

  private:
    /** Per-block work at the base block's first sample: volume, filter coefficients, LFO, lamp, the table's
        values for the lamp and the ramps towards them. */
    void BeginBaseBlock(bool stereo) noexcept
    {
        SUndalisState& s = mState;
        const SUndalisCoefs& c = mCoefs;
        s.mVolumeSmoothed = QVR::Flush(s.mVolumeSmoothed + (c.mVolume - s.mVolumeSmoothed) * s.mVolumeFactor);
        s.mVolume = s.mVolumeSmoothed;
        for (int32_t k = 0; k < 3; ++k)
        {
            SInputFilter& f = s.mFilters[k];
            f.mB0Value = QVR::Flush(f.mB0Value + (c.mFilter[k][1] - f.mB0Value) * f.mB0Factor);
            f.mB1Value = QVR::Flush(f.mB1Value + (c.mFilter[k][2] - f.mB1Value) * f.mB1Factor);
            f.mA1Value = QVR::Flush(f.mA1Value + (c.mFilter[k][0] - f.mA1Value) * f.mA1Factor);
            f.mB0 = f.mB0Value;
            f.mB1 = f.mB1Value;
            f.mA1 = f.mA1Value;
        }

        s.mLFOPosition += s.mLFOStep;
        if (s.mLFOPosition > c.mLFOUpper)
            s.mLFOStep = c.mLFOFall;
        if (s.mLFOPosition < c.mLFOLower)
            s.mLFOStep = c.mLFORise;
        const float v = s.mLFOPosition > 1.0f ? 1.0f : (s.mLFOPosition > 0.0f ? s.mLFOPosition : 0.0f);
        const float v2 = v * v;
        const float volts = (2.0f * v2 - v2 * v2) * c.mLFODepth + c.mLFOOffset;
        s.mLamp = QVR::Flush(c.mLampLagA * volts - c.mLampLagB * s.mLamp);

        const QVR_FastInterpolatedTableLookup<float, float>& rows = s.mLampLookup;
        float w = (s.mLamp - rows.mInputMinimum) * rows.mIndexScale;
        if (w > rows.mLastIndex)
            w = rows.mLastIndex;
        else if (!(w > 0.0f)) // also a lamp that is not a number
            w = 0.0f;
        const auto row = static_cast<int32_t>(w);
        const float fraction = w - static_cast<float>(row);
        SBlockRamps& r = s.mBlockRamps;
        for (int32_t col = 0; col < cTableColumns; ++col)
        {
            r.mTarget[col] = fraction * c.mTable[row + 1][col] + (1.0f - fraction) * c.mTable[row][col];
            // The mono render's upper sections run at twice the rate: 32 steps per block.
            const float steps = col >= 2 && !stereo ? 2.0f * cBaseBlock : static_cast<float>(cBaseBlock);
            r.mStep[col] = (r.mTarget[col] - s.mRamp[col]) / steps;
            r.mRamp[0][col] = r.mRamp[1][col] = s.mRamp[col];
        }
    }

    /** The base-rate input of one channel, from the gathered host samples. */
    float Decimate(int32_t ch) noexcept
    {
        SUndalisState& s = mState;
        float x = 0.0f;
        if constexpr (F == 1)
            x = s.mOpen.mGroup[ch][0];
        else if constexpr (F == 2)
            s.mDown2[ch].ProcessDown(s.mOpen.mGroup[ch], &x, &s.mDown2Coefs);
        else
            s.mDown4[ch].ProcessDown(s.mOpen.mGroup[ch], &x, &s.mDown4Coefs[ch]);
        return x;
    }

    /** One rendered base-rate sample of one channel, up to the host rate into the pending outputs. */
    void Interpolate(int32_t ch, float y) noexcept
    {
        SUndalisState& s = mState;
        if constexpr (F == 1)
            s.mOpen.mPending[ch][0] = y;
        else if constexpr (F == 2)
            s.mUp2[ch].ProcessUp(&y, s.mOpen.mPending[ch], &s.mUp2Coefs);
        else
            s.mUp4[ch].ProcessUp(&y, s.mOpen.mPending[ch], &s.mUp4Coefs[ch]);
    }

    void RenderBaseSample(int32_t index, bool stereo) noexcept
    {
        SUndalisState& s = mState;
        const SUndalisCoefs& c = mCoefs;
        if (index == 0)
            BeginBaseBlock(stereo);
        SBlockRamps& r = s.mBlockRamps;
        const float dry = c.mDryGain, wetGain = c.mWetGain, volume = s.mVolume;
        if (stereo)
        {
            for (int32_t ch = 0; ch < 2; ++ch)
            {
                const float x = Decimate(ch);
                const float upper = AllPassPair(s.mPairs[2 * ch + 1], x, &r.mRamp[ch][2], &r.mStep[2],
                                                c.mLeakHigh, c.mCellLag2A, c.mCellLag2B);
                const float wet = AllPassPair(s.mPairs[2 * ch], upper, &r.mRamp[ch][0], &r.mStep[0],
                                              c.mLeakLow, c.mCellLagA, c.mCellLagB);
                Interpolate(ch, (x * dry + wet * wetGain) * volume);
            }
        }
        else
        {
            float x = Decimate(0);
            for (SInputFilter& f : s.mFilters)
                x = InputFilter(f, x);
            float doubled[2];
            s.mInternalUp2.ProcessUp(&x, doubled, &s.mUp2Coefs);
            const float upper = AllPassPair(s.mPairs[1], doubled[0], &r.mRamp[0][2], &r.mStep[2], c.mLeakHigh,
                                            c.mCellLag2A, c.mCellLag2B);
            AllPassPair(s.mPairs[1], doubled[1], &r.mRamp[0][2], &r.mStep[2], c.mLeakHigh, c.mCellLag2A,
                        c.mCellLag2B);
            const float wet = AllPassPair(s.mPairs[0], upper, &r.mRamp[0][0], &r.mStep[0], c.mLeakLow,
                                          c.mCellLagA, c.mCellLagB);
            Interpolate(0, (doubled[0] * dry + wet * wetGain) * volume);
        }
        if (index == cBaseBlock - 1)
            for (int32_t col = 0; col < cTableColumns; ++col)
                s.mRamp[col] = r.mTarget[col];
    }

    const SUndalisCoefs& mCoefs;
    SUndalisState& mState;
};
} // namespace

template <int N>
void Undalis_AlgorithmProcessFunction(SUndalisAlg_Context* const* begin, const void* end) noexcept
{
    static_assert(N == 16 || N == 32 || N == 64, "16, 32 or 64 host samples per block");
    Modulation::ProcessInstances(begin, end, [](SUndalisAlg_Context& c) { return CPhaser<N>(c); });
}

template void Undalis_AlgorithmProcessFunction<16>(SUndalisAlg_Context* const*, const void*) noexcept;
template void Undalis_AlgorithmProcessFunction<32>(SUndalisAlg_Context* const*, const void*) noexcept;
template void Undalis_AlgorithmProcessFunction<64>(SUndalisAlg_Context* const*, const void*) noexcept;
} // namespace Undalis
