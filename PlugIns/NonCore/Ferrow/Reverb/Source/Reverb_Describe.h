#pragma once
/** The reverb category describer, shared by the multi-type reverb and the spring reverb. [main thread] */
#include <cstdint>

class QVR_ICollection;
class QVR_IEffectDescriptor;

namespace Reverb
{
/** What differs between the reverb deliverables: the model describer, the effect identifier, the packages. */
struct SReverbModel
{
    /** Fills the effect descriptor; 0 on success, else the failing result code. */
    int32_t (*mDescribe)(QVR_IEffectDescriptor* effect);
    const char* mEffectID;
    const char* mPackageNames[3]; ///< long to short
};

/**
 * Asks the collection for a new effect descriptor (none: -20004), describes the model into it and, when that
 * succeeded, adds the effect. Then, whatever happened, sets the manufacturer name "Tolbren", adds the package
 * names and sets package version 1. Returns 0, the model's failing code, or a failing AddEffect's code.
 */
int32_t DescribeCategory(QVR_ICollection* collection, const SReverbModel& model);

/** The deliverable's model, defined by the model describer linked into the bundle. */
extern const SReverbModel gReverbModel;
} // namespace Reverb
