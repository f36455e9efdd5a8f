/*
 * Describes the effect to the host and tells it how to run it. GetEffectDescriptions hands
 * Delay::DescribeEffect the identity, the plug-in describer, and a mono and a stereo
 * configuration. GetPlugInDescription fills one configuration by pairing each row of cComponents
 * with the describer at the same index, then adds the create procedures, the category and the
 * meters. Each describer declares its component's fields: audio in and out, buffer length, the
 * bypass port and three coefficient ports sized as their records, three private blocks and meters.
 * It then adds the native and accelerator procedures.
 */
#include "Sarnoc_Describe.h"

#include "Sarnoc_AlgContext.h"
#include "Sarnoc_Algorithm.h"
#include "Sarnoc_Parameters.h"

#include "Delay_Description.h"
#include "Delay_Parameters.h"
#include "GUI/Delay_GUI_Juce.h"

#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"

namespace Sarnoc
{
namespace
{
constexpr const char* cAcceleratorLibrary = "SarnocAlg.dll";
constexpr const char* cPageTable = "Quintle_Levy_PageTable.xml";
constexpr const char* cName = "Quintlevy";
constexpr uint32_t cDataInPortType = 1;

/** The host's native process procedure for blocks of B: the host hands the range of context pointers. */
template <int B> void NativeProcess(void* const* begin, void* const* end) noexcept
{
    // The host passes the range as untyped pointers. They are cast back to context pointers and
    // processed with this component's block length.
    Sarnoc_AlgorithmProcessFunction<B>(reinterpret_cast<SSarnoc_Alg_Context* const*>(begin),
                                       reinterpret_cast<SSarnoc_Alg_Context* const*>(end));
}

// There is one row per sample-rate family, in the same order as the describers in
// GetPlugInDescription (blocks 16, 32, 64). The first row also supplies the configuration's
// figures.
constexpr Delay::SComponentFigures cComponents[3] = {
    {4, 15555, 1085, "Sarnoc_AlgEntry48"},
    {5, 22795, 635, "Sarnoc_AlgEntry96"},
    {6, 36830, 1120, "Sarnoc_AlgEntry192"},
};
} // namespace

Ferrow::Plugin_Config MakePlugInConfig(bool stereo)
{
    static constexpr Delay::SConfigurationIDs cMono = {"Qntl", "SRNr", "SRNt", "SRNu"},
                                              cStereo = {"Qnt2", "SRN2", "Qn2t", "SR2u"};
    return Delay::MakePlugInConfig("Srnp", stereo ? cStereo : cMono, stereo, cAcceleratorLibrary,
                                   cComponents[0]);
}

// The rate masks 3, 12 and 48 of the three instantiations occupy disjoint bit pairs, so no rate
// bit is claimed by two components.
template <int tBlock, int tOversampling, int tRateMask>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry)
{
    using Family = SSarnocFamily<tBlock>;
    static_assert(tOversampling == Family::cOversampleFactor, "the component's oversampling is its family's");

    int32_t err = QVR_SUCCESS;
    // Results are OR-ed into err, so any non-zero code from a step stays set through the later
    // steps and is returned at the end.
    err |= component.AddAudioIn(kFieldInputs);
    err |= component.AddAudioOut(kFieldOutputs);
    err |= component.AddAudioBufferLength(kFieldBufferLength);
    Delay::ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType);
    err |= component.AddDataInPort(kFieldCoefsMixGain, sizeof(SSarnocCoefsMixGain), cDataInPortType);
    err |= component.AddDataInPort(kFieldCoefsChorusNoise, sizeof(SSarnocCoefsChorusNoise), cDataInPortType);
    err |= component.AddDataInPort(kFieldCoefsDelayTime, sizeof(SSarnocCoefsDelayTime), cDataInPortType);
    Delay::ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddPrivateData(kFieldRing, static_cast<int32_t>(cSarnocRingBytes), 2);
    err |= component.AddPrivateData(kFieldState, static_cast<int32_t>(cSarnocStateBytes), 0);
    // The up/down block differs per family. ResetFieldData checks a reset block against the same
    // per-family size, chosen by the current block length.
    err |= component.AddPrivateData(kFieldUpDown, static_cast<int32_t>(Family::cUpDownBytes), 0);
    Delay::ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddMeters(kFieldMeters, Delay::cMeterIDs, kNumMeters);
    Delay::ReportIfFailed(err, "QVR_SUCCESS == err", __LINE__);

    err |=
        Delay::AddComponentProcedures(component, config, tRateMask, &NativeProcess<tBlock>, acceleratorEntry);
    return err;
}

template int32_t DescribeAlgComponent<16, 4, 3>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                                const char*);
template int32_t DescribeAlgComponent<32, 2, 12>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                                 const char*);
template int32_t DescribeAlgComponent<64, 1, 48>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                                 const char*);

int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config)
{
    QVR_IComponentDescriptor* component = effect != nullptr ? effect->NewComponentDescriptor() : nullptr;
    // With no effect or no component descriptor, nothing is described and the null-object code is
    // returned.
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    constexpr Delay::ComponentDescriber describers[3] = {
        &DescribeAlgComponent<16, 4, 3>, &DescribeAlgComponent<32, 2, 12>, &DescribeAlgComponent<64, 1, 48>};
    const int32_t err = Delay::DescribeComponents(*effect, *component, config, cComponents, describers);

    // The procedures and the category are added even when describing the components failed; that
    // failure is still returned in err.
    effect->AddProcPtr(Delay::ProcAddress(&Sarnoc_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(Delay::ProcAddress(&Delay::Delay_GUI_Juce<Delay::eDelayModelType_Quintlevy>::Create),
                       QVR_eProcPtr_EffectGUI);
    effect->AddCategory(QVR_eCategory_Delay);
    // A meter failure replaces any earlier result with the null-object code.
    if (Delay::AddMeters(*effect) != QVR_SUCCESS)
        return QVR_ERROR_NULL_OBJECT;
    return err;
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    static constexpr Delay::SEffectIdentity cIdentity = {
        cEffectID, {"Quintlevy", "Quintl", "Qnt"}, cName, cPageTable, QVR_FourCC("QNTM"), cName};
    return Delay::DescribeEffect(collection, cIdentity, &GetPlugInDescription, MakePlugInConfig(false),
                                 MakePlugInConfig(true));
}
} // namespace Sarnoc
