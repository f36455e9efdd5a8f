/*
 * Registers the effect with the host as one descriptor carrying three channel configurations.
 * GetEffectDescriptions builds the configurations, and GetPlugInDescription describes each one,
 * through Delay::DescribeComponents, with three rate-family components. Each component gets ports
 * in the field order of SVantor_Alg_Context and the process function for its block size. Errors
 * are ORed together so later steps still run, and the effect is added to the collection only when
 * every configuration succeeded.
 */
#include "Vantor_Describe.h"

#include "Vantor_Algorithm.h"
#include "Vantor_Parameters.h"

#include "Delay_Description.h"
#include "GUI/Modulation_GUI_Juce.h"

#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_Results.h"

namespace Vantor
{
namespace
{
constexpr const char* cName = "Tressly Duo";
constexpr const char* cAcceleratorLibrary = "VantorAlg.dll";
constexpr uint32_t cDataInPortType = 1;

// Each entry pairs by index with the describers array in GetPlugInDescription.
constexpr Delay::SComponentFigures cComponents[3] = {
    {4, 4140, 340, "Vantor_AlgEntry48"},
    {5, 7910, 340, "Vantor_AlgEntry96"},
    {6, 14440, 335, "Vantor_AlgEntry192"},
};

/** A configuration's record with its stem formats; the mono-to-stereo one has no configuration identifier. */
Ferrow::Plugin_Config MakeConfig(int32_t input, int32_t output, const Delay::SConfigurationIDs& ids)
{
    // The flag passed is true only for the value GetEffectDescriptions calls stereo.
    Ferrow::Plugin_Config config =
        Delay::MakePlugInConfig("Chor", ids, output == 0x10002, cAcceleratorLibrary, cComponents[0]);
    config.mInputStemFormat = input;
    config.mOutputStemFormat = output;
    return config;
}
} // namespace

template <int B, int M>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* acceleratorEntry)
{
    // Results are ORed into err, so a single failure leaves it nonzero while the remaining ports
    // are still added. Each failure is reported with its source line.
    int32_t err = QVR_SUCCESS;
    const auto step = [&err](int32_t result, int32_t line)
    {
        err |= result;
        Delay::ReportIfFailed(err, "err == 0", line);
    };
    // The ports are added in the context record's field order, so the host's pointer-sized fields
    // line up with the struct members.
    step(component.AddAudioIn(kFieldInputs), __LINE__);
    step(component.AddAudioOut(kFieldOutputs), __LINE__);
    step(component.AddAudioBufferLength(kFieldBufferLength), __LINE__);
    step(component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldMix, sizeof(float), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldSyncRate, sizeof(SVantorSyncRateCoefs), cDataInPortType), __LINE__);
    step(component.AddDataInPort(kFieldMatrix, sizeof(SVantorMixMatrix), cDataInPortType), __LINE__);
    step(component.AddPrivateData(kFieldState, sizeof(SVantorState), 0), __LINE__);
    const int32_t result = Delay::AddComponentProcedures(
        component, config, M, QVR_AsNativeProcessProc<SVantor_Alg_Context, &Vantor_Process<B>>(),
        acceleratorEntry);
    // A null-object result is returned on its own, without being merged into err or reported.
    if (result == QVR_ERROR_NULL_OBJECT)
        return result;
    err |= result;
    Delay::ReportIfFailed(err, "err == 0", __LINE__);
    return err;
}

template int32_t DescribeAlgComponent<16, 3>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                             const char*);
template int32_t DescribeAlgComponent<32, 12>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                              const char*);
template int32_t DescribeAlgComponent<64, 48>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                              const char*);

int32_t GetPlugInDescription(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config)
{
    // A null effect, or a descriptor that could not be created, returns QVR_ERROR_NULL_OBJECT
    // before anything is registered.
    QVR_IComponentDescriptor* component = effect != nullptr ? effect->NewComponentDescriptor() : nullptr;
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    constexpr Delay::ComponentDescriber describers[3] = {
        &DescribeAlgComponent<16, 3>, &DescribeAlgComponent<32, 12>, &DescribeAlgComponent<64, 48>};
    const int32_t err = Delay::DescribeComponents(*effect, *component, config, cComponents, describers);
    // The parameter and GUI factories are registered even when describing the components failed;
    // err is returned afterwards.
    effect->AddProcPtr(Delay::ProcAddress(&Vantor_Parameters::Create), QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(
        Delay::ProcAddress(&Modulation::Modulation_GUI_Juce<Modulation::eModulationModelType_Vantor>::Create),
        QVR_eProcPtr_EffectGUI);
    effect->AddCategory(QVR_eCategory_Modulation);
    return err;
}

int32_t GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddControlMIDINode(QVR_FourCC("VNTK"), 0, cName, 1);

    constexpr int32_t mono = 1, stereo = 0x10002;
    Ferrow::Plugin_Config configs[3] = {MakeConfig(mono, mono, {"TyCh", "VNTr", "VNTt", "VNTu"}),
                                        MakeConfig(mono, stereo, {"\0\0\0\0", "VN1r", "VN1t", "VN1u"}),
                                        MakeConfig(stereo, stereo, {"TyC2", "VN2r", "VN2t", "VN2u"})};
    int32_t results = QVR_SUCCESS;
    // Each configuration gets its own component descriptor; the results are ORed together.
    for (Ferrow::Plugin_Config& config : configs)
        results |= GetPlugInDescription(effect, config);

    effect->AddName("Tressly Duo");
    effect->AddName("TresslyDu");
    effect->AddName("Ty");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, "Tressly_PageTable.xml");
    // On any failure the effect is not added to the collection, but the package name still is, and
    // the combined error is returned.
    if (results != QVR_SUCCESS)
    {
        collection->AddPackageName("TresslyDuoVoice");
        return results;
    }
    // On success the result of adding the effect is what is returned.
    const int32_t added = collection->AddEffect(cEffectID, effect);
    collection->AddPackageName("TresslyDuoVoice");
    return added;
}
} // namespace Vantor
