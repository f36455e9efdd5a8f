/*
 * Packet rebuilds, for one knob setting at a fixed 48 kHz, every word of the coefficient packet in
 * numbered steps, each writing into a zeroed Words array by raw bit copy. Words gives typed access
 * to the 348 32-bit words, and Coefs reinterprets the array as SLumbraneCoefs, so the word numbers
 * used in Packet must match that struct's layout. The steps depend on each other in order: the
 * scale u feeds every delay length, the decay gain D feeds the tank all-pass coefficients and the
 * damping biquad, and the pre-delay P shifts the early taps and output words 19 and 30. The offset
 * tables at the end read lengths already written. Shelf, Paragraphic and OnePole design the
 * filters whose coefficients Packet stores, and Taper maps knob positions to multipliers.
 */
#pragma once
// The multi-type reverb's numbers written out here by hand, and the coefficient packet they give, built
// without the model's room table, taper, filter designers or set-up code: the 25 room types, the three-point
// tone-and-decay taper, the delay lines' base positions, the gather table, and every word of the packet by
// its formula. The tests compare the parameter object's packets with these, and the plain reference runs on
// them.
#include "Lumbrane_Coefs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace LumbraneNumbers
{
constexpr double cPi = 3.14159265358979323846;

// One room type's settings: Packet reads decay, preDelay, reflectionTimes and reflectionOffset in
// seconds, the cutoffs, crossovers and EQ corners in Hz, and reflectionLevels and the EQ gains in
// dB.
struct Room
{
    const char* name;
    const char* shortName;
    float decay, earlyShape, earlySpread, size, outputCutoff, preDelay, tankCutoff, diffusion, lateLevel;
    // When 0, Packet multiplies every reflection gain by zero; the rows that set it to 0 also
    // carry -288 dB levels and zero times.
    int reflectionsOn;
    float reflectionLevels[6], reflectionTimes[6];
    // Each reflection time is multiplied by reflectionTimeScale before reflectionOffset and the
    // pre-delay knob are added.
    float reflectionTimeScale, reflectionLevel, reflectionOffset;
    // The ratios are exponents: a band's gain is D^(1/ratio), so a ratio above 1 brings that
    // band's gain closer to 1 than D.
    float lowCrossover, highCrossover, lowRatio, midRatio, highRatio;
    float eqLowCorner, eqHighCorner, eqLowGain, eqMidGain, eqHighGain;
};

// clang-format off
inline constexpr Room cRooms[25] = {
    {"Echo Room", "EchoRm", 0.3033f, 0.35f, 0.63f, 10.9f, 5800.0f, 0.0125f, 4700.0f, 0.74f, 1.0f, 1, {0.0f, 0.0f, -3.8f, -8.9f, -8.9f, -11.5f}, {0.119f, 0.1496f, 0.2312f, 0.2652f, 0.4828f, 0.4692f}, 0.26f, 1.0f, 0.0021f, 484.0f, 3100.0f, 1.0f, 1.3f, 1.0f, 1100.0f, 4400.0f, -2.8f, 0.0f, 0.0f},
    {"Studio", "Studio", 0.221f, 0.35f, 0.63f, 6.9f, 4000.0f, 0.0048f, 3000.0f, 0.32f, 0.582f, 1, {0.0f, -3.9f, -7.6f, -11.8f, -23.4f, -19.4f}, {0.0262f, 0.0146f, 0.0471f, 0.0753f, 0.1575f, 0.1339f}, 0.36f, 1.0f, 0.0f, 484.0f, 3100.0f, 1.0f, 1.3f, 1.1f, 1100.0f, 4400.0f, -0.2f, -1.4f, 0.0f},
    {"Small Room", "SmRoom", 0.564f, 0.4f, 0.72f, 19.0f, 5400.0f, 0.0126f, 3000.0f, 0.65f, 0.462f, 1, {-2.3f, -7.6f, -14.3f, -3.6f, -14.3f, -21.2f}, {0.0055f, 0.0146f, 0.0258f, 0.0365f, 0.047f, 0.0559f}, 1.0f, 0.724f, 0.0f, 530.7f, 3700.0f, 1.0f, 1.0f, 1.0f, 498.0f, 3300.0f, 0.0f, 0.0f, -8.0f},
    {"Jazz Club", "JzClub", 0.823f, 0.41f, 0.58f, 9.0f, 6200.0f, 0.011f, 7800.0f, 0.81f, 1.0f, 1, {-2.3f, -7.6f, -14.3f, -3.6f, -14.3f, -21.2f}, {0.0055f, 0.0146f, 0.0258f, 0.0365f, 0.047f, 0.0559f}, 0.92f, 0.759f, 0.0f, 484.0f, 3100.0f, 1.2f, 1.0f, 0.769f, 707.4f, 4200.0f, 0.0f, 0.0f, 0.0f},
    {"Small Club", "SmClub", 1.0f, 0.18f, 0.25f, 19.0f, 6600.0f, 0.0f, 3800.0f, 0.9f, 1.0f, 1, {-2.3f, -7.6f, -14.3f, -3.6f, -14.3f, -21.2f}, {0.0055f, 0.0146f, 0.0258f, 0.0365f, 0.047f, 0.0559f}, 1.0f, 0.442f, 0.0f, 752.0f, 3400.0f, 1.2f, 1.2f, 1.0f, 498.0f, 3300.0f, 0.9f, 0.0f, 0.0f},
    {"Garage", "Garage", 0.6353f, 0.46f, 0.55f, 7.3f, 7300.0f, 0.0135f, 5600.0f, 0.64f, 1.0f, 1, {0.0f, 0.0f, -2.4f, -2.4f, -6.4f, -6.4f}, {0.022f, 0.012f, 0.044f, 0.066f, 0.164f, 0.136f}, 1.0f, 0.221f, 0.0021f, 585.1f, 4400.0f, 1.1f, 1.2f, 0.833f, 1200.0f, 4000.0f, -1.4f, 0.1f, -1.0f},
    {"Medium Room", "Med Rm", 1.1f, 0.401f, 0.72f, 19.0f, 6600.0f, 0.0168f, 3200.0f, 0.65f, 0.462f, 1, {-2.3f, -7.6f, -14.3f, -3.6f, -14.3f, -21.2f}, {0.0055f, 0.0146f, 0.0258f, 0.0365f, 0.047f, 0.0559f}, 1.0f, 0.724f, 0.0f, 530.7f, 3100.0f, 1.0f, 1.0f, 1.0f, 498.0f, 3300.0f, 0.0f, 0.0f, -3.6f},
    {"Tiled Room", "TileRm", 1.0f, 0.41f, 0.4f, 10.9f, 6200.0f, 0.0261f, 8900.0f, 0.65f, 1.0f, 1, {-1.8f, 0.0f, -11.2f, -12.7f, -23.1f, -22.4f}, {0.0545f, 0.0508f, 0.1212f, 0.1311f, 0.1615f, 0.2037f}, 1.0f, 0.359f, 0.0f, 484.0f, 3100.0f, 1.0f, 1.3f, 1.1f, 707.4f, 4200.0f, 0.0f, 0.5f, 0.0f},
    {"Wood Room", "WoodRm", 0.9437f, 0.41f, 0.65f, 10.9f, 7800.0f, 0.0261f, 7200.0f, 0.81f, 1.0f, 1, {-1.8f, 0.0f, -11.2f, -12.7f, -23.1f, -22.4f}, {0.0545f, 0.0508f, 0.1212f, 0.1311f, 0.1615f, 0.2037f}, 1.0f, 0.389f, 0.0f, 484.0f, 3100.0f, 1.2f, 1.0f, 0.91f, 707.4f, 4200.0f, -1.4f, 0.0f, 0.0f},
    {"Small Theater", "SmThtr", 0.7332f, 0.57f, 0.63f, 14.8f, 4800.0f, 0.0167f, 5600.0f, 0.91f, 0.724f, 1, {-2.3f, -11.2f, -15.8f, -2.7f, -22.1f, -7.9f}, {0.0216f, 0.0454f, 0.0552f, 0.0672f, 0.089f, 0.1173f}, 0.95f, 1.0f, 0.0021f, 484.0f, 3100.0f, 1.0f, 1.3f, 1.0f, 1100.0f, 4400.0f, -0.6f, 0.0f, 0.0f},
    {"Medium Theater", "M Thtr", 1.9f, 0.57f, 0.63f, 19.5f, 5700.0f, 0.0462f, 4500.0f, 0.97f, 0.38f, 1, {-2.3f, -11.2f, -15.8f, -2.7f, -22.1f, -7.9f}, {0.0216f, 0.0454f, 0.0552f, 0.0672f, 0.089f, 0.1173f}, 1.0f, 1.0f, 0.0f, 650.2f, 3100.0f, 1.0f, 1.0f, 1.0f, 391.9f, 4400.0f, 2.0f, -2.8f, 0.0f},
    {"Large Theater", "L Thtr", 2.2f, 0.74f, 0.63f, 23.5f, 6200.0f, 0.042f, 5200.0f, 0.97f, 0.5495f, 1, {-2.3f, -11.2f, -15.8f, -2.7f, -22.1f, -7.9f}, {0.0216f, 0.0454f, 0.0552f, 0.0672f, 0.089f, 0.1173f}, 1.0f, 1.0f, 0.0f, 650.2f, 3100.0f, 1.1f, 1.0f, 1.0f, 240.1f, 469.4f, -2.1f, 0.1f, 0.0f},
    {"Rich Hall", "RchHal", 2.0f, 0.47f, 0.7f, 20.9f, 8300.0f, 0.0261f, 8300.0f, 0.83f, 1.0f, 1, {-3.6f, -7.6f, -10.9f, -2.4f, -13.3f, -19.4f}, {0.0265f, 0.0553f, 0.0806f, 0.1015f, 0.1245f, 0.146f}, 0.95f, 0.582f, 0.0f, 430.0f, 3100.0f, 1.1f, 0.91f, 0.833f, 930.5f, 2500.0f, 0.0f, -1.0f, 0.0f},
    {"Concert Hall", "Cncert", 1.7f, 0.49f, 0.7f, 30.6f, 2800.0f, 0.0261f, 5200.0f, 1.0f, 1.0f, 1, {-3.6f, -7.6f, -10.9f, -2.4f, -13.3f, -19.4f}, {0.0265f, 0.0553f, 0.0806f, 0.1015f, 0.1245f, 0.146f}, 1.0f, 0.631f, 0.0f, 430.0f, 3100.0f, 1.0f, 1.0f, 1.0f, 430.0f, 3100.0f, 0.0f, 0.0f, 0.9f},
    {"Bright Hall", "BrHall", 1.7f, 0.49f, 0.65f, 15.5f, 10500.0f, 0.0261f, 10500.0f, 0.83f, 1.0f, 1, {-3.6f, -7.6f, -10.9f, -2.4f, -13.3f, -19.4f}, {0.0265f, 0.0553f, 0.0806f, 0.1015f, 0.1245f, 0.146f}, 1.0f, 0.537f, 0.0f, 383.8f, 3100.0f, 1.2f, 1.0f, 1.0f, 430.0f, 3100.0f, 0.0f, 0.0f, 0.0f},
    {"Church", "Church", 2.4f, 0.21f, 0.66f, 31.0f, 3400.0f, 0.0f, 3600.0f, 0.71f, 1.0f, 1, {-1.0f, -0.6f, -20.9f, -17.0f, -14.3f, -29.1f}, {0.0055f, 0.0223f, 0.054f, 0.0939f, 0.1153f, 0.2f}, 1.0f, 0.398f, 0.0f, 752.0f, 2500.0f, 1.0f, 1.4f, 1.0f, 498.0f, 3300.0f, 0.0f, 0.0f, 0.0f},
    {"Cathedral", "Cthdrl", 2.6f, 0.38f, 0.97f, 38.0f, 2500.0f, 0.03f, 2700.0f, 0.8f, 1.0f, 1, {-4.0f, -8.9f, -22.8f, -6.2f, -20.0f, -32.5f}, {0.0123f, 0.0645f, 0.0934f, 0.1292f, 0.2334f, 0.2869f}, 1.0f, 0.407f, 0.0f, 370.3f, 1000.0f, 1.1f, 2.0f, 1.6f, 498.0f, 3300.0f, 0.0f, 0.0f, 0.0f},
    {"Arena", "Arena", 2.5f, 0.57f, 0.58f, 27.7f, 5700.0f, 0.0408f, 5800.0f, 0.86f, 0.4519f, 1, {-1.7f, -1.2f, -18.8f, -15.4f, -27.3f, -32.2f}, {0.0296f, 0.0582f, 0.1385f, 0.1865f, 0.2935f, 0.3384f}, 1.0f, 1.0f, 0.0126f, 1100.0f, 4500.0f, 1.3f, 1.0f, 1.0f, 1200.0f, 4000.0f, 1.6f, 0.0f, 0.0f},
    {"Small Plate", "Sm Plt", 1.2f, 0.0f, 0.2f, 18.0f, 15900.0f, 0.002f, 10100.0f, 0.99f, 1.0f, 1, {-1.2f, -2.4f, -288.0f, -288.0f, -288.0f, -288.0f}, {0.11f, 0.152f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.11f, 0.631f, 0.0f, 885.0f, 2500.0f, 1.1f, 1.8f, 1.0f, 498.0f, 3300.0f, 0.0f, 0.0f, 0.0f},
    {"Medium Plate", "Md Plt", 1.5f, 0.36f, 0.47f, 20.5f, 13500.0f, 0.0f, 22000.0f, 0.87f, 1.0f, 0, {-288.0f, -288.0f, -288.0f, -288.0f, -288.0f, -288.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, 0.0f, 430.0f, 3100.0f, 1.0f, 1.0f, 1.0f, 430.0f, 3100.0f, 0.0f, 0.0f, 0.0f},
    {"Large Plate", "Lg Plt", 1.8f, 0.46f, 0.65f, 24.6f, 22000.0f, 0.0f, 13500.0f, 0.89f, 1.0f, 0, {-288.0f, -288.0f, -288.0f, -288.0f, -288.0f, -288.0f}, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, 0.0f, 430.0f, 3100.0f, 1.0f, 1.0f, 1.2f, 1100.0f, 5100.0f, 0.3f, 1.6f, 0.0f},
    {"Canyon", "Canyon", 6.0f, 0.49f, 0.7f, 34.6f, 2800.0f, 0.0261f, 5200.0f, 1.0f, 1.0f, 1, {-3.6f, -7.6f, -10.9f, -2.4f, -13.3f, -19.4f}, {0.0265f, 0.0553f, 0.0806f, 0.1015f, 0.1245f, 0.146f}, 1.0f, 0.631f, 0.0f, 430.0f, 3100.0f, 1.0f, 1.0f, 1.0f, 430.0f, 3100.0f, 0.0f, 0.0f, 0.9f},
    {"Supa Long", "SupLng", 10.0f, 0.38f, 0.97f, 38.0f, 2500.0f, 0.03f, 2700.0f, 0.8f, 1.0f, 1, {-4.0f, -8.9f, -22.8f, -6.2f, -20.0f, -32.5f}, {0.0123f, 0.0645f, 0.0934f, 0.1292f, 0.2334f, 0.2869f}, 1.0f, 0.407f, 0.0f, 370.3f, 1000.0f, 1.1f, 2.0f, 1.6f, 498.0f, 3300.0f, 0.0f, 0.0f, 0.0f},
    {"Early Reflect 1", "ER1", 0.3f, 0.0f, 0.2f, 9.0f, 6000.0f, 0.0f, 3000.0f, 0.72f, 0.3f, 1, {-1.2f, -2.4f, -14.0f, -14.0f, -19.0f, -19.0f}, {0.0121f, 0.0167f, 0.0258f, 0.0365f, 0.048f, 0.052f}, 1.0f, 1.0f, 0.0f, 484.0f, 3100.0f, 1.2f, 1.0f, 1.0f, 200.0f, 8400.0f, -2.2f, 0.0f, -2.0f},
    {"Early Reflect 2", "ER2", 0.221f, 0.55f, 0.73f, 6.9f, 4000.0f, 0.0028f, 3000.0f, 0.66f, 0.2f, 1, {-2.3f, -7.6f, -14.3f, -3.6f, -14.3f, -21.2f}, {0.0055f, 0.0146f, 0.0258f, 0.0365f, 0.047f, 0.0559f}, 0.8f, 1.0f, 0.0f, 484.0f, 3100.0f, 1.0f, 1.3f, 1.1f, 1100.0f, 4400.0f, -0.2f, -1.4f, 0.0f},
};
// clang-format on

/** Start of each delay line in the FIFO, and its room up to the next line, in samples. */
// clang-format off
inline constexpr int32_t cBases[24] = {0,     496,   928,    1728,   2384,   2480,   2592,   2800,
                                       3008,  3840,  4672,   37184,  78320,  79696,  80944,  87680,
                                       96656, 99904, 102320, 110416, 117088, 120112, 69696,  73824};
inline constexpr int32_t cLineRooms[24] = {496,  432,  800,  656,  96,   112,  208,  208,  832,  832,  32512, 32512,
                                        1376, 1248, 6736, 8976, 3248, 2416, 8096, 6672, 3024, 4530, 4128,  4496};
// clang-format on
/** Gather entry k: the packet word holding its length, and the line it reads. */
// clang-format off
inline constexpr int32_t cGatherWords[68] = {4,  5,  7,  8,  10, 11, 13, 14, 16, 17, 72,  73,  74,  75,  76, 77, 78,
                                             79, 84, 85, 86, 87, 97, 98, 89, 90, 92, 93, 94,  95,  99,  100, 103, 104,
                                             19, 30, 20, 31, 21, 32, 22, 33, 23, 34, 24, 35,  52,  66,  53,  67,  54, 68,
                                             101, 102, 36, 25, 37, 26, 38, 27, 39, 28, 40, 29, 62,  58,  63,  59};
inline constexpr int32_t cGatherLines[68] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 10, 11, 10, 11, 10,
                                             11, 22, 23, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 10, 11, 10, 11,
                                             10, 11, 14, 15, 14, 15, 14, 15, 16, 19, 18, 19, 20, 23, 22, 21, 22, 23,
                                             11, 10, 15, 14, 15, 14, 17, 16, 19, 18, 19, 18, 23, 20, 21, 22};
// clang-format on

/** The tone-and-decay taper through (0, 0.5), (0.5, 1), (1, 2). */
inline double Taper(double x)
{
    // Continuous at 0.5, where both branches give 1: a knob of 5 (x = 0.5) gives 1, 2 gives 0.7
    // and 8 gives 1.6, while anything below 0 or from 1 up is held at 0.5 or 2.
    if (x >= 1.0)
        return 2.0;
    if (x < 0.0)
        return 0.5;
    return x < 0.5 ? 0.5 + x : 1.0 + 2.0 * (x - 0.5);
}

/** The knobs in the parameters' real values, and the stem mode (2 mono, 1 mono to stereo, 0 stereo). */
struct Knobs
{
    // Packet scales decay, tone and mix by 0.1, so the defaults of 5 sit at the taper's middle
    // (factor 1) and an even mix of 0.5.
    int type = 6;
    float decay = 5.0f, tone = 5.0f, mix = 5.0f, preDelayMs = 0.0f;
    int stemMode = 0;
};

/** The packet as 348 words. */
struct Words
{
    // Zero-initialised, so any word Packet does not write, including the whole unused half of the
    // offset tables, stays 0.
    uint32_t w[348] = {};
    void F(int n, float v) { std::memcpy(&w[n], &v, 4); }
    void I(int n, int32_t v) { std::memcpy(&w[n], &v, 4); }
    float F(int n) const
    {
        float v;
        std::memcpy(&v, &w[n], 4);
        return v;
    }
    int32_t I(int n) const
    {
        int32_t v;
        std::memcpy(&v, &w[n], 4);
        return v;
    }
    // The static_assert ties the word count to the struct's size, so a layout change fails to
    // compile instead of misplacing words.
    Reverb::SLumbraneCoefs Coefs() const
    {
        static_assert(sizeof(Reverb::SLumbraneCoefs) == sizeof w);
        Reverb::SLumbraneCoefs k;
        std::memcpy(&k, w, sizeof w);
        return k;
    }
};

/** First-order shelf (single precision): a = {1, a1}, b = {b0, b1}. */
inline void Shelf(float frequency, float lowGain, float highGain, float fs, float a[2], float b[2])
{
    // The corner is pre-warped with tan and capped at 21000 Hz, keeping the tan argument below
    // pi/2 at 48 kHz; the DC gain works out to p / e2 = lowGain and the Nyquist gain to q / q2 =
    // highGain.
    const float e = std::tan(std::min(frequency, 21000.0f) / (fs * 0.5f) * 1.5707964f);
    const float p = e * std::sqrt(lowGain), q = std::sqrt(highGain);
    const float e2 = e / std::sqrt(lowGain), q2 = 1.0f / q, g = e2 + q2;
    a[0] = 1.0f, a[1] = (e2 - q2) / g;
    b[0] = (p + q) / g, b[1] = (p - q) / g;
}

/** Three-band shelving biquad (double precision, stored as float). */
inline void Paragraphic(double lo, double mid, double hi, double lowCorner, double highCorner, double fs,
                        float a[3], float b[3])
{
    // g shifts both corners together: it is 1 when lo equals hi or when mid is the geometric mean
    // of lo and hi, and otherwise lo / hi raised to a power of at most a quarter in magnitude,
    // since tanh stays within ±1.
    const double g = std::pow(lo / hi, 0.25 * std::tanh(std::log(mid / std::sqrt(lo * hi))));
    const double h = std::tan(std::min(g * lowCorner, 21000.0) / (fs * 0.5) * cPi / 2.0);
    const double l = std::tan(std::min(g * highCorner, 21000.0) / (fs * 0.5) * cPi / 2.0);
    // At DC the response is hh / m = lo and at Nyquist ll / o = hi; with all three gains 1 the
    // numerator equals the denominator and the filter is the identity.
    const double m = h / std::sqrt(lo), o = 1.0 / (l * std::sqrt(hi)), r = 1.0 / std::sqrt(mid);
    const double t = 1.0 / (m + r + o);
    a[0] = 1.0f, a[1] = static_cast<float>((2 * m - 2 * o) * t), a[2] = static_cast<float>((m - r + o) * t);
    const double hh = h * std::sqrt(lo), ll = std::sqrt(hi) / l;
    b[0] = static_cast<float>((hh + std::sqrt(mid) + ll) * t);
    b[1] = static_cast<float>((2 * hh - 2 * ll) * t);
    b[2] = static_cast<float>((hh - std::sqrt(mid) + ll) * t);
}

/** The one-pole low-pass words (a1, b0, b1) for a cutoff at fs. */
inline void OnePole(Words& k, int word, float cutoff, float fs)
{
    // The cutoff is pre-warped with tan and clamped to half the rate and to 21000 Hz; b0 = b1 puts
    // a zero at Nyquist and makes the DC gain exactly 1. A 12000 Hz cutoff gives f = tan(pi/4) =
    // 1, so a1 = 0 and b0 = b1 = 0.5.
    const double f = std::tan(std::min({double(fs) / 2.0, double(cutoff), 21000.0}) / (fs / 2.0) * cPi / 2.0);
    k.F(word, static_cast<float>((f - 1.0) / (f + 1.0)));
    k.F(word + 1, static_cast<float>(f / (f + 1.0)));
    k.F(word + 2, static_cast<float>(f / (f + 1.0)));
}

/**
 * The packet for the knobs. `half` is the offset-table half this computation writes (the selector word
 * becomes it); the other half is left 0.
 */
inline Words Packet(const Knobs& knobs, int half = 1)
{
    // An out-of-range type falls back to row 0 instead of reading past the table.
    const Room& row = cRooms[knobs.type >= 0 && knobs.type < 25 ? knobs.type : 0];
    Words k;
    const float fs = 48000.0f;
    // The knob-scaled values.
    const auto lateLevel = static_cast<float>(static_cast<double>(row.lateLevel) * 3.1622776601683795);
    // The pre-delay knob in seconds, added both to the room's pre-delay and to its reflection
    // offset, so the early taps and the reflections move together.
    const float p = knobs.preDelayMs * 0.001f;
    const float preDelay = row.preDelay + p;
    const float reflectionOffset = p + row.reflectionOffset;
    // The decay knob scales the room's decay time through the taper, and the tone taper scales
    // both the output and the tank cutoffs.
    const auto decayTime = static_cast<float>(Taper(knobs.decay * 0.1f) * row.decay);
    const float toneTaper = static_cast<float>(Taper(knobs.tone * 0.1f));
    const float outputCutoff = row.outputCutoff * toneTaper;
    const float tankCutoff = toneTaper * row.tankCutoff;
    const float mix = knobs.mix * 0.1f;

    // 1. Scale.
    const float s = ((row.size - 2.0f) * 8.0f / 9.0f) - 1.0f;
    const float u = (fs / 44100.0f) * ((4.0f + s) / 35.0f);
    // Truncates toward zero, as does every int32 cast below.
    const auto len = [u](float n) { return static_cast<int32_t>(n * u); };
    // 2. Decay gain.
    double D =
        decayTime < 0.0f ? 0.9999999999 : std::max(std::pow(10.0, -0.5403125435113907 * u / decayTime), 1e-6);
    // With decay time 1.1 s and u 0.563, D is about 10^-0.277, roughly 0.529. Zero time pins D to
    // the 1e-6 floor and negative times to the fixed 0.9999999999.
    if (decayTime == 0.0f)
        D = 1e-6;
    // D is stored as a double across words 296 and 297, keeping its full precision.
    std::memcpy(&k.w[296], &D, 8);
    // 3. Levels.
    k.F(298, std::min(2.0f * mix, 1.0f));
    // The two levels cross at mix 0.5, where both are 1; mix 1 gives 1 and 0, mix 0 gives 0 and 1.
    k.F(299, std::min(2.0f * (1.0f - mix), 1.0f));
    // 4. Input matrix.
    const bool monoIn = knobs.stemMode == 1 || knobs.stemMode == 2;
    // Stem modes 1 and 2 both count as mono input, making word 1 one and word 3 zero; stereo swaps
    // them, and words 0 and 2 are fixed at 1 and 0.
    k.F(0, 1.0f), k.F(1, monoIn ? 1.0f : 0.0f), k.F(2, 0.0f), k.F(3, monoIn ? 0.0f : 1.0f);
    // 5. Diffusion.
    const double v = row.diffusion;
    // o ramps from 0 to 1 as diffusion goes from 0 to 0.5, then m ramps from 0 to 1 up to
    // diffusion 1; Medium Room's 0.65 gives o = 1 and m = 0.3.
    const double o = v > 0.5 ? 1.0 : 2.0 * v;
    const double m = 2.0 * (v - 0.5) > 0.0 ? 2.0 * (v - 0.5) : 0.0;
    k.F(6, static_cast<float>(0.738325400761949 * o));
    k.F(9, static_cast<float>(0.6211731059446796 * o));
    k.F(12, static_cast<float>(0.754424475236658 * m));
    k.F(15, static_cast<float>(0.7071067811865476 * m));
    k.F(18, static_cast<float>(0.7071067811865476 * m));
    // 6. Input all-pass lengths.
    const auto doubled = [](float x)
    {
        // Doubles until the length reaches 32, then truncates: 37.7 stays and gives 37, while 20
        // becomes 40.
        while (x < 32.0f)
            x *= 2.0f;
        return static_cast<int32_t>(x);
    };
    // Words 4, 5, 10, 11, 16 and 17 are doubled up to the minimum, 7 and 8 are only scaled, and 13
    // and 14 below are fixed lengths that ignore u.
    k.I(4, doubled(437.0f * u)), k.I(5, doubled(378.0f * u));
    k.I(7, len(717.0f)), k.I(8, len(592.0f));
    k.I(10, doubled(67.0f * u)), k.I(11, doubled(96.0f * u));
    k.I(13, 157), k.I(14, 133);
    k.I(16, doubled(237.0f * u)), k.I(17, doubled(293.0f * u));
    // 7. Pre-delay.
    const int32_t P = std::max(static_cast<int32_t>(preDelay * fs), 32);
    const auto pf = static_cast<float>(P);
    // 8, 9. Early taps.
    const float w0 = 25.0f + s * 230.0f / 32.0f;
    const float w = (row.earlySpread * w0 + 28.0f) / w0;
    const float wu = w * u;
    // The first tap sits one sample past the pre-delay; the others add a fixed multiple of wu, and
    // every other one adds 1 before truncation.
    const int32_t early[8] = {P + 1,
                              static_cast<int32_t>(762.0f * wu + pf + 1.0f),
                              static_cast<int32_t>(2075.0f * wu + pf),
                              static_cast<int32_t>(3903.0f * wu + pf + 1.0f),
                              static_cast<int32_t>(7077.0f * wu + pf),
                              static_cast<int32_t>(11707.0f * wu + pf + 1.0f),
                              static_cast<int32_t>(14272.0f * wu + pf),
                              static_cast<int32_t>(17997.0f * wu + pf + 1.0f)};
    // 10. Early-tap gains.
    // clang-format off
    static constexpr double poly[4][10] = {
        {216.728897602116, -893.7162841228816, 1453.861252454868, -1143.838839866748, 397.4711581190424,
         -6.423472594447887, -27.77795968333712, 3.597486414743433, -0.0713061507091023, 0.1846237448582234},
        {-161.1929864150473, 462.7493924385335, -322.6225118668485, -270.4222724584431, 520.9325773547658,
         -291.2504734876999, 65.48515115753509, -3.867354885727158, 0.2223707527729807, -0.0007280550878686463},
        {92.04863607539008, -245.5308333367188, 113.9383338579953, 262.6988353649459, -387.8960834320542,
         214.4577284118578, -56.72743141578751, 7.397876382032352, -0.2889543960835574, 0.0008521612453826453},
        {77.89265315311837, -251.2124004452585, 289.0539963785088, -114.2834581473603, -35.87038151224505,
         50.4927637469758, -19.09334744683677, 3.363579404839841, -0.1793058391744095, 0.0009148821995958193}};
    // clang-format on
    float earlyGain[4];
    // Each pair's gain is a degree-9 polynomial in earlyShape evaluated by Horner's rule from the
    // highest power; at shape 0 only the last coefficient remains, and the result is doubled.
    for (int pair = 0; pair < 4; ++pair)
    {
        double sum = 0.0;
        for (double c : poly[pair])
            sum = sum * row.earlyShape + c;
        earlyGain[pair] = static_cast<float>(2.0 * sum);
    }
    // 11. The limit.
    for (int t = 0; t < 8; ++t)
    {
        int32_t length = early[t];
        // A tap longer than 32508 is cut to 32508 and its pair's gain (index t / 2) zeroed; this
        // loop must run before the gains are written to words 80 to 83.
        if (length > 32508)
            length = 32508, earlyGain[t / 2] = 0.0f;
        k.I(72 + t, length);
    }
    for (int pair = 0; pair < 4; ++pair)
        k.F(80 + pair, earlyGain[pair]);
    // 12. Cross-feed.
    k.I(84, len(3747.0f)), k.I(85, len(4110.0f));
    // 13. Output-tap lengths.
    k.I(19, static_cast<int32_t>(27.0f * u + pf));
    // Words 19 and 30 follow the pre-delay; every other output tap is a scaled length alone.
    k.I(30, static_cast<int32_t>(28.0f * u + pf + 1.0f));
    const struct
    {
        int word;
        float n;
    } taps[] = {{20, 269},  {21, 3196}, {22, 5988}, {23, 2966}, {24, 4735}, {25, 2032}, {26, 4601},
                {27, 1483}, {28, 2248}, {29, 6717}, {31, 880},  {32, 4388}, {33, 804},  {34, 379},
                {35, 3859}, {36, 2887}, {37, 6318}, {38, 844},  {39, 2046}, {40, 5507}, {53, 1177},
                {54, 3775}, {58, 2108}, {59, 2912}, {62, 1762}, {63, 2402}, {67, 792},  {68, 3187}};
    for (const auto& t : taps)
        k.I(t.word, len(t.n));
    // Floored at 32 for small rooms: 73 * u drops below 32 once u is under about 0.44.
    k.I(52, std::max(len(73.0f), 32));
    k.I(66, std::max(len(47.0f), 32));
    // 14. Output-tap gains.
    const float G = lateLevel;
    // The direct tap fades linearly to nothing at earlyShape 0.25 and stays 0 above.
    const float direct = 1.0f - 4.0f * row.earlyShape;
    k.F(41, direct > 0.0f ? 0.15f * direct * G : 0.0f);
    // clang-format off
    const struct
    {
        int word;
        double g;
    } gains[] = {{42, 1.0},       {43, 1.0},       {44, 0.75},      {45, -0.6645580775934666},
                 {46, 0.5118035291122383}, {47, -1.0}, {48, 0.75},   {49, 0.6645580775934666},
                 {50, -0.6645580775934666}, {51, 0.5118035291122383}, {55, 0.972133}, {56, -0.970123},
                 {57, 0.733618}, {60, -0.952003}, {61, 0.713997},   {64, 0.731608},  {65, -0.974478},
                 {69, -0.970788}, {70, 0.972965}, {71, 0.731943}};
    // clang-format on
    for (const auto& g : gains)
        k.F(g.word, static_cast<float>(g.g * G));
    // 15. Tank all-passes.
    k.I(86, len(1251.0f)), k.I(87, len(1135.0f));
    k.I(89, len(2210.0f)), k.I(90, len(2191.0f));
    k.I(94, len(2763.0f)), k.I(95, len(4148.0f));
    k.I(92, len(7400.0f)), k.I(93, len(6100.0f));
    k.I(97, len(6162.0f)), k.I(98, len(8216.0f));
    // The coefficient follows -2D up to D = 0.25 and holds at -0.5 above; with D about 0.529 it is
    // -0.5.
    const float c12 = D < 0.25 ? static_cast<float>(-2.0 * D) : -0.5f;
    k.F(88, c12), k.F(91, c12);
    // Word 96 uses the excess of D over 0.5 the same way: D = 0.529 gives E = 0.029 and a
    // coefficient of -0.058.
    const double E = D - 0.5 > 0.0 ? D - 0.5 : 0.0;
    k.F(96, E < 0.25 ? static_cast<float>(-2.0 * E) : -0.5f);
    // 16. Tank one-poles.
    OnePole(k, 300, tankCutoff, fs);
    OnePole(k, 303, tankCutoff, fs);
    // 17. Damping biquad.
    const double gl = std::pow(D, 1.0 / row.lowRatio), gm = std::pow(D, 1.0 / row.midRatio),
                 gh = std::pow(D, 1.0 / row.highRatio), hm = std::sqrt(gm);
    // The two shelves split the middle gain gm as hm * hm: the first runs from gl / hm to hm, the
    // second from hm to gh / hm, so the cascade gives gl at DC, gh at Nyquist and about gm between
    // the crossovers.
    float a1[2], b1[2], a2[2], b2[2];
    Shelf(row.lowCrossover, static_cast<float>(static_cast<float>(gl) / hm), static_cast<float>(hm), fs, a1,
          b1);
    Shelf(row.highCrossover, static_cast<float>(hm), static_cast<float>(static_cast<float>(gh) / hm), fs, a2,
          b2);
    // Both shelves have a[0] = 1, so a0 is 1; the cascade's products are taken in double before
    // narrowing.
    const double a0 = double(a1[0]) * a2[0];
    const float damping[5] = {static_cast<float>((double(a1[0]) * a2[1] + double(a1[1]) * a2[0]) / a0),
                              static_cast<float>(double(a1[1]) * a2[1] / a0),
                              static_cast<float>(double(b1[0]) * b2[0] / a0),
                              static_cast<float>((double(b1[0]) * b2[1] + double(b1[1]) * b2[0]) / a0),
                              static_cast<float>(double(b1[1]) * b2[1] / a0)};
    // Six identical copies at stride 5, words 306 to 335, each ordered a1, a2, b0, b1, b2.
    for (int copy = 0; copy < 6; ++copy)
        for (int i = 0; i < 5; ++i)
            k.F(306 + 5 * copy + i, damping[i]);
    // 18. Early reflections.
    const float R = row.reflectionsOn ? row.reflectionLevel : 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        const float t = row.reflectionTimes[i] * row.reflectionTimeScale + reflectionOffset;
        // Reflections 1, 2 and 5 add one sample before truncation.
        const bool plusOne = i == 1 || i == 2 || i == 5;
        int32_t length = std::max(static_cast<int32_t>(t * fs + (plusOne ? 1.0f : 0.0f)), 32);
        // Levels under -48 dB are pushed to -288 dB, which leaves a gain near 10^-14.4 times R
        // rather than exactly 0.
        const float dB = row.reflectionLevels[i] < -48.0f ? -288.0f : row.reflectionLevels[i];
        float gain = static_cast<float>(std::pow(10.0, dB / 20.0) * R);
        // Past 32508 samples the reflection is cut to 32508 and silenced, as the early taps are.
        if (length > 32508)
            length = 32508, gain = 0.0f;
        k.I(99 + i, length);
        k.F(105 + i, gain);
    }
    // 19. Output one-poles.
    OnePole(k, 336, outputCutoff, fs);
    OnePole(k, 339, outputCutoff, fs);
    // 20. EQ.
    float a[3], b[3];
    Paragraphic(std::pow(10.0, row.eqLowGain / 20.0), std::pow(10.0, row.eqMidGain / 20.0),
                std::pow(10.0, row.eqHighGain / 20.0), row.eqLowCorner, row.eqHighCorner, fs, a, b);
    // a[0] is 1, so these divisions leave the values as they are.
    k.F(342, static_cast<float>(a[1] / double(a[0])));
    k.F(343, static_cast<float>(a[2] / double(a[0])));
    k.F(344, static_cast<float>(b[0] / double(a[0])));
    k.F(345, static_cast<float>(b[1] / double(a[0])));
    k.F(346, static_cast<float>(b[2] / double(a[0])));
    // 21. Offset tables, in the half this computation writes.
    for (int e = 0; e < 68; ++e)
        k.I(112 + 68 * half + e, 4 * (cBases[cGatherLines[e]] + k.I(cGatherWords[e]) - 16));
    // The gather loop above fills words from 112 + 68 * half with 4 * (base + length - 16),
    // reading lengths written earlier, so this step must come last; this loop fills words from 248
    // + 24 * half with the bases times four. For half 1 that is words 180 to 247 and 272 to 295.
    for (int line = 0; line < 24; ++line)
        k.I(248 + 24 * half + line, 4 * cBases[line]);
    // The selector word names the half just written; the other half keeps its zeros.
    k.I(111, half);
    return k;
}
} // namespace LumbraneNumbers
