// The spring reverb's line lengths, their place in the FIFO, and the packet's gains and tone filter.
#include "Brettle_Coefs.h"

#include <cmath>

namespace Reverb
{
// Compares exact float values. Any other rate comes back unchanged, e.g. 32000 gives 32000.
float BrettleFamilyRate(float sampleRate) noexcept
{
    if (sampleRate == 44100.0f || sampleRate == 88200.0f || sampleRate == 176400.0f)
        return 44100.0f;
    if (sampleRate == 48000.0f || sampleRate == 96000.0f || sampleRate == 192000.0f)
        return 48000.0f;
    return sampleRate;
}

void BrettleLineLengths(float familyRate, int32_t (&lengths)[cBrettleLines]) noexcept
{
    // Two springs of eight lines: four short ones around a base length and four long ones.
    const auto t1 = static_cast<int32_t>(static_cast<float>(28.8 * familyRate) * 0.001);
    const auto t2 = static_cast<int32_t>(static_cast<float>(37.2 * familyRate) * 0.001);
    // clang-format off
    constexpr float factors[cBrettleLines] = {0.465f, 0.5f,   0.535f, 0.515f, 1.573f, 1.773f, 2.113f, 2.413f,
                                              0.455f, 0.5f,   0.545f, 0.53f,  1.413f, 1.613f, 1.873f, 2.373f};
    // clang-format on
    for (int k = 0; k < cBrettleLines; ++k)
        lengths[k] = static_cast<int32_t>(static_cast<float>(k < 8 ? t1 : t2) * factors[k]);
}

bool BrettleLineOffsets(const int32_t (&lengths)[cBrettleLines], int32_t (&readOffsets)[cBrettleLines],
                        int32_t (&writeOffsets)[cBrettleLines]) noexcept
{
    constexpr int32_t cFifo = 0x8000;
    // (cursor | 15) + 1 is the next multiple of 16 strictly above cursor. The start 0x7FF0 gives a
    // first write offset of 0x8000; with length 642 the read offset is 32174 and the next write
    // offset is 32144.
    int32_t cursor = 0x7FF0;
    bool inside = true;
    for (int k = 0; k < cBrettleLines; ++k)
    {
        if (cursor >= 16)
            cursor = (cursor | 15) + 1;
        writeOffsets[k] = cursor;
        readOffsets[k] = cursor + 48 - lengths[k];
        // Only read offsets are checked. Every line is still placed after a failure, and a cursor
        // below 16 is used unrounded.
        inside = inside && readOffsets[k] >= 0 && readOffsets[k] < cFifo;
        cursor = readOffsets[k] - 32;
    }
    return inside;
}

void CalculateBrettleCoefs(float familyRate, float decay, float tone, const int32_t (&lengths)[cBrettleLines],
                           SBrettleCoefs& out) noexcept
{
    const float reverbTime = 4.4f * decay + 1.0f;
    // The gain is 10^(−3 × length / (T × rate)), so the gains compound to −60 dB over T seconds of
    // passes. At decay 0 (T = 1 s) and 48000 Hz, length 642 gives 10^−0.040 ≈ 0.912.
    const double e = -3.0 / (static_cast<double>(reverbTime) * familyRate);
    for (int k = 0; k < cBrettleLines; ++k)
        out.mLineGains[k] =
            static_cast<float>(std::pow(10.0, lengths[k] * e)); // -60 dB after the reverb time

    constexpr double cTwoPi = 6.283185307179586;
    const double f = 13800.0 * tone + 3200.0;
    // At tone 0 and 48000 Hz: f = 3200 and p = e^−0.419 ≈ 0.658, so mToneB ≈ 0.342 and mToneA ≈
    // −0.658.
    const double p = std::exp(-cTwoPi * f / familyRate);
    out.mToneB = static_cast<float>(1.0 - p);
    out.mToneA = static_cast<float>(-p);
    double w = 1.0 - p;
    // A cutoff at or below 0 or at or above Nyquist turns the low-pass off. At 48000 Hz this
    // happens for tone ≥ about 1.507, for example.
    if (f <= 0.0 || f >= familyRate / 2.0)
    {
        out.mToneB = 1.0f;
        out.mToneA = 0.0f;
        out.mPole = 0.0f;
        w = 1.0;
    }
    else
        out.mPole = static_cast<float>(-p);
    // Each one-pole takes its line's float-rounded gain times w. With the filter off, w is 1, so
    // each value equals the line gain.
    for (int i = 0; i < cBrettleOnePoles; ++i)
        out.mOnePoleB[i] = static_cast<float>(w * out.mLineGains[cBrettleOnePoleLines[i]]);
}
} // namespace Reverb
