/*
 * Computes the photocell phaser's coefficient packet from plain settings. It maps the host rate to
 * a base rate and copies the phase table for that rate and input format. It then resolves the LFO
 * rate (free or tempo-synced) and derives the LFO, lamp and photocell lag fields from the Rate and
 * Depth tapers. Last come the gains, input filters, volume and channel count. The taper tables
 * must be filled before any of these functions runs. ComputeUndalisCoefs returns the LFO fields a
 * new state starts from.
 */
#include "Undalis_Coefs.h"

#include "Undalis_PhaseTables.h"
#include "Undalis_Tapers.h"

#include "Delay_SyncDivisions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Undalis
{
namespace
{
constexpr double cPi = 3.141592653589793;
constexpr double cInputLowShelfGain = 0.7079457843841379; // -3 dB
constexpr float cChorusOutLevel = 0.63095737f;            // -4 dB
constexpr float cVibratoOutLevel = 0.7943282f;            // -2 dB

/** A lag pair (1 - p, -p) with p = exp(-2 pi f / rate); no lag (1, 0) for f <= 0 or f at half the rate. */
void LagPair(float& a, float& b, double f, double rate) noexcept
{
    // Any frequency at or below zero, or at or above half the rate, gives a = 1, b = 0. The lag g
    // <- a r - b g then copies its input.
    if (f <= 0.0 || f >= 0.5 * rate)
    {
        a = 1.0f;
        b = 0.0f;
        return;
    }
    // Example: f = 100 Hz at 44100 gives p ≈ 0.98585, a ≈ 0.01415, b ≈ -0.98585, so g = 0.01415 r
    // + 0.98585 g.
    const double p = std::exp(-2.0 * cPi * f / rate);
    a = static_cast<float>(1.0 - p);
    b = static_cast<float>(-p);
}

float Taper(const QVR_PotTaperTable& table, double x) noexcept
{
    return static_cast<float>(table.Lookup(x));
}
} // namespace

float BaseRate(float sampleRate) noexcept
{
    // Exact comparisons only: 96000 gives 48000 and 88200 gives 44100, while 32000 (or 0) comes
    // back unchanged.
    for (float base : {44100.0f, 48000.0f})
        for (float multiple : {1.0f, 2.0f, 4.0f})
            if (sampleRate == base * multiple)
                return base;
    return sampleRate;
}

void SpeedAndRate(float speed, float beatsPerSecond, int32_t syncIndex, float& knob, float& rateHz) noexcept
{
    // A sync index of 0, or one outside the table, means the free Rate knob: the knob stays as
    // given and the rate comes from the speed taper.
    if (syncIndex <= 0 || syncIndex >= Delay::cNumSyncModes)
    {
        knob = speed;
        rateHz = Taper(gQuarnelSpeedTaper, speed);
        return;
    }
    // A synced rate is capped at the taper's value for a full knob. The knob position is then read
    // back from the rate through the inverse taper.
    const float top = Taper(gQuarnelSpeedTaper, 1.0);
    rateHz = std::min(top, beatsPerSecond / Delay::cKelvrySyncModeFactors[syncIndex]);
    knob = Taper(gQuarnelLFORateToKnobSetting, rateHz);
}

SUndalisLFO CalculateSpeedIntensityCoefs(SUndalisCoefs& c, float k, float d, float rateHz,
                                         float baseRate) noexcept
{
    // The Depth swing is doubled. The offset subtracts half of it, so the swing is centered on the
    // offset tapers' sum.
    c.mLFODepth =
        2.0f * Taper(gQuarnelLFODepthVoltageSpeedTweakTaper, k) * Taper(gQuarnelLFODepthVoltageTaper, d);
    c.mLFOOffset = Taper(gQuarnelLFOOffsetVoltageSpeedTweakTaper, k) +
                   Taper(gQuarnelLFOOffsetVoltageTaper, d) - 0.5f * c.mLFODepth;
    const float rise = Taper(gQuarnelTriSawFactorTaper, d) + Taper(gQuarnelTriSawFactorSpeedTweakTaper, k);
    const float s = 0.5f * Taper(gQuarnelLFOSquareFactorTaper, k);
    // One block is 16 base samples: 44100 gives a block rate of 2756.25 Hz and a period of about
    // 0.363 ms.
    c.mBlockRate = baseRate * 0.0625f;
    c.mBlockPeriod = 1.0f / c.mBlockRate;
    c.mLFOUpper = 0.5f + s;
    c.mLFOLower = 0.5f - s;
    const float span = c.mLFOUpper - c.mLFOLower;
    // Rising for the fraction `rise` of each period and falling for the rest, rateHz periods per second.
    c.mLFORise = std::min(span, c.mBlockPeriod * rateHz * span / rise);
    c.mLFOFall = std::max(-span, -(c.mBlockPeriod * rateHz * span / (1.0f - rise)));

    const double f = Taper(gQuarnelPhotoCellSmoothingFreqTaper, k);
    // One smoothing frequency is used at three rates: the lamp per block, and the cells at the
    // base rate and at twice it for the mono render's upper sections. At 44.1 kHz the lamp has no
    // lag once f reaches 1378.125 Hz.
    LagPair(c.mLampLagA, c.mLampLagB, f, c.mBlockRate);
    LagPair(c.mCellLagA, c.mCellLagB, f, baseRate);
    LagPair(c.mCellLag2A, c.mCellLag2B, f, 2.0 * baseRate);
    return {c.mLFOUpper, c.mLFOLower, c.mLFORise, c.mLFOFall, c.mBlockRate, c.mBlockPeriod};
}

void SetInputFilters(SUndalisCoefs& c, float baseRate) noexcept
{
    const auto a1For = [baseRate](double corner)
    {
        // The corner is capped at half the base rate. For example, a corner at a quarter of the
        // rate gives w = pi/4 and a1 = 0.
        const double w = cPi * std::min(0.5 * baseRate, corner) / baseRate;
        return -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
    };
    const double shelf = a1For(15000.0);
    // High shelf: DC gain (b0 + b1) / (1 + a1) = 1 and top gain (b0 - b1) / (1 - a1) = 0.5,
    // whatever a1 is.
    c.mFilter[0][0] = static_cast<float>(shelf);
    c.mFilter[0][1] = static_cast<float>(0.25 * shelf + 0.75);
    c.mFilter[0][2] = static_cast<float>(0.75 * shelf + 0.25);
    const double low = a1For(120.0), u = cInputLowShelfGain;
    c.mFilter[1][0] = static_cast<float>(low);
    // Low shelf: b0 + b1 = u (a1 + 1), so DC gain is u (-3 dB). b0 - b1 = 1 - a1, so the top stays
    // at unity.
    c.mFilter[1][1] = static_cast<float>(((u - 1.0) * low + (u + 1.0)) / 2.0);
    c.mFilter[1][2] = static_cast<float>(((u + 1.0) * low + (u - 1.0)) / 2.0);
    const double high = a1For(10.0);
    c.mFilter[2][0] = static_cast<float>(high);
    // High-pass: b1 = -b0 gives zero at DC, and b0 - b1 = 1 - a1 gives unity at the top.
    c.mFilter[2][1] = static_cast<float>((1.0 - high) / 2.0);
    c.mFilter[2][2] = -c.mFilter[2][1];
}
SUndalisLFO ComputeUndalisCoefs(SUndalisCoefs& c, const SUndalisValues& v, float sampleRate,
                                bool stereoInput) noexcept
{
    const float base = BaseRate(sampleRate);
    c.mLeakLow = c.mLeakHigh = v.mLeak;
    // The whole 257 × 4 table is copied, chosen by the input format and base rate.
    std::memcpy(c.mTable, PhaseFilterTable(stereoInput, base), sizeof(c.mTable));
    float knob = 0.0f, hz = 0.0f;
    // Knobs 0..10 become 0..1, and the tempo in beats per minute becomes beats per second (120
    // gives 2).
    SpeedAndRate(v.mRate * 0.1f, v.mTempo / 60.0f, v.mSync, knob, hz);
    const SUndalisLFO lfo = CalculateSpeedIntensityCoefs(c, knob, v.mDepth * 0.1f, hz, base);
    // Dry signal is present only in Chorus mode. With the defaults, wet gain is 0.81450625 ×
    // 0.63095737 ≈ 0.514 in Chorus and 0.81450625 × 0.7943282 ≈ 0.647 in Vibrato.
    c.mDryGain = v.mChorus ? cChorusOutLevel : 0.0f;
    c.mWetGain = v.mWetScale * (v.mChorus ? cChorusOutLevel : cVibratoOutLevel);
    SetInputFilters(c, base);
    // The default Volume of 10 gives 1.0.
    c.mVolume = v.mVolume * 0.1f;
    c.mInputChannels = stereoInput ? 2 : 1;
    return lfo;
}
} // namespace Undalis
