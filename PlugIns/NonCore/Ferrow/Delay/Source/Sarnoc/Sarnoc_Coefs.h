#pragma once
/**
 * The three coefficient records of the bucket-brigade delay as the host hands them to the real-time side
 * (host byte order), and the parameter object's copies of their last values, from which a new state block
 * starts. Plain data: the main thread fills them, the process function only reads them.
 */
#include "QVR_2ndOrderEQCoefs.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Sarnoc
{
/** Stages of the line: 4096, or 16384 with the expanded delay. */
inline constexpr int32_t cSarnocStages = 4096;
inline constexpr int32_t cSarnocExpandedStages = 16384;

/** Second-order section, a1, a2, b0, b1, b2 (the designer's own record). */
using SSarnocBiquadCoefs = QVR_2ndOrderEQCoefs<float>;

/** First-order section a1, b0, b1: y = b0 x + b1 x1 - a1 y1. */
struct SSarnocFirstOrderCoefs
{
    float mA1, mB0, mB1;
};

/** Mix/gain record (algorithm port 4), 11 words. */
struct SSarnocCoefsMixGain
{
    float mWetGain;          ///< 0
    float mDryGain;          ///< 1
    float mInputGain;        ///< 2: input trim, line level applied
    float mOutputGain;       ///< 3: output trim, line level applied
    float mDivider;          ///< 4: input pot divider
    float mHighPassLeak;     ///< 5
    float mDrive;            ///< 6
    float mInverseDrive;     ///< 7
    float mDelayOutputGain;  ///< 8
    float mInputLowPassA1;   ///< 9: input pot low-pass feedback coefficient (-p)
    float mInputLowPassGain; ///< 10: its gain coefficient (1 - p)
};

/** Chorus/noise record (algorithm port 5), 104 bytes. */
struct SSarnocCoefsChorusNoise
{
    SSarnocBiquadCoefs mFeedbackBell;                   ///< 0-19: 600 Hz bell of the feedback path
    float mFeedbackGain;                                ///< 20
    int32_t mSerial;                                    ///< 24: raised with every record
    float mLfoDepth;                                    ///< 28
    double mBlockRate;                                  ///< 32: blocks per second
    double mLfoPhaseStep;                               ///< 40: LFO phase per block
    QVR_FastInterpolatedTableLookup<float, float> mLfo; ///< 48-83: LFO table lookup over the phase 0..1
    int32_t mUnused84;
    SSarnocFirstOrderCoefs mNoiseFilter; ///< 88-99: noise low shelf, a1, b0, b1
    int32_t mUnused100;
};

/** Delay-time record (algorithm port 6), 31 words. */
struct SSarnocCoefsDelayTime
{
    SSarnocBiquadCoefs mLowPass1;          ///< 0-4: anti-alias low-pass
    SSarnocFirstOrderCoefs mOnePole;       ///< 5-7: anti-alias one-pole low-pass
    SSarnocBiquadCoefs mLowPass2;          ///< 8-12: reconstruction low-pass
    SSarnocBiquadCoefs mLowPass3;          ///< 13-17: reconstruction low-pass, 140 Hz higher
    SSarnocBiquadCoefs mBell1500;          ///< 18-22: wet 1500 Hz bell
    SSarnocFirstOrderCoefs mOutputLowPass; ///< 23-25
    int32_t mStages;                       ///< 26: 4096, or 16384 expanded
    float mLfoSpread;                      ///< 27
    float mClockDepth;                     ///< 28: stages per sample the LFO depth scales
    float mBaseClock;                      ///< 29: stages per sample
    float mLeakGain;                       ///< 30
};

/** The parameter object's copies of the last computed values (41 floats), in this order. */
struct SSarnocLastCoefs
{
    SSarnocBiquadCoefs mFeedbackBell;
    SSarnocFirstOrderCoefs mOutputLowPass;
    SSarnocBiquadCoefs mLowPass1;
    SSarnocFirstOrderCoefs mOnePole;
    SSarnocBiquadCoefs mLowPass2;
    SSarnocBiquadCoefs mLowPass3;
    SSarnocBiquadCoefs mBell1500;
    float mDivider, mDrive, mInverseDrive, mInputGain, mOutputGain, mHighPassLeak, mDelayOutputGain;
    float mFeedbackGain;
    float mWetGain;
    float mDryGain;
};

static_assert(std::is_trivially_copyable_v<SSarnocCoefsMixGain> && sizeof(SSarnocCoefsMixGain) == 44,
              "the host allocates 44 bytes for the mix/gain port");
static_assert(std::is_trivially_copyable_v<SSarnocCoefsChorusNoise> && sizeof(SSarnocCoefsChorusNoise) == 104,
              "the host allocates 104 bytes for the chorus/noise port");
static_assert(offsetof(SSarnocCoefsChorusNoise, mBlockRate) == 32 &&
              offsetof(SSarnocCoefsChorusNoise, mLfo) == 48 &&
              offsetof(SSarnocCoefsChorusNoise, mNoiseFilter) == 88);
static_assert(std::is_trivially_copyable_v<SSarnocCoefsDelayTime> && sizeof(SSarnocCoefsDelayTime) == 124,
              "the host allocates 124 bytes for the delay-time port");
static_assert(offsetof(SSarnocCoefsDelayTime, mOutputLowPass) == 23 * 4 &&
              offsetof(SSarnocCoefsDelayTime, mStages) == 26 * 4 &&
              offsetof(SSarnocCoefsDelayTime, mLeakGain) == 30 * 4);
static_assert(sizeof(SSarnocLastCoefs) == 41 * 4, "41 floats");
} // namespace Sarnoc
