#pragma once
/** The frame's view of the host's automation delegate of one effect instance. */
#include <cstdint>

/**
 * Implemented by QVR_VAutomationDelegate; every operation answers -20004 when the host gave no delegate.
 * A set request does not change the parameter: the host sends the value back later through the parameter
 * object's UpdateParameterNormalizedValue. [main thread]
 */
class QVR_IAutomationDelegate
{
  public:
    virtual ~QVR_IAutomationDelegate() = default;

    virtual int32_t RegisterParameter(const char* id) = 0;
    virtual int32_t UnregisterParameter(const char* id) = 0;
    virtual int32_t PostSetValueRequest(const char* id, double normalized) = 0;
    virtual int32_t PostCurrentValue(const char* id, double normalized) = 0;
    virtual int32_t PostTouchRequest(const char* id) = 0;
    virtual int32_t PostReleaseRequest(const char* id) = 0;
    virtual int32_t GetTouchState(const char* id, uint8_t* touched) const = 0;
};
