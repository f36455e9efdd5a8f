#pragma once
/** Display delegates: a parameter's real value as text (full or within a length), and a typed text back. */
#include "QVR_CString.h"

#include <cstdint>

/** Untyped base of every display delegate; a parameter accepts a replacement display under this type. */
class QVR_IDisplayDelegateBase
{
  public:
    virtual ~QVR_IDisplayDelegateBase() = default;
};

/**
 * Display delegate of one value type (bool, int32, float or double). Delegates are values: model code builds
 * one on the stack and every receiver keeps its own deep copy made through Clone. Immutable once handed over.
 */
template <class T> class QVR_IDisplayDelegate : public QVR_IDisplayDelegateBase
{
  public:
    /** A new heap object equal to this one (wrapped delegates and text tables copied too); the caller owns
     * it. */
    virtual QVR_IDisplayDelegate* Clone() const = 0;
    /** The full text of value; false when there is none (text then unchanged). */
    virtual bool ValueToString(T value, QVR_CString* text) const = 0;
    /** A text meant to fit in maxChars characters; it may be longer when it cannot be shortened enough. */
    virtual bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const = 0;
    /** True when the text was understood; value then holds what it says. */
    virtual bool StringToValue(const QVR_CString& text, T* value) const = 0;
};
