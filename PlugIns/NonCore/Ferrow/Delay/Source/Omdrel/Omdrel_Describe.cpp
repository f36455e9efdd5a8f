#include "Omdrel_Describe.h"

#include "Omdrel_AlgContext.h"
#include "Omdrel_Algorithm.h"
#include "Omdrel_Parameters.h"

#include "Delay_Parameters.h"
#include "GUI/Delay_GUI_Juce.h"

#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Omdrel
{
namespace
{
constexpr const char* cAcceleratorLibrary = "OmdrelAlg.dll";
constexpr const char* cPageTable = "MB_Marrow_Bay_PageTable.xml";
constexpr const char* cName = "Marrowbay";
constexpr uint32_t cDataInPortType = 1;

/** Reports a failed description step the way every describer does, then carries on. */
void ReportIfFailed(int32_t err, const char* expression, int32_t line)
{
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure(__FILE__, line, expression, QVR_CHostServices::cAssertFlags);
}

/** The host's native process procedure for context C: the host hands the range of context pointers. */
template <class C, int tBlock> void NativeProcess(void* const* begin, void* const* end) noexcept
{
    Omdrel_AlgorithmProcessFunction<C, tBlock>(reinterpret_cast<C* const*>(begin),
                                               reinterpret_cast<C* const*>(end));
}

template <class T> void* ProcAddress(T* procedure)
{
    return reinterpret_cast<void*>(procedure);
}

struct SComponent
{
    int32_t mBufferLengthCode, mCycleCount1, mCycleCount2;
    const char* mAcceleratorEntry;
};
constexpr SComponent cComponents[3] = {
    {4, 15290, 936, "Omdrel_AlgEntry48"},
    {5, 22821, 1136, "Omdrel_AlgEntry96"},
    {6, 38628, 1667, "Omdrel_AlgEntry192"},
};

struct SMeter
{
    const char* mName;
    int32_t mType; // 0 input, 1 output
};
constexpr SMeter cMeters[4] = {
    {"Output Left", 1}, {"Input Left", 0}, {"Output Right", 1}, {"Input Right", 0}};
} // namespace

Ferrow::Plugin_Config MakePlugInConfig(bool stereo)
{
    const int32_t format = stereo ? 0x10002 : 1;
    return {QVR_FourCC("Tlbr"),
            QVR_FourCC("Omdp"),
            stereo ? QVR_FourCC("Omd2") : QVR_FourCC("Omd1"),
            stereo ? QVR_FourCC("OMD2") : QVR_FourCC("OMDr"),
            stereo ? QVR_FourCC("OM2t") : QVR_FourCC("OMDt"),
            stereo ? QVR_FourCC("OM2u") : QVR_FourCC("OMDu"),
            format,
            format,
            0,
            cAcceleratorLibrary,
            nullptr,
            nullptr,
            0,
            cComponents[0].mCycleCount1,
            cComponents[0].mCycleCount2};
}

template <class C, int tBlock, int tOversampling, int tRateMask>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry)
{
    using Family = SOmdrelFamily<C::cMultiple>;
    static_assert(tBlock == Family::cBlockLength && tOversampling == Family::cOversampleFactor,
                  "the component's block and oversampling are its family's");

    int32_t err = QVR_SUCCESS;
    err |= component.AddAudioIn(kFieldInputs);
    err |= component.AddAudioOut(kFieldOutputs);
    err |= component.AddAudioBufferLength(kFieldBufferLength);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType);
    err |= component.AddDataInPort(kFieldCoefsMisc, sizeof(SOmdrelCoefsMisc), cDataInPortType);
    err |= component.AddDataInPort(kFieldCoefsHeadTilt, sizeof(SOmdrelCoefsHeadTilt), cDataInPortType);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddPrivateData(kFieldDelayLine, static_cast<int32_t>(Family::cDelayLineBytes), 2);
    err |= component.AddPrivateData(kFieldState, static_cast<int32_t>(cOmdrelStateBytes), 0);
    err |= component.AddPrivateData(kFieldUpDown, static_cast<int32_t>(Family::cUpDownBytes), 0);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddMeters(kFieldMeters, Delay::cMeterIDs, kNumMeters);
    ReportIfFailed(err, "QVR_SUCCESS == err", __LINE__);

    QVR_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    err |=
        properties->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(config.mManufacturerID));
    err |= properties->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(config.mProductID));
    err |= properties->AddProperty(QVR_eProperty_60, 1);
    err |= properties->AddProperty(QVR_eProperty_InputStemFormat, config.mInputStemFormat);
    err |= properties->AddProperty(QVR_eProperty_OutputStemFormat, config.mOutputStemFormat);
    err |= properties->AddProperty(QVR_eProperty_SampleRateMask, tRateMask);
    err |=
        properties->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(config.mNativePlugInID));
    if (config.mConfigurationPlugInID != 0)
        err |= properties->AddProperty(QVR_eProperty_ConfigurationPlugInID,
                                       static_cast<int32_t>(config.mConfigurationPlugInID));
    ReportIfFailed(err, "err == 0", __LINE__);

    uint32_t procID = 0;
    err |= component.AddProcessProc_Native(&NativeProcess<C, tBlock>, properties, nullptr, nullptr, &procID);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= properties->AddProperty(QVR_eProperty_AcceleratorPlugInID,
                                   static_cast<int32_t>(config.mAcceleratorPlugInID));
    err |= properties->AddProperty(QVR_eProperty_AudioBufferLength, config.mBufferLengthCode);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount1, config.mCycleCount1);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount2, config.mCycleCount2);
    err |= component.AddProcessProc_TI(config.mAcceleratorLibraryName, acceleratorEntry, properties, nullptr,
                                       nullptr, &procID);
    ReportIfFailed(err, "err == 0", __LINE__);
    return err;
}

template int32_t DescribeAlgComponent<SOmdrel_Alg_Context<1>, 16, 4, 3>(QVR_IComponentDescriptor&,
                                                                        const Ferrow::Plugin_Config&,
                                                                        const char*);
template int32_t DescribeAlgComponent<SOmdrel_Alg_Context<2>, 32, 2, 12>(QVR_IComponentDescriptor&,
                                                                         const Ferrow::Plugin_Config&,
                                                                         const char*);
template int32_t DescribeAlgComponent<SOmdrel_Alg_Context<4>, 64, 1, 48>(QVR_IComponentDescriptor&,
                                                                         const Ferrow::Plugin_Config&,
                                                                         const char*);

int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config)
{
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    using Describe = int32_t (*)(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&, const char*);
    constexpr Describe describers[3] = {&DescribeAlgComponent<SOmdrel_Alg_Context<1>, 16, 4, 3>,
                                        &DescribeAlgComponent<SOmdrel_Alg_Context<2>, 32, 2, 12>,
                                        &DescribeAlgComponent<SOmdrel_Alg_Context<4>, 64, 1, 48>};
    int32_t err = QVR_SUCCESS;
    for (int i = 0; i < 3; ++i)
    {
        component->Clear();
        config.mBufferLengthCode = cComponents[i].mBufferLengthCode;
        config.mCycleCount1 = cComponents[i].mCycleCount1;
        config.mCycleCount2 = cComponents[i].mCycleCount2;
        int32_t result = describers[i](*component, config, cComponents[i].mAcceleratorEntry);
        // After a failed component the later ones are still described but no longer added.
        if (result == QVR_SUCCESS && err == QVR_SUCCESS)
            result = effect->AddComponent(component);
        if (result != QVR_SUCCESS || err != QVR_SUCCESS)
        {
            ReportIfFailed(QVR_ERROR_INVALID_INTERNAL_DATA, "QVR_SUCCESS == err", __LINE__);
            err |= result;
        }
    }

    for (int i = 0; i < 4; ++i)
    {
        QVR_IPropertyMap* meter = effect->NewPropertyMap();
        if (meter == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        meter->AddProperty(QVR_eProperty_MeterType, cMeters[i].mType);
        meter->AddProperty(QVR_eProperty_MeterOrientation, 0);
        effect->AddMeterDescription(Delay::cMeterIDs[i], cMeters[i].mName, meter);
    }

    effect->AddProcPtr(ProcAddress(&Omdrel_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(ProcAddress(&Delay::Delay_GUI_Juce<Delay::eDelayModelType_Marrowbay>::Create),
                       QVR_eProcPtr_EffectGUI);
    effect->AddCategory(QVR_eCategory_Delay);
    return err;
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    effect->AddControlMIDINode(QVR_FourCC("MRBM"), 0, cName, 1);
    Ferrow::Plugin_Config mono = MakePlugInConfig(false);
    const int32_t monoResult = GetPlugInDescription(effect, mono);
    Ferrow::Plugin_Config stereo = MakePlugInConfig(true);
    const int32_t stereoResult = GetPlugInDescription(effect, stereo);

    effect->AddName("Marrowbay");
    effect->AddName("Marrowby");
    effect->AddName("Mrb");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, cPageTable);

    const int32_t result = (monoResult == QVR_SUCCESS && stereoResult == QVR_SUCCESS)
                               ? collection->AddEffect(cEffectID, effect)
                               : (monoResult | stereoResult);
    collection->AddPackageName(cName);
    return result;
}
} // namespace Omdrel
