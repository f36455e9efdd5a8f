/*
 * Sets a state block up from a seed. The block is cleared, then only the resampler of the host
 * rate's range is reset. The dispersion set is chosen from the family rate, and the driver and
 * pickup biquad cascades are packed from it. Each smoother starts at the seed's own coefficient
 * targets rather than at zero. Finally the FIFO byte offsets are written.
 */
#include "Brettle_State.h"

#include "Ferrow_Smoothing.h"

#include <cstring>

namespace Reverb
{
namespace
{
/** The b0 of each section taken out into the cascade's gain, the rest kept as (B1, B2, A1, A2). */
SBrettleCascade Cascade(const SBrettleSection* sections, float extraGain) noexcept
{
    SBrettleCascade c{};
    c.mGain = extraGain;
    for (int s = 0; s < 4; ++s)
    {
        const SBrettleSection& q = sections[s];
        // The cascade gain is the extra gain times every section's b0, and the numerator terms are
        // rescaled by b0 to match.
        c.mGain *= q.b0;
        c.mSections[s][0] = q.b1 / q.b0;
        c.mSections[s][1] = q.b2 / q.b0;
        c.mSections[s][2] = q.A1;
        c.mSections[s][3] = q.A2;
    }
    return c;
}
} // namespace

bool ResetBrettleState(SBrettleState& s, const SBrettleStateSeed& seed) noexcept
{
    std::memset(&s, 0, sizeof s);
    const int32_t r = seed.mSampleRate;
    // 51001..102000 (88.2/96 kHz) uses the 2x resampler and 102001..204000 the 4x one; any other
    // rate, 0 included, resets neither.
    if (r >= 51001 && r <= 102000)
        s.m2x.Reset();
    else if (r >= 102001 && r <= 204000)
        s.m4x.Reset();

    constexpr float cRotations[3][2] = {{0.98868f, 0.15f}, {0.3f, 0.9539f}, {0.2f, 0.97979f}};
    std::memcpy(s.mRotations, cRotations, sizeof cRotations);
    s.mFilterSet = BrettleFilterSet(seed.mFamilyRate);
    const SBrettleSection* driver = BrettleDriverSet(s.mFilterSet);
    // The first four sections form the driver cascade and the next four the pickup cascade.
    s.mCascades[0] = Cascade(driver, 0.70710677f);
    s.mCascades[1] = Cascade(driver + 4, 1.0f);

    // 0.04 s at the core's block rate (one step per 16 samples).
    float c = 0.0f, d = 0.0f;
    // The block rate is the family rate / 16, so 48000 gives 3000 steps a second and 0.04 s spans
    // about 120 steps.
    Ferrow::SetSmoothingCoeffs(c, d, seed.mFamilyRate * 0.0625f, 0.04f);
    SBrettleCoefs start{};
    CalculateBrettleCoefs(seed.mFamilyRate, seed.mDecay, seed.mTone, seed.mLengths, start);
    // The order must match EBrettleSmoother: wet, four line gains, pole, then the twelve one-pole
    // b values.
    const float targets[cBrettleSmoothers] = {seed.mWet,           start.mLineGains[0],  start.mLineGains[3],
                                              start.mLineGains[8], start.mLineGains[11], start.mPole,
                                              start.mOnePoleB[0],  start.mOnePoleB[1],   start.mOnePoleB[2],
                                              start.mOnePoleB[3],  start.mOnePoleB[4],   start.mOnePoleB[5],
                                              start.mOnePoleB[6],  start.mOnePoleB[7],   start.mOnePoleB[8],
                                              start.mOnePoleB[9],  start.mOnePoleB[10],  start.mOnePoleB[11]};
    for (int i = 0; i < cBrettleSmoothers; ++i)
        s.mSmoothers[i] = {targets[i], d};
    s.mBypassCoef = 2.0f * d;

    return SetBrettleLineOffsets(s, seed.mLengths);
}

bool SetBrettleLineOffsets(SBrettleState& s, const int32_t (&lengths)[cBrettleLines]) noexcept
{
    int32_t read[cBrettleLines], write[cBrettleLines];
    const bool fits = BrettleLineOffsets(lengths, read, write);
    for (int k = 0; k < cBrettleLines; ++k)
    {
        // Sample offsets become byte offsets (4 bytes a float), so 100 samples gives 400. They are
        // written whether or not every line fits.
        s.mGatherOffsets[k] = 4 * read[k];
        s.mScatterOffsets[k] = 4 * write[k];
    }
    return fits;
}
} // namespace Reverb
