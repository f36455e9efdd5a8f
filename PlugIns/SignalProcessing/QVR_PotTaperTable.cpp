/*
 * Builds taper tables and reads them: MakeTaper copies a source's points into a lazily made map,
 * and Lookup interpolates linearly between the keys on either side of x.
 */
#include "QVR_PotTaperTable.h"

#include <cmath>
#include <iterator>

const QVR_PotTaperTable::Map& QVR_PotTaperTable::getcr() const noexcept
{
    static const Map sEmpty;
    return mMap ? *mMap : sEmpty;
}

double QVR_PotTaperTable::Lookup(double x) const noexcept
{
    const Map& map = getcr();
    if (map.empty())
        return 0.0;
    // First key strictly above x; e.g. keys 0 and 1 valued 0 and 10 with x = 0.25 give 0.25 * 10 /
    // 1 + 0 = 2.5.
    const auto above = map.upper_bound(x);
    if (above == map.end())
        return std::prev(above)->second;
    if (above == map.begin())
        return above->second;
    const auto below = std::prev(above);
    const double k0 = below->first, v0 = below->second;
    const double k1 = above->first, v1 = above->second;
    return (x - k0) * (v1 - v0) / (k1 - k0) + v0;
}

namespace QVR
{
const double gStdKeys[11] = {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0};

double IdentityPotTaper(double x)
{
    return x;
}

double DBToGainWithZero(double dB)
{
    // Only exactly -200 dB maps to 0; -199 dB still gives 10^-9.95.
    if (dB == -200.0)
        return 0.0;
    return std::pow(10.0, dB / 20.0);
}

void MakeTaper(QVR_PotTaperTable* table, const MakeTaperArgs& args)
{
    if (table == nullptr)
        return;
    const int32_t count = args.Len();
    for (int32_t i = 0; i < count; ++i)
    {
        const double value = args.Val(i);
        if (!table->mMap)
            table->mMap = std::make_unique<QVR_PotTaperTable::Map>();
        (*table->mMap)[args.Key(i)] = value;
    }
}
} // namespace QVR
