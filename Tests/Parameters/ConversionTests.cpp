// Conversions between normalized values and 32-bit control values.
#include "QVR_NormalizedConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// The two ends of int32 that the conversions are expected to reach exactly.
constexpr int32_t cMin = std::numeric_limits<int32_t>::min();
constexpr int32_t cMax = std::numeric_limits<int32_t>::max();

struct ToInt32Case
{
    double normalized;
    int32_t expected;
};

void PrintTo(const ToInt32Case& c, std::ostream* os)
{
    *os << c.normalized;
}

class NormalizedToInt32Test : public testing::TestWithParam<ToInt32Case>
{
};

TEST_P(NormalizedToInt32Test, spreads_zero_to_one_over_the_int32_range)
{
    EXPECT_EQ(NormalizedToInt32(GetParam().normalized), GetParam().expected);
}

// 0 and 1 map to the int32 extremes and 0.5 maps to 0. Inputs outside [0, 1] clamp to the nearer
// extreme, so 2.0 gives cMax and -0.5 gives cMin, and NaN lands on cMin.
INSTANTIATE_TEST_SUITE_P(Values, NormalizedToInt32Test,
                         testing::Values(ToInt32Case{0.0, cMin}, ToInt32Case{1.0, cMax},
                                         ToInt32Case{2.0, cMax}, ToInt32Case{-0.5, cMin}, ToInt32Case{0.5, 0},
                                         ToInt32Case{std::nan(""), cMin}));

struct ControlCase
{
    int32_t value, min, max, expected;
};

void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.value << " in [" << c.min << ", " << c.max << "]";
}

class LongToLongControlTest : public testing::TestWithParam<ControlCase>
{
};

TEST_P(LongToLongControlTest, clamps_to_the_range_and_spreads_it_over_int32)
{
    const ControlCase& c = GetParam();
    EXPECT_EQ(LongToLongControl(c.value, c.min, c.max), c.expected);
}

// A value equal to max gives cMax and one equal to min gives cMin. Values outside the range are
// clamped first, so 200 in [0, 127] still gives cMax, and a range where min equals max yields
// cMin.
INSTANTIATE_TEST_SUITE_P(Values, LongToLongControlTest,
                         testing::Values(ControlCase{127, 0, 127, cMax}, ControlCase{200, 0, 127, cMax},
                                         ControlCase{0, 0, 127, cMin}, ControlCase{-5, 0, 127, cMin},
                                         ControlCase{cMax, cMin, cMax, cMax},
                                         ControlCase{cMin, cMin, cMax, cMin}, ControlCase{3, 3, 3, cMin}));

TEST(NormalizedConversion, seven_bit_values_land_on_value_over_127)
{
    // Each 7-bit value goes into the int32 control range and back, so 127 becomes cMax and then
    // 1.0, 0 becomes cMin and then 0.0, and 64 comes back within 1e-9 of 64/127.
    for (int32_t v = 0; v <= 127; ++v)
        EXPECT_NEAR(Int32ToNormalized(LongToLongControl(v, 0, 127)), v / 127.0, 1e-9) << v;
    EXPECT_EQ(Int32ToNormalized(cMin), 0.0);
    EXPECT_EQ(Int32ToNormalized(cMax), 1.0);
}

TEST(NormalizedConversion, a_control_value_maps_back_onto_its_range)
{
    // The int32 extremes land exactly on the ends of the target range, here -10 and 30.
    EXPECT_DOUBLE_EQ(LongControlToDouble(cMin, -10.0, 30.0), -10.0);
    EXPECT_DOUBLE_EQ(LongControlToDouble(cMax, -10.0, 30.0), 30.0);
    // Going from normalized to int32 and back into [0, 1] recovers each value within 1e-9.
    for (double x : {0.0, 0.1, 0.25, 0.7, 1.0})
        EXPECT_NEAR(LongControlToDouble(NormalizedToInt32(x), 0.0, 1.0), x, 1e-9) << x;
}
} // namespace
