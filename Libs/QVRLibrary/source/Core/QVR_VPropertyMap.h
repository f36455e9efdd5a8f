#pragma once
/** QVR_VPropertyMap: wrapper over a host property map in its three versions. */
#include "QVR_IPropertyMap.h"
#include "QVR_IYCBDescription.h"
#include "YCBComponentFactory.h"
#include "YCBPtr.h"

#include <map>

/**
 * Integer properties go to the host's version 1; pointer properties need version 3. On a host without version
 * 3 the pointer properties that AddProcessProc reads (36-42) are kept in a local map, so a component
 * descriptor without AddProcessProc can still register the procedures itself. Without a description host the
 * map checks stem formats (51, 52) before it hands them on. [main thread]
 */
class QVR_VPropertyMap : public QVR_IPropertyMap
{
  public:
    /** A map made through the host object's component factory; null without a host object or factory. */
    static QVR_VPropertyMap* Create(IYCBUnknown* host);
    /** Wraps a map the host handed out (the caller owns the wrapper). */
    static QVR_VPropertyMap* Acquire(IYCBUnknown* hostMap);

    QVR_VPropertyMap(const QVR_VPropertyMap&) = delete;
    QVR_VPropertyMap& operator=(const QVR_VPropertyMap&) = delete;
    ~QVR_VPropertyMap() override;

    bool GetProperty(QVR_EProperty property, int32_t* value) const override;
    bool GetPointerProperty(QVR_EProperty property, const void** value) const override;
    int32_t AddProperty(QVR_EProperty property, int32_t value) override;
    int32_t AddPointerProperty(QVR_EProperty property, const void* value) override;
    int32_t AddPointerProperty(QVR_EProperty property, const char* text) override;
    int32_t RemoveProperty(QVR_EProperty property) override;
    int32_t AddPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad* ids,
                                   uint32_t count) override;
    bool GetPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad** ids,
                                uint32_t* count) const override;
    IYCBUnknown* GetIUnknown() const override;

    bool HasDescriptionHost() const noexcept { return static_cast<bool>(mDescriptionHost); }

    /** The host map behind any of the frame's maps (null for a null map or one without a host map). */
    static QVR_IYCBPropertyMap_V1* HostMapOf(const QVR_IPropertyMap* map);
    /** Whether a stem format may go to a host that cannot check it itself. */
    static bool IsAcceptedStemFormat(int32_t value) noexcept;

  private:
    QVR_VPropertyMap() = default;
    void InitializeFromFactory(IYCBUnknown* host, IYCBComponentFactory* factory);
    void AskVersionsOf(IYCBUnknown* hostMap);

    YCBPtr<QVR_IYCBPropertyMap_V1> mMapV1;
    YCBPtr<QVR_IYCBPropertyMap_V2> mMapV2;
    YCBPtr<QVR_IYCBPropertyMap_V3> mMapV3;
    YCBPtr<QVR_IYCBDescriptionHost> mDescriptionHost;
    std::map<QVR_EProperty, const void*> mLocalPointers; // only while the host map has no version 3
};
