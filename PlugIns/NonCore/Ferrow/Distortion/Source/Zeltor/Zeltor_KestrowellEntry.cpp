// The distortion category describer of the Kestrowell deliverable: the overdrive, model type 2.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Zeltor_Describe.h"

int32_t Distortion_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(
        collection, &Zeltor::GetEffectDescriptions<Distortion::eDistortionModelType_Kestrowell>);
}
