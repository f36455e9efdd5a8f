#pragma once
/** QVR_IPropertyMap: the frame's view of a host property map (numbered integer and pointer properties). */
#include "QVRDescriptionTypes.h"
#include "YCBUnknown.h"

class QVR_IPropertyMap
{
  public:
    virtual ~QVR_IPropertyMap() = default;
    /** True with *value set when the map holds `property` as an integer. */
    virtual bool GetProperty(QVR_EProperty property, int32_t* value) const = 0;
    /** True with *value set when the map holds `property` as a pointer. */
    virtual bool GetPointerProperty(QVR_EProperty property, const void** value) const = 0;
    /** Adds or replaces an integer property. */
    virtual int32_t AddProperty(QVR_EProperty property, int32_t value) = 0;
    virtual int32_t AddPointerProperty(QVR_EProperty property, const void* value) = 0;
    virtual int32_t AddPointerProperty(QVR_EProperty property, const char* text) = 0;
    virtual int32_t RemoveProperty(QVR_EProperty property) = 0;
    virtual int32_t AddPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad* ids,
                                           uint32_t count) = 0;
    virtual bool GetPropertyWithIDArray(QVR_EProperty property, const QVR_SPlugInIdentifierTriad** ids,
                                        uint32_t* count) const = 0;
    /** The host map this wrapper stands for (its highest version), null when the host gave none. */
    virtual IYCBUnknown* GetIUnknown() const = 0;
};
