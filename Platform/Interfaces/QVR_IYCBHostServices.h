#pragma once
/** The host's services component (QVRCompID_HostServices): trace lines and assertion reports.
    Each version derives from the one before; positions count IYCBUnknown's operations as 0-2. */
#include "YCBUnknown.h"

class QVR_IYCBHostServices_V1 : public IYCBUnknown
{
  public:
    virtual int32_t HostServicesReserved3() = 0;                      // 3 (not called by the frame)
    virtual int32_t Trace(int32_t priority, const char* message) = 0; // 4

  protected:
    ~QVR_IYCBHostServices_V1() = default;
};

class QVR_IYCBHostServices_V2 : public QVR_IYCBHostServices_V1
{
  public:
    virtual int32_t StackTrace(int32_t tracePriority, int32_t stackPriority, const char* message) = 0; // 5

  protected:
    ~QVR_IYCBHostServices_V2() = default;
};

class QVR_IYCBHostServices_V3 : public QVR_IYCBHostServices_V2
{
  public:
    virtual int32_t HandleAssertFailure(const char* file, int32_t line, const char* note,
                                        int32_t flags) = 0; // 6

  protected:
    ~QVR_IYCBHostServices_V3() = default;
};
