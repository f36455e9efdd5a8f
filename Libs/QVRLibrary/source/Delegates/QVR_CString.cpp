#include "QVR_CString.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

QVR_CString::QVR_CString(const char* text)
{
    Assign(text);
}

QVR_CString::QVR_CString(const QVR_IString& other)
{
    Assign(other.Get());
}

QVR_CString& QVR_CString::operator=(const QVR_CString& other)
{
    if (this != &other)
        mText = other.mText;
    return *this;
}

QVR_CString& QVR_CString::operator=(QVR_CString&& other) noexcept
{
    mText = std::move(other.mText);
    return *this;
}

uint32_t QVR_CString::Length() const
{
    return static_cast<uint32_t>(mText.size());
}

uint32_t QVR_CString::MaxLength() const
{
    return cMaxLength;
}

const char* QVR_CString::Get() const
{
    return mText.c_str();
}

void QVR_CString::Set(const char* text)
{
    Assign(text);
}

QVR_CString& QVR_CString::operator=(const QVR_IString& other)
{
    if (this != &other)
        Assign(other.Get());
    return *this;
}

QVR_CString& QVR_CString::operator=(const char* text)
{
    Assign(text);
    return *this;
}

void QVR_CString::Assign(const char* text)
{
    // A text taken from our own storage (Set(Get())) must be copied before the storage is replaced.
    if (text == nullptr)
        mText.clear();
    else if (text != mText.c_str())
        mText.assign(text);
}

bool QVR_CString::operator==(const QVR_CString& other) const
{
    return std::strcmp(mText.c_str(), other.mText.c_str()) == 0;
}

bool QVR_CString::operator==(const char* other) const
{
    return std::strcmp(mText.c_str(), other != nullptr ? other : "") == 0;
}

void QVR_CString::SubString(uint32_t pos, uint32_t n, QVR_IString* out) const
{
    if (out == nullptr)
        return;
    const std::string part = pos < mText.size() ? mText.substr(pos, n) : std::string();
    out->Set(part.c_str());
}

bool QVR_CString::ToDouble(double* out) const
{
    const char* p = mText.c_str();
    const char* const end = p + std::strlen(p);
    while (p < end && IsBlank(*p))
        ++p;

    // Only decimal numbers are read: a sign, then figures or a point followed by a figure. The reader below
    // would also take words such as inf and nan, and it takes a leading '-' but not a '+'.
    const char* figures = (p < end && (*p == '+' || *p == '-')) ? p + 1 : p;
    const bool isNumber = figures < end && (IsDigit(*figures) || (*figures == '.' && IsDigit(figures[1])));
    if (p < end && *p == '+')
        ++p;

    double value = 0.0;
    const auto result = isNumber ? std::from_chars(p, end, value, std::chars_format::general)
                                 : std::from_chars_result{p, std::errc::invalid_argument};
    if (result.ec != std::errc())
    {
        *out = 0.0;
        return false;
    }
    *out = value;
    return true;
}

QVR_CString& QVR_CString::Append(const char* text)
{
    if (text != nullptr)
        mText.append(text);
    return *this;
}

QVR_CString& QVR_CString::operator+=(const QVR_CString& other)
{
    // Only the C string is appended; appending a string to itself is safe (the append copies first).
    mText.append(other.mText.c_str());
    return *this;
}

QVR_CString& QVR_CString::AppendNumber(double value, int32_t precision)
{
    if (std::isnan(value))
        return Append("nan");
    if (std::isinf(value))
        return Append(value < 0.0 ? "-inf" : "inf");
    if (precision < 0)
        precision = 6;

    // Fixed notation of a finite double: sign, at most 309 integer figures, the point and the decimals.
    const size_t capacity = 312u + static_cast<size_t>(precision);
    char local[400];
    std::string heap;
    char* buffer = local;
    if (capacity > sizeof(local))
    {
        heap.resize(capacity);
        buffer = heap.data();
    }
    const auto result = std::to_chars(buffer, buffer + capacity, value, std::chars_format::fixed, precision);
    if (result.ec == std::errc())
        mText.append(buffer, result.ptr);
    return *this;
}

QVR_CString& QVR_CString::Erase(uint32_t pos, uint32_t n)
{
    if (pos < mText.size())
        mText.erase(pos, n);
    return *this;
}
