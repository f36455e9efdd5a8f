// The delay category describer of the Quintlevy deliverable: the bucket-brigade delay is its model.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Sarnoc_Describe.h"

int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection, &Sarnoc::GetEffectDescriptions);
}
