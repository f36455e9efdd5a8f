#include "Ferrow_WaveShaper.h"
#include "QVR_FastInterpolatedTableLookup.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using Lookup = QVR_FastInterpolatedTableLookup<float, float>;

// A 5-point table over -1 .. 1 holding 10 * i at point i: positions are easy to read back.
class FivePointLookup : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mTable = {0.0f, 10.0f, 20.0f, 30.0f, 40.0f}; // on the heap, exactly five entries
        mLookup.Set(-1.0f, 1.0f, 5);
    }
    std::vector<float> mTable;
    Lookup mLookup{};
};

TEST_F(FivePointLookup, RecordDescribesTheRange)
{
    EXPECT_EQ(mLookup.mLastIndexInt, 4);
    EXPECT_EQ(mLookup.mLastIndex, 4.0f);
    EXPECT_EQ(mLookup.mRange, 2.0f);
    EXPECT_EQ(mLookup.mIndexScale, 2.0f);
    EXPECT_EQ(mLookup.mCountScale, 2.5f);
    EXPECT_EQ(mLookup.mIsSet, 1);
}

struct LookupCase
{
    float input;
    float output;
};

std::ostream& operator<<(std::ostream& os, const LookupCase& c)
{
    return os << "x = " << c.input;
}

class FivePointLookupAt : public FivePointLookup, public ::testing::WithParamInterface<LookupCase>
{
};

TEST_P(FivePointLookupAt, InterpolatesAndClampsEveryInputIntoTheTable)
{
    EXPECT_FLOAT_EQ(mLookup.Lookup(mTable.data(), GetParam().input), GetParam().output);
}

constexpr float cInf = std::numeric_limits<float>::infinity();
constexpr float cNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Inputs, FivePointLookupAt,
    ::testing::Values(LookupCase{-1.0f, 0.0f}, LookupCase{-0.75f, 5.0f}, LookupCase{0.0f, 20.0f},
                      LookupCase{0.25f, 25.0f}, LookupCase{0.9f, 38.0f}, LookupCase{1.0f, 40.0f},
                      // beyond the ends, and samples that must never index outside the table
                      LookupCase{-5.0f, 0.0f}, LookupCase{7.0f, 40.0f}, LookupCase{3.0e38f, 40.0f},
                      LookupCase{-3.0e38f, 0.0f}, LookupCase{cInf, 40.0f}, LookupCase{-cInf, 0.0f},
                      LookupCase{cNaN, 0.0f}));

TEST_F(FivePointLookup, ABlockGivesExactlyWhatEachSampleGivesAlone)
{
    // Four at a time and the remainder one by one: every case above and a sweep, in blocks of every length
    // up to nine (so both paths and every split between them run).
    std::vector<float> in = {-1.0f, -0.75f,  0.0f,     0.25f, 0.9f,  1.0f, -5.0f,
                             7.0f,  3.0e38f, -3.0e38f, cInf,  -cInf, cNaN};
    for (int i = 0; i < 200; ++i)
        in.push_back(-1.2f + 0.012f * static_cast<float>(i));
    for (int length = 1; length <= 9; ++length)
        for (std::size_t start = 0; start + static_cast<std::size_t>(length) <= in.size(); start += length)
        {
            std::vector<float> out(static_cast<std::size_t>(length));
            mLookup.Process(mTable.data(), in.data() + start, out.data(), length);
            for (int k = 0; k < length; ++k)
                ASSERT_EQ(out[k], mLookup.Lookup(mTable.data(), in[start + k])) << "x = " << in[start + k];
        }
}

TEST(WaveShaperTable, MapsASignalThroughTheScaledOffsetCurve)
{
    // Curve: y = x^3 sampled at 201 points over -2 .. 2, read with input scale 4 and offset 0.5.
    constexpr int n = 201;
    std::vector<float> curve(n), table(n);
    for (int i = 0; i < n; ++i)
    {
        const float x = -2.0f + 4.0f * static_cast<float>(i) / (n - 1);
        curve[i] = x * x * x;
    }
    Lookup lookup{};
    Ferrow::SetWaveShaperTable(&lookup, table.data(), curve.data(), -2.0f, 2.0f, 0.5f, false, 4.0f, 3.0f, n);

    EXPECT_EQ(lookup.mIsSet, 1);
    EXPECT_FLOAT_EQ(lookup.mInputMinimum, -0.625f);
    EXPECT_FLOAT_EQ(lookup.mInputMaximum, 0.375f);
    for (float s : {-0.5f, -0.2f, 0.0f, 0.1f, 0.3f})
    {
        const float x = s * 4.0f + 0.5f;
        EXPECT_NEAR(lookup.Lookup(table.data(), s), 3.0f * x * x * x, 0.01f) << "s = " << s;
    }
}

TEST(WaveShaperTable, RemovingTheOffsetValueKeepsSilenceSilent)
{
    // An asymmetric curve whose value at the bias point is far from zero.
    constexpr int n = 101;
    std::vector<float> curve(n), table(n);
    for (int i = 0; i < n; ++i)
    {
        const float x = -1.0f + 2.0f * static_cast<float>(i) / (n - 1);
        curve[i] = std::tanh(2.0f * x) + 0.5f;
    }
    Lookup lookup{};
    Ferrow::SetWaveShaperTable(&lookup, table.data(), curve.data(), -1.0f, 1.0f, 0.3f, true, 1.0f, 2.0f, n);
    EXPECT_NEAR(lookup.Lookup(table.data(), 0.0f), 0.0f, 1e-6f);
    // Everything else is the curve shifted by its value at the bias, times the gain.
    const float atBias = std::tanh(0.6f) + 0.5f;
    EXPECT_NEAR(lookup.Lookup(table.data(), 0.4f), 2.0f * (std::tanh(1.4f) + 0.5f - atBias), 2e-3f);
}
} // namespace
