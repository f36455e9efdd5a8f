#pragma once
/** The four-transistor fuzz's coefficient packets and circuit constants. [any thread] */
#include <cstddef>
#include <cstdint>

namespace Frobisk
{
/** Inverting gains of the three transistor stages and the output transistor's gain. */
inline constexpr double cQ1Gain = -5.956621435290105;  // -10^(15.5/20)
inline constexpr double cQ2Gain = -6.309573444801933;  // -10^(16/20)
inline constexpr double cQ3Gain = -14.12537544622754;  // -10^(23/20)
inline constexpr double cQ4Gain = -1.9952623149688795; // -10^(6/20), applied in the tone packet
/** Gain of the second transistor's slow bias shift, 10^(12/20). */
inline constexpr double cQ2DynamicBiasAmount = 3.9810717055349722;
/** Gain of the third stage's low-passed path, -10^(-7/20). */
inline constexpr double cQ3DiodeCapGain = -0.44668359215096315;

/** Port 7: what Sustain changes. 32 bytes, native byte order. */
struct SFrobiskDriveCoefs
{
    float mSustainGain; ///< 0: gain between the first and second stage
    float mLoopCoef1;   ///< 4: first stage's feedback coefficient, -P1
    float mLoopCoef2;   ///< 8: second stage's feedback coefficient, P2 / cQ2Gain
    float mInputGain1;  ///< 12: first stage's input gain, (1 - P1) cQ1Gain
    float mInputGain2;  ///< 16: second stage's input gain, 1 - P2
    float mUnused;      ///< 20: never written
    double mBias1;      ///< 24: first stage's bias
};
static_assert(offsetof(SFrobiskDriveCoefs, mBias1) == 24 && sizeof(SFrobiskDriveCoefs) == 32,
              "the drive packet carries its bias as a double at offset 24 in 32 bytes");

/** Port 6: the tone stack with the output stage's gain, b0 + b1 z^-1 + b2 z^-2 over 1 + a1 z^-1 + a2 z^-2. */
struct SFrobiskToneCoefs
{
    float mA1, mA2, mB0, mB1, mB2;
};
static_assert(sizeof(SFrobiskToneCoefs) == 20, "the tone packet is five floats");

/** Port 5: what Volume, Line/Instrument and the trims change. */
struct SFrobiskVolumeCoefs
{
    float mLevel;      ///< output level
    float mInputGain;  ///< input trim, Line included
    float mOutputGain; ///< output trim, Line included
};
static_assert(sizeof(SFrobiskVolumeCoefs) == 12, "the volume packet is three floats");
} // namespace Frobisk
