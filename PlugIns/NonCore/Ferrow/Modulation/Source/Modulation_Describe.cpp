/*
 * Fills the host's description objects for a modulation model. DescribeModel creates the effect
 * descriptor and adds its MIDI node, then calls DescribeEffect. DescribeEffect builds and adds the
 * component through the model's own describer, which uses CDescriptionSteps for the shared frame
 * fields and property maps. Failures are reported as assertions but do not stop the later steps.
 */
#include "Modulation_Describe.h"

#include "QVRDescriptionTypes.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

namespace Modulation
{
namespace
{
// Reports a nonzero code through the host's assertion handler under the given source name and
// line.
void ReportIfFailed(int32_t err, const char* source, int32_t line)
{
    if (err != QVR_SUCCESS)
        QVR_CHostServices::HandleAssertFailure(source, line, "QVR_SUCCESS == err",
                                               QVR_CHostServices::cAssertFlags);
}
} // namespace

void CDescriptionSteps::operator()(int32_t result, int32_t line)
{
    // ORing means that once any step fails, mError stays nonzero, so every later step reports
    // again.
    mError |= result;
    // The accumulated error is reported, not just this step's result.
    ReportIfFailed(mError, mSource, line);
}

void CDescriptionSteps::FrameFields(QVR_IComponentDescriptor& component)
{
    // Fields 0 to 4 match the order of SFrameContext. Ports 3 and 4 carry the int32 bypass and the
    // float 1 - Mix packets.
    constexpr uint32_t cDataInPortType = 1;
    (*this)(component.AddAudioIn(0), __LINE__);
    (*this)(component.AddAudioOut(1), __LINE__);
    (*this)(component.AddAudioBufferLength(2), __LINE__);
    (*this)(component.AddDataInPort(3, sizeof(int32_t), cDataInPortType), __LINE__);
    (*this)(component.AddDataInPort(4, sizeof(float), cDataInPortType), __LINE__);
}

QVR_IPropertyMap* CDescriptionSteps::NewMap(QVR_IComponentDescriptor& component, uint32_t productID,
                                            int32_t inputStems, int32_t outputStems, uint32_t nativeID,
                                            uint32_t configurationID)
{
    // If no map is given, nothing is added and mError is left unchanged.
    QVR_IPropertyMap* map = component.NewPropertyMap();
    if (map == nullptr)
        return nullptr;
    CDescriptionSteps& step = *this;
    // Each property result is ORed into the running error and reported with its own line.
    step(map->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr"))), __LINE__);
    step(map->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(productID)), __LINE__);
    step(map->AddProperty(QVR_eProperty_60, 1), __LINE__);
    step(map->AddProperty(QVR_eProperty_InputStemFormat, inputStems), __LINE__);
    step(map->AddProperty(QVR_eProperty_OutputStemFormat, outputStems), __LINE__);
    step(map->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(nativeID)), __LINE__);
    // A configuration identifier of 0 means the property is left out.
    if (configurationID != 0)
        step(map->AddProperty(QVR_eProperty_ConfigurationPlugInID, static_cast<int32_t>(configurationID)),
             __LINE__);
    return map;
}

int32_t DescribeEffect(QVR_IEffectDescriptor* effect, const SModelDescription& model)
{
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (component == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // Clears the fresh descriptor before the model's describer fills it.
    component->Clear();
    int32_t err = model.mDescribeComponent(*component);
    // The component is added to the effect only when describing it succeeded.
    if (err == QVR_SUCCESS)
        err = effect->AddComponent(component);
    // Reports either a describe failure or a failure to add the component.
    ReportIfFailed(err, model.mSource, __LINE__);

    // Names, page table, category and procedures are added even when the component failed.
    for (const char* name : model.mNames)
        effect->AddName(name);
    effect->AddResourceInfo(QVR_eResourceType_PageTable, model.mPageTable);
    effect->AddCategory(QVR_eCategory_Modulation);
    effect->AddProcPtr(model.mCreateParameters, QVR_eProcPtr_EffectParameters);
    effect->AddProcPtr(model.mCreateEditor, QVR_eProcPtr_EffectGUI);
    // The icon procedure is optional; the parameters and editor procedures are always added.
    if (model.mCreateIcon != nullptr)
        effect->AddProcPtr(model.mCreateIcon, QVR_eProcPtr_EffectGUIIcon);
    return err;
}

int32_t DescribeModel(QVR_ICollection* collection, const SModelDescription& model)
{
    // A null collection is treated the same way as a collection that gives no descriptor.
    QVR_IEffectDescriptor* effect = collection != nullptr ? collection->NewDescriptor() : nullptr;
    if (effect == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    // The MIDI node is named with the model's long name, before the effect is described.
    effect->AddControlMIDINode(model.mMIDINode, 0, model.mName, 1);
    int32_t result = DescribeEffect(effect, model);
    // The effect reaches the collection only when its description returned success.
    if (result == QVR_SUCCESS)
        result = collection->AddEffect(model.mEffectID, effect);
    // The package name is added whatever the result was.
    collection->AddPackageName(model.mName);
    return result;
}
} // namespace Modulation
