#pragma once
/**
 * What the validation checks drive a bundle with: the configurations to run it in, the input signals, and one
 * hosted instance of its effect that renders audio in host buffers of any length and sets parameters as the
 * host's automation does. [main thread; the process calls run on it too]
 */
#include "QVRHost_ComponentChoice.h"
#include "QVRHost_HostedEffect.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace QVRValidation
{
/** Samples per channel. */
using Channels = std::vector<std::vector<float>>;

/** The longest host buffer the checks hand to a process call. */
inline constexpr int32_t cMaxBuffer = 4096;

/** One channel configuration of an effect at one host rate. */
struct SConfiguration
{
    QVR_EStemFormat input;
    QVR_EStemFormat output;
    double rate;

    int32_t InputChannels() const { return QVRHost::ChannelCount(input); }
    int32_t OutputChannels() const { return QVRHost::ChannelCount(output); }
    /** "mono-in/stereo-out at 44100 Hz". */
    std::string Name() const;
};

/** A bundle of the build: <Name>.qvrplugin in a folder. */
struct SBundle
{
    std::string name;
    std::string path;
};

inline void PrintTo(const SBundle& bundle, std::ostream* os)
{
    *os << bundle.path;
}

/** The bundles in a folder, by name; none when the folder does not exist. */
std::vector<SBundle> FindBundles(const std::string& folder);

/** Every channel configuration of the effect at the lowest host rate of each rate family it runs at. */
std::vector<SConfiguration> ConfigurationsOf(const QVRHost::EffectRecord& effect);

/** The first `seconds` of the built-in guitar phrase at `rate` on every channel; from the second channel on,
    each a little later and quieter than the one before, so that no two channels are alike. */
Channels Phrase(double rate, double seconds, int32_t channels);

/** Channels of `frames` zeros. */
Channels Silence(int32_t channels, size_t frames);

/** Seconds at a rate, in samples. */
inline size_t Frames(double seconds, double rate)
{
    return static_cast<size_t>(seconds * rate + 0.5);
}

/** A parameter as the checks see it: identifier and whether the settings chunk carries it. */
struct SParameter
{
    std::string id;
    std::string name;
    double defaultValue;
    bool masterBypass;
};

class Rig
{
  public:
    /** Loads and registers the bundle and opens an instance for the configuration, its host's transport at
        `tempo` beats per minute. Null with a test failure when any step fails. */
    static std::unique_ptr<Rig> Open(const std::string& bundle, const SConfiguration& configuration,
                                     double tempo = 120.0);

    /** Replaces the instance by a new one on the loaded bundle, for the configuration, its host's transport
       at `tempo`; false with a test failure when that fails. */
    bool Renew(const SConfiguration& configuration, double tempo = 120.0);

    QVRHost::HostedEffect& Hosted() { return *mHosted; }
    QVRHost::EffectInstance& Instance() { return *mHosted->Instance(); }
    QVR_IYCBEffectParameters_V1& Parameters() { return *mHosted->Instance()->Parameters(); }
    const SConfiguration& Configuration() const { return mConfiguration; }
    const std::vector<SParameter>& ParameterList() const { return mParameters; }

    /** The value as host automation delivers it, then the host's main loop (coefficients). */
    void Automate(const std::string& id, double normalized);
    double Value(const std::string& id);
    std::string Text(const std::string& id);

    /** The processor for buffers of up to cMaxBuffer samples; the private blocks start from the values set so
       far. False, with the test marked skipped, when the stand-in host cannot run the component (a failure
       for any other reason). */
    bool StartProcessing();

    /**
     * The input in host buffers whose lengths `nextLength` gives (each 1 to cMaxBuffer), every buffer holding
     * exactly its samples so that AddressSanitizer sees any access past it. `beforeBuffer` runs before each
     * buffer with its first frame; `allocations` (when given) adds the heap allocations the process calls
     * made.
     */
    Channels Render(const Channels& input, const std::function<int32_t()>& nextLength,
                    const std::function<void(size_t)>& beforeBuffer = {}, int64_t* allocations = nullptr);
    /** The input in host buffers of `buffer` samples. */
    Channels Render(const Channels& input, int32_t buffer = 512);
    /** Whether a floating-point operation of a process call so far met a subnormal operand: the processor's
        denormal-operand flag, cleared and read around each call on the thread that makes it. */
    bool MetDenormalOperands() const { return mMetDenormalOperands; }

  private:
    Rig() = default;
    std::unique_ptr<QVRHost::HostedEffect> mHosted;
    SConfiguration mConfiguration{};
    const QVRHost::ComponentRecord* mComponent = nullptr;
    std::vector<SParameter> mParameters;
    bool mMetDenormalOperands = false;
};

/** A failure naming the first sample where two renders differ (compared bit for bit). */
void ExpectSameAudio(const Channels& actual, const Channels& expected, const std::string& what);

/** Where a block of output breaks the rules every bundle keeps; empty when it keeps them. */
std::string FirstNonFinite(const Channels& output, size_t from = 0);
} // namespace QVRValidation
