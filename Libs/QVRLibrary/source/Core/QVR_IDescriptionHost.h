#pragma once
/** QVR_IDescriptionHost: the host's answers about features during description. */
#include "YCBUnknown.h"

class QVR_IFeatureInfo;

class QVR_IDescriptionHost
{
  public:
    virtual ~QVR_IDescriptionHost() = default;
    /** The feature's information (the caller owns it), or null. */
    virtual QVR_IFeatureInfo* AcquireFeatureProperties(const _ycbUID& feature) const = 0;
};
