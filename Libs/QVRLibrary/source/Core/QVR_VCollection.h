#pragma once
/** QVR_VCollection: wrapper over the host's description collection; lives for one registration. */
#include "QVR_ICollection.h"
#include "QVR_IYCBDescription.h"
#include "QVR_VDescriptionHost.h"
#include "YCBPtr.h"

#include <memory>
#include <vector>

class QVR_VEffectDescriptor;
class QVR_VPropertyMap;

/** Owns every effect descriptor and property map it makes (and through them every component descriptor and
    map made during registration). [main thread] */
class QVR_VCollection : public QVR_ICollection
{
  public:
    explicit QVR_VCollection(IYCBUnknown* host);
    QVR_VCollection(const QVR_VCollection&) = delete;
    QVR_VCollection& operator=(const QVR_VCollection&) = delete;
    ~QVR_VCollection() override;

    QVR_IEffectDescriptor* NewDescriptor() override;
    int32_t AddEffect(const char* effectID, QVR_IEffectDescriptor* descriptor) override;
    int32_t SetManufacturerName(const char* name) override;
    int32_t AddPackageName(const char* name) override;
    int32_t SetPackageVersion(uint32_t version) override;
    QVR_IPropertyMap* NewPropertyMap() override;
    int32_t SetProperties(QVR_IPropertyMap* properties) override;
    QVR_IDescriptionHost* DescriptionHost() override;
    const QVR_IDescriptionHost* DescriptionHost() const override;
    IYCBDefinition* HostDefinition() override;

    /** The host collection, null when the host gave none. */
    QVR_IYCBCollection* GetIUnknown() const noexcept { return mCollection.Get(); }

  private:
    YCBPtr<IYCBUnknown> mHost;
    QVR_VDescriptionHost mDescriptionHost;
    std::vector<std::unique_ptr<QVR_VEffectDescriptor>> mDescriptors;
    std::vector<std::unique_ptr<QVR_VPropertyMap>> mPropertyMaps;
    YCBPtr<QVR_IYCBCollection> mCollection;
};
