/*
 * Picks the algorithm component an effect runs for a host rate and a channel configuration, and
 * builds the texts that say what the effect offers. ReadConfiguration reads each runnable
 * component's native process procedure into its input and output stem formats and a rate mask.
 * ListConfigurations merges these masks per format pair. ChooseComponent walks the components in
 * order and returns the first whose mask holds the rate's bit and whose formats match. The cRates
 * table fixes both the bit of each rate and the pairing into families that LowestRateOfEachFamily
 * relies on.
 */
#include "QVRHost_ComponentChoice.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <utility>

namespace QVRHost
{
namespace
{
struct SRate
{
    double rate;
    uint32_t bit;
    const char* text;
};
// clang-format off
constexpr SRate cRates[] = {{44100.0, 1, "44.1"},  {48000.0, 2, "48"},     {88200.0, 4, "88.2"},
                            {96000.0, 8, "96"},    {176400.0, 16, "176.4"}, {192000.0, 32, "192"}};
// clang-format on

std::string RatesText(uint32_t mask)
{
    // Joins the kHz texts of the set bits in table order, so mask 3 gives "44.1/48 kHz". Bits
    // outside the table are ignored, so mask 0 or 64 gives "no host rate".
    std::string text;
    for (const SRate& r : cRates)
        if (mask & r.bit)
            text += (text.empty() ? "" : "/") + std::string(r.text);
    return text.empty() ? "no host rate" : text + " kHz";
}

std::string RateText(double rate)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g Hz", rate);
    return text;
}

// All six table bits, 1 through 32, set.
constexpr int32_t cAllRates = 0x3F;

struct SConfiguration
{
    QVR_EStemFormat input;
    QVR_EStemFormat output;
    uint32_t mask;
};

bool ReadConfiguration(const ComponentRecord& component, SConfiguration& configuration)
{
    const ProcessProcRecord* native = component.Native();
    // A component without a native procedure or without a process function yields nothing, and
    // every caller skips it.
    if (native == nullptr || native->process == nullptr)
        return false;
    const auto input = native->properties.Integer(QVR_eProperty_InputStemFormat);
    const auto output = native->properties.Integer(QVR_eProperty_OutputStemFormat);
    // A procedure registered without a sample-rate mask serves every rate.
    const auto mask = native->properties.Integer(QVR_eProperty_SampleRateMask).value_or(cAllRates);
    // Both stem formats must be registered; only the mask may be absent.
    if (!input || !output)
        return false;
    configuration = {static_cast<QVR_EStemFormat>(*input), static_cast<QVR_EStemFormat>(*output),
                     static_cast<uint32_t>(mask)};
    return true;
}
} // namespace

uint32_t SampleRateBit(double rate) noexcept
{
    // The comparison is exact, so 44100.5 gives 0 and callers must pass the table's values.
    for (const SRate& r : cRates)
        if (rate == r.rate)
            return r.bit;
    return 0;
}

std::string StemName(QVR_EStemFormat format)
{
    if (format == QVR_eStemFormat_Mono)
        return "mono";
    if (format == QVR_eStemFormat_Stereo)
        return "stereo";
    char text[32];
    std::snprintf(text, sizeof text, "format 0x%X", static_cast<unsigned>(format));
    return text;
}

std::vector<ChannelConfiguration> ListConfigurations(const EffectRecord& effect)
{
    // One entry per channel configuration, with the rates of all its components.
    std::map<std::pair<int32_t, int32_t>, uint32_t> masks;
    for (const ComponentRecord& component : effect.runnable)
    {
        SConfiguration c{};
        // Components sharing a format pair merge their masks: two mono-in/stereo-out components
        // with masks 1 and 2 give one entry with mask 3. The map orders the entries by input
        // format, then by output format.
        if (ReadConfiguration(component, c))
            masks[{c.input, c.output}] |= c.mask;
    }
    std::vector<ChannelConfiguration> configurations;
    for (const auto& [formats, mask] : masks)
        configurations.push_back({static_cast<QVR_EStemFormat>(formats.first),
                                  static_cast<QVR_EStemFormat>(formats.second), mask});
    return configurations;
}

std::vector<double> LowestRateOfEachFamily(uint32_t rateMask)
{
    std::vector<double> rates;
    // Entries pair into families (0 and 1, 2 and 3, 4 and 5), and each family contributes its
    // first set bit. Mask 0x0A gives 48000 and 96000.
    for (size_t family = 0; family + 1 < std::size(cRates); family += 2)
        for (size_t r = family; r < family + 2; ++r)
            if (rateMask & cRates[r].bit)
            {
                rates.push_back(cRates[r].rate);
                break;
            }
    return rates;
}

std::string DescribeConfigurations(const EffectRecord& effect)
{
    std::string text;
    for (const ChannelConfiguration& c : ListConfigurations(effect))
    {
        if (!text.empty())
            text += "; ";
        text += StemName(c.input) + " in, " + StemName(c.output) + " out at " + RatesText(c.rateMask);
    }
    return text.empty() ? "no native components" : text;
}

const ComponentRecord* ChooseComponent(const EffectRecord& effect, double rate, QVR_EStemFormat input,
                                       QVR_EStemFormat output, std::string& error)
{
    const uint32_t bit = SampleRateBit(rate);
    // A rate outside the table is rejected before any component is read.
    if (bit == 0)
    {
        error = RateText(rate) +
                " is not a rate the host runs at (44100, 48000, 88200, 96000, 176400 or 192000 Hz)";
        return nullptr;
    }
    bool rateDescribed = false;
    for (const ComponentRecord& component : effect.runnable)
    {
        SConfiguration c{};
        if (!ReadConfiguration(component, c) || (c.mask & bit) == 0)
            continue;
        // Records that some component serves this rate, so the error can tell a missing rate from
        // a missing format pair.
        rateDescribed = true;
        if (c.input == input && c.output == output)
            return &component;
    }
    const std::string described = " (it describes: " + DescribeConfigurations(effect) + ")";
    if (!rateDescribed)
        error = "the effect describes no component for " + RateText(rate) + described;
    else
        error = "the effect describes no " + StemName(input) + "-in/" + StemName(output) +
                "-out component for " + RateText(rate) + described;
    return nullptr;
}
} // namespace QVRHost
