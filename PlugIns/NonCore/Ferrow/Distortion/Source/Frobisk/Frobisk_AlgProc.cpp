/*
 * The fuzz model's per-block hooks and its circuit loop. BeginBlock runs first in each block: it
 * smooths the tone, level, trims and sustain gain, and copies the drive packet's loop
 * coefficients, input gains and bias into the state. After that, InputStages, Circuit and
 * OutputStages read only those block values from the state. Each sample loop copies its filter
 * records into locals and writes them back once at the end. The model is instantiated for block
 * lengths 16, 32 and 64.
 */
#include "Frobisk_AlgProc.h"

#include "Distortion_Frame.h"
#include "QVR_Flush.h"

#include <cstring>

namespace Frobisk
{
namespace
{
using Distortion::HighPass;
using Distortion::Smooth;

// One pole step, m <- K x - P m, flushed; because P is subtracted, a low-pass with pole p needs mP
// = -p.
inline float OnePole(SOnePole& f, float x) noexcept
{
    f.mM = QVR::Flush(f.mK * x - f.mP * f.mM);
    return f.mM;
}
} // namespace

template <int B> void SFrobiskModel<B>::BeginBlock(Context& c) noexcept
{
    SFrobiskState& s = *c.mState;
    const SFrobiskToneCoefs& tone = *c.mTone;
    SFrobiskTone& t = s.mTone;
    t.mWorkingB0 = Smooth(t.mB0, tone.mB0);
    t.mWorkingB1 = Smooth(t.mB1, tone.mB1);
    t.mWorkingB2 = Smooth(t.mB2, tone.mB2);
    t.mWorkingA1 = Smooth(t.mA1, tone.mA1);
    t.mWorkingA2 = Smooth(t.mA2, tone.mA2);

    const SFrobiskVolumeCoefs& volume = *c.mVolume;
    s.mWorkingLevel = Smooth(s.mLevel, volume.mLevel);
    s.mFrame.mInputTrim = Smooth(s.mInputGain, volume.mInputGain);
    s.mFrame.mOutputTrim = Smooth(s.mOutputGain, volume.mOutputGain);

    SFrobiskDriveCoefs drive;
    // The packet is copied rather than read in place because its double may be unaligned.
    std::memcpy(&drive, c.mDrive, sizeof(drive));
    s.mWorkingSustainGain = Smooth(s.mSustainGain, drive.mSustainGain);
    // The loop coefficients, input gains and bias are not smoothed, so a Sustain change reaches
    // them in one step at the block boundary; the bias is narrowed to float.
    s.mBlockLoopCoef1 = drive.mLoopCoef1;
    s.mBlockLoopCoef2 = drive.mLoopCoef2;
    s.mBlockInputGain1 = drive.mInputGain1;
    s.mBlockInputGain2 = drive.mInputGain2;
    s.mBlockBias1 = static_cast<float>(drive.mBias1);
}

template <int B>
void SFrobiskModel<B>::InputStages(Context& c, const float* in, float* out, int32_t, int32_t count) noexcept
{
    SFrobiskState& s = *c.mState;
    // The locals are written back after the loop, so the state changes once per call.
    SHighPass highPass = s.mInputHighPass;
    SOnePole envelope = s.mEnvelope;
    const float gain = s.mBlockInputGain1;
    for (int32_t k = 0; k < count; ++k)
    {
        const float x = HighPass(highPass, in[k]);
        // Only the part above 0.1 feeds the envelope: x = 0.3 gives 0.2, x = 0.05 gives 0. The
        // envelope is then subtracted from x.
        const float above = x > 0.1f ? x - 0.1f : 0.0f;
        const float m = OnePole(envelope, above);
        out[k] = (x - m) * gain;
    }
    s.mInputHighPass = highPass;
    s.mEnvelope = envelope;
}

template <int B>
void SFrobiskModel<B>::Circuit(Context& c, const float* in, float* out, int32_t, int32_t count) noexcept
{
    DoFrobiskDistortion(*c.mState, in, out, count);
}

template <int B>
void SFrobiskModel<B>::OutputStages(Context& c, const float* in, float* out, int32_t, int32_t count) noexcept
{
    SFrobiskState& s = *c.mState;
    SHighPass highPass = s.mOutputHighPass;
    const float level = s.mWorkingLevel;
    for (int32_t k = 0; k < count; ++k)
        out[k] = HighPass(highPass, in[k]) * level;
    s.mOutputHighPass = highPass;
}

void DoFrobiskDistortion(SFrobiskState& s, const float* in, float* out, int32_t count) noexcept
{
    using Lookup = QVR_FastInterpolatedTableLookup<float, float>;
    const Lookup s1 = s.mShaperLookup[kShaperQ1], s2 = s.mShaperLookup[kShaperQ2],
                 s3 = s.mShaperLookup[kShaperQ3];
    const float* t1 = s.mShaperTable[kShaperQ1];
    const float* t2 = s.mShaperTable[kShaperQ2];
    const float* t3 = s.mShaperTable[kShaperQ3];

    const float bias = s.mBlockBias1;
    // The clipper's output at the bias alone is subtracted, so zero input with zero feedback gives
    // u = 0.
    const float s1Bias = s1.Lookup(t1, bias);
    const float loop1 = s.mBlockLoopCoef1, loop2 = s.mBlockLoopCoef2, gain2 = s.mBlockInputGain2;
    const float sustain = s.mWorkingSustainGain, k3 = s.mK3;
    float o = s.mLoop1, w = s.mLoop2, q = s.mLoop3;
    SHighPass firstOut = s.mFirstOutputHighPass, biasHighPass = s.mBiasHighPass,
              thirdIn = s.mThirdInputHighPass;
    SOnePole biasLowPass = s.mBiasLowPass, thirdLowPass = s.mThirdLowPass;
    const SFrobiskTone& tone = s.mTone;
    const float b0 = tone.mWorkingB0, b1 = tone.mWorkingB1, b2 = tone.mWorkingB2;
    const float a1 = tone.mWorkingA1, a2 = tone.mWorkingA2;
    float s1m = tone.mS1, s2m = tone.mS2;

    for (int32_t i = 0; i < count; ++i)
    {
        // First stage: the biased clipper in its feedback loop, then 10 Hz high-pass and Sustain.
        const float u = s1.Lookup(t1, in[i] - o + bias) - s1Bias;
        // The feedback computed here enters the clipper's input on the next sample, a one-sample
        // loop delay.
        o = QVR::Flush(loop1 * u);
        const float a = HighPass(firstOut, u) * sustain;

        // Second stage: a cubic of the signal shifts the bias slowly; the clipper in its loop.
        const float level = (biasLowPass.mM + a) * (1.0f / 3.0f) + 1.2f;
        const float cubic = level > 1.0f ? 0.0f : (-1.2f * level * level + 3.6f) * level - 2.4f;
        const float d = HighPass(biasHighPass, cubic);
        const float v = OnePole(biasLowPass, d);
        // w is the previous sample's loop value, like o in the first stage.
        const float g = s2.Lookup(t2, a * gain2 + w);
        w = QVR::Flush(loop2 * g);
        const float y2 = d + g - v;

        // Third stage: the clipper in its loop, with a low-passed path beside it.
        const float e = HighPass(thirdIn, y2);
        const float l = OnePole(thirdLowPass, e);
        const float c3 = s3.Lookup(t3, e - q);
        q = QVR::Flush(k3 * c3);
        const float y3 = l + c3;

        // Tone stack and output stage (their gain is inside b0, b1, b2).
        const float y = QVR::Flush(b0 * y3 + s1m);
        s1m = QVR::Flush(b1 * y3 + s2m - a1 * y);
        s2m = QVR::Flush(b2 * y3 - a2 * y);
        out[i] = y;
    }

    s.mLoop1 = o;
    s.mLoop2 = w;
    s.mLoop3 = q;
    s.mFirstOutputHighPass = firstOut;
    s.mBiasHighPass = biasHighPass;
    s.mThirdInputHighPass = thirdIn;
    s.mBiasLowPass = biasLowPass;
    s.mBiasMemoryCopy = biasLowPass.mM;
    s.mThirdLowPass = thirdLowPass;
    s.mTone.mS1 = s1m;
    s.mTone.mS2 = s2m;
}

// Hands the host's record array to the category frame with the model of block length B.
template <int B, int V>
void Frobisk_AlgorithmProcessFunction(SFrobisk_Alg_Context* const* first, const void* end) noexcept
{
    Distortion::ProcessFunction<SFrobiskModel<B>>(first, end);
}

// These explicit instantiations match the extern declarations in the header.
template struct SFrobiskModel<16>;
template struct SFrobiskModel<32>;
template struct SFrobiskModel<64>;
template void Frobisk_AlgorithmProcessFunction<16, 0>(SFrobisk_Alg_Context* const*, const void*) noexcept;
template void Frobisk_AlgorithmProcessFunction<32, 0>(SFrobisk_Alg_Context* const*, const void*) noexcept;
template void Frobisk_AlgorithmProcessFunction<64, 0>(SFrobisk_Alg_Context* const*, const void*) noexcept;
} // namespace Frobisk
