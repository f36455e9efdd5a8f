/*
 * Checks the smoothing helpers. SetSmoothingCoeffs writes a coefficient c and its complement 1 -
 * c, from a step rate and a time, for the one-pole smoother y = c * y + (1 - c) * x. GetBufferSize
 * chooses a block of 16, 32 or 64 samples from the sample rate.
 */
#include "Ferrow_Smoothing.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
struct CoeffCase
{
    float rate; ///< steps per second
    // The time in seconds in which the smoother closes ninety percent of a step.
    float time;
    float c;
    float oneMinusC;
};

std::ostream& operator<<(std::ostream& os, const CoeffCase& c)
{
    return os << c.rate << " steps/s, " << c.time << " s";
}

class SmoothingCoeffs : public ::testing::TestWithParam<CoeffCase>
{
};

TEST_P(SmoothingCoeffs, MatchKnownValues)
{
    float c = 0.0f, d = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, d, GetParam().rate, GetParam().time);
    EXPECT_NEAR(c, GetParam().c, 1e-5f);
    EXPECT_NEAR(d, GetParam().oneMinusC, 1e-5f);
    EXPECT_EQ(d, 1.0f - c);
}

// The values fit c = 0.1^(1 / (rate * time)). 44100/16 * 0.04 = 110.25 steps gives 0.97933, and 10
// * 0.1 = one step gives c = 0.1.
INSTANTIATE_TEST_SUITE_P(Values, SmoothingCoeffs,
                         ::testing::Values(CoeffCase{44100.0f / 16.0f, 0.04f, 0.97933f, 0.02067f},
                                           CoeffCase{48000.0f / 16.0f, 0.04f, 0.980997f, 0.019003f},
                                           CoeffCase{10.0f, 0.1f, 0.1f, 0.9f}));

TEST_P(SmoothingCoeffs, ASmootherClosesNinetyPercentOfAStepInTheGivenTime)
{
    float c = 0.0f, d = 0.0f;
    Ferrow::SetSmoothingCoeffs(c, d, GetParam().rate, GetParam().time);
    // Rounded to whole steps (110.25 becomes 110), which leaves y slightly off 0.9 but inside the
    // 2e-3 tolerance.
    const int steps = static_cast<int>(GetParam().rate * GetParam().time + 0.5f);
    float y = 0.0f;
    for (int i = 0; i < steps; ++i)
        y = c * y + d * 1.0f;
    EXPECT_NEAR(y, 0.9f, 2e-3f);
}

struct BlockCase
{
    float sampleRate;
    int32_t block;
};

std::ostream& operator<<(std::ostream& os, const BlockCase& c)
{
    return os << c.sampleRate << " Hz";
}

class BufferSize : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(BufferSize, FollowsTheRateFamily)
{
    EXPECT_EQ(Ferrow::GetBufferSize(GetParam().sampleRate), GetParam().block);
}

// The 16/32 boundary lies between 51000.9 and 51001 Hz, and the 32/64 boundary between 102000 and
// 102001 Hz. 0 Hz gets 16, but -1 Hz gets 64.
INSTANTIATE_TEST_SUITE_P(Rates, BufferSize,
                         ::testing::Values(BlockCase{44100.0f, 16}, BlockCase{48000.0f, 16},
                                           BlockCase{51000.0f, 16}, BlockCase{51000.9f, 16},
                                           BlockCase{51001.0f, 32}, BlockCase{88200.0f, 32},
                                           BlockCase{96000.0f, 32}, BlockCase{102000.0f, 32},
                                           BlockCase{102001.0f, 64}, BlockCase{176400.0f, 64},
                                           BlockCase{192000.0f, 64}, BlockCase{0.0f, 16},
                                           BlockCase{-1.0f, 64}, BlockCase{1.0e12f, 64}));
} // namespace
