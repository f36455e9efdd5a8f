#pragma once
// A rotary speaker instance without host or parameter object: the packet computed from plain settings, the
// state filled by its reset, and a context record pointing at both.
#include "ModulationRig.h"

#include "Tornvel_Algorithm.h"
#include "Tornvel_CoefsCompute.h"

#include <memory>

namespace TornvelTest
{
using ModulationTest::Channels;

/** Settings of the rotary speaker's parameters in their own units. */
struct Settings
{
    int32_t speed = Tornvel::kSpeedFast;
    int32_t type = 1;      ///< "122"
    float balance = 46.5f; ///< 0 drum only .. 100 horn only
    float mix = 1.0f;      ///< 0 .. 1
    bool bypass = false;
};

class Rotary
{
  public:
    /** An instance with `inputs` and `outputs` channels (1/1, 2/2 or 1/2) at `sampleRate`, its state reset
        for `settings` as a new instance of the parameter object would start. */
    Rotary(float sampleRate, int inputs, int outputs, const Settings& settings = {})
        : mRate(sampleRate), mInputs(inputs), mOutputs(outputs),
          mCoefs(std::make_unique<Tornvel::STornvelCoefs>()),
          mState(std::make_unique<Tornvel::STornvelState>())
    {
        Set(settings);
        *mState = {};
        Tornvel::ResetTornvelState(*mState, sampleRate, mMembers, mCoefs->mBalance, mBypass, mOneMinusMix);
    }

    /** New packets for `settings`, as the parameter object posts them after a change. */
    void Set(const Settings& settings)
    {
        Tornvel::ComputeTornvelCoefs(*mCoefs, mMembers, settings.speed, settings.type,
                                     settings.balance / 100.0, mRate);
        mBypass = settings.bypass ? 1 : 0;
        mOneMinusMix = 1.0f - settings.mix;
    }

    void Process(float* const* inputs, float* const* outputs, int32_t n)
    {
        mLength = n;
        Tornvel::STornvelAlg_Context context{
            {const_cast<float**>(inputs), const_cast<float**>(outputs), &mLength, &mBypass, &mOneMinusMix},
            mCoefs.get(),
            mState.get()};
        Tornvel::STornvelAlg_Context* instances[1] = {&context};
        if (mInputs == 2)
            Tornvel::Tornvel_AlgorithmProcessFunction<2, 2, 16>(instances, instances + 1);
        else if (mOutputs == 2)
            Tornvel::Tornvel_AlgorithmProcessFunction<1, 2, 16>(instances, instances + 1);
        else
            Tornvel::Tornvel_AlgorithmProcessFunction<1, 1, 16>(instances, instances + 1);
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

    const Tornvel::STornvelState& State() const { return *mState; }
    const Tornvel::STornvelCoefs& Coefs() const { return *mCoefs; }
    float SampleRate() const { return mRate; }

  private:
    float mRate;
    int mInputs, mOutputs;
    std::unique_ptr<Tornvel::STornvelCoefs> mCoefs;
    std::unique_ptr<Tornvel::STornvelState> mState;
    Tornvel::STornvelMembers mMembers;
    int32_t mBypass = 0;
    float mOneMinusMix = 0.0f;
    int32_t mLength = 0;
};
} // namespace TornvelTest
