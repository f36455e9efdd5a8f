#pragma once
// A spring reverb instance without parameter object: the packet computed from knob values, the state set up
// as the parameter object does, the stand-in host's DMA objects, and a context record pointing at all of it.
// Render() feeds a signal through the process function in host buffers of a chosen length, each call on
// exactly-sized copies so AddressSanitizer sees any access past them.
#include "Brettle_AlgContext.h"
#include "Brettle_Algorithm.h"
#include "Brettle_State.h"
#include "QVRHost_Dma.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace BrettleTest
{
/** Knob positions 0..10. */
struct Knobs
{
    float decay = 5.0f, tone = 5.0f, mix = 5.0f;
};

class Rig
{
  public:
    explicit Rig(float sampleRate, Knobs knobs = {},
                 QVRHost::HostDma::Timing timing = QVRHost::HostDma::Timing::Synchronous)
        : mRate(sampleRate), mBlock(sampleRate <= 51000.0f    ? 16
                                    : sampleRate <= 102000.0f ? 32
                                                              : 64),
          mFamilyRate(Reverb::BrettleFamilyRate(sampleRate)),
          mState(std::make_unique<Reverb::SBrettleState>()),
          mMemory(std::make_unique<Reverb::SBrettleDelayLineBlock>()),
          mScatter(QVR_IDma::eMode_Scatter, timing), mGather(QVR_IDma::eMode_Gather, timing)
    {
        Reverb::BrettleLineLengths(mFamilyRate, mLengths);
        Set(knobs);
        Reset();
    }

    /** A new packet for the knobs, as the parameter object posts it. */
    void Set(Knobs knobs)
    {
        mKnobs = knobs;
        Reverb::CalculateBrettleCoefs(mFamilyRate, knobs.decay * 0.1f, knobs.tone * 0.1f, mLengths, mCoefs);
        mCoefs.mWet = knobs.mix * 0.1f;
        mCoefs.mDry = 1.0f - mCoefs.mWet;
        mCoefs.mInputStem = 1;
    }
    /** Clears the delay memory and sets the state up from the current knobs. */
    void Reset()
    {
        std::memset(mMemory.get(), 0, sizeof *mMemory);
        Reverb::SBrettleStateSeed seed;
        seed.mSampleRate = static_cast<int32_t>(mRate);
        seed.mFamilyRate = mFamilyRate;
        seed.mDecay = mKnobs.decay * 0.1f;
        seed.mTone = mKnobs.tone * 0.1f;
        seed.mWet = mKnobs.mix * 0.1f;
        std::copy(std::begin(mLengths), std::end(mLengths), seed.mLengths);
        Reverb::ResetBrettleState(*mState, seed);
    }
    void SetBypass(bool on) { mBypass = on ? 1 : 0; }

    void Process(const float* in, float* out, int32_t n)
    {
        mLength = n;
        float* inputs[1] = {const_cast<float*>(in)};
        float* outputs[1] = {out};
        Reverb::SSpringAlg_Context context{inputs,       outputs,       &mBypass,  &mLength, &mCoefs,
                                           mState.get(), mMemory.get(), &mScatter, &mGather};
        Reverb::SSpringAlg_Context* list[1] = {&context};
        if (mBlock == 16)
            Reverb::Brettle_AlgorithmProcessFunction<16>(list, list + 1);
        else if (mBlock == 32)
            Reverb::Brettle_AlgorithmProcessFunction<32>(list, list + 1);
        else
            Reverb::Brettle_AlgorithmProcessFunction<64>(list, list + 1);
    }

    std::vector<float> Render(const std::vector<float>& signal, std::size_t hostBuffer = 512)
    {
        std::vector<float> result;
        result.reserve(signal.size());
        for (std::size_t start = 0; start < signal.size(); start += hostBuffer)
        {
            const std::size_t n = std::min(hostBuffer, signal.size() - start);
            std::vector<float> in(signal.begin() + start, signal.begin() + start + n), out(n);
            Process(in.data(), out.data(), static_cast<int32_t>(n));
            result.insert(result.end(), out.begin(), out.end());
        }
        return result;
    }

    Reverb::SBrettleState& State() { return *mState; }
    Reverb::SBrettleCoefs& Coefs() { return mCoefs; }
    const int32_t (&Lengths() const)[Reverb::cBrettleLines] { return mLengths; }
    float Rate() const { return mRate; }
    int32_t Block() const { return mBlock; }

  private:
    float mRate;
    int32_t mBlock;
    float mFamilyRate;
    std::unique_ptr<Reverb::SBrettleState> mState;
    std::unique_ptr<Reverb::SBrettleDelayLineBlock> mMemory;
    QVRHost::HostDma mScatter, mGather;
    Knobs mKnobs;
    int32_t mLengths[Reverb::cBrettleLines] = {};
    Reverb::SBrettleCoefs mCoefs{};
    int32_t mBypass = 0;
    int32_t mLength = 0;
};
} // namespace BrettleTest
