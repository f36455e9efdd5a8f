// The delay category describer of the Marrowbay deliverable: the tape-loop echo is its model.
#include "Delay_GetEffectDescriptions.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Omdrel_Describe.h"

int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Delay::DescribeCategory(collection, &Omdrel::GetEffectDescriptions);
}
