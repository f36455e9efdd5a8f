#pragma once
/** The delay category describer. */
#include <cstdint>

class QVR_ICollection;

namespace Delay
{
/** A model describer: describes the deliverable's effect into the collection, returns 0 or a result code. */
using ModelDescriber = int32_t (*)(QVR_ICollection* collection);

/**
 * What Delay_GetEffectDescriptions does in every delay deliverable: runs the model describer, then, whatever
 * it returned, sets the manufacturer name and package version 1. Returns the model describer's result.
 */
int32_t DescribeCategory(QVR_ICollection* collection, ModelDescriber describeModel);
} // namespace Delay
