#pragma once
/**
 * The two coefficient records of the tape-loop echo, as the host hands them to the real-time side
 * (host byte order, 32-bit words). The misc record carries gains, the wow depth, the hiss gain, the
 * settle filter, the delay and two serial numbers; the head-tilt record carries every filter whose
 * shape follows the "Head Tilt" knob. Both are plain data: the main thread fills them, the process
 * function only reads them.
 */
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Omdrel
{
/** Misc record, 17 words (algorithm port 4). */
struct SOmdrelCoefsMisc
{
    float mInputGain;        ///< 0: input trim, line level applied
    float mOutputGain;       ///< 1: output trim, line level applied
    float mWetGain;          ///< 2
    float mDryGain;          ///< 3
    float mFeedback;         ///< 4: gain of the playback fed back onto the tape
    float mRecordLevel;      ///< 5
    float mWowDepth;         ///< 6: wow and flutter depth, samples
    float mHissGain;         ///< 7: 0 while the hiss is off or the effect is bypassed
    float mSettleA1;         ///< 8: settle-detector low-pass
    float mSettleB0;         ///< 9
    float mSettleB1;         ///< 10
    int32_t mExpanded;       ///< 11: 1 while the expanded delay is on
    int32_t mSerialA;        ///< 12: raised with every record
    float mSampleRate;       ///< 13
    int32_t mSerialB;        ///< 14: raised with every record
    int32_t mDelayLessBlock; ///< 15: whole delay samples minus one block
    float mDelaySamples;     ///< 16: delay, samples
};

/** One peaking section of the head-tilt record, in record order. */
struct SOmdrelEQCoefs
{
    float mA1, mA2, mB0, mB1, mB2;
};

/** A first-order section: y = b1*x1 + b0*x - a1*y1. */
struct SOmdrelFirstOrderCoefs
{
    float mA1, mB0, mB1;
};

/** A one-pole section: y = b0*x - a1*y1. */
struct SOmdrelOnePoleCoefs
{
    float mB0, mA1;
};

/** Index of each peaking section in SOmdrelCoefsHeadTilt::mEQ (and in the state's EQ bank). */
enum EOmdrelEQ : int32_t
{
    kEQ70 = 0,
    kEQ270,
    kEQ490,
    kEQ180,
    kEQ410,
    kEQ590,
    kEQ890,
    kEQ1310,
    kEQ714, ///< in the feedback path
    kEQTapeTreble,
    kEQPreEmphasis, ///< 6 kHz, on the record signal
    kNumEQ
};

/** Head-tilt record, 70 floats (algorithm port 5). */
struct SOmdrelCoefsHeadTilt
{
    SOmdrelEQCoefs mEQ[kNumEQ];               ///< words 0-54
    SOmdrelFirstOrderCoefs mOutputLowPass1;   ///< words 55-57
    SOmdrelOnePoleCoefs mOutputOnePole;       ///< words 58-59
    SOmdrelFirstOrderCoefs mFeedbackLowPass;  ///< words 60-62
    SOmdrelFirstOrderCoefs mOutputLowPass2;   ///< words 63-65
    SOmdrelFirstOrderCoefs mFeedbackHighPass; ///< words 66-68
    float mCombAmount;                        ///< word 69
};

static_assert(std::is_trivially_copyable_v<SOmdrelCoefsMisc> && std::is_standard_layout_v<SOmdrelCoefsMisc>);
static_assert(sizeof(SOmdrelCoefsMisc) == 68, "the host allocates 68 bytes for the misc port");
static_assert(offsetof(SOmdrelCoefsMisc, mDelaySamples) == 16 * 4);
static_assert(std::is_trivially_copyable_v<SOmdrelCoefsHeadTilt> &&
              std::is_standard_layout_v<SOmdrelCoefsHeadTilt>);
static_assert(sizeof(SOmdrelCoefsHeadTilt) == 280, "the host allocates 280 bytes for the head-tilt port");
static_assert(offsetof(SOmdrelCoefsHeadTilt, mOutputLowPass1) == 55 * 4 &&
              offsetof(SOmdrelCoefsHeadTilt, mFeedbackHighPass) == 66 * 4 &&
              offsetof(SOmdrelCoefsHeadTilt, mCombAmount) == 69 * 4);
} // namespace Omdrel
