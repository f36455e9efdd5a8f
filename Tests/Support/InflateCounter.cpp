// zlib's inflate, defined by the executable so that every call, libpng's too, comes here first and is passed
// on to the system zlib's, behind QVRTest::InflateCounter.
#include "InflateCounter.h"

#include <zlib.h>

#include <dlfcn.h>

namespace
{
thread_local int64_t* tBytes = nullptr;

using Inflate = int (*)(z_streamp, int);

Inflate SystemInflate()
{
    static const auto cInflate = reinterpret_cast<Inflate>(::dlsym(RTLD_NEXT, "inflate"));
    return cInflate;
}
} // namespace

extern "C" __attribute__((visibility("default"))) int inflate(z_streamp stream, int flush)
{
    const uLong before = stream != nullptr ? stream->total_out : 0;
    const int result = SystemInflate()(stream, flush);
    if (tBytes != nullptr && stream != nullptr)
        *tBytes += static_cast<int64_t>(stream->total_out - before);
    return result;
}

namespace QVRTest
{
InflateCounter::InflateCounter() noexcept : mOuter(tBytes)
{
    tBytes = &mBytes;
}

InflateCounter::~InflateCounter()
{
    tBytes = mOuter;
    if (mOuter != nullptr)
        *mOuter += mBytes;
}
} // namespace QVRTest
