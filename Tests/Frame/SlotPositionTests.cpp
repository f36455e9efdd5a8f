// Every host operation the frame calls arrives at the position the host's interface gives it: the stand-in
// records the slot each call arrived on, measured from the compiler's operation tables.
#include "DescriptionFixture.h"

#include "QVR_IDescriptionHost.h"
#include "QVR_IFeatureInfo.h"
#include "QVR_IHostServices.h"
#include "QVR_Results.h"

#include <functional>
#include <string>

using FrameTest::Wrappers;

namespace
{
// The feature that each test registers in the host config, and the one that the last three cases
// ask the description host about, so that the host has an entry to answer with.
constexpr _ycbUID cFeature = {0xFEA70001, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

// One expected arrival: the interface and operation names that the host log records, the slot the
// call must land on, and a callable that drives the frame into making that call.
struct SSlotCase
{
    const char* interfaceName;
    const char* operation;
    // Slots count from 0. For most interfaces below, the first listed operation sits at 3; host
    // services V1 starts at 4.
    int slot;
    // Receives the Wrappers so it can reach the component, effect, collection and map. The
    // host-services cases ignore it and call static members instead.
    std::function<void(Wrappers&)> call;
};

class HostSlots : public ::testing::TestWithParam<SSlotCase>
{
};

// Each matching log entry is checked, not just the first, so an operation that is logged twice
// must arrive correctly both times. Log entries with other operation names are ignored.
TEST_P(HostSlots, TheFrameCallArrivesAtItsPosition)
{
    QVRHost::HostConfig config;
    config.features.push_back({cFeature, {}});
    Wrappers w(config);
    // Clearing drops whatever building `w` logged, so only calls made by the case's callable are
    // examined.
    w.Log().ClearCalls();
    GetParam().call(w);
    const auto calls = w.Log().Calls();
    // An empty log means nothing reached the host at all. Stopping here keeps that failure apart
    // from "the wrong operation arrived".
    ASSERT_FALSE(calls.empty());
    bool found = false;
    for (const auto& call : calls)
    {
        // Skips the other calls a case makes on the way. For example, the SupportLevel case also
        // logs AcquireFeatureProperties, which does not count against it.
        if (call.operation != GetParam().operation)
            continue;
        found = true;
        EXPECT_EQ(call.interfaceName, GetParam().interfaceName);
        EXPECT_EQ(call.slot, GetParam().slot);
    }
    // Without this check, a case whose operation never arrived would pass, because the loop's
    // expectations would never run.
    EXPECT_TRUE(found) << GetParam().operation << " never reached the host";
}

// Two meter IDs, matching the count of 2 passed to AddMeters. Namespace storage keeps the array
// alive for the duration of the call.
const uint32_t cMeters[] = {1, 2};
// A single triad, passed by address with a count of 1.
const QVR_SPlugInIdentifierTriad cTriad = {1, 2, 3};

// Each versioned interface continues the numbering of the one before it: property map V1 holds
// 3–5, V2 holds 6–7 and V3 holds 8–9. The effect descriptor's V2 starts at 11, after V1 ends at
// 10, and the component descriptor's V2 and V3 take 19 and 20, after V1 ends at 18.
std::vector<SSlotCase> Cases()
{
    using Q = QVR_EProperty;
    return {
        {"IYCBComponentFactory", "CreateComponent", 3, [](Wrappers& w) { w.component->NewPropertyMap(); }},
        {"QVR_IYCBHostServices_V1", "Trace", 4, [](Wrappers&) { QVR_CHostServices::Trace(1, "t"); }},
        {"QVR_IYCBHostServices_V2", "StackTrace", 5,
         [](Wrappers&) { QVR_CHostServices::Get()->StackTrace(1, 2, "s"); }},
        {"QVR_IYCBHostServices_V3", "HandleAssertFailure", 6,
         [](Wrappers&) { QVR_CHostServices::HandleAssertFailure("f", 1, "n", 1); }},
        {"QVR_IYCBCollection", "AddEffect", 7, [](Wrappers& w) { w.collection->AddEffect("e", w.effect); }},
        {"QVR_IYCBCollection", "SetManufacturerName", 8,
         [](Wrappers& w) { w.collection->SetManufacturerName("m"); }},
        {"QVR_IYCBCollection", "AddPackageName", 9, [](Wrappers& w) { w.collection->AddPackageName("p"); }},
        {"QVR_IYCBCollection", "SetPackageVersion", 10,
         [](Wrappers& w) { w.collection->SetPackageVersion(1); }},
        {"QVR_IYCBCollection", "SetProperties", 11, [](Wrappers& w) { w.collection->SetProperties(w.map); }},
        {"QVR_IYCBEffectDescriptor_V1", "AddComponent", 3,
         [](Wrappers& w) { w.effect->AddComponent(w.component); }},
        {"QVR_IYCBEffectDescriptor_V1", "AddName", 4, [](Wrappers& w) { w.effect->AddName("n"); }},
        {"QVR_IYCBEffectDescriptor_V1", "AddCategory", 5, [](Wrappers& w) { w.effect->AddCategory(16); }},
        {"QVR_IYCBEffectDescriptor_V1", "AddCategoryBypassParameter", 6,
         [](Wrappers& w) { w.effect->AddCategoryBypassParameter(16, "Byp"); }},
        {"QVR_IYCBEffectDescriptor_V1", "AddProcPtr", 7,
         [](Wrappers& w) { w.effect->AddProcPtr(reinterpret_cast<void*>(&FrameTest::TestProc), 0); }},
        {"QVR_IYCBEffectDescriptor_V1", "SetProperties", 8,
         [](Wrappers& w) { w.effect->SetProperties(w.map); }},
        {"QVR_IYCBEffectDescriptor_V1", "AddResourceInfo", 9,
         [](Wrappers& w) { w.effect->AddResourceInfo(1, "x"); }},
        {"QVR_IYCBEffectDescriptor_V1", "AddMeterDescription", 10,
         [](Wrappers& w) { w.effect->AddMeterDescription(1, "In", w.map); }},
        {"QVR_IYCBEffectDescriptor_V2", "AddControlMIDINode", 11,
         [](Wrappers& w) { w.effect->AddControlMIDINode(1, 0, "n", 1); }},
        {"QVR_IYCBComponentDescriptor_V1", "Clear", 3, [](Wrappers& w) { w.component->Clear(); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddReservedField", 4,
         [](Wrappers& w) { w.component->AddReservedField(0, 1); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddAudioIn", 5, [](Wrappers& w) { w.component->AddAudioIn(0); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddAudioOut", 6,
         [](Wrappers& w) { w.component->AddAudioOut(1); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddAudioBufferLength", 7,
         [](Wrappers& w) { w.component->AddAudioBufferLength(2); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddSampleRate", 8,
         [](Wrappers& w) { w.component->AddSampleRate(3); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddClock", 9, [](Wrappers& w) { w.component->AddClock(3); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddSideChainIn", 10,
         [](Wrappers& w) { w.component->AddSideChainIn(3); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddDataInPort", 11,
         [](Wrappers& w) { w.component->AddDataInPort(3, 16, 0); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddAuxOutputStem", 12,
         [](Wrappers& w) { w.component->AddAuxOutputStem(3, 1, "aux"); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddPrivateData", 13,
         [](Wrappers& w) { w.component->AddPrivateData(4, 64, 0); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddDmaInstance", 14,
         [](Wrappers& w) { w.component->AddDmaInstance(5, QVR_IDma::eMode_Scatter); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddMIDINode", 15,
         [](Wrappers& w) { w.component->AddMIDINode(5, 0, "m", 1); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddProcessProc_Native", 16,
         [](Wrappers& w)
         { w.component->AddProcessProc_Native(&FrameTest::TestProc, w.map, nullptr, nullptr, nullptr); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddProcessProc_TI", 17,
         [](Wrappers& w) { w.component->AddProcessProc_TI("l", "e", w.map, nullptr, nullptr, nullptr); }},
        {"QVR_IYCBComponentDescriptor_V1", "AddMeters", 18,
         [](Wrappers& w) { w.component->AddMeters(6, cMeters, 2); }},
        {"QVR_IYCBComponentDescriptor_V2", "AddTemporaryData", 19,
         [](Wrappers& w) { w.component->AddTemporaryData(7, 32); }},
        {"QVR_IYCBComponentDescriptor_V3", "AddProcessProc", 20,
         [](Wrappers& w) { w.component->AddProcessProc(w.map, nullptr, 0); }},
        {"QVR_IYCBPropertyMap_V1", "GetProperty", 3,
         [](Wrappers& w)
         {
             int32_t v = 0;
             // The int32 out parameter only gives GetProperty a place to write. Only where the
             // call arrives is checked, not what it returns.
             w.map->GetProperty(Q(12), &v);
         }},
        {"QVR_IYCBPropertyMap_V1", "AddProperty", 4, [](Wrappers& w) { w.map->AddProperty(Q(12), 1); }},
        {"QVR_IYCBPropertyMap_V1", "RemoveProperty", 5, [](Wrappers& w) { w.map->RemoveProperty(Q(12)); }},
        {"QVR_IYCBPropertyMap_V2", "AddPropertyWithIDArray", 6,
         [](Wrappers& w) { w.map->AddPropertyWithIDArray(Q(20), &cTriad, 1); }},
        {"QVR_IYCBPropertyMap_V2", "GetPropertyWithIDArray", 7,
         [](Wrappers& w)
         {
             const QVR_SPlugInIdentifierTriad* ids = nullptr;
             uint32_t count = 0;
             // Each case builds fresh Wrappers, so this lookup of property 20 does not see the
             // triad added by the AddPropertyWithIDArray case.
             w.map->GetPropertyWithIDArray(Q(20), &ids, &count);
         }},
        {"QVR_IYCBPropertyMap_V3", "GetPointerProperty", 8,
         [](Wrappers& w)
         {
             const void* p = nullptr;
             w.map->GetPointerProperty(Q(36), &p);
         }},
        {"QVR_IYCBPropertyMap_V3", "AddPointerProperty", 9,
         [](Wrappers& w) { w.map->AddPointerProperty(Q(39), "l"); }},
        {"QVR_IYCBDescriptionHost", "AcquireFeatureProperties", 3,
         [](Wrappers& w) { delete w.collection->DescriptionHost()->AcquireFeatureProperties(cFeature); }},
        {"QVR_IYCBFeatureInfo", "SupportLevel", 3,
         [](Wrappers& w)
         {
             // The feature info belongs to the caller. unique_ptr deletes it once SupportLevel has
             // run, just as the AcquireFeatureProperties case deletes its result at once.
             std::unique_ptr<QVR_IFeatureInfo> info(
                 w.collection->DescriptionHost()->AcquireFeatureProperties(cFeature));
             // Filled in through the reference. Its value is not checked.
             QVR_ESupportLevel level = 0;
             info->SupportLevel(level);
         }},
        {"QVR_IYCBFeatureInfo", "AcquireProperties", 4,
         [](Wrappers& w)
         {
             std::unique_ptr<QVR_IFeatureInfo> info(
                 w.collection->DescriptionHost()->AcquireFeatureProperties(cFeature));
             // AcquireProperties hands back an owned object, which is deleted immediately. The
             // test only looks at where the call arrived.
             delete info->AcquireProperties();
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Interfaces, HostSlots, ::testing::ValuesIn(Cases()),
                         [](const auto& info)
                         {
                             // The test name is whatever follows the first '_' in the interface
                             // name, then "_" and the operation. "QVR_IYCBCollection" with
                             // AddEffect gives "IYCBCollection_AddEffect". "IYCBComponentFactory"
                             // has no '_', so find returns npos, npos + 1 wraps to 0, and the
                             // whole name is kept. The two SetProperties cases stay distinct as
                             // "IYCBCollection_SetProperties" and
                             // "IYCBEffectDescriptor_V1_SetProperties".
                             return std::string(info.param.interfaceName)
                                        .substr(std::string(info.param.interfaceName).find('_') + 1) +
                                    "_" + info.param.operation;
                         });
} // namespace
