/*
 * Holds the resampler coefficients and sets up a zeroed state block for a host rate and input. The
 * rate chooses which resamplers get coefficients, and the base rate picks the phase table whose
 * row 0 starts the sections. The seed carries the parameter object's last packet values, so a new
 * state continues from them.
 */
#include "Undalis_State.h"

#include "Undalis_PhaseTables.h"

#include <cmath>

namespace Undalis
{
const float c48kTo96kCoefs[24] = {0.13655935f,    0.41191787f,   -0.006033781f, -0.10032246f,  0.10658104f,
                                  -0.08360735f,   0.05563148f,   -0.031865373f, 0.013494684f,  -0.005996171f,
                                  -0.0076555675f, 0.0032973476f, 0.028619992f,  0.31202653f,   0.28392315f,
                                  -0.18554737f,   0.08117758f,   -0.017564401f, -0.014671327f, 0.026568467f,
                                  -0.02741611f,   0.020264132f,  -0.018854987f, 0.0034754106f};
const float c48kTo192kCoefs[24] = {0.17147627f,    0.1266027f,    -0.07795566f,  0.03895601f,   -0.016257435f,
                                   0.0054394808f,  0.11017452f,   0.19910778f,   -0.080464326f, 0.030874649f,
                                   -0.0103546465f, 0.0010131251f, 0.055517323f,  0.2319754f,    -0.039813407f,
                                   -0.0002713221f, 0.006200492f,  -0.004859785f, 0.019985639f,  0.21907358f,
                                   0.03704883f,    -0.043729257f, 0.026804402f,  -0.012524242f};

void ResetUndalisState(SUndalisState& s, float sampleRate, bool stereoInput,
                       const SUndalisSeed& seed) noexcept
{
    // The rate is truncated first: 96000 loads the 2:1 decimator, 192000 loads both channels' 4x
    // pairs, and 44100 or 48000 loads neither, leaving them zero.
    const double n = std::trunc(static_cast<double>(sampleRate));
    if (n >= 51001.0 && n <= 102000.0)
        s.mDown2Coefs.Init(c48kTo96kCoefs);
    else if (n >= 102001.0 && n <= 204000.0)
        for (int32_t ch = 0; ch < 2; ++ch)
        {
            s.mUp4Coefs[ch].Init(c48kTo192kCoefs);
            s.mDown4Coefs[ch].Init(c48kTo192kCoefs);
        }
    s.mUp2Coefs.Init(c48kTo96kCoefs); // the mono render's double rate, at every rate

    const float base = BaseRate(sampleRate);
    // Sixteen base-rate samples make a block, so a base rate of 48000 gives 3000 blocks per
    // second, the rate the smoothing factors are computed for.
    const float blockRate = base / static_cast<float>(cBaseBlock);
    s.mVolume = s.mVolumeSmoothed = seed.mVolume;
    s.mVolumeFactor = 0.5f * Modulation::CrossfadeCoefficient(blockRate); // 1 - c of a 0.04 s smoothing
    // The lamp itself stays at the zero volts of the cleared block.
    s.mLampLookup.Set(0.0f, cLampVolts, cLampRows);

    const float(*table)[cTableColumns] = PhaseFilterTable(stereoInput, base);
    // The ramps and pairs start on row 0, the coefficients of an unlit lamp.
    for (int32_t c = 0; c < cTableColumns; ++c)
        s.mRamp[c] = table[0][c];
    for (int32_t p = 0; p < 4; ++p)
    {
        const int32_t column = (p % 2) * 2; // pairs 0 and 2 on columns 0/1, pairs 1 and 3 on columns 2/3
        s.mPairs[p].mG1 = table[0][column];
        s.mPairs[p].mG2 = table[0][column + 1];
    }
    for (int32_t f = 0; f < 3; ++f)
    {
        SInputFilter& filter = s.mFilters[f];
        // The value and the coefficient both start at the seed, so the first block has nothing to
        // glide from.
        filter.mA1Value = filter.mA1 = seed.mFilters[f][0];
        filter.mB0Value = filter.mB0 = seed.mFilters[f][1];
        filter.mB1Value = filter.mB1 = seed.mFilters[f][2];
        filter.mA0 = 1.0f;
    }
    s.mLFOStep = seed.mLFORise;
    Modulation::ResetFrameValues(s.mFrame, seed.mBypass, seed.mOneMinusMix, blockRate);
}
} // namespace Undalis
