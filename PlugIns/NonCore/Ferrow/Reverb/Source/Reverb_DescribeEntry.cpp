// The reverb category describer of one deliverable, compiled into each reverb bundle: it describes the model
// whose describer the bundle links.
#include "Ferrow_GetEffectDescriptions.h"
#include "Reverb_Describe.h"

int32_t Reverb_GetEffectDescriptions(QVR_ICollection* collection)
{
    return Reverb::DescribeCategory(collection, Reverb::gReverbModel);
}
