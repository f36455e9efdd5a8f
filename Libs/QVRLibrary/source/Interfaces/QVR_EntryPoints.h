#pragma once
/** The bundle's entry points behind the seven exports, and the family entry they call. */
#include "YCBComponentFactory.h"

#include <cstdint>

class QVR_ICollection;

/** The family entry of a deliverable: describes its effect into the host's collection. Defined once per
 * bundle. */
int32_t GetEffectDescriptions(QVR_ICollection* collection);

/** The version of the host interface the bundle was built against. */
inline constexpr uint64_t cQVRSDKVersion = 0x0000020300C96BF5ull;

// [main thread] all of them.
int32_t QVRRegisterPlugin(IYCBUnknown* host, IYCBPluginDefinition** out);
int32_t QVRRegisterComponent(IYCBUnknown* host, uint32_t index, IYCBComponentDefinition** out);
int32_t QVRGetClassFactory(IYCBUnknown* host, const _ycbUID& classID, const _ycbUID& interfaceID, void** out);
int32_t QVRCanUnloadNow(IYCBUnknown* host);
int32_t QVRStartup(IYCBUnknown* host);
int32_t QVRShutdown(IYCBUnknown* host);
int32_t QVRGetSDKVersion(uint64_t* out);
