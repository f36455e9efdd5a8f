#pragma once
/** QVR_IFeatureInfo: what the host says about one feature it may support. */
#include "QVRDescriptionTypes.h"
#include "YCBUnknown.h"

class QVR_IPropertyMap;

class QVR_IFeatureInfo
{
  public:
    virtual ~QVR_IFeatureInfo() = default;
    virtual int32_t SupportLevel(QVR_ESupportLevel& level) const = 0;
    /** The feature's properties (the caller owns the map), or null. */
    virtual QVR_IPropertyMap* AcquireProperties() const = 0;
    virtual const _ycbUID& ID() const = 0;
};
