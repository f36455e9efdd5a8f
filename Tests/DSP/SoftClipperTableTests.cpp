/*
 * Checks the two shared soft-clipper curves, each 1024 points sampled over inputs -2 .. 2. Both
 * must be odd, rising, bounded by 1 and of unit slope at the origin, and must match reference
 * points. The 16p0 curve is also checked for its linear stretch and flat ceiling. It is read back
 * through a wave-shaper table and compared with the 2p0 curve, which must stay below it.
 */
#include "Ferrow_WaveShaper.h"
#include "LUT_SoftClippers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

namespace
{
using Curve = std::array<float, LUT::cSoftClipperPoints>;

// Point i has input -2 + 4i / 1023, so point 0 is -2, point 1023 is 2, and no point falls on 0.
float PointInput(int i)
{
    return -2.0f + 4.0f * static_cast<float>(i) / 1023.0f;
}

struct CurveCase
{
    const char* name;
    const Curve* curve;
};

std::ostream& operator<<(std::ostream& os, const CurveCase& c)
{
    return os << c.name;
}

class SoftClipperCurve : public ::testing::TestWithParam<CurveCase>
{
  protected:
    const Curve& C() const { return *GetParam().curve; }
};

TEST_P(SoftClipperCurve, IsFiniteOddRisingAndBounded)
{
    for (int i = 0; i < 1024; ++i)
    {
        const float v = C()[static_cast<std::size_t>(i)];
        ASSERT_TRUE(std::isfinite(v)) << i;
        // The inputs of points i and 1023 - i are negatives of each other, so an odd curve stores
        // them as exact negatives.
        EXPECT_EQ(v, -C()[static_cast<std::size_t>(1023 - i)]) << i;
        EXPECT_LE(std::fabs(v), 1.0f) << i;
        if (i == 0)
            continue;
        EXPECT_GE(v, C()[static_cast<std::size_t>(i - 1)]) << i;
        // Strictly rising until it comes within float resolution of its ceiling.
        if (std::fabs(v) < 0.9999f && std::fabs(C()[static_cast<std::size_t>(i - 1)]) < 0.9999f)
        {
            EXPECT_GT(v, C()[static_cast<std::size_t>(i - 1)]) << i;
        }
    }
}

TEST_P(SoftClipperCurve, HasSlopeOneThroughTheOrigin)
{
    // Points 511 and 512 straddle 0 at -+2/1023.
    const float slope = (C()[512] - C()[511]) / (PointInput(512) - PointInput(511));
    EXPECT_NEAR(slope, 1.0f, 1e-4f);
}

// Names each instance after its curve.
INSTANTIATE_TEST_SUITE_P(Shared, SoftClipperCurve,
                         ::testing::Values(CurveCase{"SoftClipper16p0", &LUT::gSoftClipper16p0},
                                           CurveCase{"SoftClipper2p0", &LUT::gSoftClipper2p0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PointCase
{
    const char* name;
    const Curve* curve;
    int point;
    float value;
    float tolerance; // half a unit of the last printed digit
};

std::ostream& operator<<(std::ostream& os, const PointCase& c)
{
    return os << c.name << " point " << c.point;
}

class SoftClipperPoint : public ::testing::TestWithParam<PointCase>
{
};

TEST_P(SoftClipperPoint, MeetsTheReferenceValue)
{
    const PointCase& c = GetParam();
    EXPECT_NEAR((*c.curve)[static_cast<std::size_t>(c.point)], c.value, c.tolerance);
}

// Point 768 is input 4 * 768 / 1023 - 2, about 1.003, and point 896 is about 1.503. The 2p0 curve
// ends at 0.999659, not 1.
INSTANTIATE_TEST_SUITE_P(Shared, SoftClipperPoint,
                         ::testing::Values(PointCase{"16p0", &LUT::gSoftClipper16p0, 768, 0.984163f, 5e-7f},
                                           PointCase{"16p0", &LUT::gSoftClipper16p0, 1023, 1.0f, 0.0f},
                                           PointCase{"16p0", &LUT::gSoftClipper16p0, 0, -1.0f, 0.0f},
                                           PointCase{"2p0", &LUT::gSoftClipper2p0, 768, 0.873631f, 5e-7f},
                                           PointCase{"2p0", &LUT::gSoftClipper2p0, 896, 0.98908f, 5e-6f},
                                           PointCase{"2p0", &LUT::gSoftClipper2p0, 1023, 0.999659f, 5e-7f},
                                           PointCase{"2p0", &LUT::gSoftClipper2p0, 0, -0.999659f, 5e-7f}));

TEST(SoftClipper16p0, IsNearlyLinearToTheKneeAndExactlyOneFromOnePointFive)
{
    // Only the upper half is walked; oddness, checked above, covers the lower half.
    for (int i = 512; i < 1024; ++i)
    {
        const float x = PointInput(i), v = LUT::gSoftClipper16p0[static_cast<std::size_t>(i)];
        if (x <= 0.9f)
        {
            // Up to input 0.9 the curve must follow y = x within 1e-6.
            EXPECT_NEAR(v, x, 1e-6f) << i;
        }
        if (x >= 1.5f)
        {
            EXPECT_EQ(v, 1.0f) << i;
        }
    }
    // Just below 1.5 the curve has not yet landed: the ceiling is reached at the end of the bend, not before
    // about 1.3.
    EXPECT_LT(LUT::gSoftClipper16p0[static_cast<std::size_t>(std::lround((1.25 + 2.0) * 1023.0 / 4.0))],
              1.0f);
}

TEST(SoftClipper16p0, ReadThroughAShaperGivesAboutHalfAtPlusMinusHalf)
{
    // Read as a wave shaper over -2 .. 2 with the value at 0 removed, unit drive and gain.
    QVR_FastInterpolatedTableLookup<float, float> lookup{};
    std::vector<float> table(1024);
    // Writes a 1024-entry table over the curve's own range -2 .. 2 into table and sets lookup to
    // read it. The later arguments give offset 0 with its value removed, then unit drive and unit
    // gain.
    Ferrow::SetWaveShaperTable(&lookup, table.data(), LUT::gSoftClipper16p0.data(),
                               LUT::cSoftClipper16p0MinInput, LUT::cSoftClipper16p0MaxInput, 0.0f, true, 1.0f,
                               1.0f, 1024);
    EXPECT_NEAR(lookup.Lookup(table.data(), -0.5f), -0.498f, 2.5e-3f);
    EXPECT_NEAR(lookup.Lookup(table.data(), 0.5f), 0.502f, 2.5e-3f);
    // With the curve's value at 0 removed, a zero input must read exactly 0.
    EXPECT_EQ(lookup.Lookup(table.data(), 0.0f), 0.0f);
    EXPECT_EQ(lookup.Lookup(table.data(), 1.5f), 1.0f);
    EXPECT_EQ(lookup.Lookup(table.data(), -1.75f), -1.0f);
}

TEST(SoftClipper2p0, HasTheSofterKnee)
{
    // Below the hard-knee curve from 0.5 on: it bends earlier and reaches its ceiling later.
    for (int i = 640; i < 1023; ++i)
        EXPECT_LT(LUT::gSoftClipper2p0[static_cast<std::size_t>(i)],
                  LUT::gSoftClipper16p0[static_cast<std::size_t>(i)])
            << i;
}
} // namespace
