#pragma once
/** Which of an effect's algorithm components the host runs for a sample rate and a channel configuration. */
#include "QVRHost_Description.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QVRHost
{
/** The bit of the sample-rate mask that stands for a host rate (44.1 kHz 1, 48 kHz 2, 88.2 kHz 4, 96 kHz 8,
    176.4 kHz 16, 192 kHz 32); 0 for a rate the host does not run at. */
uint32_t SampleRateBit(double rate) noexcept;

/** Number of channels of a stem format (its low 16 bits). */
inline int32_t ChannelCount(QVR_EStemFormat format) noexcept
{
    return static_cast<int32_t>(format) & 0xFFFF;
}

/** "mono", "stereo", or the format as a number. */
std::string StemName(QVR_EStemFormat format);

/** A channel configuration the effect processes, and the host rates of all its components (mask bits). */
struct ChannelConfiguration
{
    QVR_EStemFormat input;
    QVR_EStemFormat output;
    uint32_t rateMask;
};

/** Every channel configuration of the effect's native components, in the order of their stem formats. */
std::vector<ChannelConfiguration> ListConfigurations(const EffectRecord& effect);

/** The lowest host rate of each sample-rate family (44.1/48, 88.2/96, 176.4/192 kHz) the mask holds. */
std::vector<double> LowestRateOfEachFamily(uint32_t rateMask);

/** "mono in, stereo out at 44.1/48 kHz; ..." for every native component, or "no native components". */
std::string DescribeConfigurations(const EffectRecord& effect);

/**
 * The first runnable component (a component with one of its native process procedures, see
 * EffectRecord::runnable) whose procedure has the stem formats input and output and a sample-rate mask
 * that holds the rate (a procedure without a mask serves every rate); null with `error` saying what is
 * missing (a rate the host does not run at, a rate or a configuration the effect does not describe, and what
 * it does describe).
 */
const ComponentRecord* ChooseComponent(const EffectRecord& effect, double rate, QVR_EStemFormat input,
                                       QVR_EStemFormat output, std::string& error);
} // namespace QVRHost
