#pragma once
#include "QVR_ITaperDelegate.h"

#include <cstdint>

/**
 * Linear taper: real = min + n·(max − min), computed in double precision and clamped to the range; min may be
 * the larger bound (a falling taper). The curve argument selects the form; only the straight line (0) exists.
 */
template <class T, int32_t tCurve = 0> class QVR_CLinearTaperDelegate : public QVR_ITaperDelegate<T>
{
    static_assert(tCurve == 0, "only the straight linear taper exists");

  public:
    QVR_CLinearTaperDelegate(T minimumValue, T maximumValue)
        : mMinimumValue(minimumValue), mMaximumValue(maximumValue)
    {
    }

    QVR_ITaperDelegate<T>* Clone() const override { return new QVR_CLinearTaperDelegate(*this); }
    T GetMaximumValue() const override { return mMaximumValue; }
    T GetMinimumValue() const override { return mMinimumValue; }

    T ConstrainRealValue(T value) const override
    {
        return QVR::ConstrainToBounds(value, mMinimumValue, mMaximumValue);
    }

    T NormalizedToReal(double normalized) const override
    {
        const double minimum = mMinimumValue;
        const double real = minimum + normalized * (static_cast<double>(mMaximumValue) - minimum);
        return ConstrainRealValue(static_cast<T>(real));
    }

    double RealToNormalized(T value) const override
    {
        const T constrained = ConstrainRealValue(value);
        if (mMinimumValue == mMaximumValue)
            return 0.5;
        const double minimum = mMinimumValue;
        return (static_cast<double>(constrained) - minimum) / (static_cast<double>(mMaximumValue) - minimum);
    }

  private:
    T mMinimumValue;
    T mMaximumValue;
};

extern template class QVR_CLinearTaperDelegate<float, 0>;
extern template class QVR_CLinearTaperDelegate<double, 0>;
