// The modulation category describer of the Ostrelle deliverable: the photocell phaser is its model.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Undalis_Describe.h"

int32_t Modulation_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection, &Undalis::GetEffectDescriptions);
}
