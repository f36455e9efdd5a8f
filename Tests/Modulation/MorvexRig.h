#pragma once
// A four-stage phaser instance without host or parameter object: the packet computed from plain settings, the
// state filled by its reset, and a context record pointing at them.
#include "ModulationRig.h"

#include "Morvex_Algorithm.h"
#include "Morvex_CoefsCompute.h"

#include "Ferrow_Smoothing.h"

namespace MorvexTest
{
using ModulationTest::Channels;

/** Settings of the four-stage phaser's parameters in their own units. */
struct Settings
{
    float rateKnob = 5.0f; ///< Rate 0..10
    int32_t sync = 0;
    double tempo = 120.0;
    float mix = 1.0f;
    bool bypass = false;
};

class Phaser
{
  public:
    /** An instance with `channels` in and out (1 or 2) at `sampleRate`, its state reset as a new instance of
        the parameter object starts. */
    Phaser(float sampleRate, int channels, const Settings& settings = {})
        : mRate(sampleRate), mChannels(channels), mBlock(Ferrow::GetBufferSize(sampleRate))
    {
        Morvex::FillMorvexTapers();
        Set(settings);
        Morvex::ResetMorvexState(mState, sampleRate, channels == 2 ? 0 : 2, mCoefs.mFeedback, mBypass,
                                 mOneMinusMix);
    }

    /** A new packet for `settings`, as the parameter object posts it after a change. */
    void Set(const Settings& settings)
    {
        const Morvex::SMorvexRate rate =
            Morvex::ComputeRate(settings.rateKnob * 0.1f, static_cast<float>(settings.tempo / 60.0),
                                settings.sync, mRate, mBlock);
        mCoefs = Morvex::MakeCoefs(rate, mBlock);
        mBypass = settings.bypass ? 1 : 0;
        mOneMinusMix = 1.0f - settings.mix;
    }

    /** Holds the sweep where it stands: the oscillator at `phase` (0 at rest, 1 at full sweep), not moving.
     */
    void Freeze(float phase)
    {
        mCoefs.mPhaseStep = 0.0f;
        mState.mPhase = phase;
        mState.mPhaseRight = phase;
    }

    void Process(float* const* inputs, float* const* outputs, int32_t n)
    {
        mLength = n;
        Morvex::SMorvexAlg_Context context{
            {const_cast<float**>(inputs), const_cast<float**>(outputs), &mLength, &mBypass, &mOneMinusMix},
            &mCoefs,
            &mState};
        Morvex::SMorvexAlg_Context* instances[1] = {&context};
        if (mBlock == 16)
            Morvex::Morvex_AlgorithmProcessFunction<16, 0>(instances, instances + 1);
        else if (mBlock == 32)
            Morvex::Morvex_AlgorithmProcessFunction<32, 0>(instances, instances + 1);
        else
            Morvex::Morvex_AlgorithmProcessFunction<64, 0>(instances, instances + 1);
    }

    Channels Render(const std::vector<float>& left, const std::vector<float>& right,
                    const std::vector<std::size_t>& buffers = {512})
    {
        return ModulationTest::RenderInBuffers([this](float* const* i, float* const* o, int32_t n)
                                               { Process(i, o, n); },
                                               mChannels, mChannels, left, right, buffers);
    }
    Channels Render(const std::vector<float>& mono, const std::vector<std::size_t>& buffers = {512})
    {
        return Render(mono, mono, buffers);
    }

    const Morvex::SMrvxPhaserState& State() const { return mState; }
    const Morvex::SMrvxPhaserCoefs& Coefs() const { return mCoefs; }

  private:
    float mRate;
    int mChannels;
    int32_t mBlock;
    Morvex::SMrvxPhaserCoefs mCoefs{};
    Morvex::SMrvxPhaserState mState{};
    int32_t mBypass = 0;
    float mOneMinusMix = 0.0f;
    int32_t mLength = 0;
};
} // namespace MorvexTest
