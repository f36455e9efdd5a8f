/*
 * Maps between normalized values and int32 control values, where -2147483648 stands for 0 and
 * 2147483647 for 1.
 */
#include "QVR_NormalizedConversion.h"

#include <cmath>
#include <limits>

namespace
{
constexpr double cInt32Offset = 2147483648.0;
constexpr double cInt32Span = 4294967295.0;

/** A double already inside the int32 range, truncated toward zero. */
int32_t TruncateToInt32(double v) noexcept
{
    // Catches NaN and -2^31 itself, both giving the minimum.
    if (!(v > -cInt32Offset))
        return std::numeric_limits<int32_t>::min();
    if (v >= cInt32Offset - 1.0)
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}
} // namespace

double Int32ToNormalized(int32_t v) noexcept
{
    return (static_cast<double>(v) + cInt32Offset) / cInt32Span;
}

int32_t NormalizedToInt32(double x) noexcept
{
    if (x > 1.0)
        x = 1.0;
    if (!(x >= 0.0))
        return std::numeric_limits<int32_t>::min();
    // Rounds to nearest: for x = 0.5, 2147483647.5 - 2147483648 + 0.5 = 0, floor 0; for x = 1 the
    // result saturates at the maximum.
    return TruncateToInt32(std::floor(cInt32Span * x - cInt32Offset + 0.5));
}

int32_t LongToLongControl(int32_t v, int32_t min, int32_t max) noexcept
{
    if (v > max)
        v = max;
    if (v < min)
        v = min;
    const double range = static_cast<double>(max) - static_cast<double>(min);
    if (range == 0.0)
        return std::numeric_limits<int32_t>::min();
    const double position = (static_cast<double>(v) - static_cast<double>(min)) / range;
    // Truncates rather than rounds: v = 5 in [0, 10] gives 2147483647.5 - 2147483648 = -0.5, so 0.
    return TruncateToInt32(position * cInt32Span - cInt32Offset);
}

double LongControlToDouble(int32_t v, double min, double max) noexcept
{
    return min + ((static_cast<double>(v) + cInt32Offset) / cInt32Span) * (max - min);
}
