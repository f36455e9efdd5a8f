#pragma once
// A fuzz instance without host or parameter object: packets computed from plain knob values, the state
// block set up by its reset, and a context record pointing at all of it (DistortionRig.h does the rest).
#include "Frobisk_AlgContext.h"
#include "Frobisk_AlgProc.h"
#include "Frobisk_CoefsCompute.h"
#include "Frobisk_State.h"
#include "Frobisk_Tapers.h"

#include "DistortionRig.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace FrobiskTest
{
/** The knobs as the parameter object holds them (real values). */
struct Knobs
{
    float sustain = 0.0f, tone = 5.0f, volume = 5.0f, mix = 1.0f;
    float inputTrim = 1.0f, outputTrim = 1.0f;
    bool line = true, bypass = false;
};

class Fuzz final : public DistortionTest::RigBase
{
  public:
    /** A new instance at `rate`, its state seeded from the packets of `knobs` (left all zero, as the host
        allocates it, when `reset` is false). */
    explicit Fuzz(float rate, const Knobs& knobs = {}, bool reset = true)
        : RigBase(rate), mState(std::make_unique<Frobisk::SFrobiskState>())
    {
        Frobisk::FillFrobiskTapers();
        Set(knobs);
        std::memset(mState.get(), 0, sizeof(Frobisk::SFrobiskState));
        if (reset)
            Reset();
    }

    /** New packets, as the parameter object posts them after a change. */
    void Set(const Knobs& knobs)
    {
        mKnobs = knobs;
        mVolume = Frobisk::ComputeVolumeCoefs(knobs.volume, knobs.inputTrim, knobs.outputTrim, knobs.line);
        mTone = Frobisk::ComputeToneCoefs(knobs.tone, mRate);
        mDrive = Frobisk::ComputeDriveCoefs(knobs.sustain, mRate);
        mDryWeight = 1.0f - knobs.mix;
        mBypass = knobs.bypass ? 1 : 0;
    }
    const Knobs& Current() const { return mKnobs; }

    /** The state set up again from the current packets (as ResetFieldData seeds it). */
    void Reset()
    {
        Frobisk::SFrobiskSeeds seeds;
        seeds.mBypass = mBypass;
        seeds.mDryWeight = mDryWeight;
        seeds.mVolume = mVolume;
        seeds.mTone = mTone;
        seeds.mDrive = mDrive;
        Frobisk::ResetFrobiskState(*mState, mRate, mRate, seeds);
    }

    void Process(float* in, float* out, int32_t n) override
    {
        float* inputs[1] = {in};
        float* outputs[1] = {out};
        Frobisk::SFrobisk_Alg_Context context{
            Common(inputs, outputs, n), &mVolume, &mTone, &mDrive, mState.get(), mUpDown.data(), mMeterSlots};
        Run(context, &Frobisk::Frobisk_AlgorithmProcessFunction<16, 0>,
            &Frobisk::Frobisk_AlgorithmProcessFunction<32, 0>,
            &Frobisk::Frobisk_AlgorithmProcessFunction<64, 0>);
    }

    Frobisk::SFrobiskState& State() { return *mState; }
    const Frobisk::SFrobiskToneCoefs& Tone() const { return mTone; }
    const Frobisk::SFrobiskVolumeCoefs& Volume() const { return mVolume; }

  private:
    Knobs mKnobs;
    std::unique_ptr<Frobisk::SFrobiskState> mState;
    Frobisk::SFrobiskVolumeCoefs mVolume{};
    Frobisk::SFrobiskToneCoefs mTone{};
    Frobisk::SFrobiskDriveCoefs mDrive{};
};
} // namespace FrobiskTest
