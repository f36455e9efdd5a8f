#pragma once

#include <cstdint>
#include <map>
#include <memory>

class QVR_PotTaperTable;
namespace QVR
{
class MakeTaperArgs;
/** Stores Val(i) under Key(i) for every point of the source (equal keys overwritten), making the map on
 *  first use. A source with no points leaves the table as it was. */
void MakeTaper(QVR_PotTaperTable* table, const MakeTaperArgs& args);
} // namespace QVR

/**
 * A pot taper: a piecewise-linear map from a key (a knob position 0..1, or a rate or time in the
 * to-knob tables) to a circuit value. The map is made by the first QVR::MakeTaper on the table and
 * freed with the table. Tables are process-wide statics, filled and read on the main thread only.
 */
class QVR_PotTaperTable
{
  public:
    using Map = std::map<double, double>;

    constexpr QVR_PotTaperTable() noexcept = default;
    QVR_PotTaperTable(const QVR_PotTaperTable&) = delete;
    QVR_PotTaperTable& operator=(const QVR_PotTaperTable&) = delete;

    /** The table's map. A table that was never filled answers an empty map. */
    const Map& getcr() const noexcept;

    /** True once a QVR::MakeTaper has filled the table. */
    bool IsFilled() const noexcept { return static_cast<bool>(mMap); }

    /**
     * Value at key x: linear between the neighbouring points, (x - k0) * (v1 - v0) / (k1 - k0) + v0;
     * held at the first value below the first key and at the last value from the last key on.
     * An empty table gives 0.
     */
    double Lookup(double x) const noexcept;

    /** Frees the map; the table reads as never filled again. */
    void Clear() noexcept { mMap.reset(); }

  private:
    friend void QVR::MakeTaper(QVR_PotTaperTable* table, const QVR::MakeTaperArgs& args);
    std::unique_ptr<Map> mMap;
};

namespace QVR
{
/** Source of taper points: Len() points, each a Key(i) and a Val(i). */
class MakeTaperArgs
{
  public:
    virtual int32_t Len() const = 0;
    virtual double Key(int32_t i) const = 0;
    virtual double Val(int32_t i) const = 0;

  protected:
    ~MakeTaperArgs() = default;
};

using TaperConversion = double (*)(double);

/** Returns its argument. */
double IdentityPotTaper(double x);

/** 10^(dB/20), and exactly 0 at -200 dB. */
double DBToGainWithZero(double dB);

/** The keys of an eleven-point taper, fully clockwise first: 1.0, 0.9, ... 0.0. */
extern const double gStdKeys[11];

/**
 * N explicit (key, value) pairs. With a base table, a pair's key is looked up in it and the base
 * table's value becomes the key; every value passes through the conversion.
 */
template <int N> class MakeTaperArgs_NotStd11Pt final : public MakeTaperArgs
{
  public:
    /** pairs: N rows of (key, value). */
    MakeTaperArgs_NotStd11Pt(const double (&pairs)[N][2], const QVR_PotTaperTable* base = nullptr,
                             TaperConversion conversion = &IdentityPotTaper)
        : MakeTaperArgs_NotStd11Pt(&pairs[0][0], base, conversion)
    {
    }

    /** pairs: 2N doubles, key and value alternating. */
    MakeTaperArgs_NotStd11Pt(const double* pairs, const QVR_PotTaperTable* base = nullptr,
                             TaperConversion conversion = &IdentityPotTaper)
        : mPairs(pairs), mCount(N), mBase(base), mConversion(conversion)
    {
    }

    int32_t Len() const override { return mCount; }
    double Key(int32_t i) const override
    {
        const double key = mPairs[2 * i];
        // The base table holds every key the data asks for; a missing key reads the base by interpolation.
        return mBase != nullptr && mBase->IsFilled() ? mBase->Lookup(key) : key;
    }
    double Val(int32_t i) const override { return mConversion(mPairs[2 * i + 1]); }

  private:
    static_assert(N >= 1, "a taper needs at least one point");
    const double* mPairs;
    int32_t mCount;
    const QVR_PotTaperTable* mBase;
    TaperConversion mConversion;
};

/** Eleven values for the keys of gStdKeys, each through the conversion. */
class MakeTaperArgs_Std11Pt final : public MakeTaperArgs
{
  public:
    MakeTaperArgs_Std11Pt(const double* values, TaperConversion conversion = &IdentityPotTaper)
        : mValues(values), mConversion(conversion)
    {
    }

    int32_t Len() const override { return 11; }
    double Key(int32_t i) const override { return gStdKeys[i]; }
    double Val(int32_t i) const override { return mConversion(mValues[i]); }

  private:
    const double* mValues;
    TaperConversion mConversion;
};

} // namespace QVR
