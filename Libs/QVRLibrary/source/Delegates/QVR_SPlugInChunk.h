#pragma once
/** The host's settings-chunk record: a fixed 56-byte header in host byte order, then the body. */
#include <cstddef>
#include <cstdint>

/**
 * One chunk as the host passes it. The body (fSize bytes) begins at byte 56; reach it through
 * QVR_ChunkBody rather than by indexing fData, whose declared length is only a placeholder.
 */
struct QVR_SPlugInChunk
{
    static constexpr int32_t cHeaderSize = 56;

    int32_t fSize;            ///< length of the body in bytes
    int32_t fVersion;         ///< chunk version
    uint32_t fManufacturerID; ///< the host's identifiers; nothing here reads or writes them
    uint32_t fProductID;
    uint32_t fPlugInID;
    uint32_t fChunkID;      ///< four-character code of the chunk ('elck', 'midi')
    char fName[32];         ///< NUL-terminated chunk name
    unsigned char fData[4]; ///< the body starts here and runs on for fSize bytes
};

static_assert(offsetof(QVR_SPlugInChunk, fSize) == 0, "host record layout");
static_assert(offsetof(QVR_SPlugInChunk, fVersion) == 4, "host record layout");
static_assert(offsetof(QVR_SPlugInChunk, fChunkID) == 20, "host record layout");
static_assert(offsetof(QVR_SPlugInChunk, fName) == 24, "host record layout");
static_assert(offsetof(QVR_SPlugInChunk, fData) == QVR_SPlugInChunk::cHeaderSize, "host record layout");

/** The first body byte of a chunk. */
inline unsigned char* QVR_ChunkBody(QVR_SPlugInChunk* chunk)
{
    return reinterpret_cast<unsigned char*>(chunk) + QVR_SPlugInChunk::cHeaderSize;
}

inline const unsigned char* QVR_ChunkBody(const QVR_SPlugInChunk* chunk)
{
    return reinterpret_cast<const unsigned char*>(chunk) + QVR_SPlugInChunk::cHeaderSize;
}
