#pragma once
/** Shows a delay held in seconds as milliseconds. */
#include "QVR_IDisplayDelegateDecorator.h"

namespace Delay
{
/**
 * Hands the wrapped delegate the delay in milliseconds and reads a typed millisecond text back as seconds.
 * The delay parameters stack it as unit "ms" over this decorator over a whole-number display, so 0.375 s
 * reads "375 ms". The text is never shortened: the limited form gives the full text.
 */
template <class T> class Delay_CDelayTimeDisplayDelegateDecorator : public QVR_IDisplayDelegateDecorator<T>
{
  public:
    explicit Delay_CDelayTimeDisplayDelegateDecorator(const QVR_IDisplayDelegate<T>& wrapped)
        : QVR_IDisplayDelegateDecorator<T>(wrapped)
    {
    }

    QVR_IDisplayDelegate<T>* Clone() const override
    {
        return new Delay_CDelayTimeDisplayDelegateDecorator(*this);
    }

    bool ValueToString(T value, QVR_CString* text) const override
    {
        return this->Wrapped().ValueToString(value * T(1000), text);
    }

    bool ValueToString(T value, int32_t /*maxChars*/, QVR_CString* text) const override
    {
        return ValueToString(value, text);
    }

    /** Any non-empty text is taken as milliseconds, so the value is scaled even when the parse failed (the
        wrapped delegate then leaves 0, which stays 0). */
    bool StringToValue(const QVR_CString& text, T* value) const override
    {
        const bool result = this->Wrapped().StringToValue(text, value);
        if (text.Length() != 0)
            *value /= T(1000);
        return result;
    }
};

extern template class Delay_CDelayTimeDisplayDelegateDecorator<float>;
} // namespace Delay
