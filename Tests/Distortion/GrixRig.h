#pragma once
// An op-amp distortion instance (either model type) without host or parameter object: packets computed from
// plain knob values, the state block set up by its reset, and a context record pointing at all of it
// (DistortionRig.h does the rest).
#include "Grix_AlgContext.h"
#include "Grix_AlgProc.h"
#include "Grix_CoefsCompute.h"
#include "Grix_State.h"
#include "Grix_Tapers.h"

#include "DistortionRig.h"

#include <cstring>
#include <memory>

namespace GrixTest
{
using Distortion::EDistortionModelType;
inline constexpr EDistortionModelType cGrindel = Distortion::eDistortionModelType_Grindelwick;
inline constexpr EDistortionModelType cMorvain = Distortion::eDistortionModelType_Morvainster;

/** The knobs, the mix and the bypass. */
struct Knobs
{
    Grix::SGrixKnobs circuit;
    float mix = 1.0f;
    bool bypass = false;
};

/** The defaults of a model type's knobs. */
inline Knobs Defaults(EDistortionModelType type)
{
    Knobs k;
    k.circuit.distortion = type == cGrindel ? 0.0f : 2.5f;
    k.circuit.treble = 5.0f;
    k.circuit.bass = 5.0f;
    k.circuit.cut = 6.0f;
    k.circuit.volume = type == cGrindel ? 5.0f : 8.0f;
    return k;
}

class OpAmp final : public DistortionTest::RigBase
{
  public:
    OpAmp(EDistortionModelType type, float rate, const Knobs& knobs)
        : RigBase(rate), mType(type), mState(std::make_unique<Grix::SGrixState>())
    {
        Grix::FillGrixTapers(type);
        Set(knobs);
        Reset();
    }
    OpAmp(EDistortionModelType type, float rate) : OpAmp(type, rate, Defaults(type)) {}

    /** New packets, as the parameter object posts them after a change. */
    void Set(const Knobs& knobs)
    {
        Grix::FillGrixTapers(mType); // the tables are shared by both types in one process
        mKnobs = knobs;
        mCoefs = Grix::ComputeGrixCoefs(mType, knobs.circuit, mRate);
        mGains = Grix::ComputeGainTable(mType, knobs.circuit.distortion);
        mDryWeight = 1.0f - knobs.mix;
        mBypass = knobs.bypass ? 1 : 0;
    }
    const Knobs& Current() const { return mKnobs; }

    /** The state set up again from the current packets (as ResetFieldData seeds it). */
    void Reset()
    {
        Grix::SGrixSeeds seeds;
        seeds.mBypass = mBypass;
        seeds.mDryWeight = mDryWeight;
        seeds.mCoefs = mCoefs;
        Grix::ResetGrixState(mType, *mState, mRate, mRate, seeds);
    }

    void Process(float* in, float* out, int32_t n) override
    {
        float* inputs[1] = {in};
        float* outputs[1] = {out};
        Grix::SGrix_Alg_Context context{
            Common(inputs, outputs, n), &mCoefs, &mGains, mState.get(), mUpDown.data(), mMeterSlots};
        Run(context, &Grix::Grix_AlgorithmProcessFunction<16, 0>, &Grix::Grix_AlgorithmProcessFunction<32, 0>,
            &Grix::Grix_AlgorithmProcessFunction<64, 0>);
    }

    Grix::SGrixState& State() { return *mState; }
    const Grix::SGrixCoefs& Coefs() const { return mCoefs; }
    const Grix::SGrixGainTable& Gains() const { return mGains; }

  private:
    EDistortionModelType mType;
    Knobs mKnobs;
    std::unique_ptr<Grix::SGrixState> mState;
    Grix::SGrixCoefs mCoefs{};
    Grix::SGrixGainTable mGains{};
};
} // namespace GrixTest
