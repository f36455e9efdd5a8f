#pragma once
/** The stand-in host's record of what a bundle described: plain values, copied when the bundle handed them
   over, so they stay valid while the bundle keeps reusing and clearing its descriptors. Procedure pointers
   point into the bundle and are valid only while it is loaded. */
#include "QVRDescriptionTypes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace QVRHost
{
/** A property map's contents at one moment. */
struct PropertySnapshot
{
    std::map<int32_t, int32_t> integers;
    std::map<int32_t, const void*> pointers;
    std::map<int32_t, std::string> texts; ///< copies of the text properties 39-42
    std::map<int32_t, std::vector<QVR_SPlugInIdentifierTriad>> idArrays;

    std::optional<int32_t> Integer(int32_t property) const
    {
        const auto found = integers.find(property);
        return found == integers.end() ? std::nullopt : std::optional<int32_t>(found->second);
    }
    bool Has(int32_t property) const
    {
        return integers.count(property) != 0 || pointers.count(property) != 0;
    }
};

enum class FieldKind
{
    ReservedField,
    AudioIn,
    AudioOut,
    AudioBufferLength,
    SampleRate,
    Clock,
    SideChainIn,
    DataInPort,
    AuxOutputStem,
    PrivateData,
    TemporaryData,
    DmaInstance,
    MIDINode,
    Meters,
};

const char* FieldKindName(FieldKind kind) noexcept;

/** One field of the context record, in the order the component describer added it. */
struct ContextField
{
    ContextField(FieldKind k, int32_t f) : kind(k), field(f) {}

    FieldKind kind;
    int32_t field;      ///< index in the context record (the port)
    uint32_t size = 0;  ///< data-in packet size, private or temporary data size
    int32_t type = 0;   ///< port type, private-data options, DMA mode, MIDI node type or stem format
    uint32_t value = 0; ///< reserved-field value, MIDI channel mask
    std::string name;   ///< aux output stem or MIDI node name
    std::vector<uint32_t> meterIDs; ///< meters field
};

struct ProcessProcRecord
{
    enum class Kind
    {
        Native,
        Accelerator,
    };
    ProcessProcRecord(Kind k, uint32_t i) : kind(k), id(i) {}

    Kind kind;
    uint32_t id;
    QVR_NativeProcessProc process = nullptr;
    QVR_NativeInitProc init = nullptr;
    QVR_NativeBackgroundProc background = nullptr;
    std::string library, entry, initEntry, backgroundEntry;
    PropertySnapshot properties; ///< the map as it was at registration
};

struct ComponentRecord
{
    std::vector<ContextField> fields;
    std::vector<ProcessProcRecord> procs;

    /** The first native procedure's properties (where the stem formats and rate mask are), or null. */
    const ProcessProcRecord* Native() const
    {
        for (const auto& proc : procs)
            if (proc.kind == ProcessProcRecord::Kind::Native)
                return &proc;
        return nullptr;
    }
    const ContextField* Field(FieldKind kind) const
    {
        for (const auto& field : fields)
            if (field.kind == kind)
                return &field;
        return nullptr;
    }
};

struct MeterRecord
{
    uint32_t id;
    std::string name;
    PropertySnapshot properties;
};

struct MIDINodeRecord
{
    uint32_t id;
    int32_t type;
    std::string name;
    uint32_t channelMask;
};

struct EffectRecord
{
    std::string effectID;
    std::vector<std::string> names;
    std::vector<uint32_t> categories;
    std::vector<std::pair<uint32_t, std::string>> categoryBypassParameters;
    std::map<int32_t, void*> createProcs; ///< 0 parameter object, 1 editor, 2 icon provider
    PropertySnapshot properties;
    std::vector<std::pair<int32_t, std::string>> resources;
    std::vector<MeterRecord> meters;
    std::vector<MIDINodeRecord> controlMIDINodes;
    std::vector<ComponentRecord> components;
    /** What the host can run: one entry per native process procedure of the components, with the
        component's fields and that procedure alone. A component may hold one procedure per channel
        configuration or per rate family; the host chooses one of these (QVRHost::ChooseComponent). */
    std::vector<ComponentRecord> runnable;

    /** A registered create procedure (null when none). */
    void* CreateProc(int32_t id) const
    {
        const auto found = createProcs.find(id);
        return found == createProcs.end() ? nullptr : found->second;
    }
};

struct DescriptionRecord
{
    std::string manufacturerName;
    std::vector<std::string> packageNames;
    std::optional<uint32_t> packageVersion;
    PropertySnapshot properties;
    std::vector<EffectRecord> effects;
};
} // namespace QVRHost
