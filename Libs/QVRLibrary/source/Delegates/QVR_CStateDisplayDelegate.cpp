/*
 * Maps integer state values to names by their offset from the first value, picks shorter names
 * from sorted lists when a width limit applies, and maps full names back to values. IndexOf turns
 * a value into a list position for both ValueToString forms. AddShortenedStrings keeps the lists
 * sorted, so the limited form can scan them from the largest maximum length down.
 */
#include "QVR_CStateDisplayDelegate.h"

#include <algorithm>

namespace
{
// Copies up to the null terminator; a null array gives an empty list.
std::vector<QVR_CString> CopyNames(const char** names)
{
    std::vector<QVR_CString> copy;
    for (const char** name = names; name != nullptr && *name != nullptr; ++name)
        copy.emplace_back(*name);
    return copy;
}
} // namespace

template <class T>
QVR_CStateDisplayDelegate<T>::QVR_CStateDisplayDelegate(const char** names, int32_t firstValue)
    : mStrings(CopyNames(names)), mFirstValue(firstValue)
{
}

template <class T> QVR_IDisplayDelegate<T>* QVR_CStateDisplayDelegate<T>::Clone() const
{
    return new QVR_CStateDisplayDelegate(*this);
}

template <class T> int64_t QVR_CStateDisplayDelegate<T>::IndexOf(T value) const
{
    // In 64 bits, so that no state value and first value can overflow the difference.
    const int64_t index = static_cast<int64_t>(value) - static_cast<int64_t>(mFirstValue);
    // With first value 1 and three names, values 1 to 3 give 0 to 2, and 0 or 4 give -1.
    return index >= 0 && index < static_cast<int64_t>(mStrings.size()) ? index : -1;
}

template <class T> bool QVR_CStateDisplayDelegate<T>::ValueToString(T value, QVR_CString* text) const
{
    const int64_t index = IndexOf(value);
    if (index < 0)
        return false;
    *text = mStrings[static_cast<size_t>(index)];
    return true;
}

template <class T>
bool QVR_CStateDisplayDelegate<T>::ValueToString(T value, int32_t maxChars, QVR_CString* text) const
{
    // Without shortened lists the limit is ignored and the full name is used.
    if (mShortenedStrings.empty())
        return ValueToString(value, text);
    const int64_t found = IndexOf(value);
    if (found < 0)
        return false;
    const size_t index = static_cast<size_t>(found);

    // Compared as unsigned: a negative limit keeps the full name.
    if (mStrings[index].Length() < static_cast<uint32_t>(maxChars))
    {
        *text = mStrings[index];
        return true;
    }
    // From the largest maximum length down, the first list within the limit that holds this state
    // wins; lists too short for the index are skipped.
    for (auto it = mShortenedStrings.rbegin(); it != mShortenedStrings.rend(); ++it)
    {
        if (it->mMaxLength <= maxChars && index < it->mStrings.size())
        {
            *text = it->mStrings[index];
            return true;
        }
    }
    // Reached when no list qualifies, e.g. when every maximum length exceeds maxChars; the front
    // list has the smallest.
    const StringTable& smallest = mShortenedStrings.front();
    if (index < smallest.mStrings.size())
    {
        *text = smallest.mStrings[index];
        return true;
    }
    return false;
}

template <class T> bool QVR_CStateDisplayDelegate<T>::StringToValue(const QVR_CString& text, T* value) const
{
    for (size_t i = 0; i < mStrings.size(); ++i)
    {
        if (mStrings[i] == text)
        {
            *value = static_cast<T>(static_cast<int64_t>(mFirstValue) + static_cast<int64_t>(i));
            return true;
        }
    }
    *value = static_cast<T>(mFirstValue);
    return false;
}

template <class T>
void QVR_CStateDisplayDelegate<T>::AddShortenedStrings(const char** names, int32_t maxLength)
{
    mShortenedStrings.push_back(StringTable{maxLength, CopyNames(names)});
    // Stable: of two lists with the same maximum length, the one added later is met first from the end.
    std::stable_sort(mShortenedStrings.begin(), mShortenedStrings.end(), StringTableSortFunc);
}

template <class T>
bool QVR_CStateDisplayDelegate<T>::StringTableSortFunc(const StringTable& a, const StringTable& b)
{
    return a.mMaxLength < b.mMaxLength;
}

// The int form is instantiated here, matching the extern declaration in the header.
template class QVR_CStateDisplayDelegate<int>;
