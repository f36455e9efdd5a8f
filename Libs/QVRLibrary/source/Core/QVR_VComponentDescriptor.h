#pragma once
/** QVR_VComponentDescriptor: wrapper over a host component descriptor in its three versions. */
#include "QVR_IComponentDescriptor.h"
#include "QVR_IYCBDescription.h"
#include "YCBPtr.h"

#include <memory>
#include <set>
#include <vector>

class QVR_VPropertyMap;

/**
 * Adds context-record fields and process procedures to one algorithm component. Hosts without version 3 get
 * AddProcessProc emulated from the map's properties (native procedures from 36-38, accelerator ones from
 * 39-42). Owns the property maps it makes. [main thread]
 */
class QVR_VComponentDescriptor : public QVR_IComponentDescriptor
{
  public:
    explicit QVR_VComponentDescriptor(IYCBUnknown* host);
    QVR_VComponentDescriptor(const QVR_VComponentDescriptor&) = delete;
    QVR_VComponentDescriptor& operator=(const QVR_VComponentDescriptor&) = delete;
    ~QVR_VComponentDescriptor() override;

    int32_t Clear() override;
    int32_t AddAudioIn(int32_t field) override;
    int32_t AddAudioOut(int32_t field) override;
    int32_t AddAudioBufferLength(int32_t field) override;
    int32_t AddSampleRate(int32_t field) override;
    int32_t AddClock(int32_t field) override;
    int32_t AddSideChainIn(int32_t field) override;
    int32_t AddDataInPort(int32_t field, uint32_t packetSize, QVR_EDataInPortType type) override;
    int32_t AddAuxOutputStem(int32_t field, int32_t stemFormat, const char* name) override;
    int32_t AddPrivateData(int32_t field, int32_t size, uint32_t options) override;
    int32_t AddTemporaryData(int32_t field, uint32_t size) override;
    int32_t AddDmaInstance(int32_t field, QVR_IDma::EMode mode) override;
    int32_t AddMeters(int32_t field, const uint32_t* meterIDs, uint32_t count) override;
    int32_t AddMIDINode(int32_t field, QVR_EMIDINodeType type, const char* name,
                        uint32_t channelMask) override;
    int32_t AddReservedField(int32_t field, uint32_t value) override;
    QVR_IPropertyMap* NewPropertyMap() override;
    QVR_IPropertyMap* DuplicatePropertyMap(QVR_IPropertyMap* source) override;
    int32_t AddProcessProc_Native(QVR_NativeProcessProc process, QVR_IPropertyMap* properties,
                                  QVR_NativeInitProc init, QVR_NativeBackgroundProc background,
                                  uint32_t* outProcID) override;
    int32_t AddProcessProc_TI(const char* library, const char* entry, QVR_IPropertyMap* properties,
                              const char* initEntry, const char* backgroundEntry,
                              uint32_t* outProcID) override;
    int32_t AddProcessProc(QVR_IPropertyMap* properties, uint32_t* outProcIDs, int32_t outCapacity) override;

    /** The host component descriptor (version 1), null when the host gave none. */
    QVR_IYCBComponentDescriptor_V1* GetIUnknown() const noexcept { return mDescriptorV1.Get(); }

    /** The pointer properties AddProcessProc reads: {36, 37, 38, 39, 40, 41, 42}. */
    static const std::set<QVR_EProperty>& PointerPropertiesUsedByAddProcessProc();

  private:
    /** The same registrations AddProcessProc does, made one by one through versions 1. */
    int32_t ManuallyAddProcessProcs(QVR_IPropertyMap* properties, uint32_t* outProcIDs, int32_t outCapacity);

    YCBPtr<IYCBUnknown> mHost;
    YCBPtr<QVR_IYCBComponentDescriptor_V1> mDescriptorV1;
    YCBPtr<QVR_IYCBComponentDescriptor_V2> mDescriptorV2;
    YCBPtr<QVR_IYCBComponentDescriptor_V3> mDescriptorV3;
    std::vector<std::unique_ptr<QVR_VPropertyMap>> mPropertyMaps;
};
