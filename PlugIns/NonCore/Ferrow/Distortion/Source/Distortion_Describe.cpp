/*
 * Describes one distortion model to the host. DescribeModel makes an effect descriptor, adds the
 * MIDI node and builds the plug-in configuration. DescribeComponentsAndMeters then registers two
 * meters and three components, one per rate family, reusing a single component descriptor and
 * rewriting the configuration before each. A DescribeAlgComponent instantiation fills each
 * component: audio fields, data-in ports, private fields and meters in a fixed order, then the
 * process procedures. Failures are ORed together and reported to the host while description
 * carries on, and the effect joins the collection only when every component succeeded.
 */
#include "Distortion_Describe.h"

#include "Distortion_AlgContext.h"

#include "Ferrow_DescribeProcs.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"
#include "QVRDescriptionTypes.h"

#include <string>

namespace Distortion
{
// Index i here pairs with cMeters[i], so the output meter comes first and the input meter second;
// AddMeters receives this whole array.
const uint32_t cMeterIDs[2] = {QVR_FourCC("mtLO"), QVR_FourCC("mtLI")};

namespace
{
constexpr QVR_EDataInPortType cDataInPortType = 1;
constexpr int32_t cMono = 1; // channel format
constexpr uint32_t cPrivateDataOption = 1;

/** Reports a failed description step the way every describer does, then carries on. */
void ReportIfFailed(int32_t err, const char* expression, int32_t line)
{
    // Only a failure is reported. The caller keeps its error code and decides what to skip.
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, line, expression,
                                               QVR_CHostServices::cAssertFlags);
}

// One row per rate family: the block-length code written into the shared configuration, the suffix
// appended to the accelerator entry stem, and the describer instantiation.
struct SComponentForm
{
    int32_t mBufferLengthCode;
    const char* mEntrySuffix;
    int32_t (*mDescribe)(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&, const char*,
                         const SModelIdentity&);
};
// Row i uses model.mComponents[i]. In each row B times F is 64 (16x4, 32x2, 64x1), and the third
// template argument is passed on as the sample-rate mask.
constexpr SComponentForm cComponentForms[3] = {
    {4, "48", &DescribeAlgComponent<16, 4, 3>},
    {5, "96", &DescribeAlgComponent<32, 2, 12>},
    {6, "192", &DescribeAlgComponent<64, 1, 48>},
};

struct SMeter
{
    const char* mName;
    int32_t mType; // property 200: 1 output, 0 input
};
constexpr SMeter cMeters[2] = {{"Left Output", 1}, {"Left Input", 0}};

/** Step 4 and 5 of the model describer: the component descriptor and the meters. 0 or -20004. */
int32_t DescribeComponentsAndMeters(QVR_IEffectDescriptor& effect, Ferrow::Plugin_Config& config,
                                    const SModelIdentity& model)
{
    // This one descriptor is cleared and refilled for each of the three forms.
    QVR_IComponentDescriptor* component = effect.NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    for (int i = 0; i < 2; ++i)
    {
        QVR_IPropertyMap* meter = effect.NewPropertyMap();
        // Returning here means no component is described; the meters made before this point stay
        // registered.
        if (meter == nullptr)
            return QVR_ERROR_NULL_OBJECT;
        meter->AddProperty(QVR_eProperty_MeterType, cMeters[i].mType);
        meter->AddProperty(QVR_eProperty_MeterOrientation, 0);
        effect.AddMeterDescription(cMeterIDs[i], cMeters[i].mName, meter);
    }

    int32_t err = QVR_SUCCESS;
    for (int i = 0; i < 3; ++i)
    {
        const SComponentForm& form = cComponentForms[i];
        component->Clear();
        // The configuration is shared and changed in place, so DescribeProcessProcs sees this
        // component's block-length code and cycle counts. MakePlugInConfig seeded it with
        // component 0's counts.
        config.mBufferLengthCode = form.mBufferLengthCode;
        config.mCycleCount1 = model.mComponents[i].mCycleCount1;
        config.mCycleCount2 = model.mComponents[i].mCycleCount2;
        // The entry name is the model's stem followed by "48", "96" or "192", one per form.
        const std::string entry = std::string(model.mAcceleratorEntryStem) + form.mEntrySuffix;
        err |= form.mDescribe(*component, config, entry.c_str(), model);
        // Once a component has failed, the later ones are still described but no longer added.
        if (err == QVR_SUCCESS)
            err = effect.AddComponent(component);
        ReportIfFailed(err, "QVR_SUCCESS == err", __LINE__);
    }

    // The create procedures and the category are added even when a component failed.
    effect.AddProcPtr(model.mCreateParameters, QVR_eProcPtr_EffectParameters);
    effect.AddProcPtr(model.mCreateEditor, QVR_eProcPtr_EffectGUI);
    effect.AddCategory(QVR_eCategory_Distortion);
    return err;
}
} // namespace

// Aggregate initialisation: the values must follow the member order of Ferrow::Plugin_Config.
// Input and output are both mono, and the last two values are component 0's cycle counts.
Ferrow::Plugin_Config MakePlugInConfig(const SModelIdentity& model)
{
    return {QVR_FourCC("Tlbr"),
            model.mProductID,
            model.mConfigurationPlugInID,
            model.mNativePlugInID,
            model.mAcceleratorPlugInID,
            model.mSparePlugInID,
            cMono,
            cMono,
            0,
            model.mAcceleratorLibrary,
            nullptr,
            nullptr,
            0,
            model.mComponents[0].mCycleCount1,
            model.mComponents[0].mCycleCount2};
}

template <int B, int F, int M>
int32_t DescribeAlgComponent(QVR_IComponentDescriptor& component, const Ferrow::Plugin_Config& config,
                             const char* entryName, const SModelIdentity& model)
{
    // With <16, 4, 3>, 16 * 4 = 64 = cOversampledBlock; a row whose product differs will not
    // compile.
    static_assert(B * F == cOversampledBlock, "every component lifts its blocks to 64 samples");

    int32_t err = QVR_SUCCESS;
    err |= component.AddAudioIn(kFieldInputs);
    err |= component.AddAudioOut(kFieldOutputs);
    err |= component.AddAudioBufferLength(kFieldBufferLength);
    ReportIfFailed(err, "err == 0", __LINE__);

    // The model's packets follow at kFirstModelField + p. StateField() is 5 + mPacketCount, so two
    // packets put the state field at 7.
    err |= component.AddDataInPort(kFieldMasterBypass, sizeof(int32_t), cDataInPortType);
    err |= component.AddDataInPort(kFieldDryWeight, sizeof(float), cDataInPortType);
    for (int32_t p = 0; p < model.mPacketCount; ++p)
        err |= component.AddDataInPort(kFirstModelField + p, model.mPacketBytes[p], cDataInPortType);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddPrivateData(model.StateField(), static_cast<int32_t>(model.mStateBytes),
                                    cPrivateDataOption);
    // The up/down field's size depends only on the block length B.
    err |= component.AddPrivateData(model.UpDownField(), static_cast<int32_t>(UpDownFieldBytes(B)),
                                    cPrivateDataOption);
    ReportIfFailed(err, "err == 0", __LINE__);

    err |= component.AddMeters(model.MetersField(), cMeterIDs, kNumMeters);
    ReportIfFailed(err, "QVR_SUCCESS == err", __LINE__);

    // B selects the model's process procedure: 16 gives index 0, 32 gives 1, 64 gives 2, matching
    // the row order of cComponentForms. The error code accumulated so far is handed on.
    return Ferrow::DescribeProcessProcs(component, config, M,
                                        model.mComponents[B == 16   ? 0
                                                          : B == 32 ? 1
                                                                    : 2]
                                            .mProcess,
                                        entryName, err);
}

// Explicit instantiations let other translation units, which see only the header's declaration,
// link to these three forms.
template int32_t DescribeAlgComponent<16, 4, 3>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                                const char*, const SModelIdentity&);
template int32_t DescribeAlgComponent<32, 2, 12>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                                 const char*, const SModelIdentity&);
template int32_t DescribeAlgComponent<64, 1, 48>(QVR_IComponentDescriptor&, const Ferrow::Plugin_Config&,
                                                 const char*, const SModelIdentity&);

int32_t DescribeModel(QVR_ICollection* collection, const SModelIdentity& model)
{
    // A null collection is treated the same as a descriptor that could not be made.
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    effect->AddControlMIDINode(model.mMIDINodeID, 0, model.mMIDINodeName, 1);
    Ferrow::Plugin_Config config = MakePlugInConfig(model);
    // The result is held back so that names and the page table are still added after a failure.
    int32_t result = DescribeComponentsAndMeters(*effect, config, model);

    for (const char* name : model.mNames)
        if (name != nullptr)
            effect->AddName(name);
    effect->AddResourceInfo(QVR_eResourceType_PageTable, model.mPageTable);

    // The temporary identifier string, made from the prefix and the model's suffix, lives until
    // the end of this full expression, so c_str() stays valid during AddEffect.
    if (result == QVR_SUCCESS)
        result =
            collection->AddEffect((std::string(cEffectIDPrefix) + model.mEffectIDSuffix).c_str(), effect);
    // Package names are added whatever the result; null entries such as an absent second name are
    // skipped.
    for (const char* package : model.mPackageNames)
        if (package != nullptr)
            collection->AddPackageName(package);
    return result;
}
} // namespace Distortion
