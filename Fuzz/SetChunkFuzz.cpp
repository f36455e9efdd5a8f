// Restores fuzzed bodies through a parameter object's SetChunk, for the settings chunk 'elck' and the
// MIDI-learn chunk 'midi', in an instance of the stand-in host; then what the object writes back must
// restore to the same bytes.
#include "../Tests/Parameters/TestModel/TestModel_Parameters.h"

#include "QVRHost_EffectInstance.h"
#include "QVR_Results.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr uint32_t cSettingsChunk = 0x656C636B; // 'elck'
constexpr uint32_t cMidiChunk = 0x6D696469;     // 'midi'

/** Restores a chunk and lets the host deliver the values it asked for. */
int32_t Restore(QVRHost::EffectInstance& instance, const QVRHost::ChunkRecord& chunk)
{
    const int32_t result = instance.RestoreChunk(chunk);
    instance.RunMainLoop();
    return result;
}

/** The body the object writes now. */
std::vector<uint8_t> Save(QVRHost::EffectInstance& instance, uint32_t chunkID)
{
    QVRHost::ChunkRecord chunk;
    if (instance.SaveChunk(chunkID, &chunk) != QVR_SUCCESS)
        __builtin_trap();
    return chunk.Body();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint32_t chunkID = (data[0] & 1) ? cMidiChunk : cSettingsChunk;
    const QVRHost::ChunkRecord input(chunkID, std::vector<uint8_t>(data + 1, data + size));

    QVRHost::ComponentRecord component;
    QVRHost::ContextField state(QVRHost::FieldKind::PrivateData, TestModel::eFieldState);
    state.size = sizeof(TestModel::SState);
    component.fields.push_back(state);
    QVRHost::EffectInstance instance(reinterpret_cast<void*>(&TestModel::TestModel_Parameters::Create),
                                     &component);
    if (instance.Open() != QVR_SUCCESS)
        __builtin_trap();

    Restore(instance, input);
    uint8_t equal = 0;
    instance.Parameters()->CompareActiveChunk(input.Get(), &equal);
    instance.ResetPrivateBlocks();

    // Whatever was restored, the object's own chunk must restore to itself.
    const std::vector<uint8_t> first = Save(instance, chunkID);
    if (Restore(instance, QVRHost::ChunkRecord(chunkID, first)) != QVR_SUCCESS)
        __builtin_trap();
    if (Save(instance, chunkID) != first)
        __builtin_trap();
    return 0;
}
