#pragma once
/** How the delay models follow the host's channel formats and sample-rate families. */
#include <cstdint>

namespace Delay
{
/** Channel mode of an instance: 0 stereo in and out, 1 mono in and stereo out, 2 mono in and out.
    Any other pair of stem formats runs as mono (2). */
constexpr int32_t ChannelModeForStems(int32_t input, int32_t output) noexcept
{
    constexpr int32_t mono = 0x00001;
    constexpr int32_t stereo = 0x10002;
    if (input == mono && output == stereo)
        return 1;
    if (input == stereo && output == stereo)
        return 0;
    return 2;
}

/** Oversampling factor that lifts a host rate to the 176.4/192 kHz family: 4 up to 51000 Hz, 2 up to
    102000 Hz, 1 above (the rate truncated to whole Hz first). */
constexpr int32_t OversampleFactorForRate(float sampleRate) noexcept
{
    const auto rate = static_cast<int64_t>(sampleRate);
    if (rate < 51001)
        return 4;
    if (rate <= 102000)
        return 2;
    return 1;
}
} // namespace Delay
