#pragma once
#include "QVR_IDisplayDelegateDecorator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

/**
 * Shows a gain factor in decibels: the wrapped delegate writes 20·log10(value) and "dB" follows; a gain at or
 * below 0 reads -INF. Values within 0.01 dB below 0 show as 0, so unity gain never reads -0.0.
 */
template <class T> class QVR_CDecibelDisplayDelegateDecorator : public QVR_IDisplayDelegateDecorator<T>
{
  public:
    explicit QVR_CDecibelDisplayDelegateDecorator(const QVR_IDisplayDelegate<T>& wrapped)
        : QVR_IDisplayDelegateDecorator<T>(wrapped)
    {
    }

    QVR_IDisplayDelegate<T>* Clone() const override
    {
        return new QVR_CDecibelDisplayDelegateDecorator(*this);
    }

    bool ValueToString(T value, QVR_CString* text) const override
    {
        bool result = true;
        if (value <= T(0))
            *text = "-INF ";
        else
            result = this->Wrapped().ValueToString(ToDecibels(value), text);
        text->Append("dB");
        return result;
    }

    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override
    {
        if (value <= T(0))
        {
            *text = maxChars > 6 ? "-INF dB" : "-INF";
            return true;
        }
        const bool result = this->Wrapped().ValueToString(ToDecibels(value), maxChars, text);
        if (static_cast<int64_t>(std::max(maxChars, 0)) >= static_cast<int64_t>(text->Length()) + 2)
            text->Append("dB");
        return result;
    }

    /** Reads a decibel text (with or without "dB") as a gain factor; a text it cannot read gives 1.0. */
    bool StringToValue(const QVR_CString& text, T* value) const override
    {
        T decibels = T(0);
        bool result;
        const uint32_t length = text.Length();
        if (length > 2 && std::strcmp(text.CString() + length - 2, "dB") == 0)
        {
            QVR_CString number;
            text.SubString(0, length - 2, &number);
            result = this->Wrapped().StringToValue(number, &decibels);
        }
        else
        {
            result = this->Wrapped().StringToValue(text, &decibels);
        }
        const T exponent = decibels / T(20);
        *value = static_cast<T>(std::pow(10.0, static_cast<double>(exponent)));
        return result;
    }

  private:
    static T ToDecibels(T value)
    {
        T decibels = static_cast<T>(20.0 * std::log10(static_cast<double>(value)));
        if (decibels > T(-0.01) && decibels < T(0))
            decibels = T(0);
        return decibels;
    }
};

extern template class QVR_CDecibelDisplayDelegateDecorator<float>;
