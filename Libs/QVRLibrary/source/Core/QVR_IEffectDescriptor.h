#pragma once
/** QVR_IEffectDescriptor: the description of one effect (components, names, create procedures, meters...). */
#include "QVRDescriptionTypes.h"

class QVR_IComponentDescriptor;
class QVR_IPropertyMap;

class QVR_IEffectDescriptor
{
  public:
    virtual ~QVR_IEffectDescriptor() = default;
    /** A new component descriptor owned by this effect descriptor. */
    virtual QVR_IComponentDescriptor* NewComponentDescriptor() = 0;
    /** The host copies the component's current description. */
    virtual int32_t AddComponent(QVR_IComponentDescriptor* component) = 0;
    /** Names longest first. */
    virtual int32_t AddName(const char* name) = 0;
    virtual int32_t AddCategory(uint32_t category) = 0;
    virtual int32_t AddCategoryBypassParameter(uint32_t category, const char* parameterID) = 0;
    /** 0 the parameter object's create procedure, 1 the editor's, 2 the icon provider's. */
    virtual int32_t AddProcPtr(void* procedure, QVR_CProcPtrID procID) = 0;
    /** A new map owned by this effect descriptor, or null. */
    virtual QVR_IPropertyMap* NewPropertyMap() = 0;
    virtual int32_t SetProperties(QVR_IPropertyMap* properties) = 0;
    virtual int32_t AddResourceInfo(QVR_EResourceType type, const char* name) = 0;
    virtual int32_t AddMeterDescription(uint32_t meterID, const char* name, QVR_IPropertyMap* properties) = 0;
    virtual int32_t AddControlMIDINode(uint32_t nodeID, QVR_EMIDINodeType type, const char* name,
                                       uint32_t channelMask) = 0;
};
