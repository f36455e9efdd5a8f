#pragma once
/** QVR_VFeatureInfo: wrapper over the host's information about one feature. */
#include "QVR_IFeatureInfo.h"
#include "QVR_IYCBDescription.h"
#include "YCBPtr.h"

class QVR_VFeatureInfo : public QVR_IFeatureInfo
{
  public:
    QVR_VFeatureInfo(IYCBUnknown* object, const _ycbUID& feature);

    int32_t SupportLevel(QVR_ESupportLevel& level) const override;
    /** The feature's properties (the caller owns the map), or null. */
    QVR_IPropertyMap* AcquireProperties() const override;
    const _ycbUID& ID() const override { return mFeature; }

  private:
    YCBPtr<QVR_IYCBFeatureInfo> mFeatureInfo;
    _ycbUID mFeature;
};
