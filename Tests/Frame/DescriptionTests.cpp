// The description wrappers against hosts that lack interfaces or versions; the AddProcessProc route for hosts
// without it; property-map duplication and the stem-format check.
#include "DescriptionFixture.h"

#include "QVR_IDescriptionHost.h"
#include "QVR_IFeatureInfo.h"
#include "QVR_Results.h"
#include "QVR_VEffectDescriptor.h"
#include "YCBIdentifiers.h"

#include <functional>
#include <string>

using FrameTest::Withholding;
using FrameTest::Wrappers;

namespace
{
// Short name for the buffer-length property, which the route tests expect on the accelerator
// procedure's properties but not on the native one's.
const QVR_EProperty P54 = QVR_eProperty_AudioBufferLength;
// The test procedures' addresses as untyped pointers, so that map values and host records can be
// compared by identity.
const void* const cProc = reinterpret_cast<const void*>(&FrameTest::TestProc);
const void* const cInit = reinterpret_cast<const void*>(&FrameTest::TestInit);

// One row of the missing-interface table: the generated test name, the interface the host
// withholds, a call made through the wrappers, and the result that call must give.
struct SMissingCase
{
    const char* name;
    _ycbUID withheld;
    std::function<int32_t(Wrappers&)> call;
    int32_t expected;
};

class MissingHostInterface : public ::testing::TestWithParam<SMissingCase>
{
};

// A failing case must be answered by the wrapper alone, so the host's call log has to stay empty.
// A succeeding case may reach the host, so its calls are not checked.
TEST_P(MissingHostInterface, AnswersNullObjectOrUnimplementedWithoutCallingTheHost)
{
    Wrappers w(Withholding({GetParam().withheld}));
    // Building the wrappers talks to the host, so the log is cleared to count only the calls made
    // by the case itself.
    w.Log().ClearCalls();
    EXPECT_EQ(GetParam().call(w), GetParam().expected);
    if (GetParam().expected != QVR_SUCCESS)
    {
        EXPECT_TRUE(w.Log().Calls().empty());
    }
}

// Withholding a first version gives NULL_OBJECT for every method of that object. Withholding a
// later version gives UNIMPLEMENTED only for that version's methods: EffectNameWithoutV2 shows a
// first-version method still succeeding. The null-effect row shows that AddEffect refuses the null
// argument itself.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, MissingHostInterface,
    ::testing::Values(
        SMissingCase{"CollectionManufacturer", IID_IQVRCollectionV1,
                     [](Wrappers& w) { return w.collection->SetManufacturerName("Tolbren"); },
                     QVR_ERROR_NULL_OBJECT},
        SMissingCase{"CollectionAddEffect", IID_IQVRCollectionV1,
                     [](Wrappers& w) { return w.collection->AddEffect("id", w.effect); },
                     QVR_ERROR_NULL_OBJECT},
        SMissingCase{"CollectionAddNullEffect",
                     {},
                     [](Wrappers& w) { return w.collection->AddEffect("id", nullptr); },
                     QVR_ERROR_NULL_OBJECT},
        SMissingCase{"EffectName", IID_IQVREffectDescriptorV1,
                     [](Wrappers& w) { return w.effect->AddName("Echo"); }, QVR_ERROR_NULL_OBJECT},
        SMissingCase{"EffectMIDINode", IID_IQVREffectDescriptorV2,
                     [](Wrappers& w) { return w.effect->AddControlMIDINode(1, 0, "Echo", 1); },
                     QVR_ERROR_UNIMPLEMENTED},
        SMissingCase{"EffectNameWithoutV2", IID_IQVREffectDescriptorV2,
                     [](Wrappers& w) { return w.effect->AddName("Echo"); }, QVR_SUCCESS},
        SMissingCase{"ComponentAudioIn", IID_IQVRComponentDescriptorV1,
                     [](Wrappers& w) { return w.component->AddAudioIn(0); }, QVR_ERROR_NULL_OBJECT},
        SMissingCase{"ComponentAddProcessProc", IID_IQVRComponentDescriptorV1,
                     [](Wrappers& w) { return w.component->AddProcessProc(w.map, nullptr, 0); },
                     QVR_ERROR_NULL_OBJECT},
        SMissingCase{"ComponentTemporaryData", IID_IQVRComponentDescriptorV2,
                     [](Wrappers& w) { return w.component->AddTemporaryData(3, 64); },
                     QVR_ERROR_UNIMPLEMENTED},
        SMissingCase{"MapAddProperty", IID_IQVRPropertyMapV1,
                     [](Wrappers& w) { return w.map->AddProperty(QVR_eProperty_ProductID, 1); },
                     QVR_ERROR_NULL_OBJECT},
        SMissingCase{"MapIDArray", IID_IQVRPropertyMapV2,
                     [](Wrappers& w)
                     { return w.map->AddPropertyWithIDArray(QVR_eProperty_ProductID, nullptr, 0); },
                     QVR_ERROR_UNIMPLEMENTED},
        SMissingCase{"MapOtherPointer", IID_IQVRPropertyMapV3,
                     [](Wrappers& w)
                     { return w.map->AddPointerProperty(static_cast<QVR_EProperty>(43), cProc); },
                     QVR_ERROR_UNIMPLEMENTED}),
    [](const auto& info) { return std::string(info.param.name); });

// Without map version 3, pointer properties stay in the wrapper. A second add for the same
// property replaces the first, so the read gives cInit. An unset property reads false, and so does
// a read with a null out pointer.
TEST(PropertyMapWithoutVersion3, KeepsTheProcessPointersLocally)
{
    Wrappers w(Withholding({IID_IQVRPropertyMapV3}));
    EXPECT_EQ(w.map->AddPointerProperty(QVR_eProperty_NativeProcessProc, cProc), QVR_SUCCESS);
    EXPECT_EQ(w.map->AddPointerProperty(QVR_eProperty_NativeProcessProc, cInit), QVR_SUCCESS); // replaces
    const void* value = nullptr;
    EXPECT_TRUE(w.map->GetPointerProperty(QVR_eProperty_NativeProcessProc, &value));
    EXPECT_EQ(value, cInit);
    EXPECT_FALSE(w.map->GetPointerProperty(QVR_eProperty_NativeInitProc, &value));
    EXPECT_FALSE(w.map->GetPointerProperty(QVR_eProperty_NativeProcessProc, nullptr));
}

// Two things are needed to make a map: a host, and the host's component factory. If the
// property-map component alone is withheld, a wrapper is still made, but it has no host object and
// refuses adds with NULL_OBJECT.
TEST(PropertyMapCreation, NeedsAHostWithAFactory)
{
    EXPECT_EQ(QVR_VPropertyMap::Create(nullptr), nullptr);
    Wrappers noFactory(Withholding({IID_IYCBComponentFactory}));
    EXPECT_EQ(noFactory.map, nullptr);
    EXPECT_EQ(noFactory.collection->NewPropertyMap(), nullptr);

    Wrappers noMaps(Withholding({QVRCompID_QVRPropertyMap}));
    ASSERT_NE(noMaps.map, nullptr); // a wrapper without a host map
    EXPECT_EQ(noMaps.map->GetIUnknown(), nullptr);
    EXPECT_EQ(noMaps.map->AddProperty(QVR_eProperty_ProductID, 1), QVR_ERROR_NULL_OBJECT);
}

// ---- AddProcessProc on hosts whose component descriptor lacks it

/** Fills a map the way a component describer does: native (13), accelerator (15) and their procedures. */
void FillProcessMap(QVR_IPropertyMap* map, bool native, bool accelerator, bool bufferLength)
{
    // The manufacturer ID is always set, so the map is never empty even when no procedure kind is
    // chosen.
    map->AddProperty(QVR_eProperty_ManufacturerID, 11);
    if (native)
    {
        map->AddProperty(QVR_eProperty_NativePlugInID, 13);
        map->AddPointerProperty(QVR_eProperty_NativeProcessProc, cProc);
        map->AddPointerProperty(QVR_eProperty_NativeInitProc, cInit);
    }
    if (accelerator)
    {
        map->AddProperty(QVR_eProperty_AcceleratorPlugInID, 15);
        // The accelerator procedure is described by a library name and an entry name, stored as
        // pointers to string literals.
        map->AddPointerProperty(QVR_eProperty_TIDLLFileName, "Echo.dll");
        map->AddPointerProperty(QVR_eProperty_TIProcessProc, "Echo_Process");
    }
    // Buffer length 5 is what the accelerator procedure's properties must carry afterwards.
    if (bufferLength)
        map->AddProperty(P54, 5);
}

// Every host here withholds component-descriptor version 3, so the frame has to assemble
// AddProcessProc from other calls. The parameter decides whether the maps keep their pointers on
// the host or in the wrapper.
class ProcessProcRoute : public ::testing::TestWithParam<bool> // whether the property maps have version 3
{
  protected:
    QVRHost::HostConfig Host() const
    {
        auto config = Withholding({IID_IQVRComponentDescriptorV3});
        if (!GetParam())
            config.withheld.push_back(IID_IQVRPropertyMapV3);
        return config;
    }
};

// A map holding both kinds gives two procedures, native first. The buffer length is dropped from
// the native one and kept on the accelerator one. The out array gets the two IDs, then a 0
// terminator; ids[3] keeps its 99, so nothing is written past the terminator.
TEST_P(ProcessProcRoute, RegistersNativeWithoutTheBufferLengthAndAcceleratorWithIt)
{
    Wrappers w(Host());
    FillProcessMap(w.map, true, true, true);
    uint32_t ids[4] = {99, 99, 99, 99};
    ASSERT_EQ(w.component->AddProcessProc(w.map, ids, 4), QVR_SUCCESS);

    const auto& procs = w.HostComponent().procs;
    ASSERT_EQ(procs.size(), 2u);
    EXPECT_EQ(procs[0].kind, QVRHost::ProcessProcRecord::Kind::Native);
    EXPECT_EQ(reinterpret_cast<const void*>(procs[0].process), cProc);
    EXPECT_EQ(reinterpret_cast<const void*>(procs[0].init), cInit);
    EXPECT_EQ(procs[0].background, nullptr);
    EXPECT_FALSE(procs[0].properties.Has(P54));
    EXPECT_TRUE(procs[0].properties.Has(QVR_eProperty_NativePlugInID));
    EXPECT_EQ(procs[1].kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
    EXPECT_EQ(procs[1].library, "Echo.dll");
    EXPECT_EQ(procs[1].entry, "Echo_Process");
    EXPECT_EQ(procs[1].properties.Integer(P54), 5);
    EXPECT_EQ(ids[0], procs[0].id);
    EXPECT_EQ(ids[1], procs[1].id);
    EXPECT_EQ(ids[2], 0u);
    EXPECT_EQ(ids[3], 99u);
    EXPECT_TRUE(w.Log().Assertions().empty());
}

// Two procedures need three slots: two IDs plus the terminator. With only two slots the call fails
// with ARGUMENT_BUFFER_OVERFLOW, and no slot is written.
TEST_P(ProcessProcRoute, AnOutArrayWithoutRoomForTheTerminatorIsLeftUntouched)
{
    Wrappers w(Host());
    FillProcessMap(w.map, true, true, false);
    uint32_t ids[2] = {99, 99};
    EXPECT_EQ(w.component->AddProcessProc(w.map, ids, 2), QVR_ERROR_ARGUMENT_BUFFER_OVERFLOW);
    EXPECT_EQ(ids[0], 99u);
    EXPECT_EQ(ids[1], 99u);
}

// With only the accelerator, the single ID and its terminator fill the two slots exactly.
TEST_P(ProcessProcRoute, AnAcceleratorOnlyMapRegistersOneProcedure)
{
    Wrappers w(Host());
    FillProcessMap(w.map, false, true, false);
    uint32_t ids[2] = {99, 99};
    ASSERT_EQ(w.component->AddProcessProc(w.map, ids, 2), QVR_SUCCESS);
    ASSERT_EQ(w.HostComponent().procs.size(), 1u);
    EXPECT_EQ(w.HostComponent().procs[0].kind, QVRHost::ProcessProcRecord::Kind::Accelerator);
    EXPECT_EQ(ids[0], w.HostComponent().procs[0].id);
    EXPECT_EQ(ids[1], 0u);
}

// The map has plugin IDs but no procedure values. Two procedures are still registered, the first
// with a null process. One trace line is written per missing value, in the order native process,
// library, entry; the missing init procedure is not traced. A null out array with size 0 is
// accepted.
TEST_P(ProcessProcRoute, AMissingProcedureIsTracedAndRegisteredAsNull)
{
    Wrappers w(Host());
    w.map->AddProperty(QVR_eProperty_ConfigurationPlugInID, 14);
    w.map->AddProperty(QVR_eProperty_AcceleratorPlugInID, 15);
    ASSERT_EQ(w.component->AddProcessProc(w.map, nullptr, 0), QVR_SUCCESS);

    ASSERT_EQ(w.HostComponent().procs.size(), 2u);
    EXPECT_EQ(w.HostComponent().procs[0].process, nullptr);
    const auto trace = w.Log().TraceLines();
    ASSERT_EQ(trace.size(), 3u);
    const std::string head = "QVR_VComponentDescriptor: ManuallyAddProcessProcs() - no value found for ";
    EXPECT_EQ(trace[0].text, head + "QVR_eProperty_NativeProcessProc");
    EXPECT_EQ(trace[1].text, head + "QVR_eProperty_TIDLLFileName");
    EXPECT_EQ(trace[2].text, head + "QVR_eProperty_TIProcessProc");
    for (const auto& line : trace)
        EXPECT_EQ(line.priority, 0x08000000);
}

INSTANTIATE_TEST_SUITE_P(Maps, ProcessProcRoute, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "MapV3" : "MapWithoutV3"; });

// When the host offers version 3, the frame forwards the map in a single AddProcessProc call
// instead of assembling it. The log is cleared after filling, so the map's own adds are not
// counted.
TEST(ProcessProcRouteWithVersion3, GoesToTheHostInOneCall)
{
    Wrappers w;
    FillProcessMap(w.map, true, true, true);
    w.Log().ClearCalls();
    uint32_t ids[3] = {};
    ASSERT_EQ(w.component->AddProcessProc(w.map, ids, 3), QVR_SUCCESS);
    ASSERT_EQ(w.Log().Calls().size(), 1u);
    EXPECT_EQ(w.Log().Calls()[0].operation, "AddProcessProc");
    EXPECT_EQ(w.HostComponent().procs.size(), 2u);
}

// Integers are stored at 9, 10, 40, 51, 404 and 405, each at twice its number. Only 10 through 404
// are copied, giving {10,20}, {40,80}, {51,102}, {404,808}. The TIProcessProc pointer is dropped
// because the integer at 40 is set on the same number, and an integer is copied in preference to a
// pointer.
TEST(DuplicatePropertyMap, CopiesNumbers10To404PreferringIntegersOverPointers)
{
    Wrappers w;
    for (int32_t number : {9, 10, 40, 51, 404, 405})
        w.map->AddProperty(static_cast<QVR_EProperty>(number), number * 2);
    w.map->AddPointerProperty(QVR_eProperty_NativeProcessProc, cProc);
    w.map->AddPointerProperty(QVR_eProperty_TIProcessProc, "shadowed by the integer 40");

    QVR_IPropertyMap* copy = w.component->DuplicatePropertyMap(w.map);
    ASSERT_NE(copy, nullptr);
    const auto copied = Wrappers::HostSideOf(copy);
    EXPECT_EQ(copied.integers, (std::map<int32_t, int32_t>{{10, 20}, {40, 80}, {51, 102}, {404, 808}}));
    EXPECT_EQ(copied.pointers, (std::map<int32_t, const void*>{{QVR_eProperty_NativeProcessProc, cProc}}));
}

// ---- stem formats on hosts without a description host

struct SStemCase
{
    // The stem-format value to add.
    int32_t value;
    // Whether the host offers the description host.
    bool descriptionHost;
    // The result expected from the add.
    int32_t expected;
};

class StemFormatCheck : public ::testing::TestWithParam<SStemCase>
{
};

// The add must give the expected result for both the input and the output stem format. The host
// map must hold the property exactly when the add succeeds, so a refused value never reaches the
// host.
TEST_P(StemFormatCheck, OnlyKnownFormatsPassWhenNoDescriptionHostCanCheckThem)
{
    Wrappers w(GetParam().descriptionHost ? QVRHost::HostConfig{} : Withholding({IID_IQVRDescriptionHostV1}));
    for (QVR_EProperty property : {QVR_eProperty_InputStemFormat, QVR_eProperty_OutputStemFormat})
    {
        EXPECT_EQ(w.map->AddProperty(property, GetParam().value), GetParam().expected);
        EXPECT_EQ(Wrappers::HostSideOf(w.map).Has(property), GetParam().expected == QVR_SUCCESS);
    }
}

// Without a description host, the named formats and the two values with a set high word pass,
// while 0x000D0000 and 0xFFFE0000 are refused with PROPERTY_UNDEFINED. With a description host,
// 0x000D0000 passes, so the wrapper's own check applies only when nothing else can check the
// value.
INSTANTIATE_TEST_SUITE_P(Formats, StemFormatCheck,
                         ::testing::Values(SStemCase{QVR_eStemFormat_Stereo, false, QVR_SUCCESS},
                                           SStemCase{QVR_eStemFormat_Mono, false, QVR_SUCCESS},
                                           SStemCase{QVR_eStemFormat_7_1_DTS, false, QVR_SUCCESS},
                                           SStemCase{static_cast<int32_t>(0xFF9C0000u), false, QVR_SUCCESS},
                                           SStemCase{static_cast<int32_t>(0xFFFF0000u), false, QVR_SUCCESS},
                                           SStemCase{0x000D0000, false, QVR_ERROR_PROPERTY_UNDEFINED},
                                           SStemCase{static_cast<int32_t>(0xFFFE0000u), false,
                                                     QVR_ERROR_PROPERTY_UNDEFINED},
                                           SStemCase{0x000D0000, true, QVR_SUCCESS},
                                           SStemCase{QVR_eStemFormat_Stereo, true, QVR_SUCCESS}));

// The same refused value is accepted on a property that is not a stem format.
TEST(StemFormatCheck, OtherPropertiesAreNotChecked)
{
    Wrappers w(Withholding({IID_IQVRDescriptionHostV1}));
    EXPECT_EQ(w.map->AddProperty(QVR_eProperty_ProductID, 0x000D0000), QVR_SUCCESS);
}

// ---- what the host keeps

TEST(ComponentDescription, TheHostKeepsACopyAtEachAddComponent)
{
    // The first AddComponent records one field. Clear and two new fields do not change that
    // record, and the second add records two fields; so each add stores the descriptor's contents
    // at that moment.
    Wrappers w;
    w.component->AddAudioIn(0);
    ASSERT_EQ(w.effect->AddComponent(w.component), QVR_SUCCESS);
    w.component->Clear();
    w.component->AddAudioIn(0);
    w.component->AddAudioOut(1);
    ASSERT_EQ(w.effect->AddComponent(w.component), QVR_SUCCESS);
    ASSERT_EQ(w.collection->AddEffect("com.example.echo", w.effect), QVR_SUCCESS);

    const auto& effect =
        QVRHost::EffectDescriptor::From(static_cast<QVR_VEffectDescriptor*>(w.effect)->GetIUnknown())
            ->Record();
    ASSERT_EQ(effect.components.size(), 2u);
    EXPECT_EQ(effect.components[0].fields.size(), 1u);
    EXPECT_EQ(effect.components[1].fields.size(), 2u);
}

TEST(DescriptionHost, FeaturesComeFromTheHostAndItsAbsenceGivesNull)
{
    // The host is configured with one feature, at support level 2, with property 100 set to 7.
    constexpr _ycbUID cFeature = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};
    QVRHost::HostConfig config;
    config.features.push_back({cFeature, {2, {{100, 7}}}});
    Wrappers w(config);
    ASSERT_NE(w.collection->DescriptionHost(), nullptr);
    EXPECT_NE(w.collection->HostDefinition(), nullptr);

    // The acquired feature info, and the property map taken from it, are owned and deleted by the
    // test through unique_ptr.
    std::unique_ptr<QVR_IFeatureInfo> info(
        w.collection->DescriptionHost()->AcquireFeatureProperties(cFeature));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->ID(), cFeature);
    QVR_ESupportLevel level = 0;
    EXPECT_EQ(info->SupportLevel(level), QVR_SUCCESS);
    EXPECT_EQ(level, 2);
    std::unique_ptr<QVR_IPropertyMap> properties(info->AcquireProperties());
    ASSERT_NE(properties, nullptr);
    int32_t value = 0;
    EXPECT_TRUE(properties->GetProperty(static_cast<QVR_EProperty>(100), &value));
    EXPECT_EQ(value, 7);

    // A feature the host was not given yields null rather than an empty info.
    const _ycbUID unknownFeature = {1, 2, 3, {}};
    EXPECT_EQ(w.collection->DescriptionHost()->AcquireFeatureProperties(unknownFeature), nullptr);

    Wrappers without(Withholding({IID_IQVRDescriptionHostV1}));
    EXPECT_EQ(without.collection->DescriptionHost(), nullptr);
}
} // namespace
