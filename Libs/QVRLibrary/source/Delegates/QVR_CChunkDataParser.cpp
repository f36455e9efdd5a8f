/*
 * Turns the parser's ordered list of named, typed entries into a chunk body and parses such a body
 * back into the list. GetChunkDataSize sums the padded room of each entry by the same rules
 * GetChunkData then follows when it writes, and GetChunkData refuses a size out of range.
 * LoadChunk clears the list, takes the chunk's version and rebuilds the list entry by entry,
 * checking each read against the body size. The Find methods share mLastHitIndex through FindName,
 * so each lookup starts after the previous hit; Clear resets it together with the version.
 */
#include "QVR_CChunkDataParser.h"

#include "QVR_CHostServices.h"
#include "QVR_Results.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

namespace
{
// Every body starts with these four bytes; a body of only these bytes is an empty list.
constexpr unsigned char cMarker[4] = {1, 1, 1, 1};
// An entry text (type letter, '_', name) holds at most 255 bytes before its NUL.
constexpr int64_t cMaxEntryText = 255;

// Rounds up to a multiple of 4: 5 gives 8, 8 stays 8, 0 stays 0.
constexpr int64_t Align4(int64_t x)
{
    return (x + 3) & ~int64_t(3);
}

// The letter written before '_' for each type; LoadChunk maps the same letters back. A type
// without a letter gives NUL.
char TypeLetter(int32_t type)
{
    switch (type)
    {
    case QVR_CChunkDataParser::eFloat:
        return 'f';
    case QVR_CChunkDataParser::eInt32:
        return 'l';
    case QVR_CChunkDataParser::eDouble:
        return 'd';
    case QVR_CChunkDataParser::eInt16:
        return 's';
    case QVR_CChunkDataParser::eString:
        return 'r';
    default:
        return '\0';
    }
}

/** Bytes of the value written after the aligned name: what the overflow guard checks. */
int64_t ValueLength(const QVR_CChunkDataParser::DataValue& entry)
{
    switch (entry.mDataType)
    {
    case QVR_CChunkDataParser::eInt16:
        return 2;
    case QVR_CChunkDataParser::eDouble:
        return 8;
    case QVR_CChunkDataParser::eString:
        // The text and its NUL, without the padding that ValueSlot adds.
        return int64_t(entry.mString.Length()) + 1;
    case QVR_CChunkDataParser::eFloat:
    case QVR_CChunkDataParser::eInt32:
        return 4;
    default:
        return 0;
    }
}

/** Room the value takes in the body. */
int64_t ValueSlot(const QVR_CChunkDataParser::DataValue& entry)
{
    switch (entry.mDataType)
    {
    case QVR_CChunkDataParser::eDouble:
        return 8;
    case QVR_CChunkDataParser::eFloat:
    case QVR_CChunkDataParser::eInt32:
    case QVR_CChunkDataParser::eInt16:
        return 4;
    case QVR_CChunkDataParser::eString:
        // The text, its NUL and padding: "abc" takes 4 bytes, "abcd" takes 8.
        return Align4(int64_t(entry.mString.Length()) + 1);
    default:
        return 0;
    }
}

// Writes the low bytes of value, most significant first: 0x1234 in 2 bytes gives 12 34; higher
// bits are dropped.
void WriteBigEndian(unsigned char* out, uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
    {
        out[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

// Inverse of WriteBigEndian: bytes 12 34 give 0x1234.
uint64_t ReadBigEndian(const unsigned char* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | in[i];
    return value;
}

/** Length of the NUL-terminated text at in, looking at most limit bytes; -1 when no NUL lies within them. */
int64_t BoundedTextLength(const unsigned char* in, int64_t limit)
{
    // A limit of 0 finds no NUL and gives -1.
    const void* nul = std::memchr(in, 0, static_cast<size_t>(limit));
    return nul != nullptr ? static_cast<const unsigned char*>(nul) - in : -1;
}

// Traces the reason and returns the malformed-chunk code, so each failing exit of LoadChunk is a
// single return.
int32_t ReportMalformed(const char* what)
{
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError,
                             "QVR_CChunkDataParser::LoadChunk ERROR: %s", what);
    return QVR_ERROR_MALFORMED_CHUNK;
}
} // namespace

void QVR_CChunkDataParser::Clear()
{
    mDataValues.clear();
    // -1 makes the next FindName start at index 0.
    mLastHitIndex = -1;
    mChunkVersion = -1;
}

void QVR_CChunkDataParser::AddDouble(const char* name, double value)
{
    DataValue entry;
    entry.mDataType = eDouble;
    entry.mName = name;
    // The double's bits go into the 64-bit slot unchanged; FindDouble copies them back the same
    // way.
    std::memcpy(&entry.mValue, &value, sizeof value);
    mDataValues.push_back(std::move(entry));
}

void QVR_CChunkDataParser::AddInt32(const char* name, int32_t value)
{
    DataValue entry;
    entry.mDataType = eInt32;
    entry.mName = name;
    // Through uint32_t, so a negative value fills only the low 32 bits: -1 gives 0xFFFFFFFF, not
    // all 64.
    entry.mValue = static_cast<uint32_t>(value);
    mDataValues.push_back(std::move(entry));
}

void QVR_CChunkDataParser::AddString(const char* name, QVR_CString value)
{
    DataValue entry;
    entry.mDataType = eString;
    entry.mName = name;
    entry.mString = std::move(value);
    mDataValues.push_back(std::move(entry));
}

int32_t QVR_CChunkDataParser::GetChunkDataSize() const
{
    int64_t size = sizeof cMarker;
    for (const DataValue& entry : mDataValues)
    {
        // Letter, '_', name and NUL take nameLength + 3, then padding: name "gain" takes 8, and a
        // double after it 8 more, 16 per entry. The sum is checked after each entry.
        size += Align4(int64_t(entry.mName.Length()) + 3) + ValueSlot(entry);
        if (size > std::numeric_limits<int32_t>::max())
            return -1;
    }
    return static_cast<int32_t>(size);
}

int32_t QVR_CChunkDataParser::GetChunkData(QVR_SPlugInChunk* chunk) const
{
    if (chunk == nullptr)
        return cWriteFailed;
    try
    {
        const int32_t n = GetChunkDataSize();
        // A size too large for 32 bits arrives here as -1 and fails; 4 is the marker alone.
        if (n < 4)
            return cWriteFailed;

        unsigned char* body = QVR_ChunkBody(chunk);
        // Zeroing first leaves every padding byte, and the room of each untyped entry, zero.
        std::memset(body, 0, static_cast<size_t>(n));
        std::memcpy(body, cMarker, sizeof cMarker);
        int64_t p = sizeof cMarker;

        for (const DataValue& entry : mDataValues)
        {
            const int64_t nameLength = entry.mName.Length();
            // The name, the value's own bytes and the 3 bytes of letter, '_' and NUL are checked
            // against n before anything of the entry is written.
            if (p + nameLength + ValueLength(entry) + 3 > n)
            {
                QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError,
                                         "QVR_CChunkDataParser::GetChunkData ERROR: %s",
                                         "aborting: chunk data will overflow buffer");
                return cWriteFailed;
            }
            // An untyped entry has no letter and no value: its room stays zero.
            if (entry.mDataType == eUntyped)
            {
                p = Align4(p + 2 + nameLength + 1);
                continue;
            }

            body[p] = static_cast<unsigned char>(TypeLetter(entry.mDataType));
            body[p + 1] = '_';
            std::memcpy(body + p + 2, entry.mName.CString(), static_cast<size_t>(nameLength) + 1);
            // The value starts at the next multiple of 4 after the name's NUL.
            p = Align4(p + 2 + nameLength + 1);

            switch (entry.mDataType)
            {
            case eDouble:
                WriteBigEndian(body + p, entry.mValue, 8);
                p += 8;
                break;
            case eInt16:
                WriteBigEndian(body + p, entry.mValue & 0xFFFF, 2);
                // A 16-bit value takes 2 bytes but a slot of 4, matching ValueSlot and the 4-byte
                // step LoadChunk takes.
                p += 4;
                break;
            case eString:
            {
                const int64_t textLength = entry.mString.Length();
                std::memcpy(body + p, entry.mString.CString(), static_cast<size_t>(textLength) + 1);
                p = Align4(p + textLength + 1);
                break;
            }
            default: // float and 32-bit integer
                WriteBigEndian(body + p, entry.mValue & 0xFFFFFFFFu, 4);
                p += 4;
                break;
            }
        }
        // The size field is set only once the whole body is written; a failed write leaves it
        // unchanged.
        chunk->fSize = n;
        return QVR_SUCCESS;
    }
    catch (const std::exception& e)
    {
        // Any exception thrown while writing is traced and turned into cWriteFailed.
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError,
                                 "QVR_CChunkDataParser::GetChunkData ERROR: %s", e.what());
        return cWriteFailed;
    }
    catch (...)
    {
        return cWriteFailed;
    }
}

int32_t QVR_CChunkDataParser::LoadChunk(const QVR_SPlugInChunk* chunk)
{
    // Cleared first, so a null chunk leaves an empty list and version -1, and a malformed one only
    // the entries read before the fault.
    Clear();
    if (chunk == nullptr)
        return QVR_ERROR_NULL_ARGUMENT;
    mChunkVersion = chunk->fVersion;

    const int64_t size = chunk->fSize;
    const unsigned char* body = QVR_ChunkBody(chunk);
    if (size < int64_t(sizeof cMarker) || std::memcmp(body, cMarker, sizeof cMarker) != 0)
        return ReportMalformed("the body has no marker");
    if (size == int64_t(sizeof cMarker))
        return QVR_SUCCESS; // the body of an empty list

    int64_t p = sizeof cMarker;
    while (p < size)
    {
        // The NUL must lie within 256 bytes and within the body, so a text of at most 255 bytes
        // (letter and '_' included) is read; 300 bytes without a NUL fail.
        const int64_t textLength = BoundedTextLength(body + p, std::min(cMaxEntryText + 1, size - p));
        if (textLength < 0)
            return ReportMalformed("an entry name runs past its limit");
        const unsigned char* text = body + p;
        // Skips past the name's NUL and padding: the text "d_gain" at 4 has length 6, so p goes to
        // Align4(11) = 12.
        p = Align4(p + textLength + 1);

        DataValue entry;
        // Only the first character sets the type; the second is not checked. A zero byte gives an
        // empty text, an untyped entry of 4 bytes.
        const char letter = textLength > 0 ? static_cast<char>(text[0]) : '\0';
        int64_t width = 0;
        switch (letter)
        {
        case 'd':
            entry.mDataType = eDouble;
            width = 8;
            break;
        case 'f':
            entry.mDataType = eFloat;
            width = 4;
            break;
        case 'l':
            entry.mDataType = eInt32;
            width = 4;
            break;
        case 's':
            entry.mDataType = eInt16;
            width = 2;
            break;
        case 'r':
            entry.mDataType = eString;
            break;
        default:
            break; // untyped: no value, reading goes on behind the name
        }

        if (entry.mDataType == eString)
        {
            // The value's NUL must lie inside the body; a string name at the very end, with no
            // room left, fails.
            const int64_t valueLength = p < size ? BoundedTextLength(body + p, size - p) : -1;
            if (valueLength < 0)
                return ReportMalformed("a text value runs past the end of the body");
            entry.mString.Set(reinterpret_cast<const char*>(body + p));
            p = Align4(p + valueLength + 1);
        }
        else if (width > 0)
        {
            // Only the value's own width must fit; for a 16-bit value its 2 padding bytes may be
            // missing, and p can then pass size, which ends the loop.
            if (p + width > size)
                return ReportMalformed("a value runs past the end of the body");
            entry.mValue = ReadBigEndian(body + p, static_cast<int>(width));
            p += entry.mDataType == eInt16 ? 4 : width;
        }

        // The name follows the letter and '_'; a text of 2 characters or fewer gives an empty
        // name.
        if (textLength > 2)
            entry.mName.Set(reinterpret_cast<const char*>(text + 2));
        mDataValues.push_back(std::move(entry));
    }
    return QVR_SUCCESS;
}

int32_t QVR_CChunkDataParser::FindName(const QVR_CString& name)
{
    const int32_t count = static_cast<int32_t>(mDataValues.size());
    // At or past the final entry the hit is reset, so the first loop scans the whole list and the
    // second none. With 3 entries and a last hit at 0, indices 1, 2 and then 0 are compared.
    if (mLastHitIndex >= count - 1)
        mLastHitIndex = -1;

    for (int32_t i = mLastHitIndex + 1; i < count; ++i)
    {
        if (mDataValues[static_cast<size_t>(i)].mName == name)
            return mLastHitIndex = i;
    }
    for (int32_t i = 0; i <= mLastHitIndex; ++i)
    {
        if (mDataValues[static_cast<size_t>(i)].mName == name)
            return mLastHitIndex = i;
    }
    // A miss leaves mLastHitIndex as it was.
    return -1;
}

bool QVR_CChunkDataParser::FindDouble(const char* name, double* out)
{
    const int32_t index = FindName(QVR_CString(name));
    // A name found with another type counts as a miss, though FindName has already moved
    // mLastHitIndex to it.
    if (index < 0 || mDataValues[static_cast<size_t>(index)].mDataType != eDouble)
        return false;
    std::memcpy(out, &mDataValues[static_cast<size_t>(index)].mValue, sizeof *out);
    return true;
}

bool QVR_CChunkDataParser::FindInt32(const char* name, int32_t* out)
{
    const int32_t index = FindName(QVR_CString(name));
    if (index < 0 || mDataValues[static_cast<size_t>(index)].mDataType != eInt32)
        return false;
    *out = static_cast<int32_t>(static_cast<uint32_t>(mDataValues[static_cast<size_t>(index)].mValue));
    return true;
}

bool QVR_CChunkDataParser::FindString(const char* name, QVR_CString* out)
{
    const int32_t index = FindName(QVR_CString(name));
    if (index < 0 || mDataValues[static_cast<size_t>(index)].mDataType != eString)
        return false;
    // The output gets a copy of the stored text.
    out->Set(mDataValues[static_cast<size_t>(index)].mString.CString());
    return true;
}
