// The input rule every model applies first: non-finite, subnormal and zero samples are silence (+0), absurd
// magnitudes are bounded, every other normal number passes bit for bit.
#include "QVR_Finite.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
bool SameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FiniteInput, NonFiniteSamplesBecomeSilenceAndHugeOnesAreBounded)
{
    EXPECT_TRUE(SameBits(QVR::FiniteOrZero(std::nanf("")), 0.0f));
    EXPECT_TRUE(SameBits(QVR::FiniteOrZero(-std::nanf("")), 0.0f));
    EXPECT_TRUE(SameBits(QVR::FiniteOrZero(INFINITY), 0.0f));
    EXPECT_TRUE(SameBits(QVR::FiniteOrZero(-INFINITY), 0.0f));
    EXPECT_EQ(QVR::FiniteOrZero(FLT_MAX), QVR::cInputLimit);
    EXPECT_EQ(QVR::FiniteOrZero(-1e30f), -QVR::cInputLimit);
    EXPECT_EQ(QVR::FiniteOrZero(std::nextafter(QVR::cInputLimit, INFINITY)), QVR::cInputLimit);
}

// Zeros and subnormals (exponent bits all zero) enter as +0, the one bit pattern of silence; the normal
// numbers on either side of that range pass unchanged. Each case goes through the scalar rule, and through
// the four-lane block form in every lane position (and in the one-by-one tail).
TEST(FiniteInput, SubnormalsAndZerosBecomePlusZeroAndNormalsPassBitForBit)
{
    struct SCase
    {
        float in;
        float out;
    };
    const float smallestSubnormal = 1.40129846e-45f, largestSubnormal = 1.17549421e-38f,
                smallestNormal = 1.17549435e-38f;
    const SCase cases[] = {
        {0.0f, 0.0f},
        {-0.0f, 0.0f},
        {smallestSubnormal, 0.0f},
        {-smallestSubnormal, 0.0f},
        {1e-39f, 0.0f},
        {-1e-39f, 0.0f},
        {largestSubnormal, 0.0f},
        {-largestSubnormal, 0.0f},
        {smallestNormal, smallestNormal},
        {-smallestNormal, -smallestNormal},
        {std::nextafter(smallestNormal, 1.0f), std::nextafter(smallestNormal, 1.0f)},
        {3e-20f, 3e-20f},
        {-1e-30f, -1e-30f},
        {0.1f, 0.1f},
        {-0.7071068f, -0.7071068f},
    };
    ASSERT_EQ(smallestNormal, FLT_MIN);
    ASSERT_EQ(std::nextafter(largestSubnormal, 1.0f), smallestNormal);
    ASSERT_EQ(std::nextafter(0.0f, 1.0f), smallestSubnormal);
    for (const SCase& c : cases)
    {
        EXPECT_TRUE(SameBits(QVR::FiniteOrZero(c.in), c.out)) << c.in << " gives " << QVR::FiniteOrZero(c.in);
        for (int lane = 0; lane < 5; ++lane)
        {
            std::vector<float> block(5, 0.25f), copied(5);
            block[static_cast<size_t>(lane)] = c.in;
            QVR::CopyFiniteOrZero(block.data(), copied.data(), 5);
            EXPECT_TRUE(SameBits(copied[static_cast<size_t>(lane)], c.out))
                << c.in << " in lane " << lane << " gives " << copied[static_cast<size_t>(lane)];
            EXPECT_EQ(copied[static_cast<size_t>((lane + 1) % 5)], 0.25f);
        }
    }
}

TEST(FiniteInput, EveryOtherSamplePassesBitForBit)
{
    const std::vector<float> samples = {FLT_MIN,          -FLT_MIN,         0.5f, -1.0f, 3.7f, 12345.678f,
                                        QVR::cInputLimit, -QVR::cInputLimit};
    std::vector<float> copied(samples.size());
    QVR::CopyFiniteOrZero(samples.data(), copied.data(), static_cast<int>(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_TRUE(SameBits(copied[i], samples[i])) << samples[i];

    std::vector<float> inPlace = {std::nanf(""), 0.25f, INFINITY};
    QVR::CopyFiniteOrZero(inPlace.data(), inPlace.data(), 3);
    EXPECT_EQ(inPlace, (std::vector<float>{0.0f, 0.25f, 0.0f}));
}
} // namespace
