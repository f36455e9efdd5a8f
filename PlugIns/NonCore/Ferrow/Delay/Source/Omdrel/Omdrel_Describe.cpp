/*
 * Describes the tape-loop echo to the host. GetEffectDescriptions hands a fixed identity, the
 * per-configuration callback and the mono and stereo configurations to the category's describer.
 * For each configuration, GetPlugInDescription makes one component descriptor and passes it to
 * DescribeComponents together with three figure rows and three DescribeAlgComponent
 * instantiations, one pair per sample-rate family. It then adds meters, the parameter and GUI
 * create procedures and the delay category. Each component declares audio fields, three data-in
 * ports sized by the coefficient records, three private blocks sized by its family, and meters.
 * NativeProcess is the procedure that forwards to the family's process function.
 */
#include "Omdrel_Describe.h"

#include "Omdrel_AlgContext.h"
#include "Omdrel_Algorithm.h"
#include "Omdrel_Parameters.h"

#include "Delay_Description.h"
#include "Delay_Parameters.h"
#include "GUI/Delay_GUI_Juce.h"

#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"

namespace Omdrel
{
namespace
{
constexpr const char* cAcceleratorLibrary = "OmdrelAlg.dll";
constexpr const char* cPageTable = "MB_Marrow_Bay_PageTable.xml";
constexpr const char* cName = "Marrowbay";
// The same port type is used for all three data-in ports.
constexpr uint32_t cDataInPortType = 1;

/** The host's native process procedure for context C: the host hands the range of context pointers. */
template <class C, int tBlock> void NativeProcess(void* const* begin, void* const* end) noexcept
{
    // The host passes untyped context pointers, and each one is reinterpreted as the family's
    // context type.
    Omdrel_AlgorithmProcessFunction<C, tBlock>(reinterpret_cast<C* const*>(begin),
                                               reinterpret_cast<C* const*>(end));
}

// The row order matches the describers array in GetPlugInDescription, and the entry names match
// the family. Row 0 also goes into both channel configurations.
constexpr Delay::SComponentFigures cComponents[3] = {
    {4, 15290, 936, "Omdrel_AlgEntry48"},
    {5, 22821, 1136, "Omdrel_AlgEntry96"},
    {6, 38628, 1667, "Omdrel_AlgEntry192"},
};
} // namespace

Ferrow::Plugin_Config MakePlugInConfig(bool stereo)
{
    static constexpr Delay::SConfigurationIDs cMono = {"Omd1", "OMDr", "OMDt", "OMDu"},
                                              cStereo = {"Omd2", "OMD2", "OM2t", "OM2u"};
    // Mono and stereo differ only in their four identifiers and the stereo flag; both use the
    // first component row.
    return Delay::MakePlugInConfig("Omdp", stereo ? cStereo : cMono, stereo, cAcceleratorLibrary,
                                   cComponents[0]);
}

template <class C, int tBlock, int tOversampling, int tRateMask>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry)
{
    using Family = SOmdrelFamily<C::cMultiple>;
    // This ties each instantiation to its family, so a component can never report a block or
    // oversampling factor its process function does not use.
    static_assert(tBlock == Family::cBlockLength && tOversampling == Family::cOversampleFactor,
                  "the component's block and oversampling are its family's");

    // The results are ORed together, so any failed call leaves err nonzero. ReportIfFailed checks
    // after each group, but the remaining declarations are still made.
    int32_t err = QVR_SUCCESS;
    err |= component.AddAudioIn(kFieldInputs);
    err |= component.AddAudioOut(kFieldOutputs);
    err |= component.AddAudioBufferLength(kFieldBufferLength);
    Delay::ReportIfFailed(err, "err == 0", __LINE__);

    // The bypass port carries a single int32; the two coefficient ports are exactly the size of
    // their records.
    err |= component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType);
    err |= component.AddDataInPort(kFieldCoefsMisc, sizeof(SOmdrelCoefsMisc), cDataInPortType);
    err |= component.AddDataInPort(kFieldCoefsHeadTilt, sizeof(SOmdrelCoefsHeadTilt), cDataInPortType);
    Delay::ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddPrivateData(kFieldDelayLine, static_cast<int32_t>(Family::cDelayLineBytes), 2);
    err |= component.AddPrivateData(kFieldState, static_cast<int32_t>(cOmdrelStateBytes), 0);
    err |= component.AddPrivateData(kFieldUpDown, static_cast<int32_t>(Family::cUpDownBytes), 0);
    Delay::ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddMeters(kFieldMeters, Delay::cMeterIDs, kNumMeters);
    Delay::ReportIfFailed(err, "QVR_SUCCESS == err", __LINE__);

    // The accumulated err is returned together with the procedures' result, so an earlier failure
    // still shows even when this call succeeds.
    err |= Delay::AddComponentProcedures(component, config, tRateMask, &NativeProcess<C, tBlock>,
                                         acceleratorEntry);
    return err;
}

// The rate masks 3, 12 and 48 are disjoint bit pairs, so no two components claim the same bit.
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
    // A null effect and a failed descriptor creation both end here with the null-object error.
    QVR_IComponentDescriptor* component = effect != nullptr ? effect->NewComponentDescriptor() : nullptr;
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    using Describe = Delay::ComponentDescriber;
    // The array must keep the same order as cComponents, because the two are paired by index.
    constexpr Describe describers[3] = {&DescribeAlgComponent<SOmdrel_Alg_Context<1>, 16, 4, 3>,
                                        &DescribeAlgComponent<SOmdrel_Alg_Context<2>, 32, 2, 12>,
                                        &DescribeAlgComponent<SOmdrel_Alg_Context<4>, 64, 1, 48>};
    const int32_t err = Delay::DescribeComponents(*effect, *component, config, cComponents, describers);
    // A meter failure replaces whatever DescribeComponents returned.
    if (Delay::AddMeters(*effect) != QVR_SUCCESS)
        return QVR_ERROR_NULL_OBJECT;

    // The procedures and the category are added even when describing the components failed; that
    // error is still returned.
    effect->AddProcPtr(Delay::ProcAddress(&Omdrel_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(Delay::ProcAddress(&Delay::Delay_GUI_Juce<Delay::eDelayModelType_Marrowbay>::Create),
                       QVR_eProcPtr_EffectGUI);
    effect->AddCategory(QVR_eCategory_Delay);
    return err;
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    static constexpr Delay::SEffectIdentity cIdentity = {
        cEffectID, {"Marrowbay", "Marrowby", "Mrb"}, cName, cPageTable, QVR_FourCC("MRBM"), cName};
    // The mono configuration is made with false and the stereo one with true.
    return Delay::DescribeEffect(collection, cIdentity, &GetPlugInDescription, MakePlugInConfig(false),
                                 MakePlugInConfig(true));
}
} // namespace Omdrel
