#pragma once
/** QVR_IComponentDescriptor: one algorithm component of an effect (context-record fields and process
    procedures). The field argument is the field's index in the context record, which is also the host's port.
 */
#include "QVRDescriptionTypes.h"
#include "QVR_IDma.h"

class QVR_IPropertyMap;

class QVR_IComponentDescriptor
{
  public:
    virtual ~QVR_IComponentDescriptor() = default;
    virtual int32_t Clear() = 0;
    virtual int32_t AddAudioIn(int32_t field) = 0;
    virtual int32_t AddAudioOut(int32_t field) = 0;
    virtual int32_t AddAudioBufferLength(int32_t field) = 0;
    virtual int32_t AddSampleRate(int32_t field) = 0;
    virtual int32_t AddClock(int32_t field) = 0;
    virtual int32_t AddSideChainIn(int32_t field) = 0;
    virtual int32_t AddDataInPort(int32_t field, uint32_t packetSize, QVR_EDataInPortType type) = 0;
    virtual int32_t AddAuxOutputStem(int32_t field, int32_t stemFormat, const char* name) = 0;
    virtual int32_t AddPrivateData(int32_t field, int32_t size, uint32_t options) = 0;
    virtual int32_t AddTemporaryData(int32_t field, uint32_t size) = 0;
    virtual int32_t AddDmaInstance(int32_t field, QVR_IDma::EMode mode) = 0;
    virtual int32_t AddMeters(int32_t field, const uint32_t* meterIDs, uint32_t count) = 0;
    virtual int32_t AddMIDINode(int32_t field, QVR_EMIDINodeType type, const char* name,
                                uint32_t channelMask) = 0;
    virtual int32_t AddReservedField(int32_t field, uint32_t value) = 0;
    /** A new map owned by this component descriptor, or null. */
    virtual QVR_IPropertyMap* NewPropertyMap() = 0;
    /** A new map (owned by this component descriptor) with every property 10..404 of `source`. */
    virtual QVR_IPropertyMap* DuplicatePropertyMap(QVR_IPropertyMap* source) = 0;
    virtual int32_t AddProcessProc_Native(QVR_NativeProcessProc process, QVR_IPropertyMap* properties,
                                          QVR_NativeInitProc init, QVR_NativeBackgroundProc background,
                                          uint32_t* outProcID) = 0;
    virtual int32_t AddProcessProc_TI(const char* library, const char* entry, QVR_IPropertyMap* properties,
                                      const char* initEntry, const char* backgroundEntry,
                                      uint32_t* outProcID) = 0;
    /** Registers every process procedure the map describes; writes their identifiers and a 0 terminator. */
    virtual int32_t AddProcessProc(QVR_IPropertyMap* properties, uint32_t* outProcIDs,
                                   int32_t outCapacity) = 0;
};
