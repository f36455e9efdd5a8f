/*
 * Registers the spring reverb with the host. gReverbModel binds the description procedure and the
 * effect ID to three names. Brettlin_GetPlugInDescription gets a component descriptor, has
 * BrettlinDescribeAlgComponent fill it, adds the component, and then adds names, resources and the
 * create procedures. The component describer declares ports and private data, then fills one
 * property map that grows across its calls: three native procedures, one per rate family, then an
 * accelerator ID and three accelerator procedures. Step results are ORed into one returned code,
 * and each failing step is reported through the host's assert handler.
 */
#include "Brettle_Describe.h"

#include "Brettle_AlgContext.h"
#include "Brettle_Algorithm.h"
#include "Brettle_Parameters.h"
#include "Reverb_Describe.h"
#include "GUI/Brettle_GUI_Icon.h"
#include "GUI/Brettle_GUI_Juce.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Reverb
{
const SReverbModel gReverbModel = {
    &Brettlin_GetPlugInDescription, cBrettleEffectID, {"Tindral", "Tindrar", "Tdr"}};

namespace
{
constexpr int32_t cDataInPortType = 1;
constexpr const char* cAcceleratorLibrary = "Brettle.dll";

// Reports through the host's assert handler, tagged with the caller's line, and then returns.
// Callers still OR the result into their own code.
void ReportIfFailed(int32_t err, int32_t line)
{
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure("Brettle_Describe", line, "QVR_SUCCESS == err",
                                               QVR_CHostServices::cAssertFlags);
}

// Turns a create procedure's function pointer into the untyped pointer that AddProcPtr takes.
template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

// One rate family. mRateMask goes to SampleRateMask and mBlockCode to AudioBufferLength;
// mCycles63, mCycles62 and mProperty64 go to the accelerator properties; mEntry names the
// accelerator entry and mProcess is the native procedure.
struct SFamily
{
    int32_t mRateMask, mBlockCode, mCycles63, mCycles62, mProperty64;
    const char* mEntry;
    QVR_NativeProcessProc mProcess;
};
// In the order 16, 32 and 64 host samples a block, matching the rate families of the process
// function. The masks 3, 12 and 48 share no bits.
const SFamily cFamilies[3] = {
    {3, 4, 11535, 1006, 9, "Brettle_AlgEntry48",
     QVR_AsNativeProcessProc<SSpringAlg_Context, &Brettle_AlgorithmProcessFunction<16>>()},
    {12, 5, 13937, 917, 7, "Brettle_AlgEntry96",
     QVR_AsNativeProcessProc<SSpringAlg_Context, &Brettle_AlgorithmProcessFunction<32>>()},
    {48, 6, 14047, 832, 7, "Brettle_AlgEntry192",
     QVR_AsNativeProcessProc<SSpringAlg_Context, &Brettle_AlgorithmProcessFunction<64>>()},
};
} // namespace

int32_t BrettlinDescribeAlgComponent(QVR_IComponentDescriptor& component, QVR_IEffectDescriptor*)
{
    // A braced list evaluates its elements left to right, so every step runs in this order even
    // when an earlier one fails.
    const int32_t steps[] = {
        component.AddAudioIn(kBrettleFieldInputs),
        component.AddAudioOut(kBrettleFieldOutputs),
        component.AddAudioBufferLength(kBrettleFieldBufferLength),
        component.AddDmaInstance(kBrettleFieldScatter, QVR_IDma::eMode_Scatter),
        component.AddDmaInstance(kBrettleFieldGather, QVR_IDma::eMode_Gather),
        component.AddDataInPort(kBrettleFieldMasterBypass, sizeof(int32_t), cDataInPortType),
        component.AddDataInPort(kBrettleFieldCoefs, sizeof(SBrettleCoefs), cDataInPortType),
        component.AddPrivateData(kBrettleFieldState, static_cast<int32_t>(cBrettleStateBytes), 0),
        component.AddPrivateData(kBrettleFieldDelayLines, static_cast<int32_t>(cBrettleDelayBlockBytes), 2),
    };
    int32_t err = QVR_SUCCESS;
    // Each failure is reported on its own; the OR keeps the combined code but does not stop later
    // steps.
    for (int32_t result : steps)
    {
        ReportIfFailed(result, __LINE__);
        err |= result;
    }

    QVR_IPropertyMap* properties = component.NewPropertyMap();
    // A missing map returns at once; the step results gathered so far are not returned and no
    // procedures are added.
    if (properties == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    properties->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr")));
    properties->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(QVR_FourCC("Tndn")));
    properties->AddProperty(QVR_eProperty_60, 1);
    properties->AddProperty(QVR_eProperty_InputStemFormat, 1);
    properties->AddProperty(QVR_eProperty_OutputStemFormat, 1);
    properties->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(QVR_FourCC("Tndr")));
    properties->AddProperty(QVR_eProperty_ConfigurationPlugInID, static_cast<int32_t>(QVR_FourCC("TndR")));

    // Receives each added procedure's ID; it is overwritten on every call and not read here.
    uint32_t procID = 0;
    // The same map is reused, so SampleRateMask is set again before each procedure is added with
    // the map as it stands.
    for (const SFamily& family : cFamilies)
    {
        properties->AddProperty(QVR_eProperty_SampleRateMask, family.mRateMask);
        const int32_t result =
            component.AddProcessProc_Native(family.mProcess, properties, nullptr, nullptr, &procID);
        ReportIfFailed(result, __LINE__);
        err |= result;
    }
    // Set only after the native loop, so the native procedures are added before this property is
    // in the map.
    properties->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(QVR_FourCC("Tndt")));
    for (const SFamily& family : cFamilies)
    {
        properties->AddProperty(QVR_eProperty_SampleRateMask, family.mRateMask);
        properties->AddProperty(QVR_eProperty_AudioBufferLength, family.mBlockCode);
        properties->AddProperty(QVR_eProperty_AcceleratorCycleCount1, family.mCycles63);
        properties->AddProperty(QVR_eProperty_AcceleratorCycleCount2, family.mCycles62);
        properties->AddProperty(QVR_eProperty_64, family.mProperty64);
        const int32_t result = component.AddProcessProc_TI(cAcceleratorLibrary, family.mEntry, properties,
                                                           nullptr, nullptr, &procID);
        ReportIfFailed(result, __LINE__);
        err |= result;
    }
    properties->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(QVR_FourCC("Tndt")));
    return err;
}

int32_t Brettlin_GetPlugInDescription(QVR_IEffectDescriptor* effect)
{
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddControlMIDINode(QVR_FourCC("TdrM"), 0, "Tindral", 1);

    // Clears the descriptor before it is filled.
    component->Clear();
    int32_t err = BrettlinDescribeAlgComponent(*component, effect);
    // The component is added only if describing it succeeded; otherwise the describe code is the
    // one that is reported and returned.
    if (err == QVR_SUCCESS)
        err = effect->AddComponent(component);
    ReportIfFailed(err, __LINE__);

    // Names, resources, category and create procedures are added whatever err holds.
    effect->AddName("Tindral");
    effect->AddName("Tindralle");
    effect->AddName("Tnd");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, "Tin_Dral_PageTable.xml");
    effect->AddCategory(QVR_eCategory_Reverb);
    effect->AddProcPtr(ProcAddress(&Brettle_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(ProcAddress(&Brettle_GUI_Juce::Create), QVR_eProcPtr_EffectGUI);
    effect->AddProcPtr(ProcAddress(&Brettle_GUI_Icon::Create), QVR_eProcPtr_EffectGUIIcon);
    return err;
}
} // namespace Reverb
