#pragma once
/** Wrapper over the host's automation delegate of one effect instance. */
#include "IQVRAutomationDelegate.h"
#include "QVR_IAutomationDelegate.h"
#include "YCBPtr.h"

/** Asks the host object once for the automation delegate; without it every operation answers -20004. */
class QVR_VAutomationDelegate : public QVR_IAutomationDelegate
{
  public:
    /** A null host leaves the holder empty. */
    explicit QVR_VAutomationDelegate(IYCBUnknown* host);
    ~QVR_VAutomationDelegate() override = default;
    QVR_VAutomationDelegate(const QVR_VAutomationDelegate&) = delete;
    QVR_VAutomationDelegate& operator=(const QVR_VAutomationDelegate&) = delete;

    int32_t RegisterParameter(const char* id) override;
    int32_t UnregisterParameter(const char* id) override;
    int32_t PostSetValueRequest(const char* id, double normalized) override;
    int32_t PostCurrentValue(const char* id, double normalized) override;
    int32_t PostTouchRequest(const char* id) override;
    int32_t PostReleaseRequest(const char* id) override;
    int32_t GetTouchState(const char* id, uint8_t* touched) const override;

  private:
    YCBPtr<IQVRAutomationDelegateV1> mDelegateV1;
};
