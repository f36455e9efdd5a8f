/*
 * Shows a boolean value as one of two strings and reads it back, with optional shorter pairs for
 * tight space. The pairs are kept sorted by their maximum length, so the sized ValueToString can
 * search from the longest down.
 */
#include "QVR_CBinaryDisplayDelegate.h"

#include <algorithm>

template <class T>
QVR_CBinaryDisplayDelegate<T>::QVR_CBinaryDisplayDelegate(const char* falseString, const char* trueString)
    : mFalseString(falseString), mTrueString(trueString),
      mMaxLength(std::max(mFalseString.Length(), mTrueString.Length()))
{
}

template <class T> QVR_IDisplayDelegate<T>* QVR_CBinaryDisplayDelegate<T>::Clone() const
{
    return new QVR_CBinaryDisplayDelegate(*this);
}

template <class T> bool QVR_CBinaryDisplayDelegate<T>::ValueToString(T value, QVR_CString* text) const
{
    *text = value ? mTrueString : mFalseString;
    return true;
}

template <class T>
bool QVR_CBinaryDisplayDelegate<T>::ValueToString(T value, int32_t maxChars, QVR_CString* text) const
{
    // A negative maxChars counts as no room for the full strings, unless both of them are empty.
    const uint32_t room = maxChars < 0 ? 0u : static_cast<uint32_t>(maxChars);
    if (mShortenedStrings.empty() || room >= mMaxLength)
        return ValueToString(value, text);

    // Largest pair that fits; when none does, the smallest one, even if it is still too long.
    const StringTable* chosen = &mShortenedStrings.front();
    // Example: full strings of up to 8 characters and pairs for 3 and 5. maxChars 4 skips 5 and
    // picks 3; maxChars 2 fits none and falls back to 3; maxChars 8 shows the full strings.
    for (auto it = mShortenedStrings.rbegin(); it != mShortenedStrings.rend(); ++it)
    {
        if (it->mMaxLength <= maxChars)
        {
            chosen = &*it;
            break;
        }
    }
    *text = value ? chosen->mTrueString : chosen->mFalseString;
    return true;
}

// Any text other than the true string sets false. The result is true only for an exact match of
// either full string, so shortened strings are not read back.
template <class T> bool QVR_CBinaryDisplayDelegate<T>::StringToValue(const QVR_CString& text, T* value) const
{
    if (text == mTrueString)
    {
        *value = true;
        return true;
    }
    *value = false;
    return text == mFalseString;
}

template <class T>
void QVR_CBinaryDisplayDelegate<T>::AddShortenedStrings(const char* falseString, const char* trueString,
                                                        int32_t maxLength)
{
    mShortenedStrings.push_back(StringTable{maxLength, QVR_CString(falseString), QVR_CString(trueString)});
    // Stable: of two pairs with the same maximum length, the one added later is met first from the end.
    std::stable_sort(mShortenedStrings.begin(), mShortenedStrings.end(), StringTableSortFunc);
}

template <class T>
bool QVR_CBinaryDisplayDelegate<T>::StringTableSortFunc(const StringTable& a, const StringTable& b)
{
    return a.mMaxLength < b.mMaxLength;
}

template class QVR_CBinaryDisplayDelegate<bool>;
