#pragma once
/** QVR_ICollection: the host's description collection, which a bundle fills with its effect. */
#include <cstdint>

class QVR_IEffectDescriptor;
class QVR_IPropertyMap;
class QVR_IDescriptionHost;
class IYCBDefinition;

class QVR_ICollection
{
  public:
    virtual ~QVR_ICollection() = default;
    /** A new effect descriptor owned by the collection. */
    virtual QVR_IEffectDescriptor* NewDescriptor() = 0;
    virtual int32_t AddEffect(const char* effectID, QVR_IEffectDescriptor* descriptor) = 0;
    virtual int32_t SetManufacturerName(const char* name) = 0;
    /** Several allowed, kept in the order given. */
    virtual int32_t AddPackageName(const char* name) = 0;
    virtual int32_t SetPackageVersion(uint32_t version) = 0;
    /** A new map owned by the collection, or null. */
    virtual QVR_IPropertyMap* NewPropertyMap() = 0;
    virtual int32_t SetProperties(QVR_IPropertyMap* properties) = 0;
    virtual QVR_IDescriptionHost* DescriptionHost() = 0;
    virtual const QVR_IDescriptionHost* DescriptionHost() const = 0;
    virtual IYCBDefinition* HostDefinition() = 0;
};
