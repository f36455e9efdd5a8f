/*
 * Declares how the plug-in describes itself to the host. A collection receives effect descriptors
 * through AddEffect. An effect descriptor receives component descriptors, names, categories,
 * procedure pointers, resource names, meter descriptions and a property map. A component
 * descriptor assigns each context-record field number a kind of port, and registers process
 * procedures, each with its own property map. Property maps carry int32 values, arrays of
 * identifier triads and, from V3, pointers. The description host and feature info let the plug-in
 * ask which host features are supported.
 */
#pragma once
/** The host's description interfaces: collection, effect descriptor (v1-v2), component descriptor (v1-v3),
    property map (v1-v3), description host and feature info. Each version derives from the one before;
    positions count IYCBUnknown's operations as 0-2; positions the frame does not call are placeholders. */
#include "QVRDescriptionTypes.h"
#include "YCBUnknown.h"

// Declared ahead because the collection and effect descriptor take pointers to these types before
// their classes appear.
class QVR_IYCBEffectDescriptor_V1;
class QVR_IYCBComponentDescriptor_V1;

class QVR_IYCBPropertyMap_V1 : public IYCBUnknown
{
  public:
    // Answers with a bool rather than the int32_t result of the add and remove slots; the value
    // comes back through the pointer.
    virtual bool GetProperty(QVR_EProperty property, int32_t* value) = 0;   // 3
    virtual int32_t AddProperty(QVR_EProperty property, int32_t value) = 0; // 4
    virtual int32_t RemoveProperty(QVR_EProperty property) = 0;             // 5

  protected:
    ~QVR_IYCBPropertyMap_V1() = default;
};

class QVR_IYCBPropertyMap_V2 : public QVR_IYCBPropertyMap_V1
{
  public:
    // Stores count triads under one property number. Each triad holds a manufacturer, product and
    // plug-in code.
    virtual int32_t AddPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad* ids,
                                           uint32_t count) = 0; // 6
    // Writes the array's address and its count through the two out parameters.
    virtual bool GetPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad** ids,
                                        uint32_t* count) = 0; // 7

  protected:
    ~QVR_IYCBPropertyMap_V2() = default;
};

class QVR_IYCBPropertyMap_V3 : public QVR_IYCBPropertyMap_V2
{
  public:
    // Pointer-valued properties, such as QVR_eProperty_NativeProcessProc (36), go through these
    // slots, not through the int32 AddProperty.
    virtual bool GetPointerProperty(QVR_EProperty property, const void** value) = 0;   // 8
    virtual int32_t AddPointerProperty(QVR_EProperty property, const void* value) = 0; // 9

  protected:
    ~QVR_IYCBPropertyMap_V3() = default;
};

class QVR_IYCBCollection : public IYCBUnknown
{
  public:
    // These four placeholders keep AddEffect at slot 7. Removing or reordering them would shift
    // every later slot.
    virtual int32_t CollectionReserved3() = 0;                                                    // 3
    virtual int32_t CollectionReserved4() = 0;                                                    // 4
    virtual int32_t CollectionReserved5() = 0;                                                    // 5
    virtual int32_t CollectionReserved6() = 0;                                                    // 6
    virtual int32_t AddEffect(const char* effectID, QVR_IYCBEffectDescriptor_V1* descriptor) = 0; // 7
    virtual int32_t SetManufacturerName(const char* name) = 0;                                    // 8
    virtual int32_t AddPackageName(const char* name) = 0;                                         // 9
    virtual int32_t SetPackageVersion(uint32_t version) = 0;                                      // 10
    virtual int32_t SetProperties(QVR_IYCBPropertyMap_V1* properties) = 0;                        // 11

  protected:
    ~QVR_IYCBCollection() = default;
};

class QVR_IYCBEffectDescriptor_V1 : public IYCBUnknown
{
  public:
    virtual int32_t AddComponent(QVR_IYCBComponentDescriptor_V1* component) = 0;                // 3
    virtual int32_t AddName(const char* name) = 0;                                              // 4
    virtual int32_t AddCategory(uint32_t category) = 0;                                         // 5
    // Pairs a category with the identifier of the parameter that bypasses it.
    virtual int32_t AddCategoryBypassParameter(uint32_t category, const char* parameterID) = 0; // 6
    // procedure arrives untyped. procID chooses its role: QVR_eProcPtr_EffectParameters (0),
    // QVR_eProcPtr_EffectGUI (1) or QVR_eProcPtr_EffectGUIIcon (2).
    virtual int32_t AddProcPtr(void* procedure, QVR_CProcPtrID procID) = 0;                     // 7
    virtual int32_t SetProperties(QVR_IYCBPropertyMap_V1* properties) = 0;                      // 8
    virtual int32_t AddResourceInfo(QVR_EResourceType type, const char* name) = 0;              // 9
    // Meter properties include QVR_eProperty_MeterType (200) and QVR_eProperty_MeterOrientation
    // (201).
    virtual int32_t AddMeterDescription(uint32_t meterID, const char* name,
                                        QVR_IYCBPropertyMap_V1* properties) = 0; // 10

  protected:
    ~QVR_IYCBEffectDescriptor_V1() = default;
};

class QVR_IYCBEffectDescriptor_V2 : public QVR_IYCBEffectDescriptor_V1
{
  public:
    virtual int32_t AddControlMIDINode(uint32_t nodeID, QVR_EMIDINodeType type, const char* name,
                                       uint32_t channelMask) = 0; // 11

  protected:
    ~QVR_IYCBEffectDescriptor_V2() = default;
};

class QVR_IYCBComponentDescriptor_V1 : public IYCBUnknown
{
  public:
    virtual int32_t Clear() = 0;                                                                     // 3
    virtual int32_t AddReservedField(int32_t field, uint32_t value) = 0;                             // 4
    // Each Add slot takes field, the context-record index the host fills before every process
    // call. A record with three pointer fields uses fields 0 to 2.
    virtual int32_t AddAudioIn(int32_t field) = 0;                                                   // 5
    virtual int32_t AddAudioOut(int32_t field) = 0;                                                  // 6
    virtual int32_t AddAudioBufferLength(int32_t field) = 0;                                         // 7
    virtual int32_t AddSampleRate(int32_t field) = 0;                                                // 8
    virtual int32_t AddClock(int32_t field) = 0;                                                     // 9
    virtual int32_t AddSideChainIn(int32_t field) = 0;                                               // 10
    // The field shows packetSize bytes of the latest packet posted to the port.
    virtual int32_t AddDataInPort(int32_t field, uint32_t packetSize, QVR_EDataInPortType type) = 0; // 11
    virtual int32_t AddAuxOutputStem(int32_t field, int32_t stemFormat, const char* name) = 0;       // 12
    // The block of size bytes stays with the instance between process calls.
    virtual int32_t AddPrivateData(int32_t field, int32_t size, uint32_t options) = 0;               // 13
    // mode takes a QVR_IDma::EMode value, and the field then holds the host's QVR_IDma object.
    virtual int32_t AddDmaInstance(int32_t field, int32_t mode) = 0;                                 // 14
    virtual int32_t AddMIDINode(int32_t field, QVR_EMIDINodeType type, const char* name,
                                uint32_t channelMask) = 0; // 15
    // The map describes the procedure, for instance its buffer length and sample-rate mask. The
    // new procedure's identifier is written to outProcID.
    virtual int32_t AddProcessProc_Native(QVR_NativeProcessProc process, QVR_IYCBPropertyMap_V1* properties,
                                          QVR_NativeInitProc init, QVR_NativeBackgroundProc background,
                                          uint32_t* outProcID) = 0; // 16
    // Names the accelerator library and entry points as text; the properties numbered 39 to 42
    // carry the same kinds of names.
    virtual int32_t AddProcessProc_TI(const char* library, const char* entry,
                                      QVR_IYCBPropertyMap_V1* properties, const char* initEntry,
                                      const char* backgroundEntry,
                                      uint32_t* outProcID) = 0;                             // 17
    // Takes count meter identifiers in one array. The field gets one float* slot per meter, in the
    // array's order.
    virtual int32_t AddMeters(int32_t field, const uint32_t* meterIDs, uint32_t count) = 0; // 18

  protected:
    ~QVR_IYCBComponentDescriptor_V1() = default;
};

class QVR_IYCBComponentDescriptor_V2 : public QVR_IYCBComponentDescriptor_V1
{
  public:
    virtual int32_t AddTemporaryData(int32_t field, uint32_t size) = 0; // 19

  protected:
    ~QVR_IYCBComponentDescriptor_V2() = default;
};

class QVR_IYCBComponentDescriptor_V3 : public QVR_IYCBComponentDescriptor_V2
{
  public:
    /** Registers every process procedure the map describes; writes their identifiers and a 0 terminator. */
    virtual int32_t AddProcessProc(QVR_IYCBPropertyMap_V1* properties, uint32_t* outProcIDs,
                                   int32_t capacity) = 0; // 20

  protected:
    ~QVR_IYCBComponentDescriptor_V3() = default;
};

class QVR_IYCBDescriptionHost : public IYCBUnknown
{
  public:
    // Picks the feature by its UID and writes the feature's object to out.
    virtual int32_t AcquireFeatureProperties(const _ycbUID& feature, IYCBUnknown** out) = 0; // 3

  protected:
    ~QVR_IYCBDescriptionHost() = default;
};

class QVR_IYCBFeatureInfo : public IYCBUnknown
{
  public:
    // Writes the host's support level through the reference. AcquireProperties then gives the
    // feature's property object.
    virtual int32_t SupportLevel(QVR_ESupportLevel& level) = 0; // 3
    virtual int32_t AcquireProperties(IYCBUnknown** out) = 0;   // 4

  protected:
    ~QVR_IYCBFeatureInfo() = default;
};
