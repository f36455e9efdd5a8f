// The modulation category describer of the Wendalor deliverable: the rotary speaker is its model.
#include "Delay_GetEffectDescriptions.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Tornvel_Describe.h"

int32_t Modulation_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Delay::DescribeCategory(collection, &Tornvel::GetEffectDescriptions);
}
