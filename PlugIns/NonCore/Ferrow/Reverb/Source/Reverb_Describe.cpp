#include "Reverb_Describe.h"

#include "QVR_ICollection.h"
#include "QVR_Results.h"

namespace Reverb
{
int32_t DescribeCategory(QVR_ICollection* collection, const SReverbModel& model)
{
    if (collection == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    int32_t result = QVR_ERROR_NULL_OBJECT;
    if (effect != nullptr)
    {
        result = model.mDescribe(effect);
        // An incomplete effect is never added, and a refused one is reported, not dropped.
        if (result == QVR_SUCCESS)
            result = collection->AddEffect(model.mEffectID, effect);
    }
    collection->SetManufacturerName("Tolbren");
    for (const char* name : model.mPackageNames)
        collection->AddPackageName(name);
    collection->SetPackageVersion(1);
    return result;
}
} // namespace Reverb
