/*
 * Runs the model's describer first, then sets the manufacturer name and package version on a
 * non-null collection, and returns the describer's result unchanged.
 */
#include "Delay_GetEffectDescriptions.h"

#include "QVR_ICollection.h"
#include "QVR_Results.h"

namespace Delay
{
int32_t DescribeCategory(QVR_ICollection* collection, ModelDescriber describeModel)
{
    const int32_t result = describeModel(collection);
    if (collection != nullptr)
    {
        collection->SetManufacturerName("Tolbren");
        collection->SetPackageVersion(1);
    }
    return result;
}
} // namespace Delay
