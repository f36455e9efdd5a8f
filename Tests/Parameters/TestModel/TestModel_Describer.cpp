// The test model's bundle: one effect, one stereo component whose context record carries the two
// coefficient ports and the private block of TestModel_Parameters, and its create procedure 0.
#include "Ferrow_GetEffectDescriptions.h"
#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"
#include "TestModel_Parameters.h"

namespace
{
// The per-instance context the native procedure reads; each pointer belongs to the field its
// comment names.
struct STestModelContext
{
    float** mInputs;                  // eFieldAudioIn
    float** mOutputs;                 // eFieldAudioOut
    int32_t* mBufferLength;           // eFieldBufferLength
    const int32_t* mBypass;           // eFieldBypass
    const TestModel::SRecord* mCoefs; // eFieldRecord
    TestModel::SState* mState;        // eFieldState
};

/** Output = input * gain / 10, or the input itself while bypassed. */
void TestModelProcess(STestModelContext* const* begin, STestModelContext* const* end) noexcept
{
    // Each pointer between begin and end is one instance's context, and every instance is
    // processed in turn.
    for (auto it = begin; it != end; ++it)
    {
        const STestModelContext& c = **it;
        // A plain gain of 7.3 gives a factor of 0.73; any nonzero bypass gives unity, so the input
        // passes through.
        const float gain = *c.mBypass ? 1.0f : c.mCoefs->mGain / 10.0f;
        // Exactly two channels of mBufferLength samples each are processed, matching the stereo
        // input and output stem formats.
        for (int ch = 0; ch < 2; ++ch)
            for (int32_t i = 0; i < *c.mBufferLength; ++i)
                c.mOutputs[ch][i] = c.mInputs[ch][i] * gain;
    }
}

int32_t DescribeComponent(QVR_IComponentDescriptor* component)
{
    int32_t err = component->AddAudioIn(TestModel::eFieldAudioIn);
    err |= component->AddAudioOut(TestModel::eFieldAudioOut);
    err |= component->AddAudioBufferLength(TestModel::eFieldBufferLength);
    err |= component->AddDataInPort(TestModel::eFieldBypass, sizeof(int32_t), 0);
    err |= component->AddDataInPort(TestModel::eFieldRecord, sizeof(TestModel::SRecord), 0);
    err |= component->AddPrivateData(TestModel::eFieldState, sizeof(TestModel::SState), 0);
    // Failures from the field calls are OR-ed together, so only the fact of an error survives; the
    // exact code is lost.
    QVR_ASSERT(err == 0);

    QVR_IPropertyMap* map = component->NewPropertyMap();
    // Without a property map there is no procedure to add, so the component is left with its
    // fields only.
    if (!map)
        return QVR_ERROR_NULL_OBJECT;
    // The map errors keep accumulating into err, so one failing property makes the whole
    // description fail.
    err |= map->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr")));
    err |= map->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(QVR_FourCC("TsPm")));
    err |= map->AddProperty(QVR_eProperty_60, 1);
    err |= map->AddProperty(QVR_eProperty_InputStemFormat, QVR_eStemFormat_Stereo);
    err |= map->AddProperty(QVR_eProperty_OutputStemFormat, QVR_eStemFormat_Stereo);
    err |= map->AddProperty(QVR_eProperty_SampleRateMask, 0x7FFFFFFF);
    err |= map->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(QVR_FourCC("TpSn")));
    err |= component->AddProcessProc_Native(QVR_AsNativeProcessProc<STestModelContext, &TestModelProcess>(),
                                            map, nullptr, nullptr, nullptr);
    // Added to the map after it has been handed to AddProcessProc_Native.
    err |= map->AddProperty(QVR_eProperty_AudioBufferLength, 4);
    QVR_ASSERT(QVR_SUCCESS == err);
    return err;
}
} // namespace

int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection)
{
    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    if (!effect)
        return QVR_ERROR_NULL_OBJECT;
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (!component)
        return QVR_ERROR_NULL_OBJECT;
    // The component is added to the effect only if it was described without error.
    int32_t result = DescribeComponent(component);
    if (result == QVR_SUCCESS)
        result = effect->AddComponent(component);
    // The create procedure, category and name are attached whatever the component result was.
    effect->AddProcPtr(reinterpret_cast<void*>(&TestModel::TestModel_Parameters::Create),
                       QVR_eProcPtr_EffectParameters);
    effect->AddCategory(QVR_eCategory_Delay);
    effect->AddName("Parameter Model");
    // The effect is added to the collection only if everything before succeeded; the manufacturer
    // name and package version are set either way, and the first error is returned.
    if (result == QVR_SUCCESS)
        result = collection->AddEffect("com.example.test.parametermodel", effect);
    collection->SetManufacturerName("Tolbren");
    collection->SetPackageVersion(1);
    return result;
}
