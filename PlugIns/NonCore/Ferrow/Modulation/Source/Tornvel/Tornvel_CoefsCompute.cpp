/*
 * Turns the plain Speed, Type and Balance values into the port-5 packet and fills the port-6
 * state. The cabinet table holds each type's speeds, times, doppler constants, AM depths and mic
 * angles. SetType copies a row into STornvelMembers and the packet; SetSampleRateFields turns the
 * members' times and doppler constants into per-sample values; DeriveSpeedFields applies Fast and
 * Brake. ComputeTornvelCoefs runs them in that order, and ResetTornvelState starts the rotors at
 * the speed the members select.
 */
#include "Tornvel_CoefsCompute.h"

#include "QVR_NormalizedConversion.h"

#include <cmath>
#include <cstring>

namespace Tornvel
{
// Cabinet types. 0.59499997f is the float just below 0.595 s.
const STornvelType cTornvelTypes[cNumTypes] = {
    {"120", 1.7762624f, 6.5f, 0.5f, 1.288f, 1.189f, 15.277262f, 0.4f, 0.30277777f, 6.5f, 0.5f, 1.288f, 1.189f,
     12.692953f, 0.44f, 0.28333333f},
    {"122", 1.7762624f, 6.5f, 0.6f, 0.59499997f, 0.59499997f, 15.77227f, 0.4f, 0.30277777f, 6.1f, 0.5f, 2.08f,
     2.575f, 14.177984f, 0.4f, 0.28333333f},
    {"21H", 1.7762624f, 6.5f, 0.0f, 0.59499997f, 0.59499997f, 15.375836f, 0.4f, 0.30277777f, 6.1f, 0.0f,
     2.08f, 2.575f, 14.177679f, 0.4f, 0.28333333f},
    {"Foam Drum", 1.7762624f, 6.5f, 0.6f, 0.59499997f, 0.59499997f, 15.475327f, 0.4f, 0.30277777f, 6.2f, 0.5f,
     1.288f, 1.189f, 13.484909f, 0.44f, 0.28333333f},
    {"Rover", 1.3147376f, 7.0f, 0.1f, 0.496f, 0.496f, 13.2f, 0.52f, 0.28333333f, 7.0f, 0.1f, 0.496f, 0.496f,
     13.2f, 0.52f, 0.28333333f},
    {"Memphis", 1.7762624f, 6.5f, 0.6f, 0.59499997f, 0.59499997f, 15.376142f, 0.4f, 0.30277777f, 6.1f, 0.0f,
     2.08f, 7.03f, 14.177984f, 0.4f, 0.28333333f},
    {"Wolf", 1.7762624f, 6.1f, 0.5f, 3.169f, 10.0f, 14.286936f, 0.4f, 0.30277777f, 6.1f, 0.5f, 3.169f, 10.0f,
     12.692953f, 0.4f, 0.28333333f},
    {"Watery", 1.7762624f, 7.0f, 2.2f, 0.892f, 0.892f, 20.0f, 0.56f, 0.46666667f, 7.0f, 2.2f, 0.892f, 0.892f,
     20.0f, 0.54f, 0.46666667f},
};

namespace
{
// Scales the types' AM depths to the fixed-point modulation values, in which 2^24 stands for 1.
constexpr float cTwoPowMinus24 = 5.9604645e-08f; // 2^-24

/** 1 - exp(-w / fs) for a one-pole whose corner is w / (2 pi) Hz. */
float OnePole(double w, float sampleRate) noexcept
{
    // Example: the 800 Hz crossover, w = 5026.55, at 48000 Hz gives 1 - exp(-0.10472), about
    // 0.0994.
    return static_cast<float>(1.0 - std::exp(-w / static_cast<double>(sampleRate)));
}

/** Speed fields from the flags: the fast flag only while not braking; slow speeds 0 while braking. */
void DeriveSpeedFields(STornvelCoefs& coefs, const STornvelMembers& m) noexcept
{
    // While braking, the packet's slow speeds are 0, so the algorithm's slow law brings both
    // rotors to rest.
    coefs.mFast = (m.mFast != 0 && m.mBrake == 0) ? 1 : 0;
    coefs.mHornSlow = m.mBrake != 0 ? 0.0f : m.mHornSlow;
    coefs.mDrumSlow = m.mBrake != 0 ? 0.0f : m.mDrumSlow;
}
} // namespace

float SpeedCoefficient(float seconds, float sampleRate) noexcept
{
    // Example: T = 0.595 s at 48000 Hz gives T fs = 28560 and a coefficient of about 3.5e-5. After
    // T seconds, the speed has covered about 63% of the way to its target.
    return static_cast<float>(1.0 - std::exp(-1.0 / (static_cast<double>(seconds) * sampleRate)));
}

int32_t DopplerDepth(float constant, float sampleRate) noexcept
{
    // The result is truncated. Example: the constant 15.277262 at 48000 Hz gives about 12.07, so
    // the depth is 12 samples.
    return static_cast<int32_t>(constant * sampleRate * 1.6454e-5f);
}

void SetSampleRateFields(STornvelCoefs& coefs, const STornvelMembers& m, float sampleRate) noexcept
{
    // The algorithm multiplies speeds in revolutions per second by this period to get turns per
    // sample.
    coefs.mSamplePeriod = 1.0 / static_cast<double>(sampleRate);
    coefs.mCrossover = OnePole(5026.548245743669, sampleRate);     // 800 Hz
    coefs.mHornFeedback = OnePole(7694.3481252286665, sampleRate); // 1224.6 Hz
    coefs.mHornLowPass = OnePole(21991.14857512855, sampleRate);   // 3500 Hz
    coefs.mHornDepth = DopplerDepth(m.mHornDoppler, sampleRate);
    coefs.mDrumDepth = DopplerDepth(m.mDrumDoppler, sampleRate);
    coefs.mHornAccel = SpeedCoefficient(m.mHornAccelTime, sampleRate);
    coefs.mHornDecel = SpeedCoefficient(m.mHornDecelTime, sampleRate);
    coefs.mDrumAccel = SpeedCoefficient(m.mDrumAccelTime, sampleRate);
    coefs.mDrumDecel = SpeedCoefficient(m.mDrumDecelTime, sampleRate);
}

void SetType(int32_t type, STornvelCoefs& coefs, STornvelMembers& m, float sampleRate) noexcept
{
    // An invalid type leaves both the members and the packet untouched, so they keep the previous
    // type.
    if (type < 0 || type >= cNumTypes)
        return;
    const STornvelType& t = cTornvelTypes[type];
    m.mHornFast = t.mHornFast;
    m.mHornSlow = t.mHornSlow;
    m.mHornAccelTime = t.mHornAccel;
    m.mHornDecelTime = t.mHornDecel;
    m.mHornDoppler = t.mHornDoppler;
    m.mDrumFast = t.mDrumFast;
    m.mDrumSlow = t.mDrumSlow;
    m.mDrumAccelTime = t.mDrumAccel;
    m.mDrumDecelTime = t.mDrumDecel;
    m.mDrumDoppler = t.mDrumDoppler;
    // This runs only after the members hold the new type, because it reads their times and doppler
    // constants.
    SetSampleRateFields(coefs, m, sampleRate); // speed coefficients and doppler depths of the new type
    coefs.mInputGain = t.mInputGain;
    coefs.mHornFast = t.mHornFast;
    coefs.mDrumFast = t.mDrumFast;
    coefs.mHornAM = t.mHornAM * cTwoPowMinus24;
    coefs.mDrumAM = t.mDrumAM * cTwoPowMinus24;
    coefs.mHornMic2 = t.mHornMic2;
    coefs.mDrumMic2 = t.mDrumMic2;
    // This comes last because it copies the slow speeds just loaded, unless the brake is on.
    DeriveSpeedFields(coefs, m);
}

void ComputeTornvelCoefs(STornvelCoefs& coefs, STornvelMembers& m, int32_t speed, int32_t type,
                         double balanceNormalized, float sampleRate) noexcept
{
    // The rate fields are computed first from the current members, so an invalid type still gets
    // coefficients for this rate; a valid type recomputes them inside SetType.
    SetSampleRateFields(coefs, m, sampleRate);
    // Brake keeps the remembered fast flag. A Speed of 2 sets the flag, and 0 or a negative value
    // clears it.
    if (speed == kSpeedBrake)
    {
        m.mBrake = 1;
    }
    else
    {
        m.mFast = speed > 0 ? 1 : 0;
        m.mBrake = 0;
    }
    DeriveSpeedFields(coefs, m);
    SetType(type, coefs, m, sampleRate);
    // The balance goes through the integer long-control conversion onto -100 .. 100.
    coefs.mBalance =
        static_cast<float>(LongControlToDouble(NormalizedToInt32(balanceNormalized), -100.0, 100.0));
    coefs.mSecondTap = cSecondTapOffset;
    // The packet carries its own copy of the sine table, which the algorithm reads through its two
    // lookups.
    std::memcpy(coefs.mSine, LUT::gSineLFO, sizeof(coefs.mSine));
}

void ResetTornvelState(STornvelState& state, float sampleRate, const STornvelMembers& m, float balance,
                       int32_t bypass, float oneMinusMix) noexcept
{
    // The state's balance smoothing and frame values run once per block: for example, 48000 / 16 =
    // 3000 blocks per second.
    const float blockRate = sampleRate / static_cast<float>(cBlockLength);
    state.mBalance = balance;
    state.mBalanceCoef = 0.5f * Modulation::CrossfadeCoefficient(blockRate); // 1 - c of a 0.04 s smoothing
    // The horn lookup spans -1 .. 0 and the drum lookup spans 0 .. 1, the ranges their phases are
    // wrapped to.
    state.mHornLookup.Set(-1.0f, 0.0f, LUT::cSineLFOPeriod);
    state.mDrumLookup.Set(0.0f, 1.0f, LUT::cSineLFOPeriod);
    // The rotors start at their steady speed so that a reset does not ramp; braking starts them at
    // rest.
    if (m.mBrake != 0)
        state.mHornSpeed = state.mDrumSpeed = 0.0;
    else if (m.mFast != 0)
    {
        state.mHornSpeed = m.mHornFast;
        state.mDrumSpeed = m.mDrumFast;
    }
    else
    {
        state.mHornSpeed = m.mHornSlow;
        state.mDrumSpeed = m.mDrumSlow;
    }
    Modulation::ResetFrameValues(state.mFrame, bypass, oneMinusMix, blockRate);
}
} // namespace Tornvel
