#pragma once
/** Reverb::cRevTypes: the multi-type reverb's 25 room, club, hall, church and plate types, and their names.
 */
#include <cstdint>

namespace Reverb
{
/** One room type. Times in seconds, frequencies in Hz, levels in dB unless said otherwise. */
struct SRevType
{
    float decay;       ///< reverb time at Decay 5
    float earlyShape;  ///< weighting of the four early-tap pairs and of the direct output tap
    float earlySpread; ///< spacing factor of the early taps
    float size;        ///< room size number that scales every delay line
    float outputCutoff;
    float preDelay;
    float tankCutoff;
    float diffusion; ///< 0..1
    float reflectionLevels[6];
    float reflectionTimes[6];
    float lowCrossover, highCrossover;
    float lowRatio, midRatio, highRatio; ///< decay-time ratios of the three damping bands
    float eqLowCorner, eqHighCorner;
    float eqLowGain, eqMidGain, eqHighGain;
    float reflectionTimeScale;
    float reflectionLevel; ///< linear level of all reflections
    float lateLevel;       ///< linear level of the late reverberation
    float reflectionOffset;
    uint8_t reflectionsOn; ///< 0 or 1
};

inline constexpr int32_t cNumRevTypes = 25;

/** The room types, indexed by the Type parameter. */
extern const SRevType cRevTypes[cNumRevTypes];

/** The type names in type order, null-terminated. */
extern const char* gLumbraneTypeStrings[cNumRevTypes + 1];
/** The same names shortened to at most six characters, null-terminated. */
extern const char* gLumbraneTypeShortStrings[cNumRevTypes + 1];
} // namespace Reverb
