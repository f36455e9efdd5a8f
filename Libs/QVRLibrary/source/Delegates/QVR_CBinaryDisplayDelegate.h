#pragma once
#include "QVR_IDisplayDelegate.h"

#include <cstdint>
#include <vector>

/**
 * Two texts, one per state, with optional shortened pairs for narrow displays. Only the full texts are read
 * back; shortened texts are for display only.
 */
template <class T> class QVR_CBinaryDisplayDelegate : public QVR_IDisplayDelegate<T>
{
  public:
    /** One shortened pair, used when a text must fit in maxLength characters. */
    struct StringTable
    {
        int32_t mMaxLength = 0;
        QVR_CString mFalseString;
        QVR_CString mTrueString;
    };

    QVR_CBinaryDisplayDelegate(const char* falseString, const char* trueString);

    QVR_IDisplayDelegate<T>* Clone() const override;
    bool ValueToString(T value, QVR_CString* text) const override;
    /**
     * The full text when it fits by the longer of the two full texts; otherwise the pair with the largest
     * maximum length not above maxChars, or else the pair with the smallest.
     */
    bool ValueToString(T value, int32_t maxChars, QVR_CString* text) const override;
    /** Only the exact full texts are understood. */
    bool StringToValue(const QVR_CString& text, T* value) const override;

    /** Adds a shortened pair; pairs are kept in ascending order of their maximum length. */
    virtual void AddShortenedStrings(const char* falseString, const char* trueString, int32_t maxLength);

    /** True when a's maximum length is smaller than b's. */
    static bool StringTableSortFunc(const StringTable& a, const StringTable& b);

  private:
    QVR_CString mFalseString;
    QVR_CString mTrueString;
    uint32_t mMaxLength;
    std::vector<StringTable> mShortenedStrings;
};

extern template class QVR_CBinaryDisplayDelegate<bool>;
