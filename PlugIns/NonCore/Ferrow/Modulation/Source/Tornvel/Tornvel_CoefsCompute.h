#pragma once
/** The rotary speaker's packet and state computed from plain values. [main thread] */
#include "Tornvel_Coefs.h"

#include <cstdint>

namespace Tornvel
{
/** One cabinet type: speeds in revolutions per second, times in seconds, mic-2 offsets in turns. */
struct STornvelType
{
    const char* mName;
    float mInputGain;
    float mHornFast, mHornSlow, mHornAccel, mHornDecel, mHornDoppler, mHornAM, mHornMic2;
    float mDrumFast, mDrumSlow, mDrumAccel, mDrumDecel, mDrumDoppler, mDrumAM, mDrumMic2;
};
/** The eight cabinet types by Type value. */
extern const STornvelType cTornvelTypes[cNumTypes];

/** Acceleration or deceleration coefficient for a time T: 1 - exp(-1 / (T fs)). */
float SpeedCoefficient(float seconds, float sampleRate) noexcept;
/** Doppler depth in samples for a doppler constant k: trunc(k fs 1.6454e-5). */
int32_t DopplerDepth(float constant, float sampleRate) noexcept;

/** Writes the rate-dependent fields (period, filters, doppler depths, speed coefficients) from `m`. */
void SetSampleRateFields(STornvelCoefs& coefs, const STornvelMembers& m, float sampleRate) noexcept;

/** Loads cabinet type 0..7 into the members and the packet (the rate-dependent fields at `sampleRate`) and
    re-derives the speed fields from the fast and brake flags. A type outside 0..7 changes nothing. */
void SetType(int32_t type, STornvelCoefs& coefs, STornvelMembers& m, float sampleRate) noexcept;

/**
 * The whole packet for Speed (0 Slow, 1 Brake, 2 Fast), Type (0..7) and the Balance parameter's normalized
 * value, at `sampleRate`; updates the members as the parameter object keeps them.
 */
void ComputeTornvelCoefs(STornvelCoefs& coefs, STornvelMembers& m, int32_t speed, int32_t type,
                         double balanceNormalized, float sampleRate) noexcept;

/**
 * Fills a zeroed state: balance and frame values settled at the remembered packet values, the phase
 * lookups, horn and drum at the speed of the current setting (at rest while braking).
 */
void ResetTornvelState(STornvelState& state, float sampleRate, const STornvelMembers& m, float balance,
                       int32_t bypass, float oneMinusMix) noexcept;
} // namespace Tornvel
