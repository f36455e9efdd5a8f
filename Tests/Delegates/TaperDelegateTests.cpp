/*
 * Checks the taper delegates that map between a normalized value and a real parameter value:
 * linear and logarithmic float tapers, a double linear taper, an integer state taper and a boolean
 * binary taper. The float cases are table-driven. MakeTaper builds a taper behind the typed
 * interface, Apply runs one operation, and each case checks the result within its tolerance, then
 * repeats the operation on a clone after the original is destroyed. The last test owns clones
 * through the untyped base, so deletion happens through that base, and it casts one clone back to
 * the typed interface.
 */
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CLogTaperDelegate.h"
#include "QVR_CStateTaperDelegate.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <ostream>

namespace
{
enum class Kind
{
    Linear,
    Log
};

enum class Op
{
    ToReal,       // NormalizedToReal(input)
    ToNormalized, // RealToNormalized(input)
    Constrain     // ConstrainRealValue(input)
};

struct FloatTaperCase
{
    Kind kind;
    float minimum;
    float maximum;
    Op op;
    double input;
    double expected;
    double tolerance;
};

std::ostream& operator<<(std::ostream& os, const FloatTaperCase& c)
{
    // Indexed by the Op value, so the order of these names must match the order of the enum.
    static const char* ops[] = {"ToReal", "ToNormalized", "Constrain"};
    return os << (c.kind == Kind::Linear ? "linear(" : "log(") << c.minimum << ", " << c.maximum << ")."
              << ops[static_cast<int>(c.op)] << "(" << c.input << ")";
}

std::unique_ptr<QVR_ITaperDelegate<float>> MakeTaper(Kind kind, float minimum, float maximum)
{
    // Both tapers are built with 0 as the second template argument.
    if (kind == Kind::Linear)
        return std::make_unique<QVR_CLinearTaperDelegate<float, 0>>(minimum, maximum);
    return std::make_unique<QVR_CLogTaperDelegate<float, 0>>(minimum, maximum);
}

double Apply(const QVR_ITaperDelegate<float>& taper, Op op, double input)
{
    switch (op)
    {
    case Op::ToReal:
        return taper.NormalizedToReal(input);
    case Op::ToNormalized:
        // The table holds input as a double; real-value calls narrow it to float, while
        // NormalizedToReal takes the double directly.
        return taper.RealToNormalized(static_cast<float>(input));
    case Op::Constrain:
        return taper.ConstrainRealValue(static_cast<float>(input));
    }
    // Reached only when op holds a value outside the enum; it keeps every path returning a value.
    return 0.0;
}

class FloatTaper : public ::testing::TestWithParam<FloatTaperCase>
{
};

TEST_P(FloatTaper, MapsAndClampsAsItsCurveSays)
{
    const FloatTaperCase& c = GetParam();
    auto taper = MakeTaper(c.kind, c.minimum, c.maximum);
    const double result = Apply(*taper, c.op, c.input);
    EXPECT_NEAR(result, c.expected, c.tolerance);

    // A clone answers the same, and keeps working once the original is gone.
    std::unique_ptr<QVR_ITaperDelegate<float>> clone(taper->Clone());
    // The clone is adopted by a unique_ptr, and the original is destroyed before the clone is
    // used, which shows that the clone does not depend on the original's state.
    taper.reset();
    // Exact equality is required, so the clone must give bit-identical results.
    EXPECT_EQ(Apply(*clone, c.op, c.input), result);
    EXPECT_EQ(clone->GetMinimumValue(), c.minimum);
    EXPECT_EQ(clone->GetMaximumValue(), c.maximum);
}

// cExact demands equal values; cFloat allows for float rounding in the log path.
constexpr double cExact = 0.0;
constexpr double cFloat = 1e-5;
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

// Normalized input is clamped to [0, 1], so 1.5 gives 10, and NaN maps to the minimum. Real input
// outside the range gives 0 or 1. For minimum 10 and maximum 0, 0.25 gives 10 + 0.25·(0 − 10) =
// 7.5. An empty range (5, 5) returns 5 for any normalized input and 0.5 for any real input.
INSTANTIATE_TEST_SUITE_P(
    Linear, FloatTaper,
    ::testing::Values(FloatTaperCase{Kind::Linear, 0, 10, Op::ToReal, 0.25, 2.5, cExact},
                      FloatTaperCase{Kind::Linear, 0, 10, Op::ToReal, 1.5, 10, cExact},
                      FloatTaperCase{Kind::Linear, 0, 10, Op::ToReal, cNaN, 0, cExact},
                      FloatTaperCase{Kind::Linear, 0, 10, Op::ToNormalized, 12, 1.0, cExact},
                      FloatTaperCase{Kind::Linear, 0, 10, Op::ToNormalized, -3, 0.0, cExact},
                      FloatTaperCase{Kind::Linear, 10, 0, Op::ToReal, 0.25, 7.5, cExact},
                      FloatTaperCase{Kind::Linear, 10, 0, Op::ToNormalized, 2.5, 0.75, cExact},
                      FloatTaperCase{Kind::Linear, 10, 0, Op::Constrain, -1, 0, cExact},
                      FloatTaperCase{Kind::Linear, 10, 0, Op::Constrain, 11, 10, cExact},
                      FloatTaperCase{Kind::Linear, 5, 5, Op::ToReal, 0.9, 5, cExact},
                      FloatTaperCase{Kind::Linear, 5, 5, Op::ToNormalized, 123, 0.5, cExact},
                      FloatTaperCase{Kind::Linear, 0.02f, 2.4f, Op::ToNormalized, 0.02f, 0.0, cExact}));

// For 1 to 100, normalized 0.5 gives the geometric midpoint 10. For 0.1 to 3.9810717, 0.5 gives
// sqrt(0.1·3.98) ≈ 0.631, and real 1 gives log(10)/log(39.81) ≈ 0.625. A reversed range still maps
// 0.5 to 10. With a bound at or below zero, the cases expect 1 at normalized 0 for (0, 100) and
// 0.5 for any real value in (−1, 1).
INSTANTIATE_TEST_SUITE_P(
    Log, FloatTaper,
    ::testing::Values(FloatTaperCase{Kind::Log, 1, 100, Op::ToReal, 0.5, 10, cFloat},
                      FloatTaperCase{Kind::Log, 1, 100, Op::ToNormalized, 10, 0.5, cFloat},
                      FloatTaperCase{Kind::Log, 1, 100, Op::ToNormalized, 0.5, 0.0, cExact},
                      FloatTaperCase{Kind::Log, 0.1f, 3.9810717f, Op::ToReal, 0.5, 0.631, 1e-3},
                      FloatTaperCase{Kind::Log, 0.1f, 3.9810717f, Op::ToNormalized, 1.0, 0.625, 1e-3},
                      FloatTaperCase{Kind::Log, 0, 100, Op::ToReal, 0.0, 1.0, cExact},
                      FloatTaperCase{Kind::Log, 0, 100, Op::ToNormalized, 100, 1.0, cExact},
                      FloatTaperCase{Kind::Log, 0, 100, Op::Constrain, -5, 0, cExact},
                      FloatTaperCase{Kind::Log, -1, 1, Op::ToNormalized, 0.7, 0.5, cExact},
                      FloatTaperCase{Kind::Log, 100, 1, Op::ToReal, 0.5, 10, cFloat}));

TEST(DoubleLinearTaper, KeepsDoublePrecisionThroughout)
{
    // Each expected value is written as the same double expression, minimum + n·(max − min) or
    // real/span, so equality holds only if no step narrows to float.
    const QVR_CLinearTaperDelegate<double, 0> taper(0.0, 0.3);
    // 0.1 has no exact float form: a float step anywhere would show in the last digits.
    EXPECT_EQ(taper.NormalizedToReal(1.0 / 3.0), 0.0 + (1.0 / 3.0) * 0.3);
    EXPECT_EQ(taper.RealToNormalized(0.1), 0.1 / 0.3);
    // A very large negative input clamps to the minimum.
    EXPECT_EQ(taper.ConstrainRealValue(-1e300), 0.0);
}

struct StateCase
{
    int minimum;
    int maximum;
    double normalized;
    int real;
};

std::ostream& operator<<(std::ostream& os, const StateCase& c)
{
    return os << "state(" << c.minimum << ", " << c.maximum << ").ToReal(" << c.normalized << ")";
}

class StateTaper : public ::testing::TestWithParam<StateCase>
{
};

TEST_P(StateTaper, RoundsHalfAwayFromZeroAndClamps)
{
    const StateCase& c = GetParam();
    const QVR_CStateTaperDelegate<int> taper(c.minimum, c.maximum);
    EXPECT_EQ(taper.NormalizedToReal(c.normalized), c.real);
}

// Rounding applies to the real value, half away from zero. In 0..4, 0.375 gives 1.5 and rounds to
// 2, 0.125 gives 0.5 and rounds to 1, and 0.1 gives 0.4 and rounds to 0. In −4..0, 0.375 gives
// −2.5 and rounds to −3. Out-of-range input and NaN clamp, and reversed bounds (4, 0) at 0.5 give
// 2.
INSTANTIATE_TEST_SUITE_P(Cases, StateTaper,
                         ::testing::Values(StateCase{0, 4, 0.375, 2}, StateCase{0, 4, 0.125, 1},
                                           StateCase{0, 4, 0.1, 0}, StateCase{-4, 0, 0.375, -3},
                                           StateCase{2, 2, 0.8, 2}, StateCase{0, 13, 1.0, 13},
                                           StateCase{0, 4, 7.0, 4}, StateCase{0, 4, -1e12, 0},
                                           StateCase{0, 4, 1e12, 4}, StateCase{0, 4, cNaN, 0},
                                           StateCase{4, 0, 0.5, 2}));

TEST(StateTaper, NormalizesTheClampedState)
{
    const QVR_CStateTaperDelegate<int> taper(0, 4);
    // In 0..4, 3 gives 0.75, and 9 clamps to 4, giving 1. A single-state range gives 0.5 for any
    // input.
    EXPECT_EQ(taper.RealToNormalized(3), 0.75);
    EXPECT_EQ(taper.RealToNormalized(9), 1.0);
    EXPECT_EQ(QVR_CStateTaperDelegate<int>(2, 2).RealToNormalized(-7), 0.5);
    EXPECT_EQ(taper.ConstrainRealValue(-2), 0);
}

TEST(BinaryTaper, OnlyValuesAboveZeroAreOn)
{
    const QVR_CBinaryTaperDelegate<bool> taper;
    EXPECT_FALSE(taper.NormalizedToReal(0.0));
    // Any positive value, however small, is on; zero, negative values and NaN are off.
    EXPECT_TRUE(taper.NormalizedToReal(0.000001));
    EXPECT_FALSE(taper.NormalizedToReal(-0.5));
    EXPECT_FALSE(taper.NormalizedToReal(cNaN));
    EXPECT_EQ(taper.RealToNormalized(true), 1.0);
    EXPECT_EQ(taper.RealToNormalized(false), 0.0);
    EXPECT_FALSE(taper.GetMinimumValue());
    EXPECT_TRUE(taper.GetMaximumValue());
}

TEST(TaperDelegate, ClonesAreDeletedThroughTheUntypedBase)
{
    // A parameter owns its clones as untyped bases; deleting them there must run the whole destructor.
    std::unique_ptr<QVR_ITaperDelegateBase> clones[] = {
        std::unique_ptr<QVR_ITaperDelegateBase>(QVR_CLinearTaperDelegate<double, 0>(1, 2).Clone()),
        std::unique_ptr<QVR_ITaperDelegateBase>(QVR_CLogTaperDelegate<float, 0>(1, 2).Clone()),
        std::unique_ptr<QVR_ITaperDelegateBase>(QVR_CStateTaperDelegate<int>(1, 2).Clone()),
        std::unique_ptr<QVR_ITaperDelegateBase>(QVR_CBinaryTaperDelegate<bool>().Clone())};
    // Index 2 is the int state taper. The cast through the untyped base must succeed, and for its
    // range 1..2, normalized 1 gives 2.
    auto* state = dynamic_cast<QVR_ITaperDelegate<int>*>(clones[2].get());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->NormalizedToReal(1.0), 2);
}
} // namespace
