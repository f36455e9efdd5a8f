#pragma once
// A wah instance without host or parameter object: records computed from plain settings as the parameter
// object computes them, both private blocks filled by their resets, and a context record pointing at all of
// it. Render() feeds a signal through the process function in host buffers of a chosen length, each call on
// exactly-sized copies so AddressSanitizer sees any access past them.
#include "Wah_AlgContext.h"
#include "Wah_Algorithm.h"
#include "Wah_State.h"
#include "Wah_Tables.h"
#include "WahNumbers.h"
#include "WahReference.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace WahTest
{
/** The wah's settings in real values. */
struct Settings
{
    float position = 10.0f;
    bool yowl = true;
    float mix = 1.0f;
    bool line = false; // instrument level: the trims are the gains
    float inputTrim = 1.0f;
    float outputTrim = 1.0f;
    bool bypass = false;
};

/** The pedal record from the maps written out in WahNumbers.h. */
inline Wah::SWahCoefs PedalRecord(float sampleRate, float position, bool yowl)
{
    return WahNumbers::PedalRecord(sampleRate, position, yowl);
}

inline Wah::SWahMixGain MixGainRecord(const Settings& s)
{
    return {s.line ? s.inputTrim * 0.31622776f : s.inputTrim,
            s.line ? s.outputTrim * 3.1622777f : s.outputTrim, 1.0f - s.mix};
}

class Instance
{
  public:
    /** A new instance whose state starts on `seedSettings`' records and whose packets carry `settings`'. */
    Instance(float sampleRate, const Settings& settings, const Settings& seedSettings)
        : mSampleRate(sampleRate), mState(std::make_unique<Wah::SWahState>()),
          mUpDown(std::make_unique<Wah::SWahUpDown>()), mReferenceState(std::make_unique<Wah::SWahState>()),
          mReferenceUpDown(std::make_unique<Wah::SWahUpDown>()),
          mShaper(std::make_unique<WahNumbers::Shaper>())
    {
        Set(seedSettings);
        Wah::SWahSeed seed{mPedal, mMixGain, mBypass};
        Wah::ResetWahState(*mState, sampleRate, seed);
        Wah::ResetWahUpDown(*mUpDown);
        WahNumbers::ResetState(*mReferenceState, sampleRate, mPedal, mMixGain, mBypass);
        WahNumbers::ResetUpDown(*mReferenceUpDown);
        Set(settings);
    }
    Instance(float sampleRate, const Settings& settings) : Instance(sampleRate, settings, settings) {}

    /** New packets, as the parameter object posts them after a change. */
    void Set(const Settings& s)
    {
        mPedal = PedalRecord(mSampleRate, s.position, s.yowl);
        mMixGain = MixGainRecord(s);
        mBypass = s.bypass ? 1 : 0;
    }

    /** The bypass port's raw value, as a damaged packet could carry it. */
    void SetBypassValue(int32_t value) { mBypass = value; }

    /** One process call of n samples. */
    void Process(float* in, float* out, int32_t n)
    {
        mLength = n;
        float* inputs[1] = {in};
        float* outputs[1] = {out};
        Wah::SWah_Alg_Context context{&mBypass,     &mLength, inputs,    outputs,
                                      mState.get(), &mPedal,  &mMixGain, mUpDown.get()};
        Wah::SWah_Alg_Context* records[1] = {&context};
        Wah::Wah_AlgorithmProcessFunction<16>(records, records + 1);
    }

    /** The whole signal in host buffers of `hostBuffer` samples. */
    std::vector<float> Render(const std::vector<float>& input, std::size_t hostBuffer)
    {
        std::vector<float> out;
        out.reserve(input.size());
        for (std::size_t start = 0; start < input.size(); start += hostBuffer)
        {
            const std::size_t n = std::min(hostBuffer, input.size() - start);
            std::vector<float> in(input.begin() + static_cast<std::ptrdiff_t>(start),
                                  input.begin() + static_cast<std::ptrdiff_t>(start + n));
            std::vector<float> piece(n);
            Process(in.data(), piece.data(), static_cast<int32_t>(n));
            out.insert(out.end(), piece.begin(), piece.end());
        }
        return out;
    }

    /**
     * One whole block through the plainly written reference, on its own state and sampler block set up from
     * the written-out numbers (the process function's blocks are not touched).
     */
    void ProcessReference(const float* in, float* out)
    {
        WahReference::ProcessBlock(in, out, mPedal, mMixGain, mBypass, *mReferenceState, *mReferenceUpDown,
                                   *mShaper);
    }

    Wah::SWahState& State() { return *mState; }
    Wah::SWahUpDown& UpDown() { return *mUpDown; }
    const Wah::SWahCoefs& Pedal() const { return mPedal; }
    float SampleRate() const { return mSampleRate; }

  private:
    float mSampleRate;
    std::unique_ptr<Wah::SWahState> mState;
    std::unique_ptr<Wah::SWahUpDown> mUpDown;
    std::unique_ptr<Wah::SWahState> mReferenceState;
    std::unique_ptr<Wah::SWahUpDown> mReferenceUpDown;
    std::unique_ptr<WahNumbers::Shaper> mShaper;
    Wah::SWahCoefs mPedal{};
    Wah::SWahMixGain mMixGain{};
    int32_t mBypass = 0;
    int32_t mLength = 0;
};
} // namespace WahTest
