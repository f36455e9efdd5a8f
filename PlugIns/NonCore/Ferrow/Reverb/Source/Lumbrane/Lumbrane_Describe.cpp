/*
 * Registers the multi-type reverb with the host. One entry function builds nine components, one
 * for each channel configuration (mono, mono to stereo, stereo) in each rate family, then adds the
 * effect-wide properties, names, resources and create procedures. Each component is described in
 * two stages on one shared component descriptor: first the context fields every component has,
 * then a topology stage. The topology stage fills one property map, registers the native process
 * function with it, extends the same map with accelerator properties and registers the accelerator
 * entry. Compile-time tables pick the process function, block code and entry name for each family,
 * and the cycle counts for each configuration. Every failing host call is reported through the
 * host's assert handler, and its code is folded into the return value by bitwise OR.
 */
#include "Lumbrane_Describe.h"

#include "Lumbrane_AlgContext.h"
#include "Lumbrane_Algorithm.h"
#include "Lumbrane_Parameters.h"
#include "Reverb_Describe.h"
#include "GUI/Lumbrane_GUI_Icon.h"
#include "GUI/Lumbrane_GUI_Juce.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Reverb
{
// Entry names in the accelerator library; Family<> passes one of them by pointer to each
// accelerator registration.
const char* const LumbraAlgEntry_48k = "Lumbrane_AlgEntry48";
const char* const LumbraAlgEntry_96k = "Lumbrane_AlgEntry96";
const char* const LumbraAlgEntry_192k = "Lumbrane_AlgEntry192";
const char* const LumbraDynLib = "LumbraneAlg.dll";

// Pairs this effect's description function with its effect identifier and three names, for
// whatever consumes SReverbModel.
const SReverbModel gReverbModel = {
    &Lumbrane_GetPlugInDescription, cLumbraneEffectID, {"Halvering", "Halveri", "Hvg"}};

namespace
{
constexpr int32_t cDataInPortType = 1;
// Stem format codes, used both as template arguments and as property values; the topology stage
// compares them to tell mono from stereo.
constexpr int32_t cMono = 1, cStereo = 0x10002;

// Reports a failed host call through the host's assert handler with the caller's line, but does
// not stop; callers still fold the code into their own result.
void ReportIfFailed(int32_t err, int32_t line)
{
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure("Lumbrane_Describe", line, "QVR_SUCCESS == err",
                                               QVR_CHostServices::cAssertFlags);
}

// Turns a create procedure into the untyped pointer that AddProcPtr takes.
template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

/** What differs between the rate families of one channel configuration. */
struct SFamily
{
    int32_t mRateMask;
    int32_t mBlockCode;
    const char* const* mEntry;
    QVR_NativeProcessProc mProcess;
};

// Maps a rate family to its settings at compile time. Mask 2 gives rate mask 3, block code 4, the
// 48k entry and the 16-sample process function. Mask 8 gives 12, 5, the 96k entry and 32. Mask 32
// gives 48, 6, the 192k entry and 64. Any other mask fails the static_assert.
template <int tMask> constexpr SFamily Family()
{
    static_assert(tMask == 2 || tMask == 8 || tMask == 32, "one of the three rate families");
    if constexpr (tMask == 2)
        return {3, 4, &LumbraAlgEntry_48k,
                QVR_AsNativeProcessProc<SLumbraneAlg_Context, &Lumbrane_AlgorithmProcessFunction<16>>()};
    else if constexpr (tMask == 8)
        return {12, 5, &LumbraAlgEntry_96k,
                QVR_AsNativeProcessProc<SLumbraneAlg_Context, &Lumbrane_AlgorithmProcessFunction<32>>()};
    else
        return {48, 6, &LumbraAlgEntry_192k,
                QVR_AsNativeProcessProc<SLumbraneAlg_Context, &Lumbrane_AlgorithmProcessFunction<64>>()};
}

/** Accelerator cycle counts (properties 63, 62) and property 64 of one row of the component table. */
struct SCycles
{
    int32_t m63, m62, m64;
};

template <int32_t tIn, int32_t tOut, int tMask> constexpr SCycles Cycles()
{
    // f indexes the family rows: mask 2 is row 0, 8 is row 1 and 32 is row 2, so Cycles<cMono,
    // cStereo, 8> yields {12815, 690, 3}.
    constexpr int f = tMask == 2 ? 0 : tMask == 8 ? 1 : 2;
    constexpr SCycles mono[3] = {{7696, 1003, 7}, {10784, 1088, 3}, {10644, 1134, 3}};
    constexpr SCycles monoToStereo[3] = {{7648, 972, 7}, {12815, 690, 3}, {12528, 911, 3}};
    constexpr SCycles stereo[3] = {{7672, 986, 7}, {12848, 750, 2}, {12664, 908, 2}};
    // Mono in and mono out takes the mono table; mono in with any other output takes the
    // mono-to-stereo table; every other input takes the stereo table.
    if constexpr (tIn == cMono && tOut == cMono)
        return mono[f];
    else if constexpr (tIn == cMono)
        return monoToStereo[f];
    else
        return stereo[f];
}
} // namespace

template <int32_t tIn, int32_t tOut, int tMask>
int32_t DescribeLumbAlgTopology(QVR_IComponentDescriptor& component, uint32_t nativeID,
                                uint32_t acceleratorID)
{
    // One property map is filled in two stages: the native registration sees the properties added
    // up to that point, and the accelerator registration sees those plus five more. A null map
    // returns before anything is registered.
    QVR_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    constexpr SFamily family = Family<tMask>();
    constexpr SCycles cycles = Cycles<tIn, tOut, tMask>();

    properties->AddProperty(QVR_eProperty_60, 1);
    properties->AddProperty(QVR_eProperty_InputStemFormat, tIn);
    properties->AddProperty(QVR_eProperty_OutputStemFormat, tOut);
    if constexpr (tIn == tOut) // the mono-to-stereo configuration has no offline-processing ID
        properties->AddProperty(QVR_eProperty_ConfigurationPlugInID,
                                static_cast<int32_t>(tIn == cMono ? QVR_FourCC("Hvev") : QVR_FourCC("Hve2")));
    properties->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(nativeID));
    properties->AddProperty(QVR_eProperty_SampleRateMask, family.mRateMask);
    // Both registrations write their host ID into this same variable, and it is not read
    // afterwards.
    uint32_t procID = 0;
    const int32_t native =
        component.AddProcessProc_Native(family.mProcess, properties, nullptr, nullptr, &procID);
    ReportIfFailed(native, __LINE__);

    properties->AddProperty(QVR_eProperty_AcceleratorPlugInID, static_cast<int32_t>(acceleratorID));
    properties->AddProperty(QVR_eProperty_AcceleratorCycleCount1, cycles.m63);
    properties->AddProperty(QVR_eProperty_AcceleratorCycleCount2, cycles.m62);
    properties->AddProperty(QVR_eProperty_64, cycles.m64);
    properties->AddProperty(QVR_eProperty_AudioBufferLength, family.mBlockCode);
    const int32_t accelerator =
        component.AddProcessProc_TI(LumbraDynLib, *family.mEntry, properties, nullptr, nullptr, &procID);
    ReportIfFailed(accelerator, __LINE__);
    // The accelerator is registered even when the native registration failed, and both codes are
    // ORed into the result.
    return native | accelerator;
}

template <int tMask>
int32_t LumbraneDescribeAlgComponent(QVR_IComponentDescriptor& component, int inputChannels,
                                     int outputChannels)
{
    // Captureless lambdas converted to plain function pointers; they run in table order, so the
    // context fields are added in exactly this order.
    const struct
    {
        int32_t (*add)(QVR_IComponentDescriptor&);
    } steps[] = {
        {[](QVR_IComponentDescriptor& c) { return c.AddAudioIn(kLumbraneFieldInputs); }},
        {[](QVR_IComponentDescriptor& c) { return c.AddAudioOut(kLumbraneFieldOutputs); }},
        {[](QVR_IComponentDescriptor& c) { return c.AddAudioBufferLength(kLumbraneFieldBufferLength); }},
        {[](QVR_IComponentDescriptor& c)
         { return c.AddDataInPort(kLumbraneFieldMasterBypass, sizeof(int32_t), cDataInPortType); }},
        {[](QVR_IComponentDescriptor& c)
         { return c.AddDataInPort(kLumbraneFieldCoefs, sizeof(SLumbraneCoefs), cDataInPortType); }},
        {[](QVR_IComponentDescriptor& c) {
            return c.AddPrivateData(kLumbraneFieldDelayLines, static_cast<int32_t>(cLumbraneDelayBlockBytes),
                                    2);
        }},
        {[](QVR_IComponentDescriptor& c)
         { return c.AddPrivateData(kLumbraneFieldState, static_cast<int32_t>(cLumbraneStateBytes), 1); }},
        {[](QVR_IComponentDescriptor& c)
         { return c.AddDmaInstance(kLumbraneFieldScatter, QVR_IDma::eMode_Scatter); }},
        {[](QVR_IComponentDescriptor& c)
         { return c.AddDmaInstance(kLumbraneFieldGather, QVR_IDma::eMode_Gather); }},
    };
    int32_t err = QVR_SUCCESS;
    // Every step runs even after an earlier failure; each code is reported and ORed into err.
    for (const auto& step : steps)
    {
        const int32_t result = step.add(component);
        ReportIfFailed(result, __LINE__);
        err |= result;
    }

    int32_t topology;
    // The channel counts pick the topology: (1,1) is mono, (1,2) is mono to stereo, and any other
    // pair is stereo. Each has its own native and accelerator IDs.
    if (inputChannels == 1 && outputChannels == 1)
        topology =
            DescribeLumbAlgTopology<cMono, cMono, tMask>(component, QVR_FourCC("Hvgr"), QVR_FourCC("Hvgt"));
    else if (inputChannels == 1 && outputChannels == 2)
        topology =
            DescribeLumbAlgTopology<cMono, cStereo, tMask>(component, QVR_FourCC("Hvg1"), QVR_FourCC("Hv1t"));
    else
        topology = DescribeLumbAlgTopology<cStereo, cStereo, tMask>(component, QVR_FourCC("Hvg2"),
                                                                    QVR_FourCC("Hv2t"));
    ReportIfFailed(topology, __LINE__);
    return err | topology;
}

// Explicit instantiations for the three rate families, so code in other files that uses the
// header's declaration can link against them.
template int32_t LumbraneDescribeAlgComponent<2>(QVR_IComponentDescriptor&, int, int);
template int32_t LumbraneDescribeAlgComponent<8>(QVR_IComponentDescriptor&, int, int);
template int32_t LumbraneDescribeAlgComponent<32>(QVR_IComponentDescriptor&, int, int);

int32_t Lumbrane_GetPlugInDescription(QVR_IEffectDescriptor* effect)
{
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    effect->AddControlMIDINode(QVR_FourCC("LmbM"), 0, "Halvering", 1);

    using Describe = int32_t (*)(QVR_IComponentDescriptor&, int, int);
    constexpr Describe families[3] = {&LumbraneDescribeAlgComponent<2>, &LumbraneDescribeAlgComponent<8>,
                                      &LumbraneDescribeAlgComponent<32>};
    constexpr int channels[3][2] = {{1, 1}, {1, 2}, {2, 2}};
    int32_t failed = QVR_SUCCESS;
    for (const auto& io : channels)
        for (Describe describe : families)
        {
            // The one descriptor is cleared before each of the nine describes, so nothing from the
            // previous component carries over. Components go in the order mono, mono to stereo,
            // stereo, each at mask 2, 8 and 32.
            component->Clear();
            int32_t err = describe(*component, io[0], io[1]);
            // A component whose description failed is never added, but its code still goes into
            // failed; components added earlier stay added.
            if (err == QVR_SUCCESS)
                err = effect->AddComponent(component);
            ReportIfFailed(err, __LINE__);
            failed |= err;
        }

    // The effect-wide map carries the manufacturer and product IDs. A null map returns after the
    // components have already been added, but before names, category and procedures are added.
    QVR_IPropertyMap* properties = effect->NewPropertyMap();
    if (properties == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    properties->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr")));
    properties->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(QVR_FourCC("Hvgb")));
    effect->SetProperties(properties);

    effect->AddName("Halvering");
    effect->AddName("Halvring");
    effect->AddName("Hv");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, "Halver_Ing_PageTable.xml");
    effect->AddCategory(QVR_eCategory_Reverb);
    // Create procedures for the parameters, GUI and icon, each tagged with the slot the host calls
    // it for.
    effect->AddProcPtr(ProcAddress(&Lumbrane_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(ProcAddress(&Lumbrane_GUI_Juce::Create), QVR_eProcPtr_EffectGUI);
    effect->AddProcPtr(ProcAddress(&Lumbrane_GUI_Icon::Create), QVR_eProcPtr_EffectGUIIcon);
    return failed;
}
} // namespace Reverb
