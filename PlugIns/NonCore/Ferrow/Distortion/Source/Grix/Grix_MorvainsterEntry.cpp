// The distortion category describer of the Morvainster deliverable: the op-amp distortion, model type 0.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Grix_Describe.h"

int32_t Distortion_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(
        collection, &Grix::GetEffectDescriptions<Distortion::eDistortionModelType_Morvainster>);
}
