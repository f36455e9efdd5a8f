#pragma once
#include "QVR_ITaperDelegate.h"

#include <cmath>

/**
 * Stepped taper over the integer states min..max (either may be the larger): the real value is min + n·(max −
 * min) rounded half away from zero and clamped to the states.
 */
template <class T> class QVR_CStateTaperDelegate : public QVR_ITaperDelegate<T>
{
  public:
    QVR_CStateTaperDelegate(T minimumValue, T maximumValue)
        : mMinimumValue(minimumValue), mMaximumValue(maximumValue)
    {
    }

    QVR_ITaperDelegate<T>* Clone() const override { return new QVR_CStateTaperDelegate(*this); }
    T GetMaximumValue() const override { return mMaximumValue; }
    T GetMinimumValue() const override { return mMinimumValue; }

    T ConstrainRealValue(T value) const override
    {
        return QVR::ConstrainToBounds(value, mMinimumValue, mMaximumValue);
    }

    T NormalizedToReal(double normalized) const override
    {
        const double minimum = mMinimumValue;
        const double x = minimum + normalized * (static_cast<double>(mMaximumValue) - minimum);
        const double rounded = std::trunc(x >= 0.0 ? x + 0.5 : x - 0.5);
        // Clamp while still in double: a normalized value far outside [0, 1] (or NaN, which lands on the
        // lower bound) must not reach an integer conversion it does not fit.
        const double clamped = QVR::ConstrainToBounds(rounded, static_cast<double>(mMinimumValue),
                                                      static_cast<double>(mMaximumValue));
        return static_cast<T>(clamped);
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

extern template class QVR_CStateTaperDelegate<int>;
