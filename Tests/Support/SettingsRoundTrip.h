#pragma once
/** Settings saved from one hosted instance and restored into another, judged by every parameter's value and
    text and by the sound of both. */
#include "HostedRun.h"
#include "Signals.h"

#include "QVRHost_ChunkRecord.h"
#include "QVRHost_ParameterAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace QVRTest
{
/** Identifier of the settings chunk. */
inline constexpr uint32_t cSettingsChunk = 0x656C636B; // 'elck'

/** Every parameter's identifier, normalized value and text. */
inline std::vector<std::tuple<std::string, double, std::string>> ParameterValues(HostedRun& run)
{
    std::string error;
    std::vector<std::tuple<std::string, double, std::string>> values;
    for (const QVRHost::ParameterInfo& p :
         QVRHost::ListParameters(*run.Hosted().Instance()->Parameters(), error))
        values.emplace_back(p.id, p.value, p.valueText);
    EXPECT_EQ(error, "");
    return values;
}

/** The text of the first parameter with one of the identifiers; empty when there is none. */
inline std::string ParameterText(HostedRun& run, const std::vector<std::string>& ids)
{
    for (const auto& [id, value, text] : ParameterValues(run))
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return text;
    return {};
}

/** 20 ms of noise, then silence to `seconds`: the burst and what the effect makes of it afterwards. */
inline std::vector<float> NoiseBurst(double rate, double seconds = 0.5)
{
    std::vector<float> signal(static_cast<size_t>(seconds * rate), 0.0f);
    const std::vector<float> noise = TestSignals::Noise(static_cast<size_t>(0.02 * rate), 11u, 0.05f);
    std::copy(noise.begin(), noise.end(), signal.begin());
    return signal;
}

/**
 * Saves the settings of `original` and restores them into `restored` (both started at `rate`), whose host
 * delivers the restore's set requests at once when `immediate`, else in its next main loop; then every value
 * and text must be the same, and both must render the noise burst to the same samples.
 */
inline void ExpectRestoredExactly(HostedRun& original, HostedRun& restored, bool immediate, double rate)
{
    ASSERT_EQ(original.Hosted().Idle(), 0);
    QVRHost::ChunkRecord saved;
    ASSERT_EQ(original.Hosted().Instance()->SaveChunk(cSettingsChunk, &saved), 0);

    restored.Hosted().Instance()->Host().Automation().SetImmediateDelivery(immediate);
    ASSERT_EQ(restored.Hosted().Idle(), 0);
    ASSERT_EQ(restored.Hosted().Instance()->RestoreChunk(saved), 0);
    ASSERT_EQ(restored.Hosted().Idle(), 0);
    ASSERT_EQ(restored.Hosted().Idle(), 0);

    EXPECT_EQ(ParameterValues(restored), ParameterValues(original));

    ASSERT_NO_FATAL_FAILURE(original.StartProcessing(512));
    ASSERT_NO_FATAL_FAILURE(restored.StartProcessing(512));
    const std::vector<std::vector<float>> before = original.Render(NoiseBurst(rate), 512);
    const std::vector<std::vector<float>> after = restored.Render(NoiseBurst(rate), 512);
    ASSERT_EQ(after.size(), before.size());
    for (size_t channel = 0; channel < before.size(); ++channel)
        EXPECT_EQ(TestSignals::MaxDifference(after[channel], before[channel]), 0.0) << "channel " << channel;
}
} // namespace QVRTest
