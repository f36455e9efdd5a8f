/*
 * Declares the reference-counted objects a bundle obtains from the host object's CreateComponent:
 * host services, property maps, component and effect descriptors and the collection. It also
 * declares the feature info that AcquireFeatureProperties returns. Each one holds the same shared
 * host state as the host object that made it. A bundle fills component descriptors and property
 * maps, passes component descriptors to effect descriptors through AddComponent, and adds effect
 * descriptors to a collection through AddEffect. The collection then yields a DescriptionRecord
 * built from those records, and the host object's DescriptionOf returns that record.
 */
#pragma once
/** The stand-in host's components: host services and the description components. Each records the calls it
    receives (with their slots) and answers only the interfaces its host's configuration does not withhold. */
#include "QVRHost_Description.h"
#include "QVRHost_State.h"
#include "QVRHost_Unknown.h"
#include "QVR_IYCBDescription.h"
#include "QVR_IYCBHostServices.h"
#include "YCBComponentFactory.h"

namespace QVRHost
{
// Host services for the bundle: tracing, stack traces and assertion failures. mState is the
// creating host object's own shared state, not a copy of it.
class HostServices final : public QVR_IYCBHostServices_V3, private RefCounted
{
  public:
    explicit HostServices(HostStatePtr state) : mState(std::move(state)) {}
    QVRHOST_IMPLEMENT_UNKNOWN

    int32_t HostServicesReserved3() override;
    int32_t Trace(int32_t priority, const char* message) override;
    int32_t StackTrace(int32_t tracePriority, int32_t stackPriority, const char* message) override;
    int32_t HandleAssertFailure(const char* file, int32_t line, const char* note, int32_t flags) override;

  private:
    void* Query(const _ycbUID& iid);
    HostStatePtr mState;
};

// Integer, pointer and identifier-array properties live in separate maps keyed by the property
// number, so one property number can hold one value of each kind at the same time.
class PropertyMap final : public QVR_IYCBPropertyMap_V3, private RefCounted
{
  public:
    explicit PropertyMap(HostStatePtr state) : mState(std::move(state)) {}
    QVRHOST_IMPLEMENT_UNKNOWN

    bool GetProperty(QVR_EProperty property, int32_t* value) override;
    int32_t AddProperty(QVR_EProperty property, int32_t value) override;
    int32_t RemoveProperty(QVR_EProperty property) override;
    int32_t AddPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad* ids,
                                   uint32_t count) override;
    bool GetPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad** ids,
                                uint32_t* count) override;
    bool GetPointerProperty(QVR_EProperty property, const void** value) override;
    int32_t AddPointerProperty(QVR_EProperty property, const void* value) override;

    // Returned by value, so a snapshot taken at registration stays as it was when the map is
    // changed later.
    PropertySnapshot Snapshot() const;
    /** Sets an integer property for the host's own use (not recorded as a call). */
    void Preset(int32_t property, int32_t value) { mIntegers[property] = value; }
    /** The host's own map behind an interface pointer a bundle passed (null for anything else). */
    static PropertyMap* From(QVR_IYCBPropertyMap_V1* map);

  private:
    void* Query(const _ycbUID& iid);
    HostStatePtr mState;
    // std::map keeps entries ordered by property number; the operator[] in Preset inserts a new
    // value or overwrites an existing one.
    std::map<int32_t, int32_t> mIntegers;
    std::map<int32_t, const void*> mPointers;
    std::map<int32_t, std::vector<QVR_SPlugInIdentifierTriad>> mIDArrays;
};

// Gathers one component's context-record fields and process procedures into mRecord, in the order
// the bundle adds them.
class ComponentDescriptor final : public QVR_IYCBComponentDescriptor_V3, private RefCounted
{
  public:
    explicit ComponentDescriptor(HostStatePtr state) : mState(std::move(state)) {}
    QVRHOST_IMPLEMENT_UNKNOWN

    int32_t Clear() override;
    int32_t AddReservedField(int32_t field, uint32_t value) override;
    int32_t AddAudioIn(int32_t field) override;
    int32_t AddAudioOut(int32_t field) override;
    int32_t AddAudioBufferLength(int32_t field) override;
    int32_t AddSampleRate(int32_t field) override;
    int32_t AddClock(int32_t field) override;
    int32_t AddSideChainIn(int32_t field) override;
    int32_t AddDataInPort(int32_t field, uint32_t packetSize, QVR_EDataInPortType type) override;
    int32_t AddAuxOutputStem(int32_t field, int32_t stemFormat, const char* name) override;
    int32_t AddPrivateData(int32_t field, int32_t size, uint32_t options) override;
    int32_t AddDmaInstance(int32_t field, int32_t mode) override;
    int32_t AddMIDINode(int32_t field, QVR_EMIDINodeType type, const char* name,
                        uint32_t channelMask) override;
    int32_t AddProcessProc_Native(QVR_NativeProcessProc process, QVR_IYCBPropertyMap_V1* properties,
                                  QVR_NativeInitProc init, QVR_NativeBackgroundProc background,
                                  uint32_t* outProcID) override;
    int32_t AddProcessProc_TI(const char* library, const char* entry, QVR_IYCBPropertyMap_V1* properties,
                              const char* initEntry, const char* backgroundEntry,
                              uint32_t* outProcID) override;
    int32_t AddMeters(int32_t field, const uint32_t* meterIDs, uint32_t count) override;
    int32_t AddTemporaryData(int32_t field, uint32_t size) override;
    int32_t AddProcessProc(QVR_IYCBPropertyMap_V1* properties, uint32_t* outProcIDs,
                           int32_t capacity) override;

    // The reference is to this descriptor's own member and is valid only while the descriptor
    // lives; copy the record to keep it longer.
    const ComponentRecord& Record() const noexcept { return mRecord; }
    static ComponentDescriptor* From(QVR_IYCBComponentDescriptor_V1* component);

  private:
    void* Query(const _ycbUID& iid);
    int32_t AddField(ContextField field);
    HostStatePtr mState;
    ComponentRecord mRecord;
    uint32_t mNextProcID = 1;
};

// Gathers one effect's names, categories, create procedures, properties, resources, meters,
// control MIDI nodes and components into an EffectRecord.
class EffectDescriptor final : public QVR_IYCBEffectDescriptor_V2, private RefCounted
{
  public:
    explicit EffectDescriptor(HostStatePtr state) : mState(std::move(state)) {}
    QVRHOST_IMPLEMENT_UNKNOWN

    int32_t AddComponent(QVR_IYCBComponentDescriptor_V1* component) override;
    int32_t AddName(const char* name) override;
    int32_t AddCategory(uint32_t category) override;
    int32_t AddCategoryBypassParameter(uint32_t category, const char* parameterID) override;
    int32_t AddProcPtr(void* procedure, QVR_CProcPtrID procID) override;
    int32_t SetProperties(QVR_IYCBPropertyMap_V1* properties) override;
    int32_t AddResourceInfo(QVR_EResourceType type, const char* name) override;
    int32_t AddMeterDescription(uint32_t meterID, const char* name,
                                QVR_IYCBPropertyMap_V1* properties) override;
    int32_t AddControlMIDINode(uint32_t nodeID, QVR_EMIDINodeType type, const char* name,
                               uint32_t channelMask) override;

    // Same lifetime rule as ComponentDescriptor::Record: the reference is valid only while this
    // descriptor lives.
    const EffectRecord& Record() const noexcept { return mRecord; }
    static EffectDescriptor* From(QVR_IYCBEffectDescriptor_V1* descriptor);

  private:
    void* Query(const _ycbUID& iid);
    HostStatePtr mState;
    EffectRecord mRecord;
};

/** The description collection; it is also the plug-in definition the bundle hands back. */
class Collection final : public QVR_IYCBCollection, public IYCBPluginDefinition, private RefCounted
{
  public:
    // The host object's DescriptionOf finds collections only through the shared state's
    // collections list, so a collection absent from that list is never found.
    explicit Collection(HostStatePtr state);
    ~Collection() override;
    QVRHOST_IMPLEMENT_UNKNOWN

    int32_t CollectionReserved3() override;
    int32_t CollectionReserved4() override;
    int32_t CollectionReserved5() override;
    int32_t CollectionReserved6() override;
    int32_t AddEffect(const char* effectID, QVR_IYCBEffectDescriptor_V1* descriptor) override;
    int32_t SetManufacturerName(const char* name) override;
    int32_t AddPackageName(const char* name) override;
    int32_t SetPackageVersion(uint32_t version) override;
    int32_t SetProperties(QVR_IYCBPropertyMap_V1* properties) override;

    /** The description as it stands (effects read from their descriptors now). */
    DescriptionRecord Description() const;
    // The comparison uses the IYCBPluginDefinition base subobject. With multiple inheritance that
    // base may sit at a different address than the QVR_IYCBCollection base. Comparing a plain this
    // pointer, or a pointer taken through the other base, could therefore miss.
    bool IsDefinition(const IYCBPluginDefinition* definition) const noexcept
    {
        return static_cast<const IYCBPluginDefinition*>(this) == definition;
    }

  private:
    void* Query(const _ycbUID& iid);
    HostStatePtr mState;
    DescriptionRecord mRecord; // collection-level fields; effects come from mEffects
    std::vector<std::pair<std::string, EffectDescriptor*>> mEffects; // one reference each
};

// Holds its own copy of one configured feature, so later changes to the host configuration do not
// reach an existing FeatureInfo.
class FeatureInfo final : public QVR_IYCBFeatureInfo, private RefCounted
{
  public:
    FeatureInfo(HostStatePtr state, HostConfig::SFeature feature)
        : mState(std::move(state)), mFeature(std::move(feature))
    {
    }
    QVRHOST_IMPLEMENT_UNKNOWN

    int32_t SupportLevel(QVR_ESupportLevel& level) override;
    int32_t AcquireProperties(IYCBUnknown** out) override;

  private:
    void* Query(const _ycbUID& iid);
    HostStatePtr mState;
    HostConfig::SFeature mFeature;
};
} // namespace QVRHost
