#pragma once
/** The host's automation delegate of one effect instance: parameter registration, touch and release,
    and value requests. A set request comes back later through the parameter object's update. */
#include "YCBUnknown.h"

class IQVRAutomationDelegateV1 : public IYCBUnknown
{
  public:
    virtual int32_t RegisterParameter(const char* id) = 0;                      // 3
    virtual int32_t UnregisterParameter(const char* id) = 0;                    // 4
    virtual int32_t PostSetValueRequest(const char* id, double normalized) = 0; // 5
    virtual int32_t PostCurrentValue(const char* id, double normalized) = 0;    // 6
    virtual int32_t PostTouchRequest(const char* id) = 0;                       // 7
    virtual int32_t PostReleaseRequest(const char* id) = 0;                     // 8
    virtual int32_t GetTouchState(const char* id, uint8_t* touched) = 0;        // 9

  protected:
    ~IQVRAutomationDelegateV1() = default;
};
