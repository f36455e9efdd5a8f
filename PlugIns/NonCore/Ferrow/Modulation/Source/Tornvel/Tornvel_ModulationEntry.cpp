// The modulation category describer of the Wendalor deliverable: the rotary speaker is its model.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Tornvel_Describe.h"

int32_t Modulation_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection, &Tornvel::GetEffectDescriptions);
}
