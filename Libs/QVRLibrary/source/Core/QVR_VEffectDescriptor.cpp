/*
 * Forwards effect-level registrations to the host effect descriptor, which is made through
 * QVR_CreateHostComponent; version 2 is then asked of version 1. Component descriptors and
 * property maps are made here, kept until destruction, and reach the host as its own interfaces
 * through GetIUnknown and HostMapOf. Calls that need version 1 return QVR_ERROR_NULL_OBJECT
 * without it. AddControlMIDINode, the one version-2 call, returns QVR_ERROR_UNIMPLEMENTED instead.
 */
#include "QVR_VEffectDescriptor.h"

#include "QVR_CreateHostComponent.h"
#include "QVR_Results.h"
#include "QVR_VComponentDescriptor.h"
#include "QVR_VPropertyMap.h"
#include "YCBIdentifiers.h"

QVR_VEffectDescriptor::QVR_VEffectDescriptor(IYCBUnknown* host) : mHost(host)
{
    QVR_CreateHostComponent(host, QVRCompID_QVREffectDescriptor, IID_IQVREffectDescriptorV1, mDescriptorV1);
    // Version 2 is asked of version 1, not of the host, so without version 1 both holders stay
    // empty.
    if (mDescriptorV1)
        mDescriptorV2.QueryFrom(mDescriptorV1.Get(), IID_IQVREffectDescriptorV2);
}

QVR_VEffectDescriptor::~QVR_VEffectDescriptor()
{
    // The owned wrappers go first, each still holding its own host references, then the
    // descriptors, and the host object last.
    mComponents.clear();
    mPropertyMaps.clear();
    mDescriptorV2.Clear();
    mDescriptorV1.Clear();
    mHost.Clear();
}

QVR_IComponentDescriptor* QVR_VEffectDescriptor::NewComponentDescriptor()
{
    // Made even when the host gave no descriptor; the returned pointer stays valid until this
    // object is destroyed.
    mComponents.push_back(std::make_unique<QVR_VComponentDescriptor>(mHost.Get()));
    return mComponents.back().get();
}

int32_t QVR_VEffectDescriptor::AddComponent(QVR_IComponentDescriptor* component)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    // A component not made as a QVR_VComponentDescriptor reaches the host as null, and the host's
    // result is returned unchanged.
    auto* wrapper = dynamic_cast<QVR_VComponentDescriptor*>(component);
    return mDescriptorV1.Get()->AddComponent(wrapper ? wrapper->GetIUnknown() : nullptr);
}

int32_t QVR_VEffectDescriptor::AddName(const char* name)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    return mDescriptorV1.Get()->AddName(name);
}

int32_t QVR_VEffectDescriptor::AddCategory(uint32_t category)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    return mDescriptorV1.Get()->AddCategory(category);
}

int32_t QVR_VEffectDescriptor::AddCategoryBypassParameter(uint32_t category, const char* parameterID)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    return mDescriptorV1.Get()->AddCategoryBypassParameter(category, parameterID);
}

int32_t QVR_VEffectDescriptor::AddProcPtr(void* procedure, QVR_CProcPtrID procID)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    return mDescriptorV1.Get()->AddProcPtr(procedure, procID);
}

QVR_IPropertyMap* QVR_VEffectDescriptor::NewPropertyMap()
{
    // Create returns null without a host object or component factory, and only a map that was made
    // is kept.
    QVR_VPropertyMap* map = QVR_VPropertyMap::Create(mHost.Get());
    if (map)
        mPropertyMaps.emplace_back(map);
    return map;
}

int32_t QVR_VEffectDescriptor::SetProperties(QVR_IPropertyMap* properties)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    return mDescriptorV1.Get()->SetProperties(QVR_VPropertyMap::HostMapOf(properties));
}

int32_t QVR_VEffectDescriptor::AddResourceInfo(QVR_EResourceType type, const char* name)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    return mDescriptorV1.Get()->AddResourceInfo(type, name);
}

int32_t QVR_VEffectDescriptor::AddMeterDescription(uint32_t meterID, const char* name,
                                                   QVR_IPropertyMap* properties)
{
    if (!mDescriptorV1)
        return QVR_ERROR_NULL_OBJECT;
    return mDescriptorV1.Get()->AddMeterDescription(meterID, name, QVR_VPropertyMap::HostMapOf(properties));
}

int32_t QVR_VEffectDescriptor::AddControlMIDINode(uint32_t nodeID, QVR_EMIDINodeType type, const char* name,
                                                  uint32_t channelMask)
{
    if (!mDescriptorV2)
        return QVR_ERROR_UNIMPLEMENTED;
    return mDescriptorV2.Get()->AddControlMIDINode(nodeID, type, name, channelMask);
}
