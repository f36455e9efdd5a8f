#include "Undalis_Describe.h"

#include "Undalis_Algorithm.h"
#include "Undalis_Parameters.h"

#include "GUI/Modulation_GUI_Juce.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Undalis
{
namespace
{
constexpr const char* cName = "Ostrelle";
constexpr const char* cAcceleratorLibrary = "Undalis.dll";
constexpr uint32_t cDataInPortType = 1;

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

struct SMap
{
    int32_t mStems;
    uint32_t mNativeID, mConfigurationID, mAcceleratorID;
    int32_t mCycles[3][2]; ///< per rate family: property 63, property 62
};
const SMap cMaps[2] = {
    {1, QVR_FourCC("Ostr"), QVR_FourCC("Osta"), QVR_FourCC("Ostt"), {{2595, 565}, {4465, 545}, {4205, 685}}},
    {0x10002,
     QVR_FourCC("Ost2"),
     QVR_FourCC("Osa2"),
     QVR_FourCC("Os2t"),
     {{2085, 440}, {5430, 630}, {4900, 555}}},
};

struct SFamily
{
    int32_t mMask, mBufferCode;
    QVR_NativeProcessProc mProcess;
    const char* mEntry;
};
const SFamily cFamilies[3] = {
    {3, 4, QVR_AsNativeProcessProc<SUndalisAlg_Context, &Undalis_Process<16>>(), "AlgEntry48"},
    {12, 5, QVR_AsNativeProcessProc<SUndalisAlg_Context, &Undalis_Process<32>>(), "AlgEntry96"},
    {48, 6, QVR_AsNativeProcessProc<SUndalisAlg_Context, &Undalis_Process<64>>(), "AlgEntry192"},
};
} // namespace

int32_t UndalisDescribeAlgComponent(QVR_IComponentDescriptor& component)
{
    int32_t err = QVR_SUCCESS;
    const auto step = [&err](int32_t result, int32_t line)
    {
        err |= result;
        ReportIfFailed(err, line);
    };
    step(component.AddAudioIn(0), __LINE__);
    step(component.AddAudioOut(1), __LINE__);
    step(component.AddAudioBufferLength(2), __LINE__);
    step(component.AddDataInPort(3, sizeof(int32_t), cDataInPortType), __LINE__);
    step(component.AddDataInPort(4, sizeof(float), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldCoefs, sizeof(SUndalisCoefs), cDataInPortType), __LINE__);
    step(component.AddPrivateData(kFieldState, sizeof(SUndalisState), 0), __LINE__);

    for (const SMap& m : cMaps)
    {
        QVR_IPropertyMap* map = component.NewPropertyMap();
        if (map == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        step(map->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr"))),
             __LINE__);
        step(map->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(QVR_FourCC("Ostp"))), __LINE__);
        step(map->AddProperty(QVR_eProperty_60, 1), __LINE__);
        step(map->AddProperty(QVR_eProperty_InputStemFormat, m.mStems), __LINE__);
        step(map->AddProperty(QVR_eProperty_OutputStemFormat, m.mStems), __LINE__);
        step(map->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(m.mNativeID)), __LINE__);
        step(map->AddProperty(QVR_eProperty_ConfigurationPlugInID, static_cast<int32_t>(m.mConfigurationID)),
             __LINE__);
        uint32_t procID = 0;
        for (const SFamily& f : cFamilies)
        {
            step(map->AddProperty(QVR_eProperty_SampleRateMask, f.mMask), __LINE__);
            step(component.AddProcessProc_Native(f.mProcess, map, nullptr, nullptr, &procID), __LINE__);
        }
        step(map->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(m.mAcceleratorID)),
             __LINE__);
        for (int32_t i = 0; i < 3; ++i)
        {
            const SFamily& f = cFamilies[i];
            step(map->AddProperty(QVR_eProperty_SampleRateMask, f.mMask), __LINE__);
            step(map->AddProperty(QVR_eProperty_AudioBufferLength, f.mBufferCode), __LINE__);
            step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount1, m.mCycles[i][0]), __LINE__);
            step(map->AddProperty(QVR_eProperty_AcceleratorCycleCount2, m.mCycles[i][1]), __LINE__);
            step(component.AddProcessProc_TI(cAcceleratorLibrary, f.mEntry, map, nullptr, nullptr, &procID),
                 __LINE__);
        }
    }
    return err;
}

int32_t Undalis_GetPlugInDescription(QVR_IEffectDescriptor* effect)
{
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    component->Clear();
    int32_t err = UndalisDescribeAlgComponent(*component);
    if (err == QVR_SUCCESS)
        err = effect->AddComponent(component);
    ReportIfFailed(err, __LINE__);

    effect->AddName("Ostrelle");
    effect->AddName("Ostrl");
    effect->AddName("Ost");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, "Ostr_Elle_PageTable.xml");
    effect->AddCategory(QVR_eCategory_Modulation);
    effect->AddProcPtr(ProcAddress(&Undalis_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(
        ProcAddress(&Modulation::Modulation_GUI_Juce<Modulation::eModulationModelType_Undalis>::Create),
        QVR_eProcPtr_EffectGUI);
    // A failed component leaves an effect the host could not run: its code is passed on, so the effect is
    // not added.
    return err;
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddControlMIDINode(QVR_FourCC("OSTM"), 0, cName, 1);
    int32_t result = Undalis_GetPlugInDescription(effect);
    if (result == QVR_SUCCESS)
        result = collection->AddEffect(cEffectID, effect);
    collection->AddPackageName(cName);
    return result;
}
} // namespace Undalis
