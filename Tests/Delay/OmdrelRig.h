#pragma once
// A tape-loop echo instance without host or parameter object: records computed from plain values, the
// state block filled by its reset, the up/down-sampler block set up for the rate, and a context record
// pointing at all of it. Render() feeds a signal through the process function in host buffers of a
// chosen length, each call on exactly-sized copies so AddressSanitizer sees any access past them.
#include "DelaySignals.h"
#include "Omdrel_AlgContext.h"
#include "Omdrel_Algorithm.h"
#include "Omdrel_CoefsCompute.h"
#include "Omdrel_State.h"
#include "Omdrel_Tapers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace OmdrelTest
{
using Omdrel::SOmdrelMiscValues;

using DelayTest::Stereo;

/** Block length of the rate family a host rate falls in. */
inline int32_t BlockLengthFor(float sampleRate)
{
    return sampleRate <= 51000.0f ? 16 : sampleRate <= 102000.0f ? 32 : 64;
}

class Echo
{
  public:
    virtual ~Echo() = default;

    /**
     * A new instance at `sampleRate` (its rate family chosen from it), its state seeded from the records of
     * `values`, or left all zero as the host allocates it when `reset` is false.
     */
    static std::unique_ptr<Echo> Make(float sampleRate, const SOmdrelMiscValues& values = {},
                                      bool stereo = true, bool reset = true);

    /** Posts new records for `values`, as the parameter object does after a change. */
    void Set(const SOmdrelMiscValues& values)
    {
        mValues = values;
        mMisc = Omdrel::ComputeCoefsMisc(values, mSampleRate, mBlockLength, mSerials);
        mHeadTilt = Omdrel::ComputeCoefsHeadTilt(values.mHeadTilt, mSampleRate);
    }
    const SOmdrelMiscValues& Values() const { return mValues; }
    const Omdrel::SOmdrelCoefsMisc& Misc() const { return mMisc; }
    const Omdrel::SOmdrelCoefsHeadTilt& HeadTilt() const { return mHeadTilt; }
    int32_t Bypass() const { return mBypass; }
    void SetBypass(bool on) { mBypass = on ? 1 : 0; }

    /** One process call of n samples on the given channel buffers. */
    virtual void Process(float* const* inputs, float* const* outputs, int32_t n) = 0;

    /** The whole signal in host buffers of `hostBuffer` samples (right ignored for a mono instance). */
    Stereo Render(const std::vector<float>& left, const std::vector<float>& right, std::size_t hostBuffer)
    {
        return DelayTest::RenderInHostBuffers(left, right, hostBuffer, mStereo,
                                              [this](float* const* in, float* const* out, int32_t n)
                                              { Process(in, out, n); });
    }
    Stereo Render(const std::vector<float>& both, std::size_t hostBuffer)
    {
        return Render(both, both, hostBuffer);
    }

    /** Meter slots in the order 'mtLO', 'mtLI', 'mtRO', 'mtRI'. */
    float mMeters[Omdrel::kNumMeters] = {};

    float SampleRate() const { return mSampleRate; }
    int32_t BlockLength() const { return mBlockLength; }
    virtual const std::vector<float>& DelayLine() const = 0;

  protected:
    Echo(float sampleRate, int32_t blockLength, bool stereo)
        : mSampleRate(sampleRate), mBlockLength(blockLength), mStereo(stereo)
    {
    }

    float mSampleRate;
    int32_t mBlockLength;
    bool mStereo;
    SOmdrelMiscValues mValues;
    Omdrel::SOmdrelSerials mSerials;
    Omdrel::SOmdrelCoefsMisc mMisc{};
    Omdrel::SOmdrelCoefsHeadTilt mHeadTilt{};
    int32_t mBypass = 0;
};

template <int N> class EchoOf final : public Echo
{
  public:
    using Family = Omdrel::SOmdrelFamily<N>;

    EchoOf(float sampleRate, const SOmdrelMiscValues& values, bool stereo, bool reset)
        : Echo(sampleRate, Family::cBlockLength, stereo),
          mLine(static_cast<std::size_t>(Family::cDelayLineLength)),
          mState(std::make_unique<Omdrel::SOmdrelState>()),
          mUpDown(std::make_unique<Omdrel::SOmdrelUpDown<N>>())
    {
        Omdrel::FillOmdrelTapers();
        Set(values);
        // The parameter object seeds the state from the copies of the last records it computed.
        Omdrel::SOmdrelCoefsMisc seed{};
        Omdrel::CopyMiscSeed(mMisc, seed);
        if (reset)
            Omdrel::ResetOmdrelState(*mState, sampleRate, Family::cBlockLength, Family::cOversampleFactor,
                                     stereo ? 0 : 2, seed, mHeadTilt);
        if constexpr (N < 4)
        {
            *mUpDown = {};
            mUpDown->mUpCoefs.Init(static_cast<int32_t>(sampleRate));
            mUpDown->mDownCoefs.Init(static_cast<int32_t>(sampleRate));
        }
        for (int i = 0; i < Omdrel::kNumMeters; ++i)
            mMeterSlots[i] = &mMeters[i];
    }

    void Process(float* const* inputs, float* const* outputs, int32_t n) override
    {
        mLength = n;
        Omdrel::SOmdrel_Alg_Context<N> context{const_cast<float**>(inputs),
                                               const_cast<float**>(outputs),
                                               &mLength,
                                               &mBypass,
                                               &mMisc,
                                               &mHeadTilt,
                                               mLine.data(),
                                               mState.get(),
                                               mUpDown.get(),
                                               mMeterSlots};
        Omdrel::SOmdrel_Alg_Context<N>* instances[1] = {&context};
        Omdrel::Omdrel_AlgorithmProcessFunction<Omdrel::SOmdrel_Alg_Context<N>, Family::cBlockLength>(
            instances, instances + 1);
    }

    const std::vector<float>& DelayLine() const override { return mLine; }

  private:
    std::vector<float> mLine;
    std::unique_ptr<Omdrel::SOmdrelState> mState;
    std::unique_ptr<Omdrel::SOmdrelUpDown<N>> mUpDown;
    float* mMeterSlots[Omdrel::kNumMeters] = {};
    int32_t mLength = 0;
};

inline std::unique_ptr<Echo> Echo::Make(float sampleRate, const SOmdrelMiscValues& values, bool stereo,
                                        bool reset)
{
    switch (BlockLengthFor(sampleRate))
    {
    case 16:
        return std::make_unique<EchoOf<1>>(sampleRate, values, stereo, reset);
    case 32:
        return std::make_unique<EchoOf<2>>(sampleRate, values, stereo, reset);
    default:
        return std::make_unique<EchoOf<4>>(sampleRate, values, stereo, reset);
    }
}

/** Settings that make echoes easy to see: wet only, no wow, no hiss. */
inline SOmdrelMiscValues WetOnly()
{
    SOmdrelMiscValues v;
    v.mMix = 9.0f;
    v.mWowFlutter = 0.0f;
    return v;
}
} // namespace OmdrelTest
