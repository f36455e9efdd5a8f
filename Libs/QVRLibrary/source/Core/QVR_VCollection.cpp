/*
 * Wraps the host's description collection for one registration. The constructor asks the host's
 * factory for the collection. Each forwarding call then returns QVR_ERROR_NULL_OBJECT when no
 * collection was made. Descriptors and property maps made here stay owned by this object until it
 * is destroyed, so the pointers handed out remain valid for the whole registration.
 */
#include "QVR_VCollection.h"

#include "QVR_CreateHostComponent.h"
#include "QVR_Results.h"
#include "QVR_VEffectDescriptor.h"
#include "QVR_VPropertyMap.h"
#include "YCBIdentifiers.h"

QVR_VCollection::QVR_VCollection(IYCBUnknown* host) : mHost(host), mDescriptionHost(host)
{
    // mCollection stays empty when there is no host or no factory, or when the factory refuses,
    // and every forwarding method below checks for that.
    QVR_CreateHostComponent(host, QVRCompID_QVRCollection, IID_IQVRCollectionV1, mCollection);
}

QVR_VCollection::~QVR_VCollection()
{
    // Members would otherwise die in reverse declaration order, collection first. Clearing by hand
    // releases the descriptors and maps while the host collection and host are still held.
    mDescriptors.clear();
    mPropertyMaps.clear();
    mCollection.Clear();
    mHost.Clear();
}

QVR_IEffectDescriptor* QVR_VCollection::NewDescriptor()
{
    // The vector holds unique_ptrs, so growth moves only the pointers, and the returned address
    // stays valid.
    mDescriptors.push_back(std::make_unique<QVR_VEffectDescriptor>(mHost.Get()));
    return mDescriptors.back().get();
}

int32_t QVR_VCollection::AddEffect(const char* effectID, QVR_IEffectDescriptor* descriptor)
{
    // Only descriptors made by NewDescriptor pass this cast. Any other QVR_IEffectDescriptor gets
    // QVR_ERROR_NULL_OBJECT, just as a missing collection does.
    auto* wrapper = dynamic_cast<QVR_VEffectDescriptor*>(descriptor);
    if (!wrapper || !mCollection)
        return QVR_ERROR_NULL_OBJECT;
    return mCollection.Get()->AddEffect(effectID, wrapper->GetIUnknown());
}

int32_t QVR_VCollection::SetManufacturerName(const char* name)
{
    if (!mCollection)
        return QVR_ERROR_NULL_OBJECT;
    return mCollection.Get()->SetManufacturerName(name);
}

int32_t QVR_VCollection::AddPackageName(const char* name)
{
    if (!mCollection)
        return QVR_ERROR_NULL_OBJECT;
    return mCollection.Get()->AddPackageName(name);
}

int32_t QVR_VCollection::SetPackageVersion(uint32_t version)
{
    if (!mCollection)
        return QVR_ERROR_NULL_OBJECT;
    return mCollection.Get()->SetPackageVersion(version);
}

QVR_IPropertyMap* QVR_VCollection::NewPropertyMap()
{
    QVR_VPropertyMap* map = QVR_VPropertyMap::Create(mHost.Get());
    mPropertyMaps.emplace_back(map); // a null map is filed too
    return map;
}

int32_t QVR_VCollection::SetProperties(QVR_IPropertyMap* properties)
{
    if (!mCollection)
        return QVR_ERROR_NULL_OBJECT;
    return mCollection.Get()->SetProperties(QVR_VPropertyMap::HostMapOf(properties));
}

QVR_IDescriptionHost* QVR_VCollection::DescriptionHost()
{
    // This gives null when the host offers no description host, so callers must check before
    // asking about features.
    return mDescriptionHost.HasDescriptionHost() ? &mDescriptionHost : nullptr;
}

const QVR_IDescriptionHost* QVR_VCollection::DescriptionHost() const
{
    return mDescriptionHost.HasDescriptionHost() ? &mDescriptionHost : nullptr;
}

IYCBDefinition* QVR_VCollection::HostDefinition()
{
    return mDescriptionHost.HostDefinition();
}
