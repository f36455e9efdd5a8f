#pragma once
// A bucket-brigade delay instance without host or parameter object: records computed from plain values, the
// state block filled by its reset, the up/down-sampler block set up for the rate, a zeroed ring, and a
// context record pointing at all of it. Render() feeds a signal through the process function in host buffers
// of a chosen length, each call on exactly-sized copies so AddressSanitizer sees any access past them.
#include "DelaySignals.h"
#include "Sarnoc_AlgContext.h"
#include "Sarnoc_Algorithm.h"
#include "Sarnoc_CoefsCompute.h"
#include "Sarnoc_State.h"
#include "Sarnoc_Tapers.h"

#include "Ferrow_UpDownBlock.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace SarnocTest
{
using Sarnoc::SSarnocValues;

using Channels = DelayTest::Stereo;

class Delay
{
  public:
    /** A new instance at `sampleRate` (16, 32 or 64 samples a block by rate), its state seeded from `values`.
     */
    Delay(float sampleRate, const SSarnocValues& values, bool stereo = true)
        : mSampleRate(sampleRate), mBlock(sampleRate <= 51000.0f    ? 16
                                          : sampleRate <= 102000.0f ? 32
                                                                    : 64),
          mStereo(stereo), mRing(Sarnoc::cSarnocRingCells, 0.0f),
          mState(Sarnoc::cSarnocStateBytes / sizeof(double)), mUpDown(64, 0.0)
    {
        Sarnoc::FillSarnocTapers();
        Set(values);
        Sarnoc::ResetSarnocState(State(), sampleRate, mBlock, 64 / mBlock, stereo ? 0 : 2, mLast);
        Ferrow::InitUpDownBlock(mUpDown.data(), static_cast<int32_t>(sampleRate));
        for (int i = 0; i < Sarnoc::kNumMeters; ++i)
            mMeterSlots[i] = &mMeters[i];
    }

    /** Posts the three records for `values`, as the parameter object does after a change. */
    void Set(const SSarnocValues& values)
    {
        mMixGain = Sarnoc::ComputeCoefsMixGain(values, mSampleRate, mLast);
        mChorus = Sarnoc::ComputeCoefsChorusNoise(values, mSampleRate, mBlock, mPackets, mLast);
        mDelayTime = Sarnoc::ComputeCoefsDelayTime(values, mSampleRate, mBlock, mLast);
        mBypass = values.mMasterBypass ? 1 : 0;
    }
    /** Records of all zeros, as the host holds them before the first packets. */
    void ClearRecords()
    {
        mMixGain = {};
        mChorus = {};
        mDelayTime = {};
    }

    void Process(float* const* inputs, float* const* outputs, int32_t n)
    {
        mLength = n;
        Sarnoc::SSarnoc_Alg_Context context{const_cast<float**>(inputs),
                                            const_cast<float**>(outputs),
                                            &mLength,
                                            &mBypass,
                                            &mMixGain,
                                            &mChorus,
                                            &mDelayTime,
                                            mRing.data(),
                                            &State(),
                                            mUpDown.data(),
                                            mMeterSlots};
        Sarnoc::SSarnoc_Alg_Context* instances[1] = {&context};
        switch (mBlock)
        {
        case 16:
            Sarnoc::Sarnoc_AlgorithmProcessFunction<16>(instances, instances + 1);
            break;
        case 32:
            Sarnoc::Sarnoc_AlgorithmProcessFunction<32>(instances, instances + 1);
            break;
        default:
            Sarnoc::Sarnoc_AlgorithmProcessFunction<64>(instances, instances + 1);
        }
    }

    /** The whole signal in host buffers of `hostBuffer` samples (right ignored for a mono instance). */
    Channels Render(const std::vector<float>& left, const std::vector<float>& right, std::size_t hostBuffer)
    {
        return DelayTest::RenderInHostBuffers(left, right, hostBuffer, mStereo,
                                              [this](float* const* in, float* const* out, int32_t n)
                                              { Process(in, out, n); });
    }
    Channels Render(const std::vector<float>& both, std::size_t hostBuffer = 512)
    {
        return Render(both, both, hostBuffer);
    }

    Sarnoc::SSarnocState& State() { return *reinterpret_cast<Sarnoc::SSarnocState*>(mState.data()); }
    const Sarnoc::SSarnocCoefsDelayTime& DelayTime() const { return mDelayTime; }
    Sarnoc::SSarnocCoefsDelayTime& DelayTimeRecord() { return mDelayTime; }
    float SampleRate() const { return mSampleRate; }
    int32_t BlockLength() const { return mBlock; }

    /** Meter slots in the order 'mtLO', 'mtLI', 'mtRO', 'mtRI'. */
    float mMeters[Sarnoc::kNumMeters] = {};

  private:
    float mSampleRate;
    int32_t mBlock;
    bool mStereo;
    std::vector<float> mRing;
    std::vector<double> mState;  // the host's 8-byte aligned block
    std::vector<double> mUpDown; // room for the largest (360 bytes)
    Sarnoc::SSarnocLastCoefs mLast{};
    int32_t mPackets = 0;
    Sarnoc::SSarnocCoefsMixGain mMixGain{};
    Sarnoc::SSarnocCoefsChorusNoise mChorus{};
    Sarnoc::SSarnocCoefsDelayTime mDelayTime{};
    int32_t mBypass = 0;
    int32_t mLength = 0;
    float* mMeterSlots[Sarnoc::kNumMeters] = {};
};

/** Echoes easy to measure: wet only, unity trims, no LFO depth, no noise. */
inline SSarnocValues WetOnly()
{
    SSarnocValues v;
    v.mMix = 10.0f;
    v.mDepth = 0.0f;
    v.mLineLevel = false;
    return v;
}
} // namespace SarnocTest
