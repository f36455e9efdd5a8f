// The photocell phaser's phase-filter tables: the corner curves through every measured point, their shape,
// and the all-pass coefficients of the four tables.
#include "Undalis_PhaseTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Knot
{
    int row;
    double column0, column1, column2, column3;
};

class CornerKnots : public ::testing::TestWithParam<Knot>
{
};
} // namespace

TEST_P(CornerKnots, TheCornersPassThroughTheMeasuredPoint)
{
    const Knot k = GetParam();
    // Each column is checked to a relative tolerance of 1e-4 of the measured value; for row 0,
    // column 3 that is 310.0 ± 0.031 Hz.
    EXPECT_NEAR(Undalis::CornerFrequency(k.row, 0), k.column0, 1e-4 * k.column0);
    EXPECT_NEAR(Undalis::CornerFrequency(k.row, 1), k.column1, 1e-4 * k.column1);
    EXPECT_NEAR(Undalis::CornerFrequency(k.row, 2), k.column2, 1e-4 * k.column2);
    EXPECT_NEAR(Undalis::CornerFrequency(k.row, 3), k.column3, 1e-4 * k.column3);
}

// Rows 250 and 255 show columns 0 and 1 already falling (75.0762 then 74.8299), while columns 2
// and 3 still climb to 37000.0 at the last row.
INSTANTIATE_TEST_SUITE_P(
    Undalis, CornerKnots,
    ::testing::Values(Knot{0, 3.3333, 80.03, 32.3, 310.0}, Knot{32, 4.3635, 104.77, 73.1, 702.5},
                      Knot{64, 7.3768, 177.12, 177.6, 1707.2}, Knot{96, 11.9538, 287.01, 486.7, 4677.3},
                      Knot{128, 18.3785, 441.27, 921.4, 8854.8}, Knot{160, 31.5990, 758.69, 1438.5, 13861.4},
                      Knot{192, 46.3991, 1114.04, 2302.6, 19526.8},
                      Knot{224, 62.0563, 1489.97, 3868.7, 25786.1},
                      Knot{250, 75.0762, 1802.58, 5687.8, 34802.2},
                      Knot{255, 74.8299, 1796.67, 6081.1, 37000.0}));

TEST(UndalisTables, TheCornerCurvesHaveTheirShape)
{
    // Holds the row with the largest column-0 corner so far; the strict greater-than keeps the
    // earlier row on a tie.
    int peak = 0;
    for (int row = 0; row < 256; ++row)
    {
        // Column 1 is column 0 times 24.01 at every row, to an absolute 2e-6 Hz.
        EXPECT_NEAR(Undalis::CornerFrequency(row, 1), 24.01 * Undalis::CornerFrequency(row, 0),
                    1e-9 * 2000.0);
        if (Undalis::CornerFrequency(row, 0) > Undalis::CornerFrequency(peak, 0))
            peak = row;
        if (row > 0)
        {
            // Columns 2 and 3 rise strictly from each row to the next across all 256 rows, unlike
            // columns 0 and 1.
            EXPECT_GT(Undalis::CornerFrequency(row, 2), Undalis::CornerFrequency(row - 1, 2)) << row;
            EXPECT_GT(Undalis::CornerFrequency(row, 3), Undalis::CornerFrequency(row - 1, 3)) << row;
        }
    }
    EXPECT_EQ(peak, 252); // columns 0 and 1 rise to row 252, then fall slightly
    // The strict rise of column 0 is checked only up to the peak row, since the last three rows
    // fall.
    for (int row = 1; row <= 252; ++row)
        EXPECT_GT(Undalis::CornerFrequency(row, 0), Undalis::CornerFrequency(row - 1, 0)) << row;
}

TEST(UndalisTables, TheCapLimitsColumnThreeOfTheBaseRateTablesFromItsRow)
{
    // 0.99 of the half rate: 21829.5 Hz at 44100 from row 206 on, 23760 Hz at 48000 from row 216 on.
    EXPECT_LT(Undalis::CornerFrequency(205, 3), 21829.5);
    EXPECT_GE(Undalis::CornerFrequency(206, 3), 21829.5);
    EXPECT_LT(Undalis::CornerFrequency(215, 3), 23760.0);
    EXPECT_GE(Undalis::CornerFrequency(216, 3), 23760.0);
    // Stereo tables at the two base rates: the entry rises up to the cap row and is then the same
    // value through row 255.
    const float(*t44)[4] = Undalis::PhaseFilterTable(true, 44100.0f);
    const float(*t48)[4] = Undalis::PhaseFilterTable(true, 48000.0f);
    EXPECT_LT(t44[205][3], t44[206][3]);
    EXPECT_EQ(t44[206][3], t44[255][3]);
    EXPECT_LT(t48[215][3], t48[216][3]);
    EXPECT_EQ(t48[216][3], t48[255][3]);
}

TEST(UndalisTables, EachTableHoldsTheAllPassCoefficientsAtItsRates)
{
    struct Case
    {
        bool stereo;
        float base;
        double low, high;
    };
    // Stereo tables use one rate for all four columns; mono tables use the base rate for columns 0
    // and 1 and twice it for columns 2 and 3; a 32000 Hz base gets the 44100 Hz table.
    for (const Case c : {Case{true, 44100.0f, 44100.0, 44100.0}, Case{true, 48000.0f, 48000.0, 48000.0},
                         Case{false, 44100.0f, 44100.0, 88200.0}, Case{false, 48000.0f, 48000.0, 96000.0},
                         Case{true, 32000.0f, 44100.0, 44100.0}})
    {
        const float(*t)[4] = Undalis::PhaseFilterTable(c.stereo, c.base);
        for (int row : {0, 100, 255})
            for (int col = 0; col < 4; ++col)
            {
                const double fs = col < 2 ? c.low : c.high;
                // The corner is clamped to 0.495 of the column's rate, then prewarped as w =
                // tan(pi f / fs); the coefficient is 2w / (1 + w), so w = 1 gives exactly 1.
                const double w = std::tan(3.141592653589793 *
                                          std::fmin(Undalis::CornerFrequency(row, col), 0.495 * fs) / fs);
                EXPECT_NEAR(t[row][col], 2.0 * w / (1.0 + w), 1e-6) << row << " " << col;
            }
        // Each table has a row 256 past the measured rows, zero in every column.
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(t[256][col], 0.0f);
    }
}
