#pragma once
/** The photocell phaser's coefficient packet (port 5) and its computation from plain values. */
#include <cstddef>
#include <cstdint>

namespace Undalis
{
/** Rows of a phase-filter table (lamp 0 .. 18 V in 255 steps, and a closing row of zeros) and columns. */
inline constexpr int32_t cTableRows = 257;
inline constexpr int32_t cTableColumns = 4;

/** The port-5 packet, 4228 bytes: 1057 words, floats but for the channel count. */
struct SUndalisCoefs
{
    float mVolume;                           ///< 0: Volume / 10
    float mLFODepth;                         ///< 1: volts
    float mLFOOffset;                        ///< 2: volts
    float mDryGain;                          ///< 3
    float mWetGain;                          ///< 4
    float mLeakLow;                          ///< 5: all-pass leak, table columns 0 and 1
    float mCellLagA, mCellLagB;              ///< 6, 7: photocell lag at the base rate (1 - y, -y)
    float mLeakHigh;                         ///< 8: all-pass leak, table columns 2 and 3
    float mCellLag2A, mCellLag2B;            ///< 9, 10: photocell lag at twice the base rate
    float mLampLagA, mLampLagB;              ///< 11, 12: lamp lag at the block rate
    float mFilter[3][3];                     ///< 13-21: high shelf, low shelf, high-pass: a1, b0, b1 each
    int32_t mInputChannels;                  ///< 22: 1 mono, 2 stereo
    float mLFOUpper, mLFOLower;              ///< 23, 24
    float mLFORise, mLFOFall;                ///< 25, 26: per block
    float mBlockRate, mBlockPeriod;          ///< 27, 28
    float mTable[cTableRows][cTableColumns]; ///< 29 ..: the phase-filter table for this rate and input
};
static_assert(sizeof(SUndalisCoefs) == 4228 && offsetof(SUndalisCoefs, mInputChannels) == 22 * 4 &&
                  offsetof(SUndalisCoefs, mTable) == 29 * 4,
              "the packet layout is the host's contract");

/** The LFO fields the state starts from (fields 23 to 28). */
struct SUndalisLFO
{
    float mUpper, mLower, mRise, mFall, mBlockRate, mBlockPeriod;
};

/** The base rate the render runs at: 44100 for 44.1/88.2/176.4 kHz, 48000 for 48/96/192 kHz, any other rate
    unchanged. */
float BaseRate(float sampleRate) noexcept;

/** The knob position and LFO rate of the Rate knob (0..1) or, with a Sync division, of the synced rate
    (limited to the top rate) at `beatsPerSecond`. */
void SpeedAndRate(float speed, float beatsPerSecond, int32_t syncIndex, float& knob, float& rateHz) noexcept;

/** Fields 1, 2, 6, 7, 9 to 12 and 23 to 28 for knob k (Rate), d (Depth) and the LFO rate, at base rate fs'.
    Needs the tapers filled. */
SUndalisLFO CalculateSpeedIntensityCoefs(SUndalisCoefs& coefs, float k, float d, float rateHz,
                                         float baseRate) noexcept;

/** Fields 13 to 21: the input high shelf (15 kHz, 0.5 above), low shelf (120 Hz, -3 dB below) and 10 Hz
    high-pass at base rate fs'. */
void SetInputFilters(SUndalisCoefs& coefs, float baseRate) noexcept;
/** The settings a packet is computed from, in the parameters' own units (knobs 0..10). */
struct SUndalisValues
{
    float mRate = 3.5f, mDepth = 5.0f, mVolume = 10.0f;
    bool mChorus = true;
    int32_t mSync = 0;
    float mTempo = 120.0f; ///< beats per minute
    float mLeak = 0.05f;   ///< all-pass leak
    float mWetScale = 0.81450625f;
};

/** The whole packet for the settings at the host rate and input format (the phase table included). Needs
    the tapers filled. Returns the LFO fields a new state starts from. */
SUndalisLFO ComputeUndalisCoefs(SUndalisCoefs& coefs, const SUndalisValues& values, float sampleRate,
                                bool stereoInput) noexcept;
} // namespace Undalis
