// The input rule every model applies first: non-finite samples are silence, absurd magnitudes are bounded,
// everything else passes bit for bit.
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

TEST(FiniteInput, EveryOtherSamplePassesBitForBit)
{
    const std::vector<float> samples = {0.0f,  -0.0f, 1e-45f,     -FLT_MIN,         0.5f,
                                        -1.0f, 3.7f,  12345.678f, QVR::cInputLimit, -QVR::cInputLimit};
    std::vector<float> copied(samples.size());
    QVR::CopyFiniteOrZero(samples.data(), copied.data(), static_cast<int>(samples.size()));
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_TRUE(SameBits(copied[i], samples[i])) << samples[i];

    std::vector<float> inPlace = {std::nanf(""), 0.25f, INFINITY};
    QVR::CopyFiniteOrZero(inPlace.data(), inPlace.data(), 3);
    EXPECT_EQ(inPlace, (std::vector<float>{0.0f, 0.25f, 0.0f}));
}
} // namespace
