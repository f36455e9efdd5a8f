#pragma once
#include "QVR_ITaperDelegate.h"

#include <cmath>
#include <cstdint>

/**
 * Logarithmic taper: real = exp(L0 + n·(L1 − L0)) with L the natural logarithm of a bound. A bound at or
 * below 0 counts as 1 in the logarithmic domain (L = 0) while the clamp still uses the bound itself.
 */
template <class T, int32_t tCurve = 0> class QVR_CLogTaperDelegate : public QVR_ITaperDelegate<T>
{
    static_assert(tCurve == 0, "only the natural-logarithm taper exists");

  public:
    QVR_CLogTaperDelegate(T minimumValue, T maximumValue)
        : mMinimumValue(minimumValue), mMaximumValue(maximumValue)
    {
    }

    QVR_ITaperDelegate<T>* Clone() const override { return new QVR_CLogTaperDelegate(*this); }
    T GetMaximumValue() const override { return mMaximumValue; }
    T GetMinimumValue() const override { return mMinimumValue; }

    T ConstrainRealValue(T value) const override
    {
        return QVR::ConstrainToBounds(value, mMinimumValue, mMaximumValue);
    }

    T NormalizedToReal(double normalized) const override
    {
        const double l0 = LogOf(mMinimumValue);
        const double l1 = LogOf(mMaximumValue);
        return ConstrainRealValue(static_cast<T>(std::exp(l0 + normalized * (l1 - l0))));
    }

    double RealToNormalized(T value) const override
    {
        const T constrained = ConstrainRealValue(value);
        const double l0 = LogOf(mMinimumValue);
        const double l1 = LogOf(mMaximumValue);
        if (l0 == l1)
            return 0.5;
        return (LogOf(constrained) - l0) / (l1 - l0);
    }

  private:
    static double LogOf(T value) { return value > 0 ? std::log(static_cast<double>(value)) : 0.0; }

    T mMinimumValue;
    T mMaximumValue;
};

extern template class QVR_CLogTaperDelegate<float, 0>;
