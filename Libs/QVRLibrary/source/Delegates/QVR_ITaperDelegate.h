#pragma once
/** Taper delegates: conversions between the host's normalized values in [0, 1] and a parameter's real values.
 */

/** Untyped base of every taper; a parameter accepts a replacement taper under this type. */
class QVR_ITaperDelegateBase
{
  public:
    virtual ~QVR_ITaperDelegateBase() = default;
};

/**
 * Taper of one value type (bool, int32, float or double). Tapers are small values: model code builds one on
 * the stack and every receiver keeps its own heap copy made through Clone. All operations are const.
 */
template <class T> class QVR_ITaperDelegate : public QVR_ITaperDelegateBase
{
  public:
    /** A new heap object equal to this one; the caller owns it. */
    virtual QVR_ITaperDelegate* Clone() const = 0;
    /** The real value at normalized 1. */
    virtual T GetMaximumValue() const = 0;
    /** The real value at normalized 0. */
    virtual T GetMinimumValue() const = 0;
    /** The value brought into the range between the two bounds. */
    virtual T ConstrainRealValue(T value) const = 0;
    virtual T NormalizedToReal(double normalized) const = 0;
    virtual double RealToNormalized(T value) const = 0;
};

namespace QVR
{
/**
 * Clamps value between bound a and bound b, whichever is larger. Equal bounds give that bound; a value that
 * does not compare (NaN) gives the lower bound.
 */
template <class T> T ConstrainToBounds(T value, T a, T b)
{
    if (a == b)
        return a;
    const T high = a > b ? a : b;
    const T low = a > b ? b : a;
    if (value > high)
        return high;
    return low < value ? value : low;
}
} // namespace QVR
