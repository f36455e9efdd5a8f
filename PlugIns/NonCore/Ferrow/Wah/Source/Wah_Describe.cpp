// Yowlen's description: the wah is its own category describer, called directly by the family entry.
#include "Wah_Describe.h"

#include "Wah_AlgContext.h"
#include "Wah_Parameters.h"
#include "GUI/Wah_GUI_Juce.h"

#include "Ferrow_GetEffectDescriptions.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"

namespace Wah
{
namespace
{
constexpr const char* cName = "Yowlen Twin";
constexpr const char* cPageTable = "Yowlen_PageTable.xml";

// Casts a function pointer to the untyped pointer that AddProcPtr takes.
template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}
} // namespace

// Returns QVR_ERROR_NULL_OBJECT before touching anything when the collection is null or gives no
// descriptor.
int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    effect->AddControlMIDINode(QVR_FourCC("Yzwk"), 0, cName, 1);
    int32_t result = QVR_SUCCESS;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        result = QVR_ERROR_NULL_OBJECT;
    else
    {
        component->Clear();
        // The component is added to the effect only when its description succeeded, and that code
        // becomes the result.
        int32_t err = YowlWah_DescribeAlgComponent<cBlockLength, cOversampleFactor>(*component);
        if (err == QVR_SUCCESS)
            err = effect->AddComponent(component);
        ReportIfFailed(err, "QVR_SUCCESS == err", QVR_SOURCE_FILE, __LINE__);
        result = err;

        // Names, resources, category and procedures are added even when the component failed, but
        // the effect joins the collection only when the result is still success.
        effect->AddName(cName);
        effect->AddName("Yowlenn");
        effect->AddName("Ywln");
        effect->AddResourceInfo(QVR_eResourceType_PageTable, cPageTable);
        effect->AddCategory(QVR_eCategory_Modulation);
        effect->AddProcPtr(ProcAddress(&Wah_Parameters<1>::Create), QVR_eProcPtr_EffectParameters);
        effect->AddProcPtr(ProcAddress(&Wah_GUI_Juce::Create), QVR_eProcPtr_EffectGUI);
        if (result == QVR_SUCCESS)
            result = collection->AddEffect(cEffectID, effect);
    }

    // Reached only with a descriptor in hand, so the collection is not null here; the package
    // details are set whatever the result.
    collection->SetManufacturerName("Tolbren");
    collection->AddPackageName("Yowlen");
    collection->AddPackageName("Wah");
    collection->SetPackageVersion(1);
    return result;
}
} // namespace Wah
