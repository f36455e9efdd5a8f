// The delay category describer of the Marrowbay deliverable: the tape-loop echo is its model.
#include "Ferrow_DescribeCategory.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Omdrel_Describe.h"

int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Ferrow::DescribeCategory(collection, &Omdrel::GetEffectDescriptions);
}
