/*
 * Supplies the inputs, the hosted-instance rig and the output judgements that the validation
 * checks use. FindBundles and ConfigurationsOf list what to test, and Phrase and Silence build
 * input channels. A Rig comes from Open, which loads the bundle, picks a component for the
 * configuration, opens an instance and caches its parameter list. StartProcessing must succeed
 * before Render, which slices the input into host buffers and counts allocations and subnormal
 * operands around each process call. ExpectSameAudio and FirstNonFinite then judge what Render
 * returned.
 */
#include "ValidationRig.h"

#include "AllocationCounter.h"
#include "DenormalOperandFlag.h"
#include "QVRHost_GuitarPhrase.h"
#include "QVRHost_HostString.h"
#include "QVRHost_ParameterAccess.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <dirent.h>
#include <map>
#include <sys/stat.h>

namespace QVRValidation
{
namespace
{
/** Every later channel starts this much later and this much quieter than the one before. */
constexpr double cChannelOffsetSeconds = 0.0013;
// Channel c gets gain 0.8^c and a delay of c × 1.3 ms; at 44100 Hz, channel 2 plays at 0.64 gain,
// starting 115 frames late (0.0026 × 44100 + 0.5, truncated).
constexpr float cChannelGain = 0.8f;
} // namespace

std::string SConfiguration::Name() const
{
    char rateText[32];
    // %g drops the trailing zeros a fixed format would print, so 44100.0 reads "44100 Hz".
    std::snprintf(rateText, sizeof rateText, "%g Hz", rate);
    return QVRHost::StemName(input) + "-in/" + QVRHost::StemName(output) + "-out at " + rateText;
}

std::vector<SBundle> FindBundles(const std::string& folder)
{
    static const std::string cSuffix = ".qvrplugin";
    std::vector<SBundle> bundles;
    // When the folder cannot be opened, the result is empty, with no failure recorded.
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (const dirent* entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            // The name must be strictly longer than the suffix, so an entry called just
            // ".qvrplugin" is skipped, as are "." and "..".
            if (name.size() <= cSuffix.size() ||
                name.compare(name.size() - cSuffix.size(), cSuffix.size(), cSuffix) != 0)
                continue;
            const std::string path = folder + "/" + name;
            struct stat info
            {
            };
            // Only directories count; a plain file with the suffix, or an entry stat cannot read,
            // is left out.
            if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                bundles.push_back({name.substr(0, name.size() - cSuffix.size()), path});
        }
        closedir(dir);
    }
    // readdir returns entries in no set order; sorting by name keeps test instantiation order and
    // names the same from run to run.
    std::sort(bundles.begin(), bundles.end(),
              [](const SBundle& a, const SBundle& b) { return a.name < b.name; });
    return bundles;
}

std::vector<SConfiguration> ConfigurationsOf(const QVRHost::EffectRecord& effect)
{
    std::vector<SConfiguration> configurations;
    // Each channel configuration is paired with the lowest rate of every family in its mask, so
    // two configurations across three families give six entries.
    for (const QVRHost::ChannelConfiguration& c : QVRHost::ListConfigurations(effect))
        for (double rate : QVRHost::LowestRateOfEachFamily(c.rateMask))
            configurations.push_back({c.input, c.output, rate});
    return configurations;
}

Channels Phrase(double rate, double seconds, int32_t channels)
{
    // The phrase takes a while to make at the high rates: made once per rate.
    static std::map<double, std::vector<float>> phrases;
    // The cache lives for the whole process and is keyed on the exact rate value.
    std::vector<float>& phrase = phrases[rate];
    if (phrase.empty())
        phrase = QVRHost::GuitarPhrase(rate);
    // A request longer than the phrase is cut to the phrase's length.
    const size_t frames = std::min(Frames(seconds, rate), phrase.size());
    Channels out(static_cast<size_t>(channels), std::vector<float>(frames, 0.0f));
    float gain = 1.0f;
    for (size_t c = 0; c < out.size(); ++c, gain *= cChannelGain)
    {
        // The offset is capped at frames, so in a short phrase a late channel is all zeros rather
        // than starting its loop past the end.
        const size_t offset = std::min(frames, Frames(cChannelOffsetSeconds * static_cast<double>(c), rate));
        for (size_t i = offset; i < frames; ++i)
            out[c][i] = phrase[i - offset] * gain;
    }
    return out;
}

Channels Silence(int32_t channels, size_t frames)
{
    return Channels(static_cast<size_t>(channels), std::vector<float>(frames, 0.0f));
}

std::unique_ptr<Rig> Rig::Open(const std::string& bundle, const SConfiguration& configuration, double tempo)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<Rig> rig(new Rig);
    rig->mConfiguration = configuration;
    std::string error;
    rig->mHosted = QVRHost::HostedEffect::Open(bundle, {}, error);
    if (!rig->mHosted)
    {
        // ADD_FAILURE records the failure and carries on, so callers must check for null.
        ADD_FAILURE() << error;
        return nullptr;
    }
    const QVRHost::ComponentRecord* component = QVRHost::ChooseComponent(
        rig->mHosted->Effect(), configuration.rate, configuration.input, configuration.output, error);
    if (component == nullptr || !rig->mHosted->OpenInstance(*component, configuration.rate, tempo, error))
    {
        ADD_FAILURE() << configuration.Name() << ": " << error;
        return nullptr;
    }
    rig->mComponent = component;
    const auto parameters = QVRHost::ListParameters(rig->Parameters(), error);
    // A non-empty error, not an empty list, marks failure; an effect may have no parameters.
    if (!error.empty())
    {
        ADD_FAILURE() << configuration.Name() << ": " << error;
        return nullptr;
    }
    QVRHost::HostString bypass;
    // Only a parameter whose id equals this bypass text is flagged masterBypass.
    rig->Parameters().GetMasterBypassParameter(&bypass);
    for (const QVRHost::ParameterInfo& p : parameters)
        rig->mParameters.push_back({p.id, p.name, p.defaultValue, p.id == bypass.Text()});
    return rig;
}

bool Rig::Renew(const SConfiguration& configuration, double tempo)
{
    std::string error;
    // The old instance is closed first; if opening fails, mConfiguration and mComponent keep their
    // previous values.
    mHosted->CloseInstance();
    const QVRHost::ComponentRecord* component = QVRHost::ChooseComponent(
        mHosted->Effect(), configuration.rate, configuration.input, configuration.output, error);
    const bool opened =
        component != nullptr && mHosted->OpenInstance(*component, configuration.rate, tempo, error);
    EXPECT_TRUE(opened) << configuration.Name() << ": " << error;
    if (opened)
    {
        mConfiguration = configuration;
        mComponent = component;
    }
    return opened;
}

void Rig::Automate(const std::string& id, double normalized)
{
    // The host-source update is followed by the main loop, so the coefficients reflect the new
    // value before the next process call.
    EXPECT_EQ(Parameters().UpdateParameterNormalizedValue(id.c_str(), normalized, QVR_eUpdateSource_Host),
              QVR_SUCCESS)
        << "UpdateParameterNormalizedValue(\"" << id << "\", " << normalized << ")";
    EXPECT_EQ(Instance().RunMainLoop(), QVR_SUCCESS)
        << "coefficients after \"" << id << "\" = " << normalized;
}

double Rig::Value(const std::string& id)
{
    // -1 stays if the getter does not write the value, so a check can tell that apart from a real
    // reading.
    double value = -1.0;
    EXPECT_EQ(Parameters().GetParameterNormalizedValue(id.c_str(), &value), QVR_SUCCESS) << id;
    return value;
}

std::string Rig::Text(const std::string& id)
{
    QVRHost::HostString text;
    EXPECT_EQ(Parameters().GetParameterValueString(id.c_str(), &text, 31), QVR_SUCCESS) << id;
    return text.Text();
}

bool Rig::StartProcessing()
{
    const std::string unsupported = QVRHost::Processor::Unsupported(*mComponent);
    if (!unsupported.empty())
    {
        // GTEST_SKIP returns from the function it sits in, and it only compiles in a void one; the
        // lambda supplies that, and the explicit false follows.
        [&] {
            GTEST_SKIP() << mConfiguration.Name()
                         << ": the stand-in host cannot process it yet: " << unsupported;
        }();
        return false;
    }
    std::string error;
    const bool started = mHosted->StartProcessing(cMaxBuffer, error);
    EXPECT_TRUE(started) << mConfiguration.Name() << ": " << error;
    return started;
}

Channels Rig::Render(const Channels& input, const std::function<int32_t()>& nextLength,
                     const std::function<void(size_t)>& beforeBuffer, int64_t* allocations)
{
    // Null until StartProcessing has succeeded.
    QVRHost::Processor* processor = mHosted->GetProcessor();
    if (processor == nullptr)
    {
        ADD_FAILURE() << "no processor: StartProcessing first";
        return {};
    }
    const size_t inChannels = static_cast<size_t>(processor->InputChannels());
    const size_t outChannels = static_cast<size_t>(processor->OutputChannels());
    // The frame count comes from the first channel; each other input channel must be at least that
    // long.
    const size_t frames = input.empty() ? 0 : input.front().size();
    Channels out(outChannels);
    for (auto& channel : out)
        channel.reserve(frames);
    std::vector<std::vector<float>> ins(inChannels), outs(outChannels);
    std::vector<float*> inPointers(inChannels), outPointers(outChannels);
    for (size_t start = 0; start < frames;)
    {
        // nextLength is clamped to 1..cMaxBuffer, so zero or a negative value still advances. The
        // last buffer is trimmed: 1000 frames at 512 give 512, then 488.
        const size_t n =
            std::min(frames - start, static_cast<size_t>(std::clamp(nextLength(), 1, cMaxBuffer)));
        if (beforeBuffer)
            beforeBuffer(start);
        for (size_t c = 0; c < inChannels; ++c)
        {
            // Processor inputs beyond the given channels reuse the last one, so a mono input feeds
            // both sides of a stereo processor. With no input, frames is 0 and this line is never
            // reached.
            const std::vector<float>& source = input[std::min(c, input.size() - 1)];
            ins[c] = std::vector<float>(source.begin() + static_cast<long>(start),
                                        source.begin() + static_cast<long>(start + n));
            inPointers[c] = ins[c].data();
        }
        for (size_t c = 0; c < outChannels; ++c)
        {
            outs[c] = std::vector<float>(n, 0.0f); // fresh each call: AddressSanitizer sees its end
            outPointers[c] = outs[c].data();
        }
        {
            // The counter's scope spans only the process call, so the buffer vectors built in this
            // loop are not counted.
            QVRTest::AllocationCounter counter;
            QVRTest::ClearDenormalOperandFlag();
            processor->Process(inPointers.data(), outPointers.data(), static_cast<int32_t>(n));
            // The flag is ORed in and never cleared here, so one call that meets a subnormal marks
            // the rig for the rest of its life.
            mMetDenormalOperands |= QVRTest::DenormalOperandFlag();
            if (allocations != nullptr)
                *allocations += counter.Count();
        }
        for (size_t c = 0; c < outChannels; ++c)
            out[c].insert(out[c].end(), outs[c].begin(), outs[c].end());
        start += n;
    }
    return out;
}

Channels Rig::Render(const Channels& input, int32_t buffer)
{
    // Still clamped to 1..cMaxBuffer by the other overload.
    return Render(input, [buffer] { return buffer; });
}

void ExpectSameAudio(const Channels& actual, const Channels& expected, const std::string& what)
{
    // ASSERT_* returns from this void function at the first size mismatch.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t c = 0; c < actual.size(); ++c)
    {
        ASSERT_EQ(actual[c].size(), expected[c].size()) << what;
        for (size_t i = 0; i < actual[c].size(); ++i)
            if (std::memcmp(&actual[c][i], &expected[c][i], sizeof(float)) != 0)
            {
                ADD_FAILURE() << what << ": output channel " << c << " first differs at sample " << i << ": "
                              << actual[c][i] << " where " << expected[c][i] << " was expected";
                // Only the first difference is reported, and later channels are not examined.
                return;
            }
    }
}

std::string FirstNonFinite(const Channels& output, size_t from)
{
    // Samples before `from` are skipped in every channel; an empty result means every sample
    // checked was finite.
    for (size_t c = 0; c < output.size(); ++c)
        for (size_t i = from; i < output[c].size(); ++i)
            if (!std::isfinite(output[c][i]))
                return "output channel " + std::to_string(c) + " sample " + std::to_string(i) + " is " +
                       std::to_string(output[c][i]);
    return {};
}
} // namespace QVRValidation
