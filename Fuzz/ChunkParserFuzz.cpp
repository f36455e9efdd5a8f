// Feeds arbitrary bytes as a saved settings-chunk body to the chunk reader. The body is the last thing in its
// allocation, so any read past its end is caught. A body that loads is written again, and what is written
// must load again to the same typed entries.
#include "QVR_CChunkDataParser.h"
#include "QVR_Results.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
std::unique_ptr<unsigned char[]> MakeChunk(const uint8_t* body, size_t size)
{
    auto storage = std::make_unique<unsigned char[]>(QVR_SPlugInChunk::cHeaderSize + size);
    auto* chunk = reinterpret_cast<QVR_SPlugInChunk*>(storage.get());
    std::memset(chunk, 0, QVR_SPlugInChunk::cHeaderSize);
    chunk->fSize = static_cast<int32_t>(size);
    chunk->fVersion = 1;
    if (body != nullptr && size > 0)
        std::memcpy(QVR_ChunkBody(chunk), body, size);
    return storage;
}

std::vector<const QVR_CChunkDataParser::DataValue*> Typed(const QVR_CChunkDataParser& parser)
{
    std::vector<const QVR_CChunkDataParser::DataValue*> typed;
    for (const auto& value : parser.GetDataValues())
        if (value.mDataType != QVR_CChunkDataParser::eUntyped)
            typed.push_back(&value);
    return typed;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    auto storage = MakeChunk(data, size);
    QVR_CChunkDataParser parser;
    const int32_t result = parser.LoadChunk(reinterpret_cast<const QVR_SPlugInChunk*>(storage.get()));
    Check(result == QVR_SUCCESS || result == QVR_ERROR_MALFORMED_CHUNK);

    // Look up every name read, as the settings restore does.
    for (const auto& value : std::vector<QVR_CChunkDataParser::DataValue>(parser.GetDataValues()))
    {
        double d = 0.0;
        int32_t i = 0;
        QVR_CString s;
        parser.FindDouble(value.mName.CString(), &d);
        parser.FindInt32(value.mName.CString(), &i);
        parser.FindString(value.mName.CString(), &s);
    }

    // Write what was read into a chunk of exactly the announced size, and read it back.
    const int32_t written = parser.GetChunkDataSize();
    Check(written >= 4);
    auto copy = MakeChunk(nullptr, static_cast<size_t>(written));
    auto* chunk = reinterpret_cast<QVR_SPlugInChunk*>(copy.get());
    Check(parser.GetChunkData(chunk) == QVR_SUCCESS);
    Check(chunk->fSize == written);

    QVR_CChunkDataParser again;
    Check(again.LoadChunk(chunk) == QVR_SUCCESS);
    const auto before = Typed(parser);
    const auto after = Typed(again);
    Check(before.size() == after.size());
    for (size_t k = 0; k < before.size(); ++k)
    {
        Check(before[k]->mDataType == after[k]->mDataType);
        Check(before[k]->mName == after[k]->mName);
        Check(before[k]->mValue == after[k]->mValue);
        Check(before[k]->mString == after[k]->mString);
    }
    return 0;
}
