#pragma once
#include "QVR_IDisplayDelegate.h"

#include <cstdint>

/**
 * A number in fixed notation with tDecimals decimals, followed by one blank when tBlank is 1. A
 * length-limited text is cut, not rounded: 987.65 in two characters reads 98.
 */
template <class T, uint32_t tDecimals, uint32_t tBlank>
class QVR_CNumberDisplayDelegate : public QVR_IDisplayDelegate<T>
{
    static_assert(tBlank == 0 || tBlank == 1, "the trailing-blank switch is 0 or 1");

  public:
    QVR_CNumberDisplayDelegate() = default;

    QVR_IDisplayDelegate<T>* Clone() const override { return new QVR_CNumberDisplayDelegate(*this); }

    bool ValueToString(T value, QVR_CString* text) const override
    {
        text->Clear();
        text->AppendNumber(static_cast<double>(value), static_cast<int32_t>(tDecimals));
        if (tBlank == 1)
            text->Append(" ");
        return true;
    }

    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override
    {
        text->Clear();
        text->AppendNumber(static_cast<double>(value), static_cast<int32_t>(tDecimals));
        // A negative limit counts as 0, which erases the whole text and leaves it empty.
        const uint32_t m = maxChars < 0 ? 0u : static_cast<uint32_t>(maxChars);
        if (text->Length() > m)
            text->Erase(m, text->Length() - m);
        // A cut that ends on the decimal point drops the point as well.
        if (m != 0 && text->Length() == m && (*text)[m - 1] == '.')
            text->Erase(m - 1, 1);
        // Needs 3 free characters: "987.65" with a limit of 10 leaves 4 and gets the blank; with a
        // limit of 4 it becomes "987" and gets none. The text never exceeds m here, so the
        // unsigned subtraction cannot wrap.
        if (tBlank == 1 && m - text->Length() >= 3)
            text->Append(" ");
        return true;
    }

    bool StringToValue(const QVR_CString& text, T* value) const override
    {
        double parsed = 0.0;
        // A failed parse writes 0 and returns false; a good one converts the double to T.
        if (!text.ToDouble(&parsed))
        {
            *value = T(0);
            return false;
        }
        *value = static_cast<T>(parsed);
        return true;
    }
};

// These forms are instantiated in another translation unit, not in each includer.
extern template class QVR_CNumberDisplayDelegate<float, 0, 0>;
extern template class QVR_CNumberDisplayDelegate<float, 0, 1>;
extern template class QVR_CNumberDisplayDelegate<float, 1, 0>;
extern template class QVR_CNumberDisplayDelegate<float, 1, 1>;
extern template class QVR_CNumberDisplayDelegate<float, 2, 0>;
extern template class QVR_CNumberDisplayDelegate<double, 1, 0>;
extern template class QVR_CNumberDisplayDelegate<double, 1, 1>;
