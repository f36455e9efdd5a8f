// The wah's one algorithm component, for every sample rate.
#include "Wah_Describe.h"

#include "Wah_AlgContext.h"
#include "Wah_Algorithm.h"

#include "QVR_CHostServices.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"
#include "QVRRuntimeTypes.h"

namespace Wah
{
namespace
{
// Fixed values handed to the host's registration calls; the two cycle counts go with the
// accelerator entry only.
constexpr const char* cAcceleratorLibrary = "WahAlg.dll";
constexpr const char* cAcceleratorEntry = "Wah_AlgEntry";
constexpr int32_t cDataInPortType = 1;
constexpr uint32_t cPrivateDataOptions = 1;
constexpr int32_t cEveryRate = 0x7fffffff;
constexpr int32_t cBufferLengthCode16 = 4;
constexpr int32_t cCycleCount1 = 3580, cCycleCount2 = 420;

/** The host's native process procedure: the host hands the range of context pointers. */
template <int tBlock> void NativeProcess(void* const* begin, void* const* end) noexcept
{
    // The host's range of untyped pointers is read as context pointers; end is passed on
    // unchanged.
    Wah_AlgorithmProcessFunction<tBlock>(reinterpret_cast<SWah_Alg_Context* const*>(begin), end);
}

// Keeps the FourCC's bits in the signed type that AddProperty takes.
int32_t Code(uint32_t fourCC)
{
    return static_cast<int32_t>(fourCC);
}
} // namespace

void ReportIfFailed(int32_t err, const char* expression, const char* file, int32_t line)
{
    // Only a failing code is reported; the caller still decides what to return.
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure(file, line, expression, QVR_CHostServices::cAssertFlags);
}

template <int tBlock, int tOversampling>
int32_t YowlWah_DescribeAlgComponent(QVR_IComponentDescriptor& component)
{
    // Rejects any instantiation but 16/2 at compile time, so the explicit instantiation below is
    // the only one.
    static_assert(tBlock == cBlockLength && tOversampling == cOversampleFactor,
                  "one component: blocks of 16 samples, the shaper at twice the rate");
    // Every registration's code is kept, so an early failure is not hidden by later successes.
    int32_t err = QVR_SUCCESS;
    // Each registration reports at its own line, then its code is ORed in, so err ends nonzero if
    // any step failed, though several codes may merge into one value.
    const auto add = [&err](int32_t result, int32_t line)
    {
        ReportIfFailed(result, "err == 0", QVR_SOURCE_FILE, line);
        err |= result;
    };
    // Port and private-data sizes come from the record types, so the sizes the host reserves are
    // the ones ResetFieldData checks for the state and up/down blocks.
    add(component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType), __LINE__);
    add(component.AddAudioBufferLength(kFieldBufferLength), __LINE__);
    add(component.AddAudioIn(kFieldInputs), __LINE__);
    add(component.AddAudioOut(kFieldOutputs), __LINE__);
    add(component.AddPrivateData(kFieldState, sizeof(SWahState), cPrivateDataOptions), __LINE__);
    add(component.AddDataInPort(kFieldPedal, sizeof(SWahCoefs), cDataInPortType), __LINE__);
    add(component.AddDataInPort(kFieldMixGain, sizeof(SWahMixGain), cDataInPortType), __LINE__);
    add(component.AddPrivateData(kFieldUpDown, sizeof(SWahUpDown), cPrivateDataOptions), __LINE__);

    // Without a property map, QVR_ERROR_NULL_OBJECT is returned in place of the codes gathered so
    // far.
    QVR_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    err |= properties->AddProperty(QVR_eProperty_ManufacturerID, Code(QVR_FourCC("Tlbr")));
    err |= properties->AddProperty(QVR_eProperty_ProductID, Code(QVR_FourCC("WAH ")));
    err |= properties->AddProperty(QVR_eProperty_60, 1);
    err |= properties->AddProperty(QVR_eProperty_InputStemFormat, QVR_eStemFormat_Mono);
    err |= properties->AddProperty(QVR_eProperty_OutputStemFormat, QVR_eStemFormat_Mono);
    err |= properties->AddProperty(QVR_eProperty_SampleRateMask, cEveryRate);
    err |= properties->AddProperty(QVR_eProperty_NativePlugInID, Code(QVR_FourCC("YWHr")));
    err |= properties->AddProperty(QVR_eProperty_ConfigurationPlugInID, Code(QVR_FourCC("WAHa")));
    uint32_t procID = 0;
    // The native entry takes the properties set so far; the same map then gains the accelerator
    // properties, so the accelerator entry gets those as well as all earlier ones.
    err |= component.AddProcessProc_Native(&NativeProcess<tBlock>, properties, nullptr, nullptr, &procID);

    err |= properties->AddProperty(QVR_eProperty_AcceleratorPlugInID, Code(QVR_FourCC("YWTI")));
    err |= properties->AddProperty(QVR_eProperty_AudioBufferLength, cBufferLengthCode16);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount1, cCycleCount1);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount2, cCycleCount2);
    err |= component.AddProcessProc_TI(cAcceleratorLibrary, cAcceleratorEntry, properties, nullptr, nullptr,
                                       &procID);
    // One last report covers the ORed code, including property failures that were not reported one
    // by one.
    ReportIfFailed(err, "err == 0", QVR_SOURCE_FILE, __LINE__);
    return err;
}

template int32_t YowlWah_DescribeAlgComponent<16, 2>(QVR_IComponentDescriptor&);

} // namespace Wah
