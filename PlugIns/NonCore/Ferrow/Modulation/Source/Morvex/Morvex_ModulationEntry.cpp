// The modulation category describer of the Pellory deliverable: the four-stage phaser is its model.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Morvex_Describe.h"

int32_t Modulation_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection, &Morvex::GetEffectDescriptions);
}
