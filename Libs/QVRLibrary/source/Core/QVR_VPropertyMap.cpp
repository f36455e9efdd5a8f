/*
 * Wraps one host property map, either made fresh through the host object's component factory
 * (Create) or taken from a map the host handed out (Acquire); versions 2 and 3 are asked of that
 * map. Integer properties go through version 1, ID arrays through version 2 and pointer properties
 * through version 3. Without version 3, only the pointer properties in
 * PointerPropertiesUsedByAddProcessProc are kept, in mLocalPointers, where GetPointerProperty
 * finds them again. Stem formats are checked here only when no description host was found.
 */
#include "QVR_VPropertyMap.h"

#include "QVR_Results.h"
#include "QVR_VComponentDescriptor.h"
#include "YCBIdentifiers.h"

QVR_VPropertyMap* QVR_VPropertyMap::Create(IYCBUnknown* host)
{
    if (!host)
        return nullptr;
    YCBPtr<IYCBComponentFactory> factory;
    factory.QueryFrom(host, IID_IYCBComponentFactory);
    if (!factory)
        return nullptr;
    auto* map = new QVR_VPropertyMap();
    map->InitializeFromFactory(host, factory.Get());
    return map;
}

QVR_VPropertyMap* QVR_VPropertyMap::Acquire(IYCBUnknown* hostMap)
{
    // Made even for a null host map; such a wrapper holds no host versions, so calls that go to
    // the host fail.
    auto* map = new QVR_VPropertyMap();
    if (hostMap)
    {
        map->mMapV1.QueryFrom(hostMap, IID_IQVRPropertyMapV1);
        map->AskVersionsOf(hostMap);
        map->mDescriptionHost.QueryFrom(hostMap, IID_IQVRDescriptionHostV1);
    }
    return map;
}

void QVR_VPropertyMap::InitializeFromFactory(IYCBUnknown* host, IYCBComponentFactory* factory)
{
    factory->CreateComponent(QVRCompID_QVRPropertyMap, nullptr, IID_IQVRPropertyMapV1, mMapV1.PutVoid());
    if (mMapV1)
        AskVersionsOf(mMapV1.Get());

    // The first of these that knows a description host gives it.
    IYCBUnknown* const candidates[] = {host, factory, mMapV2.Get(), mMapV3.Get(), mMapV1.Get()};
    for (IYCBUnknown* candidate : candidates)
    {
        // A null candidate is skipped, and a failed query leaves the holder empty, so the loop
        // ends holding the first answer or nothing.
        if (candidate && mDescriptionHost.QueryFrom(candidate, IID_IQVRDescriptionHostV1) == 0 &&
            mDescriptionHost)
            break;
    }
}

void QVR_VPropertyMap::AskVersionsOf(IYCBUnknown* hostMap)
{
    mMapV2.QueryFrom(hostMap, IID_IQVRPropertyMapV2);
    mMapV3.QueryFrom(hostMap, IID_IQVRPropertyMapV3);
}

QVR_VPropertyMap::~QVR_VPropertyMap()
{
    mDescriptionHost.Clear();
    mMapV3.Clear();
    mMapV2.Clear();
    mMapV1.Clear();
}

bool QVR_VPropertyMap::GetProperty(QVR_EProperty property, int32_t* value) const
{
    if (!mMapV1)
        return false;
    return mMapV1.Get()->GetProperty(property, value);
}

bool QVR_VPropertyMap::GetPointerProperty(QVR_EProperty property, const void** value) const
{
    if (mMapV3)
        return mMapV3.Get()->GetPointerProperty(property, value);
    // Only the local path checks for a null out-pointer; a stored null pointer is still found and
    // returns true.
    if (!value)
        return false;
    const auto found = mLocalPointers.find(property);
    if (found == mLocalPointers.end())
        return false;
    *value = found->second;
    return true;
}

bool QVR_VPropertyMap::IsAcceptedStemFormat(int32_t value) noexcept
{
    // The range check uses only the upper 16 bits read as signed: 0x00050003 gives 5 and is
    // accepted, while 0x000D0000 gives 13 and is not. The two exact values must match all 32 bits.
    const auto format = static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
    return (format >= 0 && format <= 12) || static_cast<uint32_t>(value) == 0xFF9C0000u ||
           static_cast<uint32_t>(value) == 0xFFFF0000u;
}

int32_t QVR_VPropertyMap::AddProperty(QVR_EProperty property, int32_t value)
{
    const bool isStemFormat =
        property == QVR_eProperty_InputStemFormat || property == QVR_eProperty_OutputStemFormat;
    // This check comes before the version-1 check, so a rejected stem format returns
    // QVR_ERROR_PROPERTY_UNDEFINED even without a host map.
    if (isStemFormat && !mDescriptionHost && !IsAcceptedStemFormat(value))
        return QVR_ERROR_PROPERTY_UNDEFINED;
    if (!mMapV1)
        return QVR_ERROR_NULL_OBJECT;
    return mMapV1.Get()->AddProperty(property, value);
}

int32_t QVR_VPropertyMap::AddPointerProperty(QVR_EProperty property, const void* value)
{
    if (mMapV3)
        return mMapV3.Get()->AddPointerProperty(property, value);
    // Without version 3, any other pointer property returns QVR_ERROR_UNIMPLEMENTED. A repeated
    // property overwrites the stored pointer, and only the pointer is kept, not what it points to.
    if (QVR_VComponentDescriptor::PointerPropertiesUsedByAddProcessProc().count(property) == 0)
        return QVR_ERROR_UNIMPLEMENTED;
    mLocalPointers[property] = value;
    return QVR_SUCCESS;
}

int32_t QVR_VPropertyMap::AddPointerProperty(QVR_EProperty property, const char* text)
{
    return AddPointerProperty(property, static_cast<const void*>(text));
}

int32_t QVR_VPropertyMap::RemoveProperty(QVR_EProperty property)
{
    if (!mMapV1)
        return QVR_ERROR_NULL_OBJECT;
    return mMapV1.Get()->RemoveProperty(property);
}

int32_t QVR_VPropertyMap::AddPropertyWithIDArray(QVR_EProperty property,
                                                 const QVR_SPlugInIdentifierTriad* ids, uint32_t count)
{
    if (!mMapV2)
        return QVR_ERROR_UNIMPLEMENTED;
    return mMapV2.Get()->AddPropertyWithIDArray(property, ids, count);
}

bool QVR_VPropertyMap::GetPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad** ids,
                                              uint32_t* count) const
{
    if (!mMapV2)
        return false;
    return mMapV2.Get()->GetPropertyWithIDArray(property, ids, count);
}

IYCBUnknown* QVR_VPropertyMap::GetIUnknown() const
{
    if (mMapV3)
        return mMapV3.Get();
    if (mMapV2)
        return mMapV2.Get();
    return mMapV1.Get();
}

QVR_IYCBPropertyMap_V1* QVR_VPropertyMap::HostMapOf(const QVR_IPropertyMap* map)
{
    // Every version derives from version 1, so the highest version held is also a version-1 interface.
    return map ? static_cast<QVR_IYCBPropertyMap_V1*>(map->GetIUnknown()) : nullptr;
}
