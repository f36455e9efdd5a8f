// The seven exports of every bundle: thin trampolines that never let an exception reach the host.
#include "QVR_EntryPoints.h"
#include "QVR_Results.h"
#include "YCBEntryPoints.h"

#include <type_traits>

YCB_EXPORT int32_t YCBRegisterPlugin(IYCBUnknown* host, IYCBPluginDefinition** out)
{
    try
    {
        return QVRRegisterPlugin(host, out);
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

YCB_EXPORT int32_t YCBRegisterComponent(IYCBUnknown* host, uint32_t index, IYCBComponentDefinition** out)
{
    try
    {
        return QVRRegisterComponent(host, index, out);
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

YCB_EXPORT int32_t YCBGetClassFactory(IYCBUnknown* host, const _ycbUID& classID, const _ycbUID& interfaceID,
                                      void** out)
{
    try
    {
        return QVRGetClassFactory(host, classID, interfaceID, out);
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

YCB_EXPORT int32_t YCBCanUnloadNow(IYCBUnknown* host)
{
    try
    {
        return QVRCanUnloadNow(host);
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

YCB_EXPORT int32_t YCBStartup(IYCBUnknown* host)
{
    try
    {
        return QVRStartup(host);
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

YCB_EXPORT int32_t YCBShutdown(IYCBUnknown* host)
{
    try
    {
        return QVRShutdown(host);
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

YCB_EXPORT int32_t YCBGetSDKVersion(uint64_t* out)
{
    try
    {
        return QVRGetSDKVersion(out);
    }
    catch (...)
    {
        return YCB_E_UNEXPECTED;
    }
}

// The host calls these through the pointer types it declares: keep the definitions in step with them.
static_assert(std::is_same<decltype(&YCBRegisterPlugin), YCBRegisterPluginProc>::value);
static_assert(std::is_same<decltype(&YCBRegisterComponent), YCBRegisterComponentProc>::value);
static_assert(std::is_same<decltype(&YCBGetClassFactory), YCBGetClassFactoryProc>::value);
static_assert(std::is_same<decltype(&YCBCanUnloadNow), YCBCanUnloadNowProc>::value);
static_assert(std::is_same<decltype(&YCBStartup), YCBStartupProc>::value);
static_assert(std::is_same<decltype(&YCBShutdown), YCBShutdownProc>::value);
static_assert(std::is_same<decltype(&YCBGetSDKVersion), YCBGetSDKVersionProc>::value);
