#include "LUT_ZeltorDiodes.h"

namespace LUT
{
// The pair of clipping diodes across the overdrive's feedback: the signal passes linearly until the diodes
// start to conduct, then bends hard onto their forward voltage, 0.714286, which it holds from 1.5 on; the
// knee sits where point 768 (input 1.00293) reads 0.708166.
const std::array<float, cSoftClipperPoints> gZeltorDiodes =
    MakeHardKneeClipper(cZeltorDiodesLimit, 768, 0.708166);
} // namespace LUT
