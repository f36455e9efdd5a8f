// The distortion category describer of the Lumtane deliverable: the boost, model type 3.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Zeltor_Describe.h"

int32_t Distortion_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection,
                                    &Zeltor::GetEffectDescriptions<Distortion::eDistortionModelType_Lumtane>);
}
