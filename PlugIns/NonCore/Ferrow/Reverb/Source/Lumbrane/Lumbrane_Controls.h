#pragma once
/** Reverb::SLumbraneControls: what the multi-type reverb's packet is computed from, and the computation. */
#include "Lumbrane_Coefs.h"

#include <cstdint>

namespace Reverb
{
struct SRevType;

/**
 * The room type's fields as scaled by the knobs: the values the coefficient packet is built from. The initial
 * values are those a parameter object holds before its first packet.
 */
struct SLumbraneControls
{
    float mMix = 1.0f;       ///< Mix / 10
    float mLateLevel = 1.0f; ///< type's late level times sqrt(10)
    float mDecayTime = 3.4f; ///< seconds
    float mEarlyShape = 0.49f;
    float mEarlySpread = 0.7f;
    float mSize = 37.0f;
    float mDiffusion = 1.0f;
    float mPreDelay = 0.0261f;     ///< seconds
    float mOutputCutoff = 2900.0f; ///< Hz
    float mTankCutoff = 4200.0f;   ///< Hz
    float mReflectionLevel = 1.0f;
    float mReflectionTimeScale = 1.0f;
    float mReflectionOffset = 0.0f; ///< seconds
    int32_t mReflectionsOn = 1;
    float mEqCorners[2] = {430.0f, 3078.0f};
    float mEqGains[3] = {0.0f, 0.0f, 0.0f}; ///< dB
    float mCrossovers[2] = {430.0f, 3078.0f};
    float mRatios[3] = {1.0f, 1.0f, 1.0f};
    float mReflectionLevels[6] = {-3.6f, -7.6f, -10.9f, -2.4f, -13.3f, -19.4f};        ///< dB
    float mReflectionTimes[6] = {0.0265f, 0.0553f, 0.0806f, 0.1015f, 0.1245f, 0.146f}; ///< seconds
    float mDesignRate = 48000.0f; ///< the rate every delay and filter is designed for, in every rate family
    int32_t mStemMode = 0;        ///< 2 mono, 1 mono to stereo, 0 stereo
};

/** Copies a room type's fields into the controls (late level times sqrt(10)); the knob-scaled ones are left.
 */
void ApplyRoomType(const SRevType& type, SLumbraneControls& controls);

/**
 * Room scale u = (fs / 44100) ((4 + s) / 35) with s = (size - 2) 8/9 - 1, single precision: every delay
 * length is proportional to it.
 */
float LumbraneScale(const SLumbraneControls& controls) noexcept;

/**
 * Computes every word of the packet from the controls except the offset tables and their selector (words 111
 * to 295), which are left as they are.
 */
void ComputeLumbraneCoefs(const SLumbraneControls& controls, SLumbraneCoefs& coefs);

/** Writes the gather table into the half the selector does not name: entry k = 4 (base + length - 16). */
void SetGatherOffsets(SLumbraneCoefs& coefs, const int32_t (&bases)[cLumbraneLines]);
/** Writes the scatter table into the half the selector does not name: entry k = 4 base(k). */
void SetScatterOffsets(SLumbraneCoefs& coefs, const int32_t (&bases)[cLumbraneLines]);
} // namespace Reverb
