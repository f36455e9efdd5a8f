#include "Tornvel_Describe.h"

#include "Tornvel_Algorithm.h"
#include "Tornvel_Parameters.h"

#include "GUI/Modulation_GUI_Icon.h"
#include "GUI/Modulation_GUI_Juce.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Tornvel
{
namespace
{
constexpr const char* cName = "Wendalor";
constexpr const char* cAcceleratorLibrary = "Tornvel.dll";
constexpr uint32_t cDataInPortType = 1;

/** Reports a failed description step the way every describer does, then carries on. */
void ReportIfFailed(int32_t err, int32_t line)
{
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure(__FILE__, line, "QVR_SUCCESS == err",
                                               QVR_CHostServices::cAssertFlags);
}

template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

/** One channel configuration's map, procedure and accelerator build. */
struct SConfiguration
{
    int32_t mInput, mOutput;
    uint32_t mNativeID;
    uint32_t mConfigurationID; ///< 0: none
    QVR_NativeProcessProc mProcess;
    uint32_t mAcceleratorID;
    int32_t mCycles1, mCycles2;
    const char* mEntry;
};

constexpr int32_t cMono = 1;
constexpr int32_t cStereo = 0x10002;

const SConfiguration cConfigurations[3] = {
    {cMono, cMono, QVR_FourCC("Wndr"), QVR_FourCC("Wnda"),
     QVR_AsNativeProcessProc<STornvelAlg_Context, &Tornvel_Process<1, 1, 16>>(), QVR_FourCC("Wndt"), 4545,
     335, "Tornvel_AlgEntryMono"},
    {cStereo, cStereo, QVR_FourCC("Wnd2"), QVR_FourCC("Wna2"),
     QVR_AsNativeProcessProc<STornvelAlg_Context, &Tornvel_Process<2, 2, 16>>(), QVR_FourCC("Wn2t"), 4550,
     355, "Tornvel_AlgEntryStereo"},
    {cMono, cStereo, QVR_FourCC("Wn12"), 0,
     QVR_AsNativeProcessProc<STornvelAlg_Context, &Tornvel_Process<1, 2, 16>>(), QVR_FourCC("Wmst"), 4425,
     340, "Tornvel_AlgEntryMono2Stereo"},
};
} // namespace

int32_t TornvelDescribeAlgComponent(QVR_IComponentDescriptor& component)
{
    int32_t err = QVR_SUCCESS;
    const auto step = [&err](int32_t result, int32_t line)
    {
        err |= result;
        ReportIfFailed(err, line);
    };
    step(component.AddAudioIn(kFieldInputs), __LINE__);
    step(component.AddAudioOut(kFieldOutputs), __LINE__);
    step(component.AddAudioBufferLength(kFieldBufferLength), __LINE__);
    step(component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldMix, sizeof(float), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldCoefs, sizeof(STornvelCoefs), cDataInPortType), __LINE__);
    step(component.AddPrivateData(kFieldState, sizeof(STornvelState), 0), __LINE__);

    for (const SConfiguration& c : cConfigurations)
    {
        QVR_IPropertyMap* map = component.NewPropertyMap();
        if (map == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        step(map->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr"))),
             __LINE__);
        step(map->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(QVR_FourCC("Wndp"))), __LINE__);
        step(map->AddProperty(QVR_eProperty_60, 1), __LINE__);
        step(map->AddProperty(QVR_eProperty_InputStemFormat, c.mInput), __LINE__);
        step(map->AddProperty(QVR_eProperty_OutputStemFormat, c.mOutput), __LINE__);
        step(map->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(c.mNativeID)), __LINE__);
        if (c.mConfigurationID != 0)
            step(map->AddProperty(QVR_eProperty_ConfigurationPlugInID,
                                  static_cast<int32_t>(c.mConfigurationID)),
                 __LINE__);
        uint32_t procID = 0;
        step(component.AddProcessProc_Native(c.mProcess, map, nullptr, nullptr, &procID), __LINE__);
        step(map->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(c.mAcceleratorID)),
             __LINE__);
        step(map->AddProperty(QVR_eProperty_AudioBufferLength, 4), __LINE__);
        step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount1, c.mCycles1), __LINE__);
        step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount2, c.mCycles2), __LINE__);
        step(component.AddProcessProc_TI(cAcceleratorLibrary, c.mEntry, map, nullptr, nullptr, &procID),
             __LINE__);
    }
    return err;
}

int32_t Tornvel_GetPlugInDescription(QVR_IEffectDescriptor* effect)
{
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    component->Clear();
    int32_t err = TornvelDescribeAlgComponent(*component);
    if (err == QVR_SUCCESS)
        err = effect->AddComponent(component);
    ReportIfFailed(err, __LINE__);

    effect->AddName("Wendalor");
    effect->AddName("Wendal");
    effect->AddName("Wndl");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, "Wendal_Or_PageTable.xml");
    effect->AddCategory(QVR_eCategory_Modulation);
    effect->AddProcPtr(ProcAddress(&Tornvel_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(
        ProcAddress(&Modulation::Modulation_GUI_Juce<Modulation::eModulationModelType_Tornvel>::Create),
        QVR_eProcPtr_EffectGUI);
    effect->AddProcPtr(
        ProcAddress(&Modulation::Modulation_GUI_Icon<Modulation::eModulationModelType_Tornvel>::Create),
        QVR_eProcPtr_EffectGUIIcon);
    // A failed component leaves an effect the host could not run: its code is passed on, so the effect is
    // not added.
    return err;
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddControlMIDINode(QVR_FourCC("Kzrn"), 0, cName, 1);
    int32_t result = Tornvel_GetPlugInDescription(effect);
    if (result == QVR_SUCCESS)
        result = collection->AddEffect(cEffectID, effect);
    collection->AddPackageName(cName);
    return result;
}
} // namespace Tornvel
