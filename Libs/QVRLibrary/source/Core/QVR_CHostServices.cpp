/*
 * Holds one host-services wrapper for the whole module and passes traces and assert reports to it.
 * Both do nothing and return 0 while no wrapper is set.
 */
#include "QVR_CHostServices.h"

#include "QVR_VHostServices.h"

#include <cstdarg>
#include <cstdio>

namespace
{
QVR_IHostServices* sHostServices = nullptr;
}

void QVR_CHostServices::Set(IYCBUnknown* host)
{
    // A second non-null host is ignored while one is held; null deletes the held wrapper.
    if (host && !sHostServices)
    {
        sHostServices = new QVR_VHostServices(host);
    }
    else if (!host && sHostServices)
    {
        delete sHostServices;
        sHostServices = nullptr;
    }
}

int32_t QVR_CHostServices::Trace(int32_t priority, const char* format, ...) noexcept
{
    if (!sHostServices || !format)
        return 0;
    char message[cMaxTraceLength + 1];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts the text to cMaxTraceLength characters plus the terminator, so longer
    // messages reach the host truncated.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    return sHostServices->Trace(priority, message);
}

int32_t QVR_CHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note,
                                               int32_t flags) noexcept
{
    if (!sHostServices)
        return 0;
    return sHostServices->HandleAssertFailure(file, line, note, flags);
}

const QVR_IHostServices* QVR_CHostServices::Get() noexcept
{
    return sHostServices;
}
