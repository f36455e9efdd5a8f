/*
 * Stores an instance's chunk records in a flat binary file and reads them back. WriteSettingsFile
 * builds the whole file in memory (magic, chunk count, then a length-prefixed header-plus-body
 * record per chunk) and hands it to an OutputFile in one write and commit. ReadSettingsFile loads
 * the whole file and passes the bytes to ParseSettings, which walks them with a bounds-checked
 * Cursor. It rejects wrong magic, too many chunks, record lengths out of range, a body size that
 * disagrees with the header, and trailing bytes, all with the same message.
 */
#include "QVRHost_SettingsFile.h"

#include "QVRHost_OutputFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace QVRHost
{
namespace
{
// Layout (host byte order): the magic, a uint32 chunk count, then per chunk a uint32 record length followed
// by the record (56-byte header, body).
constexpr char cMagic[8] = {'Q', 'V', 'R', 'H', 'S', 'E', 'T', '1'};
// Both limits are checked before anything is allocated, so a damaged count or length cannot make
// the parser reserve more than 64 MiB for one body.
constexpr uint32_t cMaxChunks = 256;
constexpr uint32_t cMaxRecordBytes = 64u << 20;

// Copies raw object bytes, so every integer lands in host byte order, as the layout above states.
void Append(std::vector<uint8_t>& bytes, const void* data, size_t count)
{
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + count);
}

void AppendUInt32(std::vector<uint8_t>& bytes, uint32_t value)
{
    Append(bytes, &value, sizeof value);
}

class Cursor
{
  public:
    explicit Cursor(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}
    bool Take(void* out, size_t count)
    {
        // Written as a subtraction because mNext never exceeds the size, so this cannot overflow
        // the way mNext + count could. With 10 bytes and mNext 8, a request for 4 fails because
        // only 2 remain.
        if (mBytes.size() - mNext < count)
            return false;
        if (count == 0) // an empty body has no storage to copy into
            return true;
        std::memcpy(out, mBytes.data() + mNext, count);
        mNext += count;
        return true;
    }
    bool AtEnd() const { return mNext == mBytes.size(); }

  private:
    const std::vector<uint8_t>& mBytes;
    size_t mNext = 0;
};
} // namespace

bool WriteSettingsFile(const std::string& path, const std::vector<ChunkRecord>& chunks, std::string& error)
{
    std::vector<uint8_t> bytes;
    Append(bytes, cMagic, sizeof cMagic);
    AppendUInt32(bytes, static_cast<uint32_t>(chunks.size()));
    for (const ChunkRecord& chunk : chunks)
    {
        // Body() is taken once so the length written and the bytes appended come from the same
        // vector. Parse rejects a record whose header body size differs from the body that follows
        // it.
        const std::vector<uint8_t> body = chunk.Body();
        AppendUInt32(bytes, static_cast<uint32_t>(ChunkRecord::csHeaderSize + body.size()));
        Append(bytes, chunk.Get(), ChunkRecord::csHeaderSize);
        Append(bytes, body.data(), body.size());
    }
    auto file = OutputFile::Create(path, error);
    // The chain stops at the first failing step, and `error` holds that step's message.
    return file && file->Write(bytes.data(), bytes.size(), error) && file->Commit(error);
}

bool ReadSettingsFile(const std::string& path, std::vector<ChunkRecord>& chunks, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "cannot read settings file " + path;
        return false;
    }
    // The extra parentheses keep this a variable definition rather than a function declaration.
    // The whole file is read into memory before parsing.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseSettings(bytes, path, chunks, error);
}

bool ParseSettings(const std::vector<uint8_t>& bytes, const std::string& name,
                   std::vector<ChunkRecord>& chunks, std::string& error)
{
    const std::string malformed = name + " is not a settings file written by qvrhost";
    Cursor cursor(bytes);
    char magic[sizeof cMagic];
    uint32_t count = 0;
    if (!cursor.Take(magic, sizeof magic) || std::memcmp(magic, cMagic, sizeof magic) != 0 ||
        !cursor.Take(&count, sizeof count) || count > cMaxChunks)
    {
        error = malformed;
        return false;
    }
    std::vector<ChunkRecord> read;
    for (uint32_t c = 0; c < count; ++c)
    {
        uint32_t length = 0;
        uint8_t header[ChunkRecord::csHeaderSize];
        if (!cursor.Take(&length, sizeof length) || length < ChunkRecord::csHeaderSize ||
            length > cMaxRecordBytes || !cursor.Take(header, sizeof header))
        {
            error = malformed;
            return false;
        }
        // A length of csHeaderSize + 4 gives a 4-byte body here, and the header's first four bytes
        // must then read 4.
        std::vector<uint8_t> body(length - ChunkRecord::csHeaderSize);
        int32_t bodySize = 0;
        std::memcpy(&bodySize, header, sizeof bodySize); // the header opens with the body's size
        if (!cursor.Take(body.data(), body.size()) || bodySize != static_cast<int32_t>(body.size()))
        {
            error = malformed;
            return false;
        }
        ChunkRecord chunk(0, body);
        std::memcpy(chunk.Get(), header, sizeof header); // identifier, version and name as saved
        read.push_back(std::move(chunk));
    }
    // Bytes left after the last counted record mean the count and the data disagree, so the file
    // is refused.
    if (!cursor.AtEnd())
    {
        error = malformed;
        return false;
    }
    // Records are collected in `read` first, so a failure part-way through leaves the caller's
    // vector as it was.
    chunks = std::move(read);
    return true;
}
} // namespace QVRHost
