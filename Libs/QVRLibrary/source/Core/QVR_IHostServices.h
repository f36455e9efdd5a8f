#pragma once
/** The frame's view of the host's services: trace lines and assertion reports. */
#include <cstdint>

class QVR_IHostServices
{
  public:
    virtual ~QVR_IHostServices() = default;
    virtual int32_t HandleAssertFailure(const char* file, int32_t line, const char* note,
                                        int32_t flags) const = 0;
    virtual int32_t Trace(int32_t priority, const char* message) const = 0;
    virtual int32_t StackTrace(int32_t tracePriority, int32_t stackPriority, const char* message) const = 0;
};
