#pragma once
// A pot taper's lookup over points typed in a test: the first point whose key is above x; none: the largest
// key's value; the smallest key's: its value; else linear between that point and the one before it, in double
// precision.
#include <algorithm>
#include <utility>
#include <vector>

namespace ModulationTest
{
using TaperPoints = std::vector<std::pair<double, double>>;

inline double TypedTaper(TaperPoints points, double x)
{
    std::sort(points.begin(), points.end());
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].first > x)
        {
            if (i == 0)
                return points[0].second;
            const auto [x0, y0] = points[i - 1];
            const auto [x1, y1] = points[i];
            return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
        }
    return points.back().second;
}
} // namespace ModulationTest
