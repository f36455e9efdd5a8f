#pragma once
/** QVR_VDescriptionHost: wrapper over the host's description host and its definition. */
#include "QVR_IDescriptionHost.h"
#include "QVR_IYCBDescription.h"
#include "YCBComponentFactory.h"
#include "YCBPtr.h"

class QVR_VDescriptionHost : public QVR_IDescriptionHost
{
  public:
    explicit QVR_VDescriptionHost(IYCBUnknown* host);

    /** The feature's information (the caller owns it); null without a description host or an answer. */
    QVR_IFeatureInfo* AcquireFeatureProperties(const _ycbUID& feature) const override;

    bool HasDescriptionHost() const noexcept { return static_cast<bool>(mDescriptionHost); }
    IYCBDefinition* HostDefinition() const noexcept { return mDefinition.Get(); }

  private:
    YCBPtr<QVR_IYCBDescriptionHost> mDescriptionHost;
    YCBPtr<IYCBDefinition> mDefinition;
};
