#pragma once
// A fuzz instance without host or parameter object: packets computed from plain knob values, the state
// block set up by its reset, the up/down-sampler block for the rate, and a context record pointing at all
// of it. Render() feeds a signal through the process function in host buffers of a chosen length, each call
// on exactly-sized copies so AddressSanitizer sees any access past them.
#include "Frobisk_AlgContext.h"
#include "Frobisk_AlgProc.h"
#include "Frobisk_CoefsCompute.h"
#include "Frobisk_State.h"
#include "Frobisk_Tapers.h"

#include "Distortion_Rates.h"
#include "Ferrow_UpDownBlock.h"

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

class Fuzz
{
  public:
    /** A new instance at `rate`, its state seeded from the packets of `knobs` (left all zero, as the host
        allocates it, when `reset` is false). */
    explicit Fuzz(float rate, const Knobs& knobs = {}, bool reset = true)
        : mRate(rate), mFamily(Distortion::RateFamily(rate)),
          mState(std::make_unique<Frobisk::SFrobiskState>()), mUpDown(mFamily.mUpDownBytes, 0)
    {
        Frobisk::FillFrobiskTapers();
        Set(knobs);
        std::memset(mState.get(), 0, sizeof(Frobisk::SFrobiskState));
        if (reset)
            Reset();
        Ferrow::InitUpDownBlock(mUpDown.data(), static_cast<int32_t>(rate));
        mMeterSlots[0] = &mMeters[0];
        mMeterSlots[1] = &mMeters[1];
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

    /** One process call of n samples (in and out may be the same buffer). */
    void Process(float* in, float* out, int32_t n)
    {
        mLength = n;
        float* inputs[1] = {in};
        float* outputs[1] = {out};
        Frobisk::SFrobisk_Alg_Context context{{inputs, outputs, &mLength, &mBypass, &mDryWeight},
                                              &mVolume,
                                              &mTone,
                                              &mDrive,
                                              mState.get(),
                                              mUpDown.data(),
                                              mMeterSlots};
        Frobisk::SFrobisk_Alg_Context* instances[1] = {&context};
        switch (mFamily.mBlockLength)
        {
        case 16:
            Frobisk::Frobisk_AlgorithmProcessFunction<16, 0>(instances, instances + 1);
            break;
        case 32:
            Frobisk::Frobisk_AlgorithmProcessFunction<32, 0>(instances, instances + 1);
            break;
        default:
            Frobisk::Frobisk_AlgorithmProcessFunction<64, 0>(instances, instances + 1);
            break;
        }
    }

    /** The whole signal in host buffers of `hostBuffer` samples. */
    std::vector<float> Render(const std::vector<float>& in, std::size_t hostBuffer)
    {
        std::vector<float> out;
        out.reserve(in.size());
        for (std::size_t start = 0; start < in.size(); start += hostBuffer)
        {
            const std::size_t n = std::min(hostBuffer, in.size() - start);
            std::vector<float> part(in.begin() + static_cast<std::ptrdiff_t>(start),
                                    in.begin() + static_cast<std::ptrdiff_t>(start + n));
            std::vector<float> result(n);
            Process(part.data(), result.data(), static_cast<int32_t>(n));
            out.insert(out.end(), result.begin(), result.end());
        }
        return out;
    }
    std::vector<float> Render(const std::vector<float>& in) { return Render(in, 512); }

    Frobisk::SFrobiskState& State() { return *mState; }
    float Rate() const { return mRate; }
    int32_t BlockLength() const { return mFamily.mBlockLength; }
    const Frobisk::SFrobiskToneCoefs& Tone() const { return mTone; }
    const Frobisk::SFrobiskVolumeCoefs& Volume() const { return mVolume; }

    /** Meter slots: output, input. */
    float mMeters[2] = {};

  private:
    float mRate;
    Distortion::SRateFamily mFamily;
    Knobs mKnobs;
    std::unique_ptr<Frobisk::SFrobiskState> mState;
    std::vector<uint8_t> mUpDown;
    Frobisk::SFrobiskVolumeCoefs mVolume{};
    Frobisk::SFrobiskToneCoefs mTone{};
    Frobisk::SFrobiskDriveCoefs mDrive{};
    float mDryWeight = 0.0f;
    int32_t mBypass = 0;
    int32_t mLength = 0;
    float* mMeterSlots[2] = {};
};
} // namespace FrobiskTest
