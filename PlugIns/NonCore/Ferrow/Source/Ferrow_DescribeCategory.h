#pragma once
/** The step every category describer shares. */
#include "QVR_ICollection.h"

#include <cstdint>

namespace Ferrow
{
/** A model describer: describes the deliverable's effect into the collection, returns 0 or a result code. */
using ModelDescriber = int32_t (*)(QVR_ICollection* collection);

/**
 * Runs the model describer, then, whatever it returned, sets the manufacturer name and package version 1.
 * Returns the model describer's result.
 */
inline int32_t DescribeCategory(QVR_ICollection* collection, ModelDescriber describeModel)
{
    const int32_t result = describeModel(collection);
    if (collection != nullptr)
    {
        collection->SetManufacturerName("Tolbren");
        collection->SetPackageVersion(1);
    }
    return result;
}
} // namespace Ferrow
