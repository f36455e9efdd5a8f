/*
 * Fills an effect descriptor for the compressor by clearing and describing one reusable component
 * descriptor three times, once for each row of cComponents. Each component gets the same audio,
 * data-port, private-data and meter fields and property set, but its own rate mask, native process
 * procedure, accelerator entry and cycle counts. Each failing step is reported through the host's
 * assertion handler and OR-ed into the result, so the description carries on past a failure. After
 * the components come the names, page table, category, the three create procedures and one
 * property map for each entry of cMeters.
 */
#include "Dorrick_Describe.h"

#include "Dorrick_AlgContext.h"
#include "Dorrick_Algorithm.h"
#include "Dorrick_GUI_Icon.h"
#include "Dorrick_GUI_Juce.h"
#include "Dorrick_Parameters.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Dorrick
{
namespace
{
// Library that the accelerator process procedure of every component is taken from; each component
// names its own entry in it.
constexpr const char* cAcceleratorLibrary = "DorrickAlgMono.dll";
constexpr const char* cPageTable = "Plum_Brin_PageTable.xml";
constexpr uint32_t cDataInPortType = 1;
constexpr int32_t cMono = 1;
constexpr int32_t cBufferLengthCode = 4; // 16 samples at every rate

/** Reports a failed description step the way every describer does, then carries on. */
void ReportIfFailed(int32_t err, const char* expression, int32_t line)
{
    // QVR_SUCCESS passes silently; any other code goes to the host's assertion handler with the
    // caller's line and expression text, and the caller keeps going.
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, line, expression,
                                               QVR_CHostServices::cAssertFlags);
}

// Turns a create procedure into the untyped pointer that AddProcPtr takes.
template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

// One row holds just what differs between the described components; everything else is the same
// for each of them in DescribeComponent.
struct SComponent
{
    int32_t mRateMask;
    QVR_NativeProcessProc mProcess;
    int32_t mCycleCount1, mCycleCount2; // properties 63 and 62
    const char* mAcceleratorEntry;
};
// Rate masks 3, 12 and 48 share no bit, so no rate bit is set in two components; the process
// function's template arguments differ only in their second value.
const SComponent cComponents[3] = {
    {3, QVR_AsNativeProcessProc<SDorrick_Alg_Context, &Dorrick_AlgorithmProcessFunction<16, 64>>(), 9820, 395,
     "Dorrick_AlgEntry_48"},
    {12, QVR_AsNativeProcessProc<SDorrick_Alg_Context, &Dorrick_AlgorithmProcessFunction<16, 32>>(), 5710,
     495, "Dorrick_AlgEntry_96"},
    {48, QVR_AsNativeProcessProc<SDorrick_Alg_Context, &Dorrick_AlgorithmProcessFunction<16, 16>>(), 4030,
     360, "Dorrick_AlgEntry_192"},
};

// A meter's host-facing description; the order of cMeters is the order in which the meter
// descriptions are added.
struct SMeter
{
    uint32_t mID;
    const char* mName;
    int32_t mType, mOrientation;
};
constexpr SMeter cMeters[kNumMeters] = {{QVR_FourCC("mtLI"), "Left Input", 0, 0},
                                        {QVR_FourCC("mtRI"), "Right Input", 0, 0},
                                        {QVR_FourCC("mtLO"), "Left Output", 0, 0},
                                        {QVR_FourCC("mtRO"), "Right Output", 0, 0},
                                        {QVR_FourCC("Cmp0"), "Gain Reduction", 2, 1}};

/** One component's fields and procedures on the (cleared) component descriptor; 0 or the OR of failures. */
int32_t DescribeComponent(QVR_IComponentDescriptor& component, const SComponent& pass)
{
    // Clear comes first because the caller passes the same descriptor for every component; err
    // then collects the OR of every step's code, so one failing step leaves it non-zero for the
    // rest of the function.
    int32_t err = component.Clear();
    err |= component.AddAudioIn(kFieldInputs);
    err |= component.AddAudioOut(kFieldOutputs);
    err |= component.AddAudioBufferLength(kFieldBufferLength);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType);
    err |= component.AddDataInPort(kFieldSustain, sizeof(SDorrickSustain), cDataInPortType);
    err |= component.AddDataInPort(kFieldFilters, sizeof(SDorrickFilters), cDataInPortType);
    err |= component.AddDataInPort(kFieldGain, sizeof(SDorrickGain), cDataInPortType);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddPrivateData(kFieldUpDown, static_cast<int32_t>(cUpDownBytes), 0);
    err |= component.AddPrivateData(kFieldState, static_cast<int32_t>(cStateBytes), 0);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddMeters(kFieldMeters, cMeterIDs, kNumMeters);
    ReportIfFailed(err, "err == 0", __LINE__);

    // A missing map ends the description here, returning what failed so far together with
    // QVR_ERROR_NULL_OBJECT; neither process procedure is then added.
    QVR_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
    {
        ReportIfFailed(QVR_ERROR_NULL_OBJECT, "err == 0", __LINE__);
        return err | QVR_ERROR_NULL_OBJECT;
    }
    err |= properties->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr")));
    err |= properties->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(QVR_FourCC("Comp")));
    err |= properties->AddProperty(QVR_eProperty_60, 1);
    err |= properties->AddProperty(QVR_eProperty_InputStemFormat, cMono);
    err |= properties->AddProperty(QVR_eProperty_OutputStemFormat, cMono);
    err |= properties->AddProperty(QVR_eProperty_ConfigurationPlugInID,
                                   static_cast<int32_t>(QVR_FourCC("Plbn")));
    err |= properties->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(QVR_FourCC("DRKr")));
    err |=
        properties->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(QVR_FourCC("DKTI")));
    err |= properties->AddProperty(QVR_eProperty_SampleRateMask, pass.mRateMask);
    ReportIfFailed(err, "err == 0", __LINE__);

    // The native procedure is added with the map as it stands here; the three properties below go
    // into the same map before the accelerator procedure is added with it.
    err |= component.AddProcessProc_Native(pass.mProcess, properties, nullptr, nullptr, nullptr);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= properties->AddProperty(QVR_eProperty_AudioBufferLength, cBufferLengthCode);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount1, pass.mCycleCount1);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount2, pass.mCycleCount2);
    err |= component.AddProcessProc_TI(cAcceleratorLibrary, pass.mAcceleratorEntry, properties, nullptr,
                                       nullptr, nullptr);
    ReportIfFailed(err, "err == 0", __LINE__);
    return err;
}
} // namespace

int32_t Dorrick_GetPlugInDescription(QVR_IEffectDescriptor* effect)
{
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // One descriptor serves all three components: DescribeComponent clears it each time, and
    // AddComponent is handed the same pointer.
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddControlMIDINode(QVR_FourCC("PlbM"), 0, "Plumbrin", 1);

    int32_t result = QVR_SUCCESS;
    for (const SComponent& pass : cComponents)
    {
        int32_t err = DescribeComponent(*component, pass);
        // After a failed component the later ones are still described but no longer added.
        if (err == QVR_SUCCESS && result == QVR_SUCCESS)
            err = effect->AddComponent(component);
        // Reports any code that reaches this point, whether it came from DescribeComponent, which
        // has already reported its own failing steps, or from AddComponent.
        if (err != QVR_SUCCESS)
            ReportIfFailed(err, "QVR_SUCCESS == err", __LINE__);
        // Example: if the second component fails with code E, result becomes E; the third
        // component is then described but not added, and E OR the third's code is returned.
        result |= err;
    }

    effect->AddName("Plumbrin");
    effect->AddName("Plbn");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, cPageTable);
    effect->AddCategory(QVR_eCategory_Dynamics);
    effect->AddProcPtr(ProcAddress(&Dorrick_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(ProcAddress(&Dorrick_GUI_Juce::Create), QVR_eProcPtr_EffectGUI);
    effect->AddProcPtr(ProcAddress(&Dorrick_GUI_Icon::Create), QVR_eProcPtr_EffectGUIIcon);

    // Each meter gets its own new property map carrying its type and orientation; a missing map
    // returns QVR_ERROR_NULL_OBJECT at once, dropping result and any meters not yet added.
    for (const SMeter& meter : cMeters)
    {
        QVR_IPropertyMap* properties = effect->NewPropertyMap();
        if (properties == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        properties->AddProperty(QVR_eProperty_MeterType, meter.mType);
        properties->AddProperty(QVR_eProperty_MeterOrientation, meter.mOrientation);
        effect->AddMeterDescription(meter.mID, meter.mName, properties);
    }
    return result;
}
} // namespace Dorrick
