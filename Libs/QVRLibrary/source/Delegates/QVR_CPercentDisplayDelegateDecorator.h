#pragma once
#include "QVR_IDisplayDelegateDecorator.h"

#include <cstdint>
#include <limits>

/** Shows a fraction as a percentage: the wrapped delegate writes value·100 and "%" follows. */
template <class T> class QVR_CPercentDisplayDelegateDecorator : public QVR_IDisplayDelegateDecorator<T>
{
  public:
    explicit QVR_CPercentDisplayDelegateDecorator(const QVR_IDisplayDelegate<T>& wrapped)
        : QVR_IDisplayDelegateDecorator<T>(wrapped)
    {
    }

    QVR_IDisplayDelegate<T>* Clone() const override
    {
        return new QVR_CPercentDisplayDelegateDecorator(*this);
    }

    bool ValueToString(T value, QVR_CString* text) const override
    {
        const bool result = this->Wrapped().ValueToString(value * T(100), text);
        text->Append("%");
        return result;
    }

    /** The number gets one character less than maxChars; the "%" always follows. */
    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override
    {
        const int32_t numberChars = maxChars > std::numeric_limits<int32_t>::min() ? maxChars - 1 : maxChars;
        const bool result = this->Wrapped().ValueToString(value * T(100), numberChars, text);
        text->Append("%");
        return result;
    }

    /** Reads a percentage (with or without "%") as a fraction; the value is divided even when the read fails.
     */
    bool StringToValue(const QVR_CString& text, T* value) const override
    {
        bool result;
        const uint32_t length = text.Length();
        if (length > 2 && text[length - 1] == '%')
        {
            QVR_CString number;
            text.SubString(0, length - 1, &number);
            result = this->Wrapped().StringToValue(number, value);
        }
        else
        {
            result = this->Wrapped().StringToValue(text, value);
        }
        *value = *value / T(100);
        return result;
    }
};

extern template class QVR_CPercentDisplayDelegateDecorator<float>;
