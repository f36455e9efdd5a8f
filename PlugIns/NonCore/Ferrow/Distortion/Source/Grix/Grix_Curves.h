#pragma once
/** The op-amp distortion's four transfer curves, read through Ferrow::SetWaveShaperTable lookups. */
#include <array>

namespace LUT
{
/** The op-amp's feedback curve: 1024 points over -6 .. 6, rising, not odd (it leans positive). */
inline constexpr float cGrixLM308FeedbackMinInput = -6.0f;
inline constexpr float cGrixLM308FeedbackMaxInput = 6.0f;
extern const std::array<float, 1024> gGrixLM308Feedback;

/** A clipper softer below than above: 1024 points over -4 .. 4; tanh-like below 0, exactly 1 from 3.0068. */
inline constexpr float cSoftClipperTop2p0Bottom1p0MinInput = -4.0f;
inline constexpr float cSoftClipperTop2p0Bottom1p0MaxInput = 4.0f;
extern const std::array<float, 1024> gSoftClipperTop2p0Bottom1p0;

/** A pair of clipping diodes: 1024 points over -1 .. 1, rising, nearly odd, about +-0.625 at the ends. */
inline constexpr float cGrixDiodeMinInput = -1.0f;
inline constexpr float cGrixDiodeMaxInput = 1.0f;
extern const std::array<float, 1024> gGrixDiode;

/** The input level's column of the gain tables: 256 points over 0 .. 0.5, rising from 0 to about 10. */
inline constexpr float cGrixInputIndexMinInput = 0.0f;
inline constexpr float cGrixInputIndexMaxInput = 0.5f;
extern const std::array<float, 256> gGrixInputIndex;
} // namespace LUT
