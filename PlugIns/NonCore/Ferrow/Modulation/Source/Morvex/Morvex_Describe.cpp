/*
 * Describes the phaser to the host as one effect with a MIDI node and two configurations, mono and
 * stereo. Each configuration has three components, one per rate family, and each component
 * declares the same context fields plus the process procedure for its block length.
 * GetEffectDescriptions calls GetPlugInDescription once per configuration. GetPlugInDescription
 * hands the three DescribeAlgComponent instantiations to Delay::DescribeComponents. Error codes
 * are OR-ed up the chain, and the effect joins the collection only when both configurations
 * succeeded.
 */
#include "Morvex_Describe.h"

#include "Morvex_Algorithm.h"
#include "Morvex_Parameters.h"

#include "Delay_Description.h"
#include "GUI/Modulation_GUI_Icon.h"
#include "GUI/Modulation_GUI_Juce.h"

#include "QVRAlgorithmContext.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"

namespace Morvex
{
namespace
{
constexpr const char* cName = "Pellory";
constexpr uint32_t cDataInPortType = 1;
constexpr int32_t cPrivateDataOption = 1;

// One row per rate family, in the same order as the describers array in GetPlugInDescription. The
// first row is also passed to both configurations.
constexpr Delay::SComponentFigures cComponents[3] = {
    {4, 3175, 370, "Morvex_AlgEntry48"},
    {5, 5835, 380, "Morvex_AlgEntry96"},
    {6, 10820, 390, "Morvex_AlgEntry192"},
};
} // namespace

template <int B, int M>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry)
{
    // Results are OR-ed together, so any failing call leaves err nonzero, although several
    // different codes can blend into one value.
    int32_t err = QVR_SUCCESS;
    const auto step = [&err](int32_t result, int32_t line)
    {
        err |= result;
        Delay::ReportIfFailed(err, "QVR_SUCCESS == err", line);
    };
    // The first three fields skip the per-step report. Their errors still reach the final check
    // after the procedures are added.
    err |= component.AddAudioIn(kFieldInputs);
    err |= component.AddAudioOut(kFieldOutputs);
    err |= component.AddAudioBufferLength(kFieldBufferLength);
    // Field numbers follow EMorvexField, so the host's pointer-sized fields line up with
    // SMorvexAlg_Context's members.
    step(component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldMix, sizeof(float), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldCoefs, sizeof(SMrvxPhaserCoefs), cDataInPortType), __LINE__);
    // The host allocates 156 bytes per instance, the size of SMrvxPhaserState, and
    // Morvex_Parameters::ResetFieldData fills them.
    step(component.AddPrivateData(kFieldState, sizeof(SMrvxPhaserState), cPrivateDataOption), __LINE__);
    // B selects the block length of the native process function, and M is passed to the shared
    // code as the component's rate mask.
    const int32_t result = Delay::AddComponentProcedures(
        component, config, M, QVR_AsNativeProcessProc<SMorvexAlg_Context, &Morvex_Process<B>>(),
        acceleratorEntry);
    // A null-object result is returned on its own, without being merged into err or reported.
    if (result == QVR_ERROR_NULL_OBJECT)
        return result;
    err |= result;
    Delay::ReportIfFailed(err, "err == 0", __LINE__);
    return err;
}

// The pairs (16, 3), (32, 12) and (64, 48) are matched by index with the rows of cComponents
// through the describers array.
template int32_t DescribeAlgComponent<16, 3>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                             const char*);
template int32_t DescribeAlgComponent<32, 12>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                              const char*);
template int32_t DescribeAlgComponent<64, 48>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                              const char*);

int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config)
{
    // A null effect and a refused descriptor both give the null-object error before any component
    // is described.
    QVR_IComponentDescriptor* component = effect != nullptr ? effect->NewComponentDescriptor() : nullptr;
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    constexpr Delay::ComponentDescriber describers[3] = {
        &DescribeAlgComponent<16, 3>, &DescribeAlgComponent<32, 12>, &DescribeAlgComponent<64, 48>};
    return Delay::DescribeComponents(*effect, *component, config, cComponents, describers);
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddControlMIDINode(QVR_FourCC("PLYM"), 0, cName, 1);

    // Mono and stereo use the same component table. The boolean selects stereo, and each
    // configuration gets its own four codes.
    Ferrow::Plugin_Config mono = Delay::MakePlugInConfig("Phsr", {"PlyA", "Mvxr", "Mvxt", "Mvxu"}, false,
                                                         MrvxPhsrDynLib, cComponents[0]);
    Ferrow::Plugin_Config stereo = Delay::MakePlugInConfig("Phsr", {"Ply2", "Mvx2", "Mv2t", "Mv2u"}, true,
                                                           MrvxPhsrDynLib, cComponents[0]);
    const int32_t monoResult = GetPlugInDescription(effect, mono);
    Delay::ReportIfFailed(monoResult, "QVR_SUCCESS == err", __LINE__);
    const int32_t stereoResult = GetPlugInDescription(effect, stereo);
    Delay::ReportIfFailed(monoResult | stereoResult, "QVR_SUCCESS == err", __LINE__);

    effect->AddName("Pellory");
    effect->AddName("Pellry");
    effect->AddName("Ply");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, "Pel_Lory_PageTable.xml");
    effect->AddProcPtr(Delay::ProcAddress(&Morvex_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(
        Delay::ProcAddress(&Modulation::Modulation_GUI_Juce<Modulation::eModulationModelType_Morvex>::Create),
        QVR_eProcPtr_EffectGUI);
    effect->AddProcPtr(
        Delay::ProcAddress(&Modulation::Modulation_GUI_Icon<Modulation::eModulationModelType_Morvex>::Create),
        QVR_eProcPtr_EffectGUIIcon);
    effect->AddCategory(QVR_eCategory_Modulation);
    // Both configurations' results, so that a failed stereo configuration is reported too.
    const int32_t result = monoResult | stereoResult;
    if (result == QVR_SUCCESS)
        collection->AddEffect(cEffectID, effect);
    // The package name is added even when the effect was not, so a failed description still
    // registers the package.
    collection->AddPackageName(cName);
    return result;
}
} // namespace Morvex
