#pragma once
// An overdrive/boost instance (either model type) without host or parameter object: the packet computed from
// plain knob values, the state block set up by its reset, and a context record pointing at all of it
// (DistortionRig.h does the rest).
#include "Zeltor_AlgContext.h"
#include "Zeltor_AlgProc.h"
#include "Zeltor_CoefsCompute.h"
#include "Zeltor_State.h"
#include "Zeltor_Tapers.h"

#include "DistortionRig.h"

#include <memory>

namespace ZeltorTest
{
using Distortion::EDistortionModelType;
inline constexpr EDistortionModelType cKestrowell = Distortion::eDistortionModelType_Kestrowell;
inline constexpr EDistortionModelType cLumtane = Distortion::eDistortionModelType_Lumtane;

/** The knobs, the mix and the bypass. */
struct Knobs
{
    Zeltor::SZeltorKnobs circuit;
    float mix = 1.0f;
    bool bypass = false;
};

/** The defaults of a model type's knobs. */
inline Knobs Defaults(EDistortionModelType type)
{
    Knobs k;
    k.circuit.level = type == cLumtane ? 4.0f : 10.0f;
    return k;
}

class Overdrive final : public DistortionTest::RigBase
{
  public:
    Overdrive(EDistortionModelType type, float rate, const Knobs& knobs)
        : RigBase(rate), mType(type), mState(std::make_unique<Zeltor::SZeltorState>())
    {
        Set(knobs);
        Reset();
    }
    Overdrive(EDistortionModelType type, float rate) : Overdrive(type, rate, Defaults(type)) {}

    /** A new packet, as the parameter object posts it after a change. */
    void Set(const Knobs& knobs)
    {
        Zeltor::FillZeltorTapers(mType); // the tables are shared by both types in one process
        mKnobs = knobs;
        mCoefs = Zeltor::ComputeZeltorCoefs(mType, knobs.circuit, mRate);
        mDryWeight = 1.0f - knobs.mix;
        mBypass = knobs.bypass ? 1 : 0;
    }
    const Knobs& Current() const { return mKnobs; }

    /** The state set up again from the current packets (as ResetFieldData seeds it). */
    void Reset()
    {
        Zeltor::SZeltorSeeds seeds;
        seeds.mBypass = mBypass;
        seeds.mDryWeight = mDryWeight;
        seeds.mCoefs = mCoefs;
        Zeltor::ResetZeltorState(mType, *mState, mRate, mRate, seeds);
    }

    void Process(float* in, float* out, int32_t n) override
    {
        float* inputs[1] = {in};
        float* outputs[1] = {out};
        Zeltor::SZeltor_Alg_Context context{Common(inputs, outputs, n), &mCoefs, mState.get(), mUpDown.data(),
                                            mMeterSlots};
        Run(context, &Zeltor::Zeltor_AlgorithmProcessFunction<16, 0>,
            &Zeltor::Zeltor_AlgorithmProcessFunction<32, 0>, &Zeltor::Zeltor_AlgorithmProcessFunction<64, 0>);
    }

    Zeltor::SZeltorState& State() { return *mState; }
    const Zeltor::SZeltorCoefs& Coefs() const { return mCoefs; }

  private:
    EDistortionModelType mType;
    Knobs mKnobs;
    std::unique_ptr<Zeltor::SZeltorState> mState;
    Zeltor::SZeltorCoefs mCoefs{};
};
} // namespace ZeltorTest
