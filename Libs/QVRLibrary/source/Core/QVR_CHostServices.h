#pragma once
/** QVR_CHostServices: the process-wide road for trace lines and assertion reports, and QVR_ASSERT. */
#include "YCBUnknown.h"

#include <cstdint>

class QVR_IHostServices;

/**
 * Static facade over the one host-services wrapper of the bundle, made by YCBStartup and dropped by
 * YCBShutdown. Without a wrapper every report does nothing and answers 0. [main thread]; the pointer is read
 * without a lock.
 */
class QVR_CHostServices
{
  public:
    static constexpr int32_t cTracePriorityError = 0x08000000; ///< errors
    static constexpr int32_t cTracePriorityThrow =
        0x04000000; ///< a registration step's result turned into an exception
    static constexpr int32_t cTracePriorityWarning =
        0x02000000;                             ///< a fault worked around (a missing picture)
    static constexpr int32_t cAssertFlags = 1;  ///< the flags every assertion report passes
    static constexpr int cMaxTraceLength = 511; ///< longer trace lines are cut

    /** With a host and no wrapper: makes the wrapper. With null and a wrapper: deletes it. Else nothing. */
    static void Set(IYCBUnknown* host);

    /** Formats printf-style, cut to 511 characters, and hands the line to the host. */
    static int32_t Trace(int32_t priority, const char* format, ...) noexcept
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    /** Reports a failed condition; the caller always continues. */
    static int32_t HandleAssertFailure(const char* file, int32_t line, const char* note,
                                       int32_t flags) noexcept;

    /** The current wrapper (null while the bundle is not started). */
    static const QVR_IHostServices* Get() noexcept;
};

/** The name a report gives its source: the file's own name, never the folders it was built in. */
#if defined(__FILE_NAME__)
#define QVR_SOURCE_FILE __FILE_NAME__
#else
#define QVR_SOURCE_FILE __FILE__
#endif

/** Non-aborting assertion: a false condition is reported with its file name, line and text, then execution
 * goes on. */
#define QVR_ASSERT(condition)                                                                                \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, __LINE__, #condition,                    \
                                                   QVR_CHostServices::cAssertFlags);                         \
    } while (0)
