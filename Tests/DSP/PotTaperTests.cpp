/*
 * Exercises a piecewise-linear pot taper. MakeTaper fills a QVR_PotTaperTable from one of three
 * sources: point pairs, eleven evenly spaced values passed through a conversion function, or keys
 * first mapped through another table. Lookup interpolates linearly between the stored points and
 * holds the end values outside them. The tests also pin down refilling and overriding by key, the
 * empty and cleared table, and DBToGainWithZero, which turns decibels into linear gain with an
 * exact zero at the floor.
 */
#include "QVR_PotTaperTable.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

namespace
{
// The rises are unequal (10 over the first half, 20 over the second), so picking the wrong segment
// shows: 0.25 must give 15 and 0.75 must give 30.
const double cThreePoints[3][2] = {{0.0, 10.0}, {0.5, 20.0}, {1.0, 40.0}};

struct LookupCase
{
    double position;
    double value;
};

std::ostream& operator<<(std::ostream& os, const LookupCase& c)
{
    return os << "at " << c.position << " -> " << c.value;
}

class ThreePointTaper : public ::testing::TestWithParam<LookupCase>
{
  protected:
    void SetUp() override { QVR::MakeTaper(&mTable, QVR::MakeTaperArgs_NotStd11Pt<3>(cThreePoints)); }
    QVR_PotTaperTable mTable;
};

TEST_P(ThreePointTaper, InterpolatesBetweenPointsAndHoldsTheEnds)
{
    EXPECT_DOUBLE_EQ(mTable.Lookup(GetParam().position), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Positions, ThreePointTaper,
                         ::testing::Values(LookupCase{-1.0, 10.0}, LookupCase{0.0, 10.0},
                                           LookupCase{0.25, 15.0}, LookupCase{0.5, 20.0},
                                           LookupCase{0.75, 30.0}, LookupCase{1.0, 40.0},
                                           LookupCase{2.0, 40.0}));

// Points behave as keyed by position. A second fill with the same keys still leaves three points.
// A one-point fill at 0.5 then replaces 20 with 30, so 0.25 reads (10 + 30) / 2 = 20.
TEST(PotTaper, RefillingWithTheSamePointsChangesNothingAndEqualKeysAreOverwritten)
{
    QVR_PotTaperTable table;
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<3>(cThreePoints));
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<3>(cThreePoints));
    EXPECT_EQ(table.getcr().size(), 3u);

    const double override[1][2] = {{0.5, 30.0}};
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<1>(override));
    EXPECT_EQ(table.getcr().size(), 3u);
    EXPECT_DOUBLE_EQ(table.Lookup(0.25), 20.0);
}

TEST(PotTaper, AnUnfilledTableReadsEmptyAndClearForgetsThePoints)
{
    QVR_PotTaperTable table;
    EXPECT_FALSE(table.IsFilled());
    EXPECT_TRUE(table.getcr().empty());
    // With no points, Lookup is expected to return 0.
    EXPECT_EQ(table.Lookup(0.5), 0.0);

    QVR::MakeTaper(&table, QVR::MakeTaperArgs_NotStd11Pt<3>(cThreePoints));
    EXPECT_TRUE(table.IsFilled());
    table.Clear();
    EXPECT_TRUE(table.getcr().empty());
}

TEST(PotTaper, StandardElevenPointsPutTheFirstValueFullyClockwise)
{
    // The first value sits at position 1.0 and the last at 0.0, 0.1 apart. So -6 dB, the sixth
    // value, lands at 0.5, and -200 dB becomes a gain of exactly 0.
    const double values[11] = {0, -1, -2, -3, -4, -6, -8, -12, -20, -40, -200};
    QVR_PotTaperTable table;
    QVR::MakeTaper(&table, QVR::MakeTaperArgs_Std11Pt(values, &QVR::DBToGainWithZero));
    EXPECT_EQ(table.getcr().size(), 11u);
    EXPECT_DOUBLE_EQ(table.Lookup(1.0), 1.0);
    EXPECT_DOUBLE_EQ(table.Lookup(0.5), std::pow(10.0, -6.0 / 20.0));
    EXPECT_EQ(table.Lookup(0.0), 0.0);
    // 0.95 lies halfway between the points of 0.9 and 1.0
    EXPECT_NEAR(table.Lookup(0.95), (1.0 + std::pow(10.0, -1.0 / 20.0)) / 2.0, 1e-12);
}

TEST(PotTaper, ABaseTableTurnsEachKeyIntoTheBaseValue)
{
    // A to-knob table: rate in Hz -> knob position, built on a position -> rate base table.
    const double base[3][2] = {{0.0, 0.5}, {0.5, 2.0}, {1.0, 8.0}};
    QVR_PotTaperTable rates;
    QVR::MakeTaper(&rates, QVR::MakeTaperArgs_NotStd11Pt<3>(base));

    const double toKnob[3][2] = {{0.0, 0.0}, {0.5, 5.0}, {1.0, 10.0}};
    QVR_PotTaperTable knob;
    // Each key of toKnob is a base position read through rates, so the points become 0.5 Hz -> 0,
    // 2 Hz -> 5 and 8 Hz -> 10. 5 Hz is halfway from 2 to 8 and reads 7.5.
    QVR::MakeTaper(&knob, QVR::MakeTaperArgs_NotStd11Pt<3>(toKnob, &rates));
    EXPECT_DOUBLE_EQ(knob.Lookup(2.0), 5.0);
    EXPECT_DOUBLE_EQ(knob.Lookup(5.0), 7.5);
    EXPECT_DOUBLE_EQ(knob.Lookup(8.0), 10.0);
}

struct DbCase
{
    double dB;
    double gain;
    double tolerance;
};

std::ostream& operator<<(std::ostream& os, const DbCase& c)
{
    return os << c.dB << " dB";
}

class DecibelsToGain : public ::testing::TestWithParam<DbCase>
{
};

TEST_P(DecibelsToGain, GivesTheLinearGainAndExactZeroAtTheFloor)
{
    EXPECT_NEAR(QVR::DBToGainWithZero(GetParam().dB), GetParam().gain, GetParam().tolerance);
}

// -200 dB gives exactly 0, while -199.9 dB still follows 10^(dB/20), about 1.0116e-10.
INSTANTIATE_TEST_SUITE_P(Values, DecibelsToGain,
                         ::testing::Values(DbCase{-200.0, 0.0, 0.0}, DbCase{-199.9, 1.0116e-10, 1e-14},
                                           DbCase{0.0, 1.0, 0.0}, DbCase{-6.0, 0.501187, 1e-6},
                                           DbCase{20.0, 10.0, 1e-12}));
} // namespace
