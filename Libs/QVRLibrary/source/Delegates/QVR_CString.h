#pragma once
/** The frame's string: a value type owning its text, with editing, number formatting and number parsing. */
#include "QVR_IString.h"

#include <cstdint>
#include <string>

/**
 * Owns a NUL-terminated byte string. Texts are set, compared and handed out as C strings; copies never share.
 * Number texts are written and read in the classic "C" form ('.' as decimal point, no grouping) whatever the
 * process locale. Not thread-safe: one thread uses an object at a time.
 */
class QVR_CString : public QVR_IString
{
  public:
    static constexpr uint32_t cMaxLength = 4294967294u;

    QVR_CString() = default;
    /** A null pointer gives the empty text. */
    QVR_CString(const char* text);
    QVR_CString(const QVR_CString& other) = default;
    QVR_CString(const QVR_IString& other);
    QVR_CString(QVR_CString&& other) noexcept = default;
    ~QVR_CString() override = default;

    QVR_CString& operator=(const QVR_CString& other);
    QVR_CString& operator=(QVR_CString&& other) noexcept;

    // QVR_IString
    uint32_t Length() const override;
    uint32_t MaxLength() const override;
    const char* Get() const override;
    void Set(const char* text) override;
    QVR_CString& operator=(const QVR_IString& other) override;
    QVR_CString& operator=(const char* text) override;

    /** The same pointer as Get(), without the virtual call. */
    const char* CString() const { return mText.c_str(); }

    /** The byte at index; index Length() is the terminating NUL. The caller keeps index <= Length(). */
    char& operator[](uint32_t index) { return mText[index]; }
    const char& operator[](uint32_t index) const { return mText[index]; }

    /** Byte-for-byte comparison of the two C strings. */
    bool operator==(const QVR_CString& other) const;
    bool operator==(const char* other) const;
    bool operator!=(const QVR_CString& other) const { return !(*this == other); }
    bool operator!=(const char* other) const { return !(*this == other); }

    /** Puts at most n bytes of the text from byte pos into out (through its Set). */
    void SubString(uint32_t pos, uint32_t n, QVR_IString* out) const;

    /**
     * Reads a number from the start of the text (leading white space skipped; what follows the number is
     * ignored). Returns true and the nearest double, or false and 0 when no number can be read.
     */
    bool ToDouble(double* out) const;

    /** Empties the text; the storage stays for reuse. */
    void Clear() { mText.clear(); }
    QVR_CString& Append(const char* text);
    QVR_CString& operator+=(const QVR_CString& other);
    /**
     * Appends value in fixed notation with precision decimals (none and no point for 0; 6 for a negative
     * precision), correctly rounded, half to even on exact ties; inf, -inf and nan for the special values.
     */
    QVR_CString& AppendNumber(double value, int32_t precision);
    /** Removes min(n, Length() - pos) bytes from pos. */
    QVR_CString& Erase(uint32_t pos, uint32_t n);

  private:
    void Assign(const char* text);

    std::string mText;
};
