// The dynamics category describer of the Plumbrin deliverable: the compressor is its model.
#include "Dorrick_Describe.h"

#include "Ferrow_GetEffectDescriptions.h"

#include "QVR_ICollection.h"
#include "QVR_Results.h"

// Adds the compressor under cEffectID only if its description succeeded; once the collection
// exists, the manufacturer name, package names and version are set in every case.
int32_t Dynamics_GetEffectDescriptions(QVR_ICollection* collection)
{
    if (collection == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    collection->SetManufacturerName("Tolbren");
    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    // A missing descriptor gives QVR_ERROR_NULL_OBJECT and skips AddEffect.
    int32_t result =
        effect != nullptr ? Dorrick::Dorrick_GetPlugInDescription(effect) : QVR_ERROR_NULL_OBJECT;
    if (result == QVR_SUCCESS)
        result = collection->AddEffect(Dorrick::cEffectID, effect);
    collection->AddPackageName("Plumbrin");
    collection->AddPackageName("Plmbr");
    collection->AddPackageName("Pb");
    collection->SetPackageVersion(1);
    return result;
}
