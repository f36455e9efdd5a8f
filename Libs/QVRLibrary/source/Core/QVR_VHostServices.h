#pragma once
/** QVR_VHostServices: wrapper over the host's services component in its three versions. */
#include "QVR_IHostServices.h"
#include "QVR_IYCBHostServices.h"
#include "YCBPtr.h"

/**
 * Made from the host object: asks its component factory for QVRCompID_HostServices once per version; a
 * version the host does not give stays empty. Trace needs version 1 (else -20004), StackTrace version 2 (else
 * -20009), HandleAssertFailure version 3 (else -20004). [main thread]
 */
class QVR_VHostServices : public QVR_IHostServices
{
  public:
    explicit QVR_VHostServices(IYCBUnknown* host);
    ~QVR_VHostServices() override;

    int32_t HandleAssertFailure(const char* file, int32_t line, const char* note,
                                int32_t flags) const override;
    int32_t Trace(int32_t priority, const char* message) const override;
    int32_t StackTrace(int32_t tracePriority, int32_t stackPriority, const char* message) const override;

  private:
    YCBPtr<QVR_IYCBHostServices_V1> mServicesV1;
    YCBPtr<QVR_IYCBHostServices_V2> mServicesV2;
    YCBPtr<QVR_IYCBHostServices_V3> mServicesV3;
};
