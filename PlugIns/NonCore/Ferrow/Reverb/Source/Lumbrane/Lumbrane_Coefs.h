#pragma once
/**
 * Reverb::SLumbraneCoefs: the multi-type reverb's coefficient packet (algorithm port 4), 348 four-byte words
 * in host byte order, and the delay-line plan its offset tables are built from. The packet is rebuilt whole
 * on the main thread and only read by the real-time side.
 */
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Reverb
{
/** An all-pass stage: left and right delay lengths (samples at the design rate) and its coefficient. */
struct SLumbraneAllpass
{
    int32_t mLengthL;
    int32_t mLengthR;
    float mCoef;
};

/** One-pole low-pass y = b0 x + b1 x1 - a1 y1. */
struct SLumbraneOnePole
{
    float mA1, mB0, mB1;
};

/** Direct-form-I biquad y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2. */
struct SLumbraneBiquad
{
    float mA1, mA2, mB0, mB1, mB2;
};

inline constexpr int32_t cLumbraneLines = 24;      ///< delay lines in the FIFO (= scatter entries)
inline constexpr int32_t cLumbraneGathers = 68;    ///< taps read from the FIFO per block
inline constexpr int32_t cLumbraneCoefWords = 348; ///< packet length in words
inline constexpr int32_t cLumbraneFifoSamples = 0x20000;
inline constexpr int32_t cLumbraneBurst = 16;          ///< samples per DMA burst (one core block)
inline constexpr int32_t cLumbraneMinTap = 32;         ///< shortest tap a line may be read at
inline constexpr int32_t cLumbraneMaxEarlyTap = 32508; ///< longest early tap or reflection on lines 10, 11

/** The packet. Word n lies at byte 4n; the decay gain is one double over words 296 and 297. */
struct SLumbraneCoefs
{
    float mInputMatrix[4];                       ///< 0..3: k0..k3
    SLumbraneAllpass mInputStages[5];            ///< 4..18
    int32_t mOutputTapLengths1[22];              ///< 19..40
    float mOutputTapGains1[11];                  ///< 41..51
    int32_t mOutputTapLengths2[3];               ///< 52..54
    float mOutputTapGains2[3];                   ///< 55..57
    int32_t mOutputTapLengths3[2];               ///< 58, 59
    float mOutputTapGains3[2];                   ///< 60, 61
    int32_t mOutputTapLengths4[2];               ///< 62, 63
    float mOutputTapGains4[2];                   ///< 64, 65
    int32_t mOutputTapLengths5[3];               ///< 66..68
    float mOutputTapGains5[3];                   ///< 69..71
    int32_t mEarlyTapLengths[8];                 ///< 72..79: even words left line, odd right
    float mEarlyTapGains[4];                     ///< 80..83: one per pair
    int32_t mCrossFeedLengths[2];                ///< 84, 85
    SLumbraneAllpass mTank1;                     ///< 86..88
    SLumbraneAllpass mTank2;                     ///< 89..91
    int32_t mDampingTapLengths[2];               ///< 92, 93
    SLumbraneAllpass mTank3;                     ///< 94..96
    int32_t mToneTapLengths[2];                  ///< 97, 98
    int32_t mReflectionLengths[6];               ///< 99..104
    float mReflectionGains[6];                   ///< 105..110
    int32_t mTableSelector;                      ///< 111: which half of each offset table is current
    int32_t mGatherOffsets[2][cLumbraneGathers]; ///< 112..247: byte offsets into the FIFO
    int32_t mScatterOffsets[2][cLumbraneLines];  ///< 248..295
    double mDecayGain;                           ///< 296, 297: gain per pass through the tank
    float mWet;                                  ///< 298
    float mDry;                                  ///< 299
    SLumbraneOnePole mTankLowpass[2];            ///< 300..305: L, R
    SLumbraneBiquad mDamping[6];                 ///< 306..335: six copies of the damping biquad
    SLumbraneOnePole mOutputLowpass[2];          ///< 336..341: L, R
    SLumbraneBiquad mEq;                         ///< 342..346
    uint32_t mUnused;                            ///< 347
};

static_assert(sizeof(SLumbraneCoefs) == 1392, "the packet is 348 words");
static_assert(offsetof(SLumbraneCoefs, mInputStages) == 4 * 4);
static_assert(offsetof(SLumbraneCoefs, mOutputTapLengths1) == 4 * 19);
static_assert(offsetof(SLumbraneCoefs, mOutputTapGains1) == 4 * 41);
static_assert(offsetof(SLumbraneCoefs, mOutputTapLengths5) == 4 * 66);
static_assert(offsetof(SLumbraneCoefs, mEarlyTapLengths) == 4 * 72);
static_assert(offsetof(SLumbraneCoefs, mTank1) == 4 * 86);
static_assert(offsetof(SLumbraneCoefs, mTank3) == 4 * 94);
static_assert(offsetof(SLumbraneCoefs, mReflectionLengths) == 4 * 99);
static_assert(offsetof(SLumbraneCoefs, mTableSelector) == 4 * 111);
static_assert(offsetof(SLumbraneCoefs, mGatherOffsets) == 4 * 112);
static_assert(offsetof(SLumbraneCoefs, mScatterOffsets) == 4 * 248);
static_assert(offsetof(SLumbraneCoefs, mDecayGain) == 4 * 296);
static_assert(offsetof(SLumbraneCoefs, mWet) == 4 * 298);
static_assert(offsetof(SLumbraneCoefs, mTankLowpass) == 4 * 300);
static_assert(offsetof(SLumbraneCoefs, mDamping) == 4 * 306);
static_assert(offsetof(SLumbraneCoefs, mOutputLowpass) == 4 * 336);
static_assert(offsetof(SLumbraneCoefs, mEq) == 4 * 342);

/** Word n of the packet as an integer or a float (the packet is addressed by word in its set-up). */
inline int32_t WordInt(const SLumbraneCoefs& c, int word) noexcept
{
    int32_t v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&c) + 4 * word, 4);
    return v;
}
inline float WordFloat(const SLumbraneCoefs& c, int word) noexcept
{
    float v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&c) + 4 * word, 4);
    return v;
}
inline void SetWordInt(SLumbraneCoefs& c, int word, int32_t v) noexcept
{
    std::memcpy(reinterpret_cast<unsigned char*>(&c) + 4 * word, &v, 4);
}
inline void SetWordFloat(SLumbraneCoefs& c, int word, float v) noexcept
{
    std::memcpy(reinterpret_cast<unsigned char*>(&c) + 4 * word, &v, 4);
}

// clang-format off
/** Where each delay line starts in the FIFO (samples); line k owns the stretch up to its room. */
inline constexpr int32_t cLumbraneLineBases[cLumbraneLines] = {
    0,     496,   928,   1728,  2384,  2480,  2592,   2800,   3008,   3840,   4672,   37184,
    78320, 79696, 80944, 87680, 96656, 99904, 102320, 110416, 117088, 120112, 69696, 73824};
/** The longest tap each line holds (samples). */
inline constexpr int32_t cLumbraneLineRooms[cLumbraneLines] = {
    496, 432,  800,  656,  96,   112,  208,  208,  832,  832,  32512, 32512,
    1376, 1248, 6736, 8976, 3248, 2416, 8096, 6672, 3024, 4530, 4128,  4496};

/** Gather entry k reads line cLumbraneGatherLines[k] at the length held in word cLumbraneGatherWords[k]. */
inline constexpr int32_t cLumbraneGatherWords[cLumbraneGathers] = {
    4,  5,  7,  8,  10, 11, 13, 14, 16, 17,                 // 0..9: input all-passes
    72, 73, 74, 75, 76, 77, 78, 79,                         // 10..17: early taps
    84, 85, 86, 87, 97, 98, 89, 90, 92, 93, 94, 95,         // 18..29: tank
    99, 100, 103, 104,                                      // 30..33: reflections
    19, 30, 20, 31, 21, 32, 22, 33, 23, 34, 24, 35,         // 34..45: output taps
    52, 66, 53, 67, 54, 68, 101, 102,                       // 46..53
    36, 25, 37, 26, 38, 27, 39, 28, 40, 29, 62, 58, 63, 59}; // 54..67
inline constexpr int32_t cLumbraneGatherLines[cLumbraneGathers] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
    10, 11, 10, 11, 10, 11, 10, 11,
    22, 23, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    10, 11, 10, 11,
    10, 11, 14, 15, 14, 15, 14, 15, 16, 19, 18, 19,
    20, 23, 22, 21, 22, 23, 11, 10,
    15, 14, 15, 14, 17, 16, 19, 18, 19, 18, 23, 20, 21, 22};
// clang-format on
} // namespace Reverb
