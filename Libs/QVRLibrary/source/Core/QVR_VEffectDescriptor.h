/*
 * Declares the wrapper the frame uses to describe an effect to the host: its name, categories,
 * procedures, properties, resources, meters, MIDI control nodes and algorithm components. It holds
 * the host object so it can make component descriptors and property maps from it, and it owns
 * both. The frame gets raw pointers to them that stay valid until the wrapper is destroyed.
 * Copying is deleted.
 */
#pragma once
/** QVR_VEffectDescriptor: wrapper over a host effect descriptor (versions 1 and 2). */
#include "QVR_IEffectDescriptor.h"
#include "QVR_IYCBDescription.h"
#include "YCBPtr.h"

#include <memory>
#include <vector>

class QVR_VComponentDescriptor;
class QVR_VPropertyMap;

/** Owns the component descriptors and property maps it makes. [main thread] */
class QVR_VEffectDescriptor : public QVR_IEffectDescriptor
{
  public:
    explicit QVR_VEffectDescriptor(IYCBUnknown* host);
    QVR_VEffectDescriptor(const QVR_VEffectDescriptor&) = delete;
    QVR_VEffectDescriptor& operator=(const QVR_VEffectDescriptor&) = delete;
    ~QVR_VEffectDescriptor() override;

    QVR_IComponentDescriptor* NewComponentDescriptor() override;
    int32_t AddComponent(QVR_IComponentDescriptor* component) override;
    int32_t AddName(const char* name) override;
    int32_t AddCategory(uint32_t category) override;
    int32_t AddCategoryBypassParameter(uint32_t category, const char* parameterID) override;
    int32_t AddProcPtr(void* procedure, QVR_CProcPtrID procID) override;
    QVR_IPropertyMap* NewPropertyMap() override;
    int32_t SetProperties(QVR_IPropertyMap* properties) override;
    int32_t AddResourceInfo(QVR_EResourceType type, const char* name) override;
    int32_t AddMeterDescription(uint32_t meterID, const char* name, QVR_IPropertyMap* properties) override;
    int32_t AddControlMIDINode(uint32_t nodeID, QVR_EMIDINodeType type, const char* name,
                               uint32_t channelMask) override;

    /** The host effect descriptor (version 1), null when the host gave none. */
    QVR_IYCBEffectDescriptor_V1* GetIUnknown() const noexcept { return mDescriptorV1.Get(); }

  private:
    /* Passed to every component descriptor and property map made here. */
    YCBPtr<IYCBUnknown> mHost;
    YCBPtr<QVR_IYCBEffectDescriptor_V1> mDescriptorV1;
    /* Only AddControlMIDINode uses version 2, which is asked of version 1. */
    YCBPtr<QVR_IYCBEffectDescriptor_V2> mDescriptorV2;
    std::vector<std::unique_ptr<QVR_VComponentDescriptor>> mComponents;
    std::vector<std::unique_ptr<QVR_VPropertyMap>> mPropertyMaps;
};
