#pragma once
/** The trims every distortion model's port-5 packet carries, with the Line/Instrument switch. */

namespace Distortion
{
/** "Line" lowers the input by 10 dB and raises the output by as much. */
inline constexpr double cLineInputFactor = 0.31622776601683794;
inline constexpr double cLineOutputFactor = 3.1622776601683795;

/** The input-trim coefficient of an Input Trim gain. */
inline float InputTrimCoefficient(float inputTrim, bool line) noexcept
{
    return line ? static_cast<float>(inputTrim * cLineInputFactor) : inputTrim;
}

/** The output-trim coefficient of an Output Trim gain. */
inline float OutputTrimCoefficient(float outputTrim, bool line) noexcept
{
    return line ? static_cast<float>(outputTrim * cLineOutputFactor) : outputTrim;
}
} // namespace Distortion
