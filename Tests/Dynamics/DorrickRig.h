#pragma once
// A compressor instance without host or parameter object: packets computed from plain values, the sampler
// and state blocks filled by their resets, and a context record pointing at all of it. Render() feeds a
// signal through the process function in host buffers of a chosen length, each call on exactly-sized copies
// so AddressSanitizer sees any access past them.
#include "Dorrick_AlgContext.h"
#include "Dorrick_Algorithm.h"
#include "Dorrick_Coefs.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace DorrickTest
{
/** The settings of one instance, in the parameters' real values. */
struct Settings
{
    double sustain = 0.0;
    Dorrick::SDorrickGainValues gain;
    bool bypass = false;
};

class Compressor
{
  public:
    using Process = void (*)(Dorrick::SDorrick_Alg_Context* const*,
                             Dorrick::SDorrick_Alg_Context* const*) noexcept;

    /** A new instance at `rate`, its blocks reset for the settings as the parameter object would. */
    explicit Compressor(float rate, const Settings& settings = {})
        : mRate(rate), mUpDown(std::make_unique<Dorrick::SDorrickUpDownState>()),
          mState(std::make_unique<Dorrick::SDorrickState>())
    {
        *mUpDown = {};
        Set(settings);
        mFilters = Dorrick::ComputeFilters(rate);
        Dorrick::ResetUpDownState(*mUpDown, rate);
        Dorrick::ResetState(*mState, rate, Seeds());
        mProcess = rate <= 51000.0f    ? &Dorrick::Dorrick_AlgorithmProcessFunction<16, 64>
                   : rate <= 102000.0f ? &Dorrick::Dorrick_AlgorithmProcessFunction<16, 32>
                                       : &Dorrick::Dorrick_AlgorithmProcessFunction<16, 16>;
        for (int i = 0; i < Dorrick::kNumMeters; ++i)
            mMeterSlots[i] = &mMeters[i];
    }

    /** Posts new packets for the settings, as the parameter object does after a change. */
    void Set(const Settings& settings)
    {
        mSettings = settings;
        mSustain = Dorrick::ComputeSustain(settings.sustain, mRate, mTapers);
        mGain = Dorrick::ComputeGain(settings.gain);
        mBypass = settings.bypass ? 1 : 0;
    }

    /** The seeds the last packets give. */
    Dorrick::SDorrickSeeds Seeds() const
    {
        return {mSustain.mOTAGain, mGain.mLevel, mGain.mInputGain, mGain.mOutputGain, mGain.mMix};
    }

    /** One process call of n samples on the given buffers (they may be one buffer). */
    void ProcessBuffers(float* in, float* out, int32_t n)
    {
        mLength = n;
        float* inputs[1] = {in};
        float* outputs[1] = {out};
        Dorrick::SDorrick_Alg_Context context{&mBypass,  inputs, outputs,       &mLength,     &mSustain,
                                              &mFilters, &mGain, mUpDown.get(), mState.get(), mMeterSlots};
        Dorrick::SDorrick_Alg_Context* instances[1] = {&context};
        mProcess(instances, instances + 1);
    }

    /** The whole signal in host buffers of `hostBuffer` samples. */
    std::vector<float> Render(const std::vector<float>& in, std::size_t hostBuffer = 512)
    {
        std::vector<float> out;
        out.reserve(in.size());
        for (std::size_t start = 0; start < in.size(); start += hostBuffer)
        {
            const std::size_t n = std::min(hostBuffer, in.size() - start);
            std::vector<float> x(in.begin() + static_cast<std::ptrdiff_t>(start),
                                 in.begin() + static_cast<std::ptrdiff_t>(start + n));
            std::vector<float> y(n);
            ProcessBuffers(x.data(), y.data(), static_cast<int32_t>(n));
            out.insert(out.end(), y.begin(), y.end());
        }
        return out;
    }

    /** Meter slots in the order 'mtLO', 'mtLI', 'mtRO', 'mtRI', 'Cmp0'. */
    float mMeters[Dorrick::kNumMeters] = {};
    void ClearMeters() { std::fill(std::begin(mMeters), std::end(mMeters), 0.0f); }

    const Dorrick::SDorrickState& State() const { return *mState; }
    /** The blocks and packets as the process function sees them, for a model run beside it. */
    Dorrick::SDorrickState& StateBlock() { return *mState; }
    Dorrick::SDorrickUpDownState& UpDownBlock() { return *mUpDown; }
    const Dorrick::SDorrickGain& Gain() const { return mGain; }
    int32_t Bypass() const { return mBypass; }
    const Dorrick::SDorrickSustain& Sustain() const { return mSustain; }
    Dorrick::SDorrickFilters& Filters() { return mFilters; }
    const Dorrick::SDorrickTapers& Tapers() const { return mTapers; }
    float Rate() const { return mRate; }

  private:
    float mRate;
    Dorrick::SDorrickTapers mTapers;
    Settings mSettings;
    Dorrick::SDorrickSustain mSustain{};
    Dorrick::SDorrickGain mGain{};
    Dorrick::SDorrickFilters mFilters{};
    int32_t mBypass = 0;
    int32_t mLength = 0;
    std::unique_ptr<Dorrick::SDorrickUpDownState> mUpDown;
    std::unique_ptr<Dorrick::SDorrickState> mState;
    float* mMeterSlots[Dorrick::kNumMeters] = {};
    Process mProcess = nullptr;
};

/** Instrument level, the given Sustain and Level. */
inline Settings Instrument(double sustain, double level = 10.0)
{
    Settings s;
    s.sustain = sustain;
    s.gain.mLevel = level;
    s.gain.mLine = false;
    return s;
}
} // namespace DorrickTest
