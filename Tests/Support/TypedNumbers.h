#pragma once
// What the tests that hold a model to numbers typed into them work out from those numbers: a pot taper read
// over typed points and the check of a model's taper against them, the bilinear one-pole coefficient of a
// corner, and the frame's smoothing step and crossfade coefficient. Each takes its numbers as arguments; none
// reads the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace TypedNumbers
{
inline constexpr double cPi = 3.14159265358979323846;

/** Taper points typed in a test: (knob position, value), in any order. */
using TaperPoints = std::vector<std::pair<double, double>>;

/** A list of (key, value) points (pairs or two-field records) sorted by key. */
template <class Points> TaperPoints SortedPoints(const Points& points)
{
    TaperPoints sorted;
    for (const auto& [key, value] : points)
        sorted.emplace_back(key, value);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

/**
 * A pot taper read over typed points: linear between the first point whose key is above x and the point
 * before it, (x - k0) (v1 - v0) / (k1 - k0) + v0; the largest key's value when no key is above x, the
 * smallest key's value when every key is.
 */
template <class Points> double TaperLookup(const Points& points, double x)
{
    const TaperPoints p = SortedPoints(points);
    const auto above = std::upper_bound(
        p.begin(), p.end(), x, [](double v, const std::pair<double, double>& q) { return v < q.first; });
    if (above == p.end())
        return p.back().second;
    if (above == p.begin())
        return above->second;
    const auto& [k0, v0] = *std::prev(above);
    const auto& [k1, v1] = *above;
    return (x - k0) * (v1 - v0) / (k1 - k0) + v0;
}

/**
 * Expects a model's taper (anything with a Lookup(double)) to read as TaperLookup over its typed points: each
 * typed value exactly at its point; within `tolerance` (relative to values above 1) at `side` either side of
 * each point, halfway between neighbours, and 0.5 and 1 beyond both ends.
 */
template <class Table, class Points>
void ExpectTheTypedTaper(const Table& table, const Points& points, double side, double tolerance,
                         const std::string& name)
{
    const TaperPoints p = SortedPoints(points);
    std::vector<double> between{p.front().first - 1.0, p.front().first - 0.5, p.back().first + 0.5,
                                p.back().first + 1.0};
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        EXPECT_EQ(table.Lookup(p[i].first), p[i].second) << name << " at its point " << p[i].first;
        between.insert(between.end(), {p[i].first - side, p[i].first + side});
        if (i + 1 < p.size())
            between.push_back(0.5 * (p[i].first + p[i + 1].first));
    }
    for (double key : between)
    {
        const double want = TaperLookup(p, key);
        EXPECT_NEAR(table.Lookup(key), want, tolerance * std::max(1.0, std::fabs(want)))
            << name << " at " << key;
    }
}

/** The bilinear one-pole coefficient of a corner f at rate r: -sin(pi/4 - w) / sin(pi/4 + w), with the
    corner held to r / 2 in w = pi min(f, r / 2) / r. */
inline double BilinearOnePole(double f, double r)
{
    const double w = cPi * std::min(f, r / 2.0) / r;
    return -std::sin(cPi / 4.0 - w) / std::sin(cPi / 4.0 + w);
}

/** The frame's per-block smoothing step 1 - c, c = 0.1^(1 / (0.04 fs / B)) for blocks of B samples at fs. */
inline float BlockSmoothingStep(float fs, float blockLength)
{
    return 1.0f - std::pow(0.1f, 1.0f / (fs / blockLength * 0.04f));
}

/** The frame's crossfade coefficient 2 (1 - c), c = 0.1^(1 / (0.04 R)) for R blocks per second. */
inline double TypedFrameCoefficient(double blocksPerSecond)
{
    return 2.0 * (1.0 - std::pow(0.1, 1.0 / (0.04 * blocksPerSecond)));
}
} // namespace TypedNumbers
