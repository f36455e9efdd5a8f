#pragma once
// A chorus/vibrato instance without host or parameter object: the packets computed from plain settings, the
// state filled by its reset, and a context record pointing at them.
#include "ModulationRig.h"

#include "Vantor_Algorithm.h"
#include "Vantor_CoefsCompute.h"

#include "Ferrow_Smoothing.h"

#include <memory>

namespace VantorTest
{
using ModulationTest::Channels;

/** Settings of the chorus/vibrato's parameters in their own units. */
struct Settings
{
    bool vibrato = false;
    float chorusKnob = 5.0f;  ///< Chorus Intensity 0..10
    float depthKnob = 5.0f;   ///< Vibrato Depth 0..10
    float vibratoKnob = 5.0f; ///< Vibrato Rate 0..10
    int32_t sync = 0;
    double tempo = 120.0;
    float mix = 1.0f;
    bool bypass = false;
};

class Chorus
{
  public:
    /** An instance with `inputs` and `outputs` channels (1/1, 1/2 or 2/2) at `sampleRate`, its state reset
       for `settings` as a new instance of the parameter object starts. */
    Chorus(float sampleRate, int inputs, int outputs, const Settings& settings = {})
        : mRate(sampleRate), mInputs(inputs), mOutputs(outputs),
          mCoefs(std::make_unique<Vantor::SVantorSyncRateCoefs>()),
          mState(std::make_unique<Vantor::SVantorState>())
    {
        Vantor::FillVantorTapers();
        Set(settings);
        *mState = {};
        Vantor::SVantorSeed seed;
        seed.mMatrix = mMatrix;
        seed.mDepth = mCoefs->mDepth;
        seed.mBypass = mBypass;
        seed.mOneMinusMix = mOneMinusMix;
        const int32_t mode = inputs == 2 ? 0 : (outputs == 2 ? 1 : 2);
        Vantor::ResetVantorState(*mState, sampleRate, mode, seed);
    }

    /** New packets for `settings`, as the parameter object posts them after a change. */
    void Set(const Settings& settings)
    {
        float chorus = settings.chorusKnob * 0.1f, vibrato = settings.vibratoKnob * 0.1f;
        Vantor::SyncedRates(chorus, vibrato, settings.sync, settings.tempo);
        *mCoefs =
            Vantor::ComputeSyncRateCoefs(settings.vibrato, settings.depthKnob * 0.1f, chorus, vibrato, mRate);
        mMatrix = Vantor::ComputeMixMatrix(settings.vibrato, mOutputs == 2);
        mBypass = settings.bypass ? 1 : 0;
        mOneMinusMix = 1.0f - settings.mix;
    }

    void Process(float* const* inputs, float* const* outputs, int32_t n)
    {
        mLength = n;
        Vantor::SVantor_Alg_Context context{
            {const_cast<float**>(inputs), const_cast<float**>(outputs), &mLength, &mBypass, &mOneMinusMix},
            mCoefs.get(),
            &mMatrix,
            mState.get()};
        Vantor::SVantor_Alg_Context* instances[1] = {&context};
        const int32_t block = Ferrow::GetBufferSize(mRate);
        if (block == 16)
            Vantor::Vantor_AlgorithmProcessFunction<16, 0>(instances, instances + 1);
        else if (block == 32)
            Vantor::Vantor_AlgorithmProcessFunction<32, 0>(instances, instances + 1);
        else
            Vantor::Vantor_AlgorithmProcessFunction<64, 0>(instances, instances + 1);
    }

    Channels Render(const std::vector<float>& left, const std::vector<float>& right,
                    const std::vector<std::size_t>& buffers = {512})
    {
        return ModulationTest::RenderInBuffers([this](float* const* i, float* const* o, int32_t n)
                                               { Process(i, o, n); },
                                               mInputs, mOutputs, left, right, buffers);
    }
    Channels Render(const std::vector<float>& mono, const std::vector<std::size_t>& buffers = {512})
    {
        return Render(mono, mono, buffers);
    }

    const Vantor::SVantorState& State() const { return *mState; }
    const Vantor::SVantorSyncRateCoefs& Coefs() const { return *mCoefs; }
    const Vantor::SVantorMixMatrix& Matrix() const { return mMatrix; }

  private:
    float mRate;
    int mInputs, mOutputs;
    std::unique_ptr<Vantor::SVantorSyncRateCoefs> mCoefs;
    std::unique_ptr<Vantor::SVantorState> mState;
    Vantor::SVantorMixMatrix mMatrix{};
    int32_t mBypass = 0;
    float mOneMinusMix = 0.0f;
    int32_t mLength = 0;
};
} // namespace VantorTest
