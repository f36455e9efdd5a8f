// A shared object that exports only some of the entry points, for the loader's error path.
#include "YCBEntryPoints.h"

YCB_EXPORT int32_t YCBStartup(IYCBUnknown*)
{
    return 0;
}
