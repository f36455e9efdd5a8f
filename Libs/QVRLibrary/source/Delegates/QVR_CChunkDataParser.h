#pragma once
/** Reader and writer of the tagged, big-endian body of a settings chunk. */
#include "QVR_CString.h"
#include "QVR_SPlugInChunk.h"

#include <cstdint>
#include <vector>

/**
 * An ordered list of named, typed values, written to a chunk body as
 *   01 01 01 01, then per entry: type letter, '_', name, NUL, zeros to a multiple of 4, the value
 *   (big-endian; a string as text, NUL and zeros to a multiple of 4).
 * Names need not be unique. Lookups start just after the previous hit, so reading values back in the order
 * they were written costs one comparison each. [main thread] No lock.
 */
class QVR_CChunkDataParser
{
  public:
    /** Type numbers of the entries; an untyped entry is one whose type letter was not recognised. */
    enum EDataType : int32_t
    {
        eUntyped = 0,
        eFloat = 1,
        eInt32 = 2,
        eDouble = 3,
        eInt16 = 4,
        eString = 5
    };

    /** One entry. The value slot holds a double's 64 bits or a narrower value's bits in its low half. */
    struct DataValue
    {
        int32_t mDataType = eUntyped;
        QVR_CString mName;
        uint64_t mValue = 0;
        QVR_CString mString;
    };

    /** The result of a write that could not be completed. */
    static constexpr int32_t cWriteFailed = -333;

    QVR_CChunkDataParser() = default;
    virtual ~QVR_CChunkDataParser() = default;

    /** Empties the list and forgets the last hit and the chunk version. */
    void Clear();

    void AddDouble(const char* name, double value);
    void AddInt32(const char* name, int32_t value);
    void AddString(const char* name, QVR_CString value);

    /** The body size of the list in bytes (at least 4); negative when it does not fit in 32 bits. */
    int32_t GetChunkDataSize() const;

    /**
     * Writes the body and the size field (nothing else of the header); the chunk must have room for
     * 56 + GetChunkDataSize() bytes. Returns 0, or cWriteFailed.
     */
    int32_t GetChunkData(QVR_SPlugInChunk* chunk) const;

    /**
     * Replaces the list with the entries of the chunk's body and takes the chunk's version. Reading never
     * goes past the body's end: at a damaged or cut entry it stops, keeps the entries read before it and
     * returns QVR_ERROR_MALFORMED_CHUNK (also for a body without its marker). Returns 0 for a sound body.
     */
    int32_t LoadChunk(const QVR_SPlugInChunk* chunk);

    /** Index of an entry with that exact name, searched cyclically from just after the last hit; -1 if none.
     */
    int32_t FindName(const QVR_CString& name);

    /** True and the value when the name is found with that type; else false and the output unchanged. */
    bool FindDouble(const char* name, double* out);
    bool FindInt32(const char* name, int32_t* out);
    bool FindString(const char* name, QVR_CString* out);

    /** The chunk version: -1, or the version of the last chunk loaded. */
    int32_t GetChunkVersion() const { return mChunkVersion; }

    /** The entries, in the order added or read. */
    const std::vector<DataValue>& GetDataValues() const { return mDataValues; }

  private:
    int32_t mLastHitIndex = -1;
    int32_t mChunkVersion = -1;
    std::vector<DataValue> mDataValues;
};
