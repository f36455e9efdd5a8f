/*
 * Keeps a settings chunk as a 56-byte header followed by its body, in a buffer of 64-bit words.
 * The header fields are read back by memcpy at fixed offsets: size at 0, version at 4, identifier
 * at 20 and a 32-byte name at 24. A default-constructed record has no words, so every accessor
 * returns zero, empty or null. Get exposes the buffer as a QVR_SPlugInChunk for the parameter
 * object to fill or read.
 */
#include "QVRHost_ChunkRecord.h"

#include <algorithm>
#include <cstring>

namespace QVRHost
{
namespace
{
constexpr size_t cSizeOffset = 0;
constexpr size_t cVersionOffset = 4;
constexpr size_t cChunkIDOffset = 20;
constexpr size_t cNameOffset = 24;
constexpr size_t cNameLength = 32;

// memcpy instead of a pointer cast reads the field without depending on the buffer's type or
// alignment.
int32_t ReadInt32(const uint8_t* bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}
} // namespace

// The word count rounds up and adds one spare word. For bodySize 10: (56 + 10 + 7) / 8 + 1 = 10
// words (80 bytes), and capacity is 66. Everything is zeroed, so version and name start as 0 and
// empty.
ChunkRecord::ChunkRecord(uint32_t chunkID, uint32_t bodySize)
    : mWords((csHeaderSize + static_cast<size_t>(bodySize) + 7) / 8 + 1, 0),
      mCapacity(csHeaderSize + bodySize)
{
    auto* bytes = reinterpret_cast<uint8_t*>(mWords.data());
    const int32_t size = static_cast<int32_t>(bodySize);
    std::memcpy(bytes + cSizeOffset, &size, sizeof size);
    std::memcpy(bytes + cChunkIDOffset, &chunkID, sizeof chunkID);
}

ChunkRecord::ChunkRecord(uint32_t chunkID, const std::vector<uint8_t>& body)
    : ChunkRecord(chunkID, static_cast<uint32_t>(body.size()))
{
    // The copy is skipped for an empty body, since body.data() may then be null.
    if (!body.empty())
        std::memcpy(reinterpret_cast<uint8_t*>(mWords.data()) + csHeaderSize, body.data(), body.size());
}

uint32_t ChunkRecord::ChunkID() const
{
    return mWords.empty() ? 0u
                          : static_cast<uint32_t>(
                                ReadInt32(reinterpret_cast<const uint8_t*>(mWords.data()), cChunkIDOffset));
}

int32_t ChunkRecord::Version() const
{
    return mWords.empty() ? 0 : ReadInt32(reinterpret_cast<const uint8_t*>(mWords.data()), cVersionOffset);
}

int32_t ChunkRecord::BodySize() const
{
    return mWords.empty() ? 0 : ReadInt32(reinterpret_cast<const uint8_t*>(mWords.data()), cSizeOffset);
}

std::string ChunkRecord::Name() const
{
    if (mWords.empty())
        return {};
    const char* name = reinterpret_cast<const char*>(mWords.data()) + cNameOffset;
    // strnlen stops at 32 bytes, so a name with no NUL does not run into the body.
    return std::string(name, strnlen(name, cNameLength));
}

std::vector<uint8_t> ChunkRecord::Body() const
{
    if (mWords.empty())
        return {};
    // The size field holds whatever the object wrote, so it is clamped to the bytes held. With
    // capacity 66 (10 held), a field of 200 yields 10 bytes and -5 yields none.
    const int64_t held = static_cast<int64_t>(mCapacity) - csHeaderSize;
    const int64_t size = std::clamp<int64_t>(BodySize(), 0, held);
    const auto* body = reinterpret_cast<const uint8_t*>(mWords.data()) + csHeaderSize;
    return std::vector<uint8_t>(body, body + size);
}

QVR_SPlugInChunk* ChunkRecord::Get()
{
    return mWords.empty() ? nullptr : reinterpret_cast<QVR_SPlugInChunk*>(mWords.data());
}

const QVR_SPlugInChunk* ChunkRecord::Get() const
{
    return mWords.empty() ? nullptr : reinterpret_cast<const QVR_SPlugInChunk*>(mWords.data());
}
} // namespace QVRHost
