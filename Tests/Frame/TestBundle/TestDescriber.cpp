// The category describer of the test bundles: one effect with one stereo configuration described in the
// family's pattern, unless QVR_TEST_DESCRIBER asks for another scenario:
//   "fail:<code>"  the model describer returns <code> before touching the collection
//   "throw-std"    a standard exception leaves the describer
//   "throw-int"    a plain int leaves the describer
//   "throw-any"    a frame exception that is not a result error leaves the describer
//   "empty-ptr"    an empty host-interface holder is dereferenced
//   "no-effect"    every step succeeds but no effect is added (the result is 0)
#include "CYCBUnknown.h"
#include "Ferrow_GetEffectDescriptions.h"
#include "Ferrow_PluginConfig.h"
#include "QVRAlgorithmContext.h"
#include "QVR_CHostServices.h"
#include "QVR_Exception.h"
#include "QVR_ICollection.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"
#include "YCBPtr.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#ifndef QVR_TEST_EFFECT_NAME
#error "QVR_TEST_EFFECT_NAME names the test effect"
#endif

namespace
{
/** The context record of the test algorithm. */
struct STestContext
{
    // The number after each field is the index DescribeComponent gives the matching port, from
    // AddAudioIn(0) through AddMeters(5, …). The field order and those indices have to change
    // together.
    float** mInputs;        // 0
    float** mOutputs;       // 1
    int32_t* mBufferLength; // 2
    // A percentage: TestProcess divides it by 100, so 50 halves the signal and 150 multiplies it
    // by 1.5.
    const int32_t* mGain;   // 3: data-in port, one int32 (percent)
    void* mState;           // 4: private data
    float** mMeters;        // 5: two meters
};

// The byte size handed to AddPrivateData for index 4.
constexpr int32_t cPrivateDataSize = 64;
// Used twice: by AddMeters with a count of 2, and by the meter descriptions, where index 0 is
// named "Input" and index 1 "Output".
constexpr uint32_t cMeterIDs[] = {QVR_FourCC("mtLI"), QVR_FourCC("mtLO")};

/** Output = input * gain% on both channels. */
void TestProcess(STestContext* const* begin, STestContext* const* end) noexcept
{
    // Each context in [begin, end) is processed on its own. Exactly two channels are used, to
    // match the stereo stem formats in DescribeModel.
    for (auto it = begin; it != end; ++it)
    {
        const STestContext& c = **it;
        const float gain = static_cast<float>(*c.mGain) / 100.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int32_t i = 0; i < *c.mBufferLength; ++i)
                c.mOutputs[ch][i] = c.mInputs[ch][i] * gain;
    }
}

/** The object the parameter-object create procedure hands out in this bundle. */
class CTestObject final : public CYCBUnknown
{
};

IYCBUnknown* CreateTestObject()
{
    // Registered by DescribeConfiguration as the effect-parameters procedure, so each call hands
    // out a new CTestObject's inner unknown.
    return (new CTestObject())->GetInnerUnknown();
}

std::string Scenario()
{
    const char* scenario = std::getenv("QVR_TEST_DESCRIBER");
    // An unset variable becomes the empty string, which matches no scenario, so the default
    // description runs.
    return scenario ? scenario : "";
}

int32_t DescribeComponent(QVR_IComponentDescriptor* component, const Ferrow::Plugin_Config& config,
                          const char* entryName)
{
    // The following steps use `|=`, so any nonzero code keeps err nonzero. Two different codes can
    // OR into a third value, so only zero versus nonzero is meaningful.
    int32_t err = component->AddAudioIn(0);
    QVR_ASSERT(err == 0);
    err |= component->AddAudioOut(1);
    QVR_ASSERT(err == 0);
    err |= component->AddAudioBufferLength(2);
    QVR_ASSERT(err == 0);
    err |= component->AddDataInPort(3, sizeof(int32_t), 0);
    QVR_ASSERT(err == 0);
    err |= component->AddPrivateData(4, cPrivateDataSize, 0);
    QVR_ASSERT(err == 0);
    err |= component->AddMeters(5, cMeterIDs, 2);
    QVR_ASSERT(err == 0);

    // One map serves both process procedures. The native one is registered after the first seven
    // properties; the four accelerator properties are then added to the same map before
    // AddProcessProc_TI.
    QVR_IPropertyMap* map = component->NewPropertyMap();
    if (!map)
        return QVR_ERROR_NULL_OBJECT;
    err |= map->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(config.mManufacturerID));
    err |= map->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(config.mProductID));
    err |= map->AddProperty(QVR_eProperty_60, 1);
    err |= map->AddProperty(QVR_eProperty_InputStemFormat, config.mInputStemFormat);
    err |= map->AddProperty(QVR_eProperty_OutputStemFormat, config.mOutputStemFormat);
    err |= map->AddProperty(QVR_eProperty_SampleRateMask, 3);
    err |= map->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(config.mNativePlugInID));
    err |= component->AddProcessProc_Native(QVR_AsNativeProcessProc<STestContext, &TestProcess>(), map,
                                            nullptr, nullptr, nullptr);
    err |= map->AddProperty(QVR_eProperty_AcceleratorPlugInID,
                            static_cast<int32_t>(config.mAcceleratorPlugInID));
    err |= map->AddProperty(QVR_eProperty_AudioBufferLength, config.mBufferLengthCode);
    err |= map->AddProperty(QVR_eProperty_AcceleratorCycleCount1, config.mCycleCount1);
    err |= map->AddProperty(QVR_eProperty_AcceleratorCycleCount2, config.mCycleCount2);
    err |= component->AddProcessProc_TI(config.mAcceleratorLibraryName, entryName, map, nullptr, nullptr,
                                        nullptr);
    QVR_ASSERT(err == 0);
    return err;
}

int32_t DescribeConfiguration(QVR_IEffectDescriptor* effect, Ferrow::Plugin_Config& config)
{
    QVR_IComponentDescriptor* component = effect->NewComponentDescriptor();
    if (!component)
        return QVR_ERROR_NULL_OBJECT;
    component->Clear();
    // Set on the caller's config before DescribeComponent, which reads these fields into the map.
    config.mBufferLengthCode = 4;
    config.mCycleCount1 = 100;
    config.mCycleCount2 = 200;
    int32_t err = DescribeComponent(component, config, "TestEffect_Process");
    // The component is added to the effect only when every step of its description returned 0.
    if (err == 0)
        err = effect->AddComponent(component);
    QVR_ASSERT(QVR_SUCCESS == err);

    // The two meter descriptions store their index under property 200. Their results are not
    // checked; only the configuration's err is returned.
    for (size_t i = 0; i < 2; ++i)
    {
        QVR_IPropertyMap* meter = effect->NewPropertyMap();
        if (!meter)
            return QVR_ERROR_NULL_OBJECT;
        meter->AddProperty(static_cast<QVR_EProperty>(200), static_cast<int32_t>(i));
        meter->AddProperty(static_cast<QVR_EProperty>(201), 0);
        effect->AddMeterDescription(cMeterIDs[i], i == 0 ? "Input" : "Output", meter);
    }
    effect->AddProcPtr(reinterpret_cast<void*>(&CreateTestObject), QVR_eProcPtr_EffectParameters);
    effect->AddCategory(QVR_eCategory_Delay);
    return err;
}

int32_t DescribeModel(QVR_ICollection* collection)
{
    const std::string scenario = Scenario();
    // rfind at position 0 tests for the "fail:" prefix. strtol reads from the sixth character in
    // base 10: "fail:-3" returns -3, and "fail:" or "fail:x" returns 0, still before the
    // collection is touched.
    if (scenario.rfind("fail:", 0) == 0)
        return static_cast<int32_t>(std::strtol(scenario.c_str() + 5, nullptr, 10));
    if (scenario == "throw-std")
        throw std::runtime_error("describer gave up");
    if (scenario == "throw-int")
        throw 7;
    if (scenario == "throw-any")
        throw QVR::Exception::Any("describer failed", "DescribeModel", "12");
    if (scenario == "empty-ptr")
    {
        YCBPtr<IYCBUnknown> empty;
        empty->AddRef();
    }

    QVR_IEffectDescriptor* effect = collection->NewDescriptor();
    if (!effect)
        return QVR_ERROR_NULL_OBJECT;
    effect->AddControlMIDINode(QVR_FourCC("Test"), 0, QVR_TEST_EFFECT_NAME, 1);

    // Zero-initialised, so any field not set below stays 0.
    Ferrow::Plugin_Config config{};
    config.mManufacturerID = QVR_FourCC("Tlbr");
    config.mProductID = QVR_FourCC("Test");
    config.mConfigurationPlugInID = 0;
    config.mNativePlugInID = QVR_FourCC("TsSn");
    config.mAcceleratorPlugInID = QVR_FourCC("TsSa");
    config.mSixthPlugInID = QVR_FourCC("TsSu");
    config.mInputStemFormat = QVR_eStemFormat_Stereo;
    config.mOutputStemFormat = QVR_eStemFormat_Stereo;
    config.mAcceleratorLibraryName = "TestEffect.dll";
    const int32_t configResult = DescribeConfiguration(effect, config);

    effect->AddName(QVR_TEST_EFFECT_NAME);
    effect->AddName("Test");
    effect->AddResourceInfo(QVR_eResourceType_PageTable, "TestEffectPages.xml");
    // The effect is added only when the configuration succeeded and the scenario is not
    // "no-effect". Otherwise the configuration's code, or 0 for "no-effect", is returned.
    int32_t result = configResult;
    if (configResult == 0 && scenario != "no-effect")
        result = collection->AddEffect("com.example.test." QVR_TEST_EFFECT_NAME, effect);
    collection->AddPackageName("Test Package");
    return result;
}
} // namespace

// Manufacturer name and package version are set even when DescribeModel returns an error. They are
// skipped only when an exception leaves DescribeModel.
int32_t Delay_GetEffectDescriptions(QVR_ICollection* collection)
{
    const int32_t result = DescribeModel(collection);
    collection->SetManufacturerName("Tolbren");
    collection->SetPackageVersion(1);
    return result;
}
