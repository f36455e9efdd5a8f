#pragma once
/** The seven entry points every bundle exports (C linkage, each returning int32) and the types through which
   the host calls them. A bundle defines them with YCB_EXPORT; everything else in a bundle stays hidden. */
#include "YCBComponentFactory.h"

#include <cstdint>

#define YCB_EXPORT extern "C" __attribute__((visibility("default")))

using YCBRegisterPluginProc = int32_t (*)(IYCBUnknown* host, IYCBPluginDefinition** out);
using YCBRegisterComponentProc = int32_t (*)(IYCBUnknown* host, uint32_t index,
                                             IYCBComponentDefinition** out);
using YCBGetClassFactoryProc = int32_t (*)(IYCBUnknown* host, const _ycbUID& classID,
                                           const _ycbUID& interfaceID, void** out);
using YCBCanUnloadNowProc = int32_t (*)(IYCBUnknown* host);
using YCBStartupProc = int32_t (*)(IYCBUnknown* host);
using YCBShutdownProc = int32_t (*)(IYCBUnknown* host);
using YCBGetSDKVersionProc = int32_t (*)(uint64_t* out);

/** The exported names, in the order the host looks them up. */
inline constexpr const char* cYCBEntryPointNames[] = {
    "YCBStartup",      "YCBRegisterPlugin", "YCBRegisterComponent", "YCBGetClassFactory",
    "YCBCanUnloadNow", "YCBShutdown",       "YCBGetSDKVersion",
};
