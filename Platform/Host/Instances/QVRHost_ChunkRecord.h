#pragma once
/** QVRHost::ChunkRecord: a settings chunk as the stand-in host stores it, the 56-byte header and the body. */
#include <cstdint>
#include <string>
#include <vector>

struct QVR_SPlugInChunk;

namespace QVRHost
{
class ChunkRecord
{
  public:
    static constexpr uint32_t csHeaderSize = 56;

    ChunkRecord() = default;
    /** A record with room for a body of bodySize bytes, its identifier at offset 20 and its size field set.
     */
    ChunkRecord(uint32_t chunkID, uint32_t bodySize);
    /** A record holding body as its body. */
    ChunkRecord(uint32_t chunkID, const std::vector<uint8_t>& body);

    uint32_t ChunkID() const;
    int32_t Version() const;
    /** The size field: the body length the parameter object wrote or will read. */
    int32_t BodySize() const;
    /** The NUL-terminated name in the header (at most 31 characters). */
    std::string Name() const;
    /** The body bytes, as far as the record holds them. */
    std::vector<uint8_t> Body() const;

    QVR_SPlugInChunk* Get();
    const QVR_SPlugInChunk* Get() const;

  private:
    // 8-byte words keep the header's 32-bit fields aligned.
    std::vector<uint64_t> mWords;
    uint32_t mCapacity = 0; // header plus body bytes
};
} // namespace QVRHost
