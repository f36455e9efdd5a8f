#pragma once
/**
 * The photocell phaser's private state (port 6, 1880 bytes), its context record and the state's set-up.
 * Word numbers in the comments are 32-bit words from the start of the block.
 */
#include "Undalis_Coefs.h"

#include "Modulation_Frame.h"

#include "QVR_FastInterpolatedTableLookup.h"
#include "QVR_UpDown.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Undalis
{
/** Base-rate samples per block, at every rate. */
inline constexpr int32_t cBaseBlock = 16;

/** Two first-order all-pass sections in series: memories and smoothed coefficients. */
struct SAllPassPair
{
    float mS1, mS2; ///< section memories
    float mG1, mG2; ///< coefficients c = 1 - a, lagged towards the ramps
};

/** One input filter y = b0 x + b1 x[-1] - a1 y[-1], with its coefficients smoothed per block. */
struct SInputFilter
{
    float mB0Value, mB0Factor, mB1Value, mB1Factor, mA1Value, mA1Factor; ///< smoothing (factors stay 0)
    float mB0, mB1, mA0, mA1;                                            ///< coefficients in use
    float mOutput, mInput;                                               ///< memories
};

/**
 * Where the render stands inside an open host block, for a host buffer that ends inside one: the host
 * samples of the base-rate sample being gathered, and the interpolated outputs of the last base-rate
 * sample still to be written. At 88.2/96 and 176.4/192 kHz a base-rate sample needs all of its 2 or 4 host
 * samples, so the render's output runs 1 or 3 host samples behind its input; at 44.1/48 kHz it does not.
 */
struct SOpenBlock
{
    int32_t mPosition;    ///< host samples of the block already processed, 0 .. N - 1
    float mGroup[2][4];   ///< host input samples of the base-rate sample being gathered, per channel
    float mPending[2][4]; ///< the last base-rate sample interpolated to the host rate, per channel
    int32_t mSpare[7];
};

/** The ramps of the block under way: where each channel's column ramps stand, their steps and targets. */
struct SBlockRamps
{
    float mRamp[2][cTableColumns]; ///< per channel: both channels start the block at words 13-16
    float mStep[cTableColumns];
    float mTarget[cTableColumns];
    float mSpare[8];
};

using SInterpolator2x = QVR_UpDown<1, 2, 12, true>; ///< 2x up, 12 taps per phase
using SDecimator2x = QVR_UpDown<1, 2, 12, false>;   ///< 2:1 down, 12 taps per phase
using SInterpolator4x = QVR_UpDown<1, 4, 6, true>;  ///< 4x up, 6 taps per phase
using SDecimator4x = QVR_UpDown<1, 4, 6, false>;    ///< 4:1 down, 6 taps per phase

/** The state block. */
struct SUndalisState
{
    float mVolume;                                             ///< 0: for the current block
    float mVolumeSmoothed;                                     ///< 1
    float mVolumeFactor;                                       ///< 2: 1 - c
    float mLamp;                                               ///< 3: volts
    QVR_FastInterpolatedTableLookup<float, float> mLampLookup; ///< 4-12: lamp 0..18 V onto rows 0..255
    float mRamp[cTableColumns];                                ///< 13-16: column values at the block start
    SAllPassPair mPairs[4];           ///< 17-32: channel 1 columns 0/1, 2/3; channel 2 columns 0/1, 2/3
    SInputFilter mFilters[3];         ///< 33-68: high shelf, low shelf, high-pass
    float mLFOPosition;               ///< 69
    float mLFOStep;                   ///< 70
    Modulation::SFrameValues mFrame;  ///< 71-76
    SInterpolator2x::Coefs mUp2Coefs; ///< 77-100: the 2x interpolators (internal, and both outputs at 96 kHz)
    SOpenBlock mOpen;                 ///< 101-124
    SDecimator2x::Coefs mDown2Coefs;  ///< 125-148: both channels' 2:1 decimators
    SBlockRamps mBlockRamps;          ///< 149-172
    SInterpolator2x::State mUp2[2];   ///< 173-206: the output interpolators at 88.2/96 kHz
    SDecimator2x::State mDown2[2];    ///< 207-272
    SInterpolator2x::State mInternalUp2; ///< 273-289: the mono render's double-rate sections
    SInterpolator4x::Coefs mUp4Coefs[2]; ///< 290-337
    SDecimator4x::Coefs mDown4Coefs[2];  ///< 338-385
    SInterpolator4x::State mUp4[2];      ///< 386-403
    SDecimator4x::State mDown4[2];       ///< 404-469
};
static_assert(sizeof(SUndalisState) == 1880 && std::is_trivially_copyable_v<SUndalisState> &&
                  std::is_standard_layout_v<SUndalisState>,
              "the state is the plain 1880-byte block the host allocates");
static_assert(offsetof(SUndalisState, mLFOPosition) == 69 * 4 &&
                  offsetof(SUndalisState, mUp2Coefs) == 77 * 4 && offsetof(SUndalisState, mUp2) == 173 * 4 &&
                  offsetof(SUndalisState, mInternalUp2) == 273 * 4 &&
                  offsetof(SUndalisState, mUp4Coefs) == 290 * 4 && offsetof(SUndalisState, mDown4) == 404 * 4,
              "words where the layout puts them");

/** The context record: fields 0-4 the frame's, 5 the packet, 6 the state. */
struct SUndalisAlg_Context
{
    Modulation::SFrameContext mFrame;
    const SUndalisCoefs* mCoefs;
    SUndalisState* mState;
};
enum EUndalisField : int32_t
{
    kFieldCoefs = 5,
    kFieldState = 6,
    kNumFields = 7
};
static_assert(sizeof(SUndalisAlg_Context) == kNumFields * sizeof(void*), "seven pointer-sized fields");

/** The resampler coefficients of the higher families (48 to 96 kHz, 48 to 192 kHz). */
extern const float c48kTo96kCoefs[24];
extern const float c48kTo192kCoefs[24];

/** What a new state starts from: the last packets the parameter object computed. */
struct SUndalisSeed
{
    float mVolume = 1.0f;   ///< Volume / 10
    float mFilters[3][3]{}; ///< a1, b0, b1 of the three input filters
    float mLFORise = 0.0f;  ///< the first LFO step
    int32_t mBypass = 0;
    float mOneMinusMix = 0.0f;
};

/** Fills a zeroed state for the host rate and input (stereo or not): volume, filters, LFO and crossfades
    from the seed, the lamp at 0 V, the sections on the table's row 0, the resamplers of the rate family. */
void ResetUndalisState(SUndalisState& state, float sampleRate, bool stereoInput,
                       const SUndalisSeed& seed) noexcept;
} // namespace Undalis
