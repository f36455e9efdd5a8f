// The distortion category describer of the Gorsewick deliverable: the fuzz is its model.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Frobisk_Describe.h"

int32_t Distortion_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection, &Frobisk::GetEffectDescriptions);
}
