// The family entry of one deliverable. Compiled into each bundle with FERROW_CATEGORY naming the bundle's
// category (ferrow_family_entry in Family.cmake); it hands the host's collection to that category's describer
// and returns its result unchanged.
#include "Ferrow_GetEffectDescriptions.h"

#define FERROW_CATEGORY_Delay 1
#define FERROW_CATEGORY_Modulation 2
#define FERROW_CATEGORY_Distortion 3
#define FERROW_CATEGORY_Reverb 4
#define FERROW_CATEGORY_Dynamics 5
#define FERROW_CATEGORY_Wah 6

#if !defined(FERROW_CATEGORY)
#error "FERROW_CATEGORY names the bundle's category: use ferrow_family_entry(<bundle> <Category>)"
#elif FERROW_CATEGORY == FERROW_CATEGORY_Delay
#define FERROW_CATEGORY_DESCRIBER Delay_GetEffectDescriptions
#elif FERROW_CATEGORY == FERROW_CATEGORY_Modulation
#define FERROW_CATEGORY_DESCRIBER Modulation_GetEffectDescriptions
#elif FERROW_CATEGORY == FERROW_CATEGORY_Distortion
#define FERROW_CATEGORY_DESCRIBER Distortion_GetEffectDescriptions
#elif FERROW_CATEGORY == FERROW_CATEGORY_Reverb
#define FERROW_CATEGORY_DESCRIBER Reverb_GetEffectDescriptions
#elif FERROW_CATEGORY == FERROW_CATEGORY_Dynamics
#define FERROW_CATEGORY_DESCRIBER Dynamics_GetEffectDescriptions
#elif FERROW_CATEGORY == FERROW_CATEGORY_Wah
#define FERROW_CATEGORY_DESCRIBER Wah::GetEffectDescriptions
#else
#error "unknown FERROW_CATEGORY"
#endif

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    return FERROW_CATEGORY_DESCRIBER(collection);
}
