#include "Omdrel_TapeTable.h"

#include <cmath>

namespace LUT
{
namespace
{
// Tape saturation: y = x / (1 + x^8)^(1/8). Odd-symmetric (no DC or even harmonics from a centred
// signal), slope 1 at rest, and a smooth knee that stays nearly linear up to about half of full level
// (x = 0.5 gives 0.4998) before bending softly toward its limit of 1 (0.937 at x = 1.05, 0.991 at the
// ends of the range), the way magnetisation flattens as the tape approaches saturation.
std::array<float, 1024> MakeOmdrelTape()
{
    std::array<float, 1024> curve{};
    const double minimum = cOmdrelMinInput;
    const double step = (static_cast<double>(cOmdrelMaxInput) - minimum) / 1023.0;
    for (int i = 0; i < 1024; ++i)
    {
        const double x = minimum + step * i;
        const double x2 = x * x, x4 = x2 * x2;
        curve[static_cast<std::size_t>(i)] = static_cast<float>(x / std::pow(1.0 + x4 * x4, 0.125));
    }
    return curve;
}
} // namespace

const std::array<float, 1024> gOmdrelTape = MakeOmdrelTape();
} // namespace LUT
