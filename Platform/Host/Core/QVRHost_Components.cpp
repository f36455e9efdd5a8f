/*
 * Implements the host-side objects a plug-in fills in while describing itself: host services,
 * property maps, component descriptors, effect descriptors, the collection that owns the effects,
 * and feature info. Each Query answers only for that object's own interface IDs and returns null
 * for anything the shared host configuration withholds. Description moves upward by copying. A
 * property map is snapshotted when it is handed over, a component descriptor's record is copied
 * into an effect descriptor on AddComponent, and the collection gathers each effect's record,
 * tagged with its ID, in Description. Because what is kept are plain values, later changes to a
 * source object never alter what was already recorded.
 */
#include "QVRHost_Components.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <algorithm>

namespace QVRHost
{
namespace
{
// Turns a null C string into an empty string, so records never hold null; as a result, a null
// argument and an empty one are recorded the same way.
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// This treats the text-valued properties as one contiguous enum range, from
// QVR_eProperty_TIDLLFileName to QVR_eProperty_TIBackgroundProc. Only pointers inside that range
// are copied as text in Snapshot.
bool IsTextProperty(int32_t property)
{
    return property >= QVR_eProperty_TIDLLFileName && property <= QVR_eProperty_TIBackgroundProc;
}
} // namespace

// Gives a readable label for each field kind. A value outside the enumerators falls out of the
// switch and gets "?".
const char* FieldKindName(FieldKind kind) noexcept
{
    switch (kind)
    {
    case FieldKind::ReservedField:
        return "reserved";
    case FieldKind::AudioIn:
        return "audio in";
    case FieldKind::AudioOut:
        return "audio out";
    case FieldKind::AudioBufferLength:
        return "buffer length";
    case FieldKind::SampleRate:
        return "sample rate";
    case FieldKind::Clock:
        return "clock";
    case FieldKind::SideChainIn:
        return "side-chain in";
    case FieldKind::DataInPort:
        return "data in";
    case FieldKind::AuxOutputStem:
        return "aux output stem";
    case FieldKind::PrivateData:
        return "private data";
    case FieldKind::TemporaryData:
        return "temporary data";
    case FieldKind::DmaInstance:
        return "dma";
    case FieldKind::MIDINode:
        return "midi node";
    case FieldKind::Meters:
        return "meters";
    }
    return "?";
}

// ---- host services

void* HostServices::Query(const _ycbUID& iid)
{
    // The withhold check runs before the interface match, so the configuration can hide even
    // IYCBUnknown.
    if (mState->config.Withholds(iid))
        return nullptr;
    // All three version IDs return the same object, viewed through the V3 interface.
    if (iid == IID_IYCBUnknown || iid == IID_IQVRHostServicesV1 || iid == IID_IQVRHostServicesV2 ||
        iid == IID_IQVRHostServicesV3)
        return static_cast<QVR_IYCBHostServices_V3*>(this);
    return nullptr;
}

int32_t HostServices::HostServicesReserved3()
{
    // This reserved slot records the call and reports QVR_ERROR_UNIMPLEMENTED.
    QVRHOST_CALLED(QVR_IYCBHostServices_V1, HostServicesReserved3);
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t HostServices::Trace(int32_t priority, const char* message)
{
    QVRHOST_CALLED(QVR_IYCBHostServices_V1, Trace);
    mState->log.Trace(priority, Text(message));
    return QVR_SUCCESS;
}

// The unnamed second argument is ignored; only the priority and message reach the log, just as in
// Trace.
int32_t HostServices::StackTrace(int32_t tracePriority, int32_t, const char* message)
{
    QVRHOST_CALLED(QVR_IYCBHostServices_V2, StackTrace);
    mState->log.Trace(tracePriority, Text(message));
    return QVR_SUCCESS;
}

int32_t HostServices::HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags)
{
    QVRHOST_CALLED(QVR_IYCBHostServices_V3, HandleAssertFailure);
    // A null file or note is logged as empty text; the call reports success whatever is logged.
    mState->log.Assertion(Text(file), line, Text(note), flags);
    return QVR_SUCCESS;
}

// ---- property map

void* PropertyMap::Query(const _ycbUID& iid)
{
    if (mState->config.Withholds(iid))
        return nullptr;
    if (iid == IID_IYCBUnknown || iid == IID_IQVRPropertyMapV1 || iid == IID_IQVRPropertyMapV2 ||
        iid == IID_IQVRPropertyMapV3)
        return static_cast<QVR_IYCBPropertyMap_V3*>(this);
    return nullptr;
}

// Returns null when map is null or is not this host's own PropertyMap. SnapshotOf turns that into
// an empty snapshot, while AddProcessProc rejects it as an error.
PropertyMap* PropertyMap::From(QVR_IYCBPropertyMap_V1* map)
{
    return dynamic_cast<PropertyMap*>(map);
}

bool PropertyMap::GetProperty(QVR_EProperty property, int32_t* value)
{
    QVRHOST_CALLED(QVR_IYCBPropertyMap_V1, GetProperty);
    // Only the integer store is searched, so a property added as a pointer or an ID array is
    // reported absent here.
    const auto found = mIntegers.find(property);
    if (found == mIntegers.end())
        return false;
    // A null value still returns true, which lets a caller test for presence alone.
    if (value)
        *value = found->second;
    return true;
}

int32_t PropertyMap::AddProperty(QVR_EProperty property, int32_t value)
{
    QVRHOST_CALLED(QVR_IYCBPropertyMap_V1, AddProperty);
    // Overwrites any earlier integer for the same property; pointer and ID-array entries of that
    // property are left as they are.
    mIntegers[property] = value;
    return QVR_SUCCESS;
}

int32_t PropertyMap::RemoveProperty(QVR_EProperty property)
{
    QVRHOST_CALLED(QVR_IYCBPropertyMap_V1, RemoveProperty);
    // One property may live in several stores at once. All stores are erased together, and success
    // needs at least one removal: a property held as both integer and pointer gives 1 + 1 + 0 = 2,
    // which is nonzero.
    const bool removed =
        mIntegers.erase(property) + mPointers.erase(property) + mIDArrays.erase(property) != 0;
    return removed ? QVR_SUCCESS : QVR_ERROR_PROPERTY_UNDEFINED;
}

int32_t PropertyMap::AddPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad* ids,
                                            uint32_t count)
{
    QVRHOST_CALLED(QVR_IYCBPropertyMap_V2, AddPropertyWithIDArray);
    // A null array is allowed only with a count of 0, which stores an empty array for the
    // property.
    if (!ids && count != 0)
        return QVR_ERROR_NULL_ARGUMENT;
    // The triads are copied, so the caller's array need not outlive the call; adding the same
    // property again replaces the earlier array.
    mIDArrays[property].assign(ids, ids + count);
    return QVR_SUCCESS;
}

bool PropertyMap::GetPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad** ids,
                                         uint32_t* count)
{
    QVRHOST_CALLED(QVR_IYCBPropertyMap_V2, GetPropertyWithIDArray);
    // Missing output pointers give false even when the property exists. On success, *ids points
    // into this map's own vector, so it stays valid only while that entry is neither replaced nor
    // removed and the map is alive.
    const auto found = mIDArrays.find(property);
    if (found == mIDArrays.end() || !ids || !count)
        return false;
    *ids = found->second.data();
    *count = static_cast<uint32_t>(found->second.size());
    return true;
}

bool PropertyMap::GetPointerProperty(QVR_EProperty property, const void** value)
{
    QVRHOST_CALLED(QVR_IYCBPropertyMap_V3, GetPointerProperty);
    const auto found = mPointers.find(property);
    if (found == mPointers.end())
        return false;
    if (value)
        *value = found->second;
    return true;
}

int32_t PropertyMap::AddPointerProperty(QVR_EProperty property, const void* value)
{
    QVRHOST_CALLED(QVR_IYCBPropertyMap_V3, AddPointerProperty);
    // Stores the pointer itself, not what it points to; text properties are copied out only later,
    // in Snapshot.
    mPointers[property] = value;
    return QVR_SUCCESS;
}

PropertySnapshot PropertyMap::Snapshot() const
{
    PropertySnapshot snapshot;
    snapshot.integers = mIntegers;
    snapshot.pointers = mPointers;
    snapshot.idArrays = mIDArrays;
    // Only non-null pointers whose property falls in the text range are read as C strings and
    // copied into texts. Every pointer, text or not, also stays as a raw value in pointers.
    for (const auto& [property, pointer] : mPointers)
        if (IsTextProperty(property) && pointer)
            snapshot.texts[property] = static_cast<const char*>(pointer);
    return snapshot;
}

namespace
{
PropertySnapshot SnapshotOf(QVR_IYCBPropertyMap_V1* map)
{
    // A foreign or null map gives an empty snapshot rather than an error, so the caller records no
    // properties.
    const PropertyMap* own = PropertyMap::From(map);
    return own ? own->Snapshot() : PropertySnapshot{};
}
} // namespace

// ---- component descriptor

void* ComponentDescriptor::Query(const _ycbUID& iid)
{
    if (mState->config.Withholds(iid))
        return nullptr;
    if (iid == IID_IYCBUnknown || iid == IID_IQVRComponentDescriptorV1 ||
        iid == IID_IQVRComponentDescriptorV2 || iid == IID_IQVRComponentDescriptorV3)
        return static_cast<QVR_IYCBComponentDescriptor_V3*>(this);
    return nullptr;
}

ComponentDescriptor* ComponentDescriptor::From(QVR_IYCBComponentDescriptor_V1* component)
{
    return dynamic_cast<ComponentDescriptor*>(component);
}

int32_t ComponentDescriptor::AddField(ContextField field)
{
    // Every Add method funnels through here, so a negative field index is rejected for all kinds.
    // Fields are kept in call order, and the same index may appear more than once.
    if (field.field < 0)
        return QVR_ERROR_INVALID_FIELD_INDEX;
    mRecord.fields.push_back(std::move(field));
    return QVR_SUCCESS;
}

int32_t ComponentDescriptor::Clear()
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, Clear);
    // Resets fields and procedures but not mNextProcID, so procedure IDs keep rising when the
    // descriptor is cleared and reused.
    mRecord = ComponentRecord{};
    return QVR_SUCCESS;
}

int32_t ComponentDescriptor::AddReservedField(int32_t field, uint32_t value)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddReservedField);
    ContextField f(FieldKind::ReservedField, field);
    f.value = value;
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddAudioIn(int32_t field)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddAudioIn);
    return AddField(ContextField(FieldKind::AudioIn, field));
}

int32_t ComponentDescriptor::AddAudioOut(int32_t field)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddAudioOut);
    return AddField(ContextField(FieldKind::AudioOut, field));
}

int32_t ComponentDescriptor::AddAudioBufferLength(int32_t field)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddAudioBufferLength);
    return AddField(ContextField(FieldKind::AudioBufferLength, field));
}

int32_t ComponentDescriptor::AddSampleRate(int32_t field)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddSampleRate);
    return AddField(ContextField(FieldKind::SampleRate, field));
}

int32_t ComponentDescriptor::AddClock(int32_t field)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddClock);
    return AddField(ContextField(FieldKind::Clock, field));
}

int32_t ComponentDescriptor::AddSideChainIn(int32_t field)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddSideChainIn);
    return AddField(ContextField(FieldKind::SideChainIn, field));
}

int32_t ComponentDescriptor::AddDataInPort(int32_t field, uint32_t packetSize, QVR_EDataInPortType type)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddDataInPort);
    ContextField f(FieldKind::DataInPort, field);
    f.size = packetSize;
    f.type = type;
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddAuxOutputStem(int32_t field, int32_t stemFormat, const char* name)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddAuxOutputStem);
    ContextField f(FieldKind::AuxOutputStem, field);
    f.type = stemFormat;
    f.name = Text(name);
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddPrivateData(int32_t field, int32_t size, uint32_t options)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddPrivateData);
    // A negative size is refused before the cast to unsigned, which would otherwise turn -1 into
    // 4294967295.
    if (size < 0)
        return QVR_ERROR_INVALID_ARGUMENT;
    ContextField f(FieldKind::PrivateData, field);
    f.size = static_cast<uint32_t>(size);
    // options goes into the shared type slot, converted to signed.
    f.type = static_cast<int32_t>(options);
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddDmaInstance(int32_t field, int32_t mode)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddDmaInstance);
    ContextField f(FieldKind::DmaInstance, field);
    f.type = mode;
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddMIDINode(int32_t field, QVR_EMIDINodeType type, const char* name,
                                         uint32_t channelMask)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddMIDINode);
    ContextField f(FieldKind::MIDINode, field);
    f.type = type;
    f.name = Text(name);
    f.value = channelMask;
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddMeters(int32_t field, const uint32_t* meterIDs, uint32_t count)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddMeters);
    // As with ID arrays, a null array is allowed only with a count of 0, giving a meters field
    // with no IDs.
    if (!meterIDs && count != 0)
        return QVR_ERROR_NULL_ARGUMENT;
    ContextField f(FieldKind::Meters, field);
    f.meterIDs.assign(meterIDs, meterIDs + count);
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddTemporaryData(int32_t field, uint32_t size)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V2, AddTemporaryData);
    ContextField f(FieldKind::TemporaryData, field);
    f.size = size;
    return AddField(std::move(f));
}

int32_t ComponentDescriptor::AddProcessProc_Native(QVR_NativeProcessProc process,
                                                   QVR_IYCBPropertyMap_V1* properties,
                                                   QVR_NativeInitProc init,
                                                   QVR_NativeBackgroundProc background, uint32_t* outProcID)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddProcessProc_Native);
    // IDs come from a per-descriptor counter and are never reused, so successive procedures,
    // native or accelerator, get consecutive values.
    ProcessProcRecord proc(ProcessProcRecord::Kind::Native, mNextProcID++);
    proc.process = process;
    proc.init = init;
    proc.background = background;
    // The map's contents are copied now, so later edits to the map do not reach this record.
    proc.properties = SnapshotOf(properties);
    mRecord.procs.push_back(std::move(proc));
    // The ID is read back from the stored record because proc has been moved from.
    if (outProcID)
        *outProcID = mRecord.procs.back().id;
    return QVR_SUCCESS;
}

int32_t ComponentDescriptor::AddProcessProc_TI(const char* library, const char* entry,
                                               QVR_IYCBPropertyMap_V1* properties, const char* initEntry,
                                               const char* backgroundEntry, uint32_t* outProcID)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V1, AddProcessProc_TI);
    // Accelerator procedures are recorded by library and entry-point names, not by function
    // pointers; null names become empty strings.
    ProcessProcRecord proc(ProcessProcRecord::Kind::Accelerator, mNextProcID++);
    proc.library = Text(library);
    proc.entry = Text(entry);
    proc.initEntry = Text(initEntry);
    proc.backgroundEntry = Text(backgroundEntry);
    proc.properties = SnapshotOf(properties);
    mRecord.procs.push_back(std::move(proc));
    if (outProcID)
        *outProcID = mRecord.procs.back().id;
    return QVR_SUCCESS;
}

int32_t ComponentDescriptor::AddProcessProc(QVR_IYCBPropertyMap_V1* properties, uint32_t* outProcIDs,
                                            int32_t capacity)
{
    QVRHOST_CALLED(QVR_IYCBComponentDescriptor_V3, AddProcessProc);
    // Unlike the older Add calls, a foreign or null map is an error here, because the map is the
    // only source of the procedures.
    const PropertyMap* map = PropertyMap::From(properties);
    if (!map)
        return QVR_ERROR_NULL_OBJECT;
    // The host registers what the map describes: native procedures for a native or configuration plug-in
    // identifier, accelerator procedures for an accelerator identifier.
    const PropertySnapshot snapshot = map->Snapshot();
    std::vector<uint32_t> ids;
    // A map that carries both a native (or configuration) ID and an accelerator ID registers two
    // procedures, native first, and reports two IDs.
    if (snapshot.Has(QVR_eProperty_NativePlugInID) || snapshot.Has(QVR_eProperty_ConfigurationPlugInID))
    {
        ProcessProcRecord proc(ProcessProcRecord::Kind::Native, mNextProcID++);
        const auto pointer = [&](int32_t p)
        {
            const auto found = snapshot.pointers.find(p);
            // Missing pointer properties yield null, so a native procedure can be recorded with
            // null process, init or background functions.
            return found == snapshot.pointers.end() ? nullptr : const_cast<void*>(found->second);
        };
        proc.process = reinterpret_cast<QVR_NativeProcessProc>(pointer(QVR_eProperty_NativeProcessProc));
        proc.init = reinterpret_cast<QVR_NativeInitProc>(pointer(QVR_eProperty_NativeInitProc));
        proc.background =
            reinterpret_cast<QVR_NativeBackgroundProc>(pointer(QVR_eProperty_NativeBackgroundProc));
        proc.properties = snapshot;
        ids.push_back(proc.id);
        mRecord.procs.push_back(std::move(proc));
    }
    if (snapshot.Has(QVR_eProperty_AcceleratorPlugInID))
    {
        ProcessProcRecord proc(ProcessProcRecord::Kind::Accelerator, mNextProcID++);
        const auto text = [&](int32_t p)
        {
            const auto found = snapshot.texts.find(p);
            return found == snapshot.texts.end() ? std::string() : found->second;
        };
        proc.library = text(QVR_eProperty_TIDLLFileName);
        proc.entry = text(QVR_eProperty_TIProcessProc);
        proc.initEntry = text(QVR_eProperty_TIInitProc);
        proc.backgroundEntry = text(QVR_eProperty_TIBackgroundProc);
        proc.properties = snapshot;
        ids.push_back(proc.id);
        mRecord.procs.push_back(std::move(proc));
    }
    // Without an output array, the procedures are still registered and success is returned.
    if (!outProcIDs)
        return QVR_SUCCESS;
    // One slot is kept for the terminating zero, so capacity must exceed the ID count: two IDs
    // need a capacity of 3, and a capacity of 2 gives the overflow error. The procedures stay
    // registered even when this error is returned.
    if (static_cast<int64_t>(ids.size()) >= capacity)
        return QVR_ERROR_ARGUMENT_BUFFER_OVERFLOW;
    std::copy(ids.begin(), ids.end(), outProcIDs);
    // A trailing zero marks the end of the ID list for the caller.
    outProcIDs[ids.size()] = 0;
    return QVR_SUCCESS;
}

// ---- effect descriptor

void* EffectDescriptor::Query(const _ycbUID& iid)
{
    if (mState->config.Withholds(iid))
        return nullptr;
    // Effect descriptors offer versions 1 and 2 only.
    if (iid == IID_IYCBUnknown || iid == IID_IQVREffectDescriptorV1 || iid == IID_IQVREffectDescriptorV2)
        return static_cast<QVR_IYCBEffectDescriptor_V2*>(this);
    return nullptr;
}

EffectDescriptor* EffectDescriptor::From(QVR_IYCBEffectDescriptor_V1* descriptor)
{
    return dynamic_cast<EffectDescriptor*>(descriptor);
}

int32_t EffectDescriptor::AddComponent(QVR_IYCBComponentDescriptor_V1* component)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, AddComponent);
    // Only this host's own ComponentDescriptor is accepted; anything else, including null, gives
    // QVR_ERROR_NULL_COMPONENT.
    const ComponentDescriptor* own = ComponentDescriptor::From(component);
    if (!own)
        return QVR_ERROR_NULL_COMPONENT;
    // The describer reuses and clears its component descriptor: keep a copy of what it holds now.
    mRecord.components.push_back(own->Record());
    const ComponentRecord& added = mRecord.components.back();
    // Each native procedure also yields a runnable record holding all of the component's fields
    // plus that one procedure; accelerator procedures appear only among the components. For
    // example, a component with two native procedures and one accelerator procedure adds one
    // component and two runnable entries.
    for (const ProcessProcRecord& proc : added.procs)
        if (proc.kind == ProcessProcRecord::Kind::Native)
        {
            ComponentRecord one;
            one.fields = added.fields;
            one.procs.push_back(proc);
            mRecord.runnable.push_back(std::move(one));
        }
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::AddName(const char* name)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, AddName);
    if (!name)
        return QVR_ERROR_NULL_ARGUMENT;
    // Names are appended in call order, and duplicates are kept.
    mRecord.names.emplace_back(name);
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::AddCategory(uint32_t category)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, AddCategory);
    mRecord.categories.push_back(category);
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::AddCategoryBypassParameter(uint32_t category, const char* parameterID)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, AddCategoryBypassParameter);
    mRecord.categoryBypassParameters.emplace_back(category, Text(parameterID));
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::AddProcPtr(void* procedure, QVR_CProcPtrID procID)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, AddProcPtr);
    if (!procedure)
        return QVR_ERROR_NULL_ARGUMENT;
    // A second procedure for the same procID replaces the first.
    mRecord.createProcs[procID] = procedure;
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::SetProperties(QVR_IYCBPropertyMap_V1* properties)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, SetProperties);
    // Replaces any earlier properties; a foreign map leaves an empty snapshot.
    mRecord.properties = SnapshotOf(properties);
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::AddResourceInfo(QVR_EResourceType type, const char* name)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, AddResourceInfo);
    mRecord.resources.emplace_back(type, Text(name));
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::AddMeterDescription(uint32_t meterID, const char* name,
                                              QVR_IYCBPropertyMap_V1* properties)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V1, AddMeterDescription);
    // Each meter keeps its own copy of the properties, taken at this call.
    mRecord.meters.push_back({meterID, Text(name), SnapshotOf(properties)});
    return QVR_SUCCESS;
}

int32_t EffectDescriptor::AddControlMIDINode(uint32_t nodeID, QVR_EMIDINodeType type, const char* name,
                                             uint32_t channelMask)
{
    QVRHOST_CALLED(QVR_IYCBEffectDescriptor_V2, AddControlMIDINode);
    mRecord.controlMIDINodes.push_back({nodeID, type, Text(name), channelMask});
    return QVR_SUCCESS;
}

// ---- collection

Collection::Collection(HostStatePtr state) : mState(std::move(state))
{
    // The collection registers itself in the shared state's list of live collections, and the
    // destructor removes it, so the list names only collections that still exist.
    mState->collections.push_back(this);
}

Collection::~Collection()
{
    auto& live = mState->collections;
    // Removes every occurrence of this pointer from the list, then releases the reference that
    // AddEffect took on each effect descriptor.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (auto& effect : mEffects)
        effect.second->Release();
}

void* Collection::Query(const _ycbUID& iid)
{
    if (mState->config.Withholds(iid))
        return nullptr;
    if (iid == IID_IYCBUnknown || iid == IID_IQVRCollectionV1)
        return static_cast<QVR_IYCBCollection*>(this);
    // The same object also answers as a plug-in definition, through a second base reached by a
    // different cast.
    if (iid == IID_IYCBPluginDefinition || iid == IID_IYCBDefinition)
        return static_cast<IYCBPluginDefinition*>(this);
    return nullptr;
}

int32_t Collection::CollectionReserved3()
{
    QVRHOST_CALLED(QVR_IYCBCollection, CollectionReserved3);
    return QVR_ERROR_UNIMPLEMENTED;
}
int32_t Collection::CollectionReserved4()
{
    QVRHOST_CALLED(QVR_IYCBCollection, CollectionReserved4);
    return QVR_ERROR_UNIMPLEMENTED;
}
int32_t Collection::CollectionReserved5()
{
    QVRHOST_CALLED(QVR_IYCBCollection, CollectionReserved5);
    return QVR_ERROR_UNIMPLEMENTED;
}
int32_t Collection::CollectionReserved6()
{
    QVRHOST_CALLED(QVR_IYCBCollection, CollectionReserved6);
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t Collection::AddEffect(const char* effectID, QVR_IYCBEffectDescriptor_V1* descriptor)
{
    QVRHOST_CALLED(QVR_IYCBCollection, AddEffect);
    EffectDescriptor* own = EffectDescriptor::From(descriptor);
    if (!own)
        return QVR_ERROR_NULL_OBJECT;
    const std::string id = Text(effectID);
    // A linear search over the effects, kept in insertion order. An ID already present, including
    // the empty ID that a null effectID produces, is refused before any reference is taken.
    for (const auto& effect : mEffects)
        if (effect.first == id)
            return QVR_ERROR_DUPLICATE_EFFECT_ID;
    // The collection holds its own reference to the descriptor and releases it in the destructor.
    own->AddRef();
    mEffects.emplace_back(id, own);
    return QVR_SUCCESS;
}

int32_t Collection::SetManufacturerName(const char* name)
{
    QVRHOST_CALLED(QVR_IYCBCollection, SetManufacturerName);
    mRecord.manufacturerName = Text(name);
    return QVR_SUCCESS;
}

int32_t Collection::AddPackageName(const char* name)
{
    QVRHOST_CALLED(QVR_IYCBCollection, AddPackageName);
    mRecord.packageNames.push_back(Text(name));
    return QVR_SUCCESS;
}

int32_t Collection::SetPackageVersion(uint32_t version)
{
    QVRHOST_CALLED(QVR_IYCBCollection, SetPackageVersion);
    mRecord.packageVersion = version;
    return QVR_SUCCESS;
}

int32_t Collection::SetProperties(QVR_IYCBPropertyMap_V1* properties)
{
    QVRHOST_CALLED(QVR_IYCBCollection, SetProperties);
    mRecord.properties = SnapshotOf(properties);
    return QVR_SUCCESS;
}

DescriptionRecord Collection::Description() const
{
    // Builds a fresh value on each call from the collection's own fields plus a copy of each
    // effect's current record, tagged with the ID it was added under; effects stay in the order
    // they were added.
    DescriptionRecord description = mRecord;
    for (const auto& [id, descriptor] : mEffects)
    {
        description.effects.push_back(descriptor->Record());
        description.effects.back().effectID = id;
    }
    return description;
}

// ---- feature info

void* FeatureInfo::Query(const _ycbUID& iid)
{
    if (mState->config.Withholds(iid))
        return nullptr;
    if (iid == IID_IYCBUnknown || iid == IID_IQVRFeatureInfoV1)
        return static_cast<QVR_IYCBFeatureInfo*>(this);
    return nullptr;
}

int32_t FeatureInfo::SupportLevel(QVR_ESupportLevel& level)
{
    QVRHOST_CALLED(QVR_IYCBFeatureInfo, SupportLevel);
    // Reports the level stored in this object's feature; the call always succeeds.
    level = mFeature.supportLevel;
    return QVR_SUCCESS;
}

int32_t FeatureInfo::AcquireProperties(IYCBUnknown** out)
{
    QVRHOST_CALLED(QVR_IYCBFeatureInfo, AcquireProperties);
    if (!out)
        return QVR_ERROR_NULL_ARGUMENT;
    // Each call builds a new map preset from the feature's properties, so callers get independent
    // maps. The AddRef before it is handed out gives the caller a reference of its own.
    auto* map = new PropertyMap(mState);
    for (const auto& [property, value] : mFeature.properties)
        map->Preset(property, value);
    map->AddRef();
    *out = map;
    return QVR_SUCCESS;
}
} // namespace QVRHost
