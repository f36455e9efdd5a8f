// A bundle built only for tests: one effect whose editor is built by the editor framework from
// SkinEditor.xml (a knob strip, a value text and a conditional hot zone).
#include "QVR_EntryPoints.h"
#include "QVR_ICollection.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"
#include "SkinEditor.h"

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddName("QVR Skin Editor");
    effect->AddProcPtr(reinterpret_cast<void*>(&SkinEditor::CSkinParameters::Create),
                       QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(reinterpret_cast<void*>(&SkinEditor::CSkinEditor::Create), QVR_eProcPtr_EffectGUI);
    const int32_t result = collection->AddEffect("com.example.test.skin", effect);
    collection->SetManufacturerName("Tolbren");
    collection->SetPackageVersion(1);
    return result;
}
