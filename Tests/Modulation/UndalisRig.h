#pragma once
// A photocell phaser instance without host or parameter object: the packet computed from plain settings,
// the state filled by its reset, and a context record pointing at both.
#include "ModulationRig.h"

#include "Undalis_Algorithm.h"
#include "Undalis_Tapers.h"

#include <memory>

namespace UndalisTest
{
using ModulationTest::Channels;
using Undalis::SUndalisValues;

class Phaser
{
  public:
    /** An instance at `sampleRate` for a mono (1 in, 1 out) or stereo input, its state reset for `values`
        as a new instance of the parameter object would start; mix 100 %, not bypassed. */
    Phaser(float sampleRate, bool stereo, const SUndalisValues& values = {})
        : mRate(sampleRate), mStereo(stereo), mCoefs(std::make_unique<Undalis::SUndalisCoefs>()),
          mState(std::make_unique<Undalis::SUndalisState>())
    {
        Undalis::FillUndalisTapers();
        const Undalis::SUndalisLFO lfo = Set(values);
        Undalis::SUndalisSeed seed;
        seed.mVolume = mCoefs->mVolume;
        for (int f = 0; f < 3; ++f)
            for (int k = 0; k < 3; ++k)
                seed.mFilters[f][k] = mCoefs->mFilter[f][k];
        seed.mLFORise = lfo.mRise;
        *mState = {};
        Undalis::ResetUndalisState(*mState, sampleRate, stereo, seed);
    }

    /** A new packet for `values`, as the parameter object posts it after a change. */
    Undalis::SUndalisLFO Set(const SUndalisValues& values)
    {
        return Undalis::ComputeUndalisCoefs(*mCoefs, values, mRate, mStereo);
    }
    void SetMix(float mix) { mOneMinusMix = 1.0f - mix; }

    void Process(float* const* inputs, float* const* outputs, int32_t n)
    {
        mLength = n;
        Undalis::SUndalisAlg_Context context{
            {const_cast<float**>(inputs), const_cast<float**>(outputs), &mLength, &mBypass, &mOneMinusMix},
            mCoefs.get(),
            mState.get()};
        Undalis::SUndalisAlg_Context* instances[1] = {&context};
        const int32_t block = mRate <= 51000.0f ? 16 : (mRate <= 102000.0f ? 32 : 64);
        if (block == 16)
            Undalis::Undalis_AlgorithmProcessFunction<16>(instances, instances + 1);
        else if (block == 32)
            Undalis::Undalis_AlgorithmProcessFunction<32>(instances, instances + 1);
        else
            Undalis::Undalis_AlgorithmProcessFunction<64>(instances, instances + 1);
    }

    Channels Render(const std::vector<float>& left, const std::vector<float>& right,
                    const std::vector<std::size_t>& buffers = {512})
    {
        const int channels = mStereo ? 2 : 1;
        return ModulationTest::RenderInBuffers([this](float* const* i, float* const* o, int32_t n)
                                               { Process(i, o, n); },
                                               channels, channels, left, right, buffers);
    }
    Channels Render(const std::vector<float>& mono, const std::vector<std::size_t>& buffers = {512})
    {
        return Render(mono, mono, buffers);
    }

    const Undalis::SUndalisState& State() const { return *mState; }
    const Undalis::SUndalisCoefs& Coefs() const { return *mCoefs; }

  private:
    float mRate;
    bool mStereo;
    std::unique_ptr<Undalis::SUndalisCoefs> mCoefs;
    std::unique_ptr<Undalis::SUndalisState> mState;
    int32_t mBypass = 0;
    float mOneMinusMix = 0.0f;
    int32_t mLength = 0;
};
} // namespace UndalisTest
