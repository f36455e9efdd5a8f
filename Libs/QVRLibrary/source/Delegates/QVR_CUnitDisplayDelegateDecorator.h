/*
 * Puts a fixed unit suffix on top of another display delegate. The base class holds a clone of the
 * wrapped delegate. Each ValueToString lets that clone write the number, then adds the unit.
 * StringToValue cuts a trailing unit off before passing the text on.
 */
#pragma once
#include "QVR_IDisplayDelegateDecorator.h"

#include <cstdint>
#include <cstring>

/** Appends a unit text ("Hz", "ms") to the wrapped delegate's text, and reads texts with or without it. */
template <class T> class QVR_CUnitDisplayDelegateDecorator : public QVR_IDisplayDelegateDecorator<T>
{
  public:
    QVR_CUnitDisplayDelegateDecorator(const QVR_IDisplayDelegate<T>& wrapped, const QVR_CString& unit)
        : QVR_IDisplayDelegateDecorator<T>(wrapped), mUnit(unit)
    {
    }

    QVR_IDisplayDelegate<T>* Clone() const override { return new QVR_CUnitDisplayDelegateDecorator(*this); }

    bool ValueToString(T value, QVR_CString* text) const override
    {
        const bool result = this->Wrapped().ValueToString(value, text);
        /* The unit is appended even when the wrapped delegate returned false and left the text
           unchanged. The wrapped delegate's result is passed on as it is. */
        text->Append(mUnit.CString());
        return result;
    }

    /** The unit follows only when all of it fits in what the number left free. */
    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override
    {
        const bool result = this->Wrapped().ValueToString(value, maxChars, text);
        /* A negative maxChars counts as no room, so the unit is dropped. Example: maxChars 8 and
           number text "440.0" (5 bytes) leave 3, enough for "Hz" (2). */
        const uint32_t room = maxChars < 0 ? 0u : static_cast<uint32_t>(maxChars);
        if (room > text->Length() && room - text->Length() >= mUnit.Length())
            text->Append(mUnit.CString());
        return result;
    }

    bool StringToValue(const QVR_CString& text, T* value) const override
    {
        const uint32_t length = text.Length();
        const uint32_t unitLength = mUnit.Length();
        /* The text must be longer than the unit, so a text that is only the unit goes to the
           wrapped delegate whole. Example: "440Hz" has length 5 and unit length 2, so "Hz" is
           compared and "440" is passed on. */
        if (length > unitLength && std::strcmp(text.CString() + (length - unitLength), mUnit.CString()) == 0)
        {
            QVR_CString number;
            text.SubString(0, length - unitLength, &number);
            return this->Wrapped().StringToValue(number, value);
        }
        return this->Wrapped().StringToValue(text, value);
    }

  private:
    QVR_CString mUnit;
};

extern template class QVR_CUnitDisplayDelegateDecorator<float>;
