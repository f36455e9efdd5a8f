#pragma once
/** The tape transfer curve the tape-loop echo's saturation reads (through its state block's copy). */
#include <array>
#include <cstdint>

namespace LUT
{
/** Input range the curve is sampled over. */
inline constexpr float cOmdrelMinInput = -1.3774049f;
inline constexpr float cOmdrelMaxInput = 1.3774049f;

/** 1024 points of the curve, point i at input cOmdrelMinInput + i * 2.7548098 / 1023. */
extern const std::array<float, 1024> gOmdrelTape;
} // namespace LUT
