// Reads fuzzed bytes as a settings file of the stand-in host, as they come and behind the file's magic (so
// the fuzzer spends its time on the records): refused with a message, or read into chunks whose bodies are
// exactly as long as their headers say.
#include "QVRHost_SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
void Read(const std::vector<uint8_t>& bytes)
{
    std::vector<QVRHost::ChunkRecord> chunks;
    std::string error;
    if (!QVRHost::ParseSettings(bytes, "fuzzed", chunks, error))
    {
        if (error.empty() || !chunks.empty())
            __builtin_trap();
        return;
    }
    for (const QVRHost::ChunkRecord& chunk : chunks)
        if (chunk.BodySize() < 0 || chunk.Body().size() != static_cast<size_t>(chunk.BodySize()))
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    Read(bytes);
    const char magic[] = "QVRHSET1";
    bytes.insert(bytes.begin(), magic, magic + 8);
    Read(bytes);
    return 0;
}
