#pragma once
#include "QVR_IDisplayDelegate.h"

#include <cstdint>
#include <vector>

/**
 * One name per integer state, the first name for the first state's value, with optional shortened name lists
 * for narrow displays. Only the full names are read back.
 */
template <class T> class QVR_CStateDisplayDelegate : public QVR_IDisplayDelegate<T>
{
  public:
    /** One shortened list (in state order; it may hold fewer names than the full list). */
    struct StringTable
    {
        int32_t mMaxLength = 0;
        std::vector<QVR_CString> mStrings;
    };

    /** names ends with a null pointer; the names are copied. */
    QVR_CStateDisplayDelegate(const char** names, int32_t firstValue);

    QVR_IDisplayDelegate<T>* Clone() const override;
    /** The name of the state; false (text unchanged) for a value outside the list. */
    bool ValueToString(T value, QVR_CString* text) const override;
    /**
     * The full name when it is strictly shorter than maxChars; otherwise the name from the list with the
     * largest maximum length not above maxChars that holds one, or else from the list with the smallest.
     */
    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override;
    /** The first full name equal to the text; no match gives the first state's value and false. */
    bool StringToValue(const QVR_CString& text, T* value) const override;

    /** Adds a shortened list (ending with a null pointer); lists are kept in ascending order of maxLength. */
    void AddShortenedStrings(const char** names, int32_t maxLength);

    /** True when a's maximum length is smaller than b's. */
    static bool StringTableSortFunc(const StringTable& a, const StringTable& b);

  private:
    /** The list index of value, or -1 when it names no state. */
    int64_t IndexOf(T value) const;

    std::vector<QVR_CString> mStrings;
    int32_t mFirstValue;
    std::vector<StringTable> mShortenedStrings;
};

extern template class QVR_CStateDisplayDelegate<int>;
