// The modulation category describer of the Tressly deliverable: the chorus/vibrato is its model.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Vantor_Describe.h"

int32_t Modulation_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection, &Vantor::GetEffectDescriptions);
}
