#pragma once
// A multi-type reverb instance without parameter object: the packet computed from controls, the state and
// delay memory set up as the parameter object does, the stand-in host's DMA objects, and a context record
// pointing at all of it. Render() feeds signals through the process function in host buffers of a chosen
// length, each call on exactly-sized copies so AddressSanitizer sees any access past them.
#include "LumbraneTestControls.h"

#include "Lumbrane_AlgContext.h"
#include "Lumbrane_Algorithm.h"
#include "Lumbrane_State.h"
#include "QVRHost_Dma.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace LumbraneTest
{
/** Left and right output (right empty for a mono instance). */
struct Stereo
{
    std::vector<float> left, right;
};

class Rig
{
  public:
    /** stemMode: 0 stereo, 1 mono to stereo, 2 mono. */
    Rig(float sampleRate, const Reverb::SLumbraneControls& controls, int stemMode = Reverb::eLumbraneStereo,
        QVRHost::HostDma::Timing timing = QVRHost::HostDma::Timing::Synchronous)
        : mRate(sampleRate), mBlock(sampleRate <= 51000.0f    ? 16
                                    : sampleRate <= 102000.0f ? 32
                                                              : 64),
          mStemMode(stemMode), mState(std::make_unique<Reverb::SLumbraneState>()),
          mMemory(std::make_unique<Reverb::SLumbraneDelayLineBlock>()),
          mScatter(QVR_IDma::eMode_Scatter, timing), mGather(QVR_IDma::eMode_Gather, timing)
    {
        SetControls(controls);
        Reset();
    }

    /** A new packet, its offset tables in the other half, as the parameter object posts it. */
    void SetControls(Reverb::SLumbraneControls controls)
    {
        controls.mStemMode = mStemMode;
        Reverb::ComputeLumbraneCoefs(controls, mCoefs);
        Reverb::SetGatherOffsets(mCoefs, Reverb::cLumbraneLineBases);
        Reverb::SetScatterOffsets(mCoefs, Reverb::cLumbraneLineBases);
        mCoefs.mTableSelector = 1 - mCoefs.mTableSelector;
    }
    Reverb::SLumbraneCoefs& Coefs() { return mCoefs; }

    /** Clears the delay memory and sets the state up from the packet's levels. */
    void Reset()
    {
        std::fill(reinterpret_cast<uint8_t*>(mMemory.get()),
                  reinterpret_cast<uint8_t*>(mMemory.get()) + sizeof(Reverb::SLumbraneDelayLineBlock), 0);
        Reverb::SLumbraneStateSeed seed;
        seed.mLastWet = mCoefs.mWet;
        seed.mLastDry = mCoefs.mDry;
        seed.mStemMode = mStemMode;
        seed.mSampleRate = static_cast<int32_t>(mRate);
        Reverb::ResetLumbraneState(*mState, seed);
    }
    void SetBypass(bool on) { mBypass = on ? 1 : 0; }

    void Process(float* const* inputs, float* const* outputs, int32_t n)
    {
        mLength = n;
        Reverb::SLumbraneAlg_Context context{const_cast<float**>(inputs),
                                             const_cast<float**>(outputs),
                                             &mLength,
                                             &mBypass,
                                             &mCoefs,
                                             mMemory.get(),
                                             mState.get(),
                                             &mScatter,
                                             &mGather};
        Reverb::SLumbraneAlg_Context* list[1] = {&context};
        if (mBlock == 16)
            Reverb::Lumbrane_AlgorithmProcessFunction<16>(list, list + 1);
        else if (mBlock == 32)
            Reverb::Lumbrane_AlgorithmProcessFunction<32>(list, list + 1);
        else
            Reverb::Lumbrane_AlgorithmProcessFunction<64>(list, list + 1);
    }

    /** The signals in host buffers of `hostBuffer` samples (right ignored for a mono input). */
    Stereo Render(const std::vector<float>& left, const std::vector<float>& right, std::size_t hostBuffer)
    {
        const bool stereoIn = mStemMode == Reverb::eLumbraneStereo;
        const bool stereoOut = mStemMode != Reverb::eLumbraneMono;
        Stereo out;
        for (std::size_t start = 0; start < left.size(); start += hostBuffer)
        {
            const std::size_t n = std::min(hostBuffer, left.size() - start);
            std::vector<float> inL(left.begin() + start, left.begin() + start + n);
            std::vector<float> inR;
            if (stereoIn)
                inR.assign(right.begin() + start, right.begin() + start + n);
            std::vector<float> outL(n), outR(stereoOut ? n : 0);
            float* inputs[2] = {inL.data(), stereoIn ? inR.data() : nullptr};
            float* outputs[2] = {outL.data(), stereoOut ? outR.data() : nullptr};
            Process(inputs, outputs, static_cast<int32_t>(n));
            out.left.insert(out.left.end(), outL.begin(), outL.end());
            out.right.insert(out.right.end(), outR.begin(), outR.end());
        }
        return out;
    }
    Stereo Render(const std::vector<float>& both, std::size_t hostBuffer = 512)
    {
        return Render(both, both, hostBuffer);
    }

    Reverb::SLumbraneState& State() { return *mState; }
    Reverb::SLumbraneDelayLineBlock& Memory() { return *mMemory; }
    float Rate() const { return mRate; }
    int32_t Block() const { return mBlock; }

  private:
    float mRate;
    int32_t mBlock;
    int mStemMode;
    std::unique_ptr<Reverb::SLumbraneState> mState;
    std::unique_ptr<Reverb::SLumbraneDelayLineBlock> mMemory;
    QVRHost::HostDma mScatter, mGather;
    Reverb::SLumbraneCoefs mCoefs{};
    int32_t mBypass = 0;
    int32_t mLength = 0;
};
} // namespace LumbraneTest
