// The seven exports of every bundle: thin trampolines that never let an exception reach the host.
#include "QVR_EntryPoints.h"
#include "QVR_Results.h"
#include "YCBEntryPoints.h"

#include <type_traits>

namespace
{
/** The entry's own answer, or YCB_E_UNEXPECTED for an exception it let out. */
template <class Entry> int32_t Guarded(Entry entry) noexcept
{
    try
    {
        return entry();
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}
} // namespace

YCB_EXPORT int32_t YCBRegisterPlugin(IYCBUnknown* host, IYCBPluginDefinition** out)
{
    return Guarded([&] { return QVRRegisterPlugin(host, out); });
}

YCB_EXPORT int32_t YCBRegisterComponent(IYCBUnknown* host, uint32_t index, IYCBComponentDefinition** out)
{
    return Guarded([&] { return QVRRegisterComponent(host, index, out); });
}

YCB_EXPORT int32_t YCBGetClassFactory(IYCBUnknown* host, const _ycbUID& classID, const _ycbUID& interfaceID,
                                      void** out)
{
    return Guarded([&] { return QVRGetClassFactory(host, classID, interfaceID, out); });
}

YCB_EXPORT int32_t YCBCanUnloadNow(IYCBUnknown* host)
{
    return Guarded([&] { return QVRCanUnloadNow(host); });
}

YCB_EXPORT int32_t YCBStartup(IYCBUnknown* host)
{
    return Guarded([&] { return QVRStartup(host); });
}

YCB_EXPORT int32_t YCBShutdown(IYCBUnknown* host)
{
    return Guarded([&] { return QVRShutdown(host); });
}

YCB_EXPORT int32_t YCBGetSDKVersion(uint64_t* out)
{
    return Guarded([&] { return QVRGetSDKVersion(out); });
}

// The host calls these through the pointer types it declares: keep the definitions in step with them.
static_assert(std::is_same<decltype(&YCBRegisterPlugin), YCBRegisterPluginProc>::value);
static_assert(std::is_same<decltype(&YCBRegisterComponent), YCBRegisterComponentProc>::value);
static_assert(std::is_same<decltype(&YCBGetClassFactory), YCBGetClassFactoryProc>::value);
static_assert(std::is_same<decltype(&YCBCanUnloadNow), YCBCanUnloadNowProc>::value);
static_assert(std::is_same<decltype(&YCBStartup), YCBStartupProc>::value);
static_assert(std::is_same<decltype(&YCBShutdown), YCBShutdownProc>::value);
static_assert(std::is_same<decltype(&YCBGetSDKVersion), YCBGetSDKVersionProc>::value);
