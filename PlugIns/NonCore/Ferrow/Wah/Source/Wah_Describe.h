#pragma once
/** How the wah describes itself to the host. [main thread] */
#include <cstdint>

class QVR_ICollection;
class QVR_IComponentDescriptor;

namespace Wah
{
/** The effect identifier the wah is added under. */
inline constexpr const char* cEffectID = "com.tolbren.yowl_wah";

/**
 * The wah's one component, for every sample rate: the context-record fields in their order, the native
 * process function and the accelerator entry with their properties. Returns the OR of every registration's
 * result (0 when all succeeded), or -20004 when no property map could be made.
 */
template <int tBlock, int tOversampling>
int32_t YowlWah_DescribeAlgComponent(QVR_IComponentDescriptor& component);

extern template int32_t YowlWah_DescribeAlgComponent<16, 2>(QVR_IComponentDescriptor&);

/** Reports a failed description step to the host as an assertion on `expression` when err is not 0. */
void ReportIfFailed(int32_t err, const char* expression, const char* file, int32_t line);
} // namespace Wah
