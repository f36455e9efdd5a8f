#pragma once
/** Reverb::SBrettleCoefs: the spring reverb's coefficient packet (algorithm port 4), and its computation. */
#include <cstddef>
#include <cstdint>

namespace Reverb
{
inline constexpr int cBrettleLines = 16;
inline constexpr int cBrettleOnePoles = 12; ///< lines 1, 2, 4, 5, 6, 7 and 9, 10, 12, 13, 14, 15

/** 34 four-byte words in host byte order. */
struct SBrettleCoefs
{
    float mLineGains[cBrettleLines];   ///< 0..15: each line's loss, 60 dB after the reverb time
    float mToneB;                      ///< 16: 1 - p, or 1 with the tone low-pass off
    float mToneA;                      ///< 17: -p, or 0 with it off
    float mPole;                       ///< 18: -p, or 0 with it off
    float mOnePoleB[cBrettleOnePoles]; ///< 19..30: (1 - p) g of lines 1, 2, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15
    float mWet;                        ///< 31
    float mDry;                        ///< 32: 1 - wet
    int32_t mInputStem;                ///< 33: the input stem format
};
static_assert(sizeof(SBrettleCoefs) == 136 && offsetof(SBrettleCoefs, mOnePoleB) == 4 * 19 &&
              offsetof(SBrettleCoefs, mWet) == 4 * 31);

/** The lines that get a one-pole, in the packet's and the state's order. */
inline constexpr int cBrettleOnePoleLines[cBrettleOnePoles] = {1, 2, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15};
/** The lines that get a dispersion chain instead (chains A1, A2, B1, B2). */
inline constexpr int cBrettleChainLines[4] = {0, 3, 8, 11};

/** The rate the spring is designed for: 44100 for 44.1, 88.2 and 176.4 kHz, 48000 for 48, 96 and 192 kHz. */
float BrettleFamilyRate(float sampleRate) noexcept;

/** The 16 line lengths (samples) at a family rate. */
void BrettleLineLengths(float familyRate, int32_t (&lengths)[cBrettleLines]) noexcept;

/**
 * Places the lines in the FIFO of 0x8000 samples from the top down, each start on a multiple of 16: write
 * offset, then read offset = write + 48 - length, then the next line below it. Offsets in samples. Returns
 * false when a read offset left the FIFO (below 0 or not below 0x8000).
 */
bool BrettleLineOffsets(const int32_t (&lengths)[cBrettleLines], int32_t (&readOffsets)[cBrettleLines],
                        int32_t (&writeOffsets)[cBrettleLines]) noexcept;

/**
 * Words 0..30 for a reverb time of 4.4 decay + 1 seconds and a tone low-pass at 13800 tone + 3200 Hz.
 * decay and tone are knob / 10.
 */
void CalculateBrettleCoefs(float familyRate, float decay, float tone, const int32_t (&lengths)[cBrettleLines],
                           SBrettleCoefs& out) noexcept;
} // namespace Reverb
