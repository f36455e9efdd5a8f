/*
 * Maps a boolean to normalized 1.0 or 0.0 and back, with true and false as the bounds; the
 * constraint passes every value through unchanged.
 */
#pragma once
#include "QVR_ITaperDelegate.h"

/** On/off taper: any normalized value above 0 is on; NaN, 0 and below are off. */
template <class T> class QVR_CBinaryTaperDelegate : public QVR_ITaperDelegate<T>
{
  public:
    QVR_CBinaryTaperDelegate() = default;

    QVR_ITaperDelegate<T>* Clone() const override { return new QVR_CBinaryTaperDelegate(*this); }
    T GetMaximumValue() const override { return true; }
    T GetMinimumValue() const override { return false; }
    T ConstrainRealValue(T value) const override { return value; }
    T NormalizedToReal(double normalized) const override { return normalized > 0.0; }
    double RealToNormalized(T value) const override { return value ? 1.0 : 0.0; }
};

/* The bool form is instantiated in another translation unit, not in each includer. */
extern template class QVR_CBinaryTaperDelegate<bool>;
