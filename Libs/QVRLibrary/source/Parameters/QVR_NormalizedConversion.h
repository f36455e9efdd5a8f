#pragma once
/** Conversions between normalized values (0..1) and 32-bit control values, which spread the
    normalized range over the whole int32 range: -2147483648 is 0 and 2147483647 is 1. */
#include <cstdint>

/** (v + 2^31) / (2^32 - 1). */
double Int32ToNormalized(int32_t v) noexcept;

/** x limited to at most 1; a negative x (or NaN) gives -2147483648; else x spread over the int32 range,
    rounded to nearest. */
int32_t NormalizedToInt32(double x) noexcept;

/** v limited to [min, max] and spread over the int32 range, truncated toward zero. An empty range
    (max equal to min) gives -2147483648. */
int32_t LongToLongControl(int32_t v, int32_t min, int32_t max) noexcept;

/** A 32-bit control value mapped onto [min, max]. */
double LongControlToDouble(int32_t v, double min, double max) noexcept;
