// The runtime wrappers forward every operation to the host interface version that holds it and answer
// a fixed result, calling nothing, where the host lacks that version.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QVRHost_HostPageTable.h"
#include "QVRHost_InstanceHost.h"
#include "QVR_CString.h"
#include "QVR_Results.h"
#include "QVR_VAutomationDelegate.h"
#include "QVR_VController.h"
#include "QVR_VPageTable.h"
#include "QVR_VTransport.h"
#include "QVR_VViewContainer.h"
#include "RuntimeFakes.h"
#include "YCBIdentifiers.h"

namespace
{

/** The three wrappers a parameter object makes, on one host object. */
struct Wrappers
{
    // All three wrappers share one host object, so a single InstanceHost records the calls coming
    // from any of them.
    explicit Wrappers(IYCBUnknown* host) : controller(host), automation(host), transport(host) {}
    QVR_VController controller;
    QVR_VAutomationDelegate automation;
    QVR_VTransport transport;
};

// One row of the table: an operation, the host version it needs, the call the host should record,
// and the fallback answer.
struct ForwardCase
{
    std::string name;
    _ycbUID version;      // the host interface version the operation needs
    std::string hostCall; // what the host records
    int32_t without;      // the answer when the host lacks that version
    // Calls the wrapper method with fixed arguments and returns its result.
    std::function<int32_t(Wrappers&)> call;
};

// Every operation the wrappers forward. The version-1 operations of the controller, automation
// delegate and transport answer QVR_ERROR_NULL_OBJECT when their version is withheld; the later
// versions answer QVR_ERROR_UNIMPLEMENTED.
std::vector<ForwardCase> AllForwards()
{
    constexpr int32_t cNoHost = QVR_ERROR_NULL_OBJECT;
    constexpr int32_t cNoVersion = QVR_ERROR_UNIMPLEMENTED;
    // The outputs are static so the lambdas, which capture nothing, can point at them. Only
    // results and recorded calls are checked, never these values.
    static QVR_CString text;
    static float f;
    static int32_t i32;
    static uint32_t u32;
    static int64_t i64;
    static uint8_t u8;
    static bool flag;
    static QVR_EStemFormat format;
    static QVR_EFrameRate frameRate;
    static QVR_EFeetFramesRate feetRate;
    static QVR_CMidiPacket midi;
    // One property with one count, for the SetCycleCount call that passes a length of 1.
    static QVR_EProperty property[1] = {static_cast<QVR_EProperty>(62)};
    static int32_t counts[1] = {100};
    static const uint8_t bytes[4] = {1, 2, 3, 4};
    // Short names for the interface ids the rows refer to.
    const auto& C1 = IID_IQVRControllerV1;
    const auto& C2 = IID_IQVRControllerV2;
    const auto& C3 = IID_IQVRControllerV3;
    const auto& A1 = IID_IQVRAutomationDelegateV1;
    const auto& T1 = IID_IQVRTransportV1;
    const auto& T2 = IID_IQVRTransportV2;
    // Both SendNotification overloads record the same host call. The automation rows record the
    // identifier and value that were passed, so a mix-up in the arguments would show.
    return {
        {"GetEffectID", C1, "GetEffectID", cNoHost,
         [](Wrappers& w) { return w.controller.GetEffectID(&text); }},
        {"GetSampleRate", C1, "GetSampleRate", cNoHost,
         [](Wrappers& w) { return w.controller.GetSampleRate(&f); }},
        {"GetInputStemFormat", C1, "GetInputStemFormat", cNoHost,
         [](Wrappers& w) { return w.controller.GetInputStemFormat(&format); }},
        {"GetOutputStemFormat", C1, "GetOutputStemFormat", cNoHost,
         [](Wrappers& w) { return w.controller.GetOutputStemFormat(&format); }},
        {"GetSignalLatency", C1, "GetSignalLatency", cNoHost,
         [](Wrappers& w) { return w.controller.GetSignalLatency(&i32); }},
        {"GetCycleCount", C1, "GetCycleCount", cNoHost,
         [](Wrappers& w) { return w.controller.GetCycleCount(property[0], &i32); }},
        {"GetTODLocation", C1, "GetTODLocation", cNoHost,
         [](Wrappers& w) { return w.controller.GetTODLocation(&i64); }},
        {"SetSignalLatency", C1, "SetSignalLatency", cNoHost,
         [](Wrappers& w) { return w.controller.SetSignalLatency(4); }},
        {"SetCycleCount", C1, "SetCycleCount", cNoHost,
         [](Wrappers& w) { return w.controller.SetCycleCount(property, counts, 1); }},
        {"PostPacket", C1, "PostPacket", cNoHost,
         [](Wrappers& w) { return w.controller.PostPacket(3, bytes, 4); }},
        {"GetCurrentMeterValue", C1, "GetCurrentMeterValue", cNoHost,
         [](Wrappers& w) { return w.controller.GetCurrentMeterValue(0, &f); }},
        {"GetMeterPeakValue", C1, "GetMeterPeakValue", cNoHost,
         [](Wrappers& w) { return w.controller.GetMeterPeakValue(0, &f); }},
        {"ClearMeterPeakValue", C1, "ClearMeterPeakValue", cNoHost,
         [](Wrappers& w) { return w.controller.ClearMeterPeakValue(0); }},
        {"GetMeterCount", C1, "GetMeterCount", cNoHost,
         [](Wrappers& w) { return w.controller.GetMeterCount(&u32); }},
        {"GetMeterClipped", C1, "GetMeterClipped", cNoHost,
         [](Wrappers& w) { return w.controller.GetMeterClipped(0, &u8); }},
        {"ClearMeterClipped", C1, "ClearMeterClipped", cNoHost,
         [](Wrappers& w) { return w.controller.ClearMeterClipped(0); }},
        {"GetNextMIDIPacket", C1, "GetNextMIDIPacket", cNoHost,
         [](Wrappers& w) { return w.controller.GetNextMIDIPacket(&i32, &midi); }},
        {"SendNotification", C2, "SendNotification", cNoVersion,
         [](Wrappers& w) { return w.controller.SendNotification(7, bytes, 4); }},
        {"SendNotificationWithoutData", C2, "SendNotification", cNoVersion,
         [](Wrappers& w) { return w.controller.SendNotification(7); }},
        {"GetHybridSignalLatency", C2, "GetHybridSignalLatency", cNoVersion,
         [](Wrappers& w) { return w.controller.GetHybridSignalLatency(&i32); }},
        {"GetCurrentAutomationTimestamp", C2, "GetCurrentAutomationTimestamp", cNoVersion,
         [](Wrappers& w) { return w.controller.GetCurrentAutomationTimestamp(&i64); }},
        {"GetHostName", C2, "GetHostName", cNoVersion,
         [](Wrappers& w) { return w.controller.GetHostName(&text); }},
        {"GetPlugInTargetPlatform", C3, "GetPlugInTargetPlatform", cNoVersion,
         [](Wrappers& w) { return w.controller.GetPlugInTargetPlatform(&i32); }},
        {"GetIsOfflane", C3, "GetIsOfflane", cNoVersion,
         [](Wrappers& w) { return w.controller.GetIsOfflane(&u8); }},
        {"RegisterParameter", A1, "RegisterParameter(Gain)", cNoHost,
         [](Wrappers& w) { return w.automation.RegisterParameter("Gain"); }},
        {"UnregisterParameter", A1, "UnregisterParameter(Gain)", cNoHost,
         [](Wrappers& w) { return w.automation.UnregisterParameter("Gain"); }},
        {"PostSetValueRequest", A1, "PostSetValueRequest(Gain, 0.25)", cNoHost,
         [](Wrappers& w) { return w.automation.PostSetValueRequest("Gain", 0.25); }},
        {"PostCurrentValue", A1, "PostCurrentValue(Gain, 0.5)", cNoHost,
         [](Wrappers& w) { return w.automation.PostCurrentValue("Gain", 0.5); }},
        {"PostTouchRequest", A1, "PostTouchRequest(Gain)", cNoHost,
         [](Wrappers& w) { return w.automation.PostTouchRequest("Gain"); }},
        {"PostReleaseRequest", A1, "PostReleaseRequest(Gain)", cNoHost,
         [](Wrappers& w) { return w.automation.PostReleaseRequest("Gain"); }},
        {"GetTouchState", A1, "GetTouchState(Gain)", cNoHost,
         [](Wrappers& w) { return w.automation.GetTouchState("Gain", &u8); }},
        {"GetCurrentTempo", T1, "GetCurrentTempo", cNoHost,
         [](Wrappers& w)
         {
             // A local output, because no static double is declared above.
             double bpm = 0;
             return w.transport.GetCurrentTempo(&bpm);
         }},
        {"GetCurrentMeter", T1, "GetCurrentMeter", cNoHost,
         [](Wrappers& w) { return w.transport.GetCurrentMeter(&i32, &i32); }},
        {"IsTransportPlaying", T1, "IsTransportPlaying", cNoHost,
         [](Wrappers& w) { return w.transport.IsTransportPlaying(&flag); }},
        {"GetCurrentTickPosition", T1, "GetCurrentTickPosition", cNoHost,
         [](Wrappers& w) { return w.transport.GetCurrentTickPosition(&i64); }},
        {"GetCurrentLoopPosition", T1, "GetCurrentLoopPosition", cNoHost,
         [](Wrappers& w) { return w.transport.GetCurrentLoopPosition(&flag, &i64, &i64); }},
        {"GetCurrentNativeSampleLocation", T1, "GetCurrentNativeSampleLocation", cNoHost,
         [](Wrappers& w) { return w.transport.GetCurrentNativeSampleLocation(&i64); }},
        {"GetCustomTickPosition", T1, "GetCustomTickPosition", cNoHost,
         [](Wrappers& w) { return w.transport.GetCustomTickPosition(&i64, 0); }},
        {"GetBarBeatPosition", T1, "GetBarBeatPosition", cNoHost,
         [](Wrappers& w) { return w.transport.GetBarBeatPosition(&i32, &i32, &i64, 0); }},
        {"GetTicksPerQuarter", T1, "GetTicksPerQuarter", cNoHost,
         [](Wrappers& w) { return w.transport.GetTicksPerQuarter(&u32); }},
        {"GetCurrentTicksPerBeat", T1, "GetCurrentTicksPerBeat", cNoHost,
         [](Wrappers& w) { return w.transport.GetCurrentTicksPerBeat(&u32); }},
        {"GetTimelineSelectionStartPosition", T2, "GetTimelineSelectionStartPosition", cNoVersion,
         [](Wrappers& w) { return w.transport.GetTimelineSelectionStartPosition(&i64); }},
        {"GetTimeCodeInfo", T2, "GetTimeCodeInfo", cNoVersion,
         [](Wrappers& w) { return w.transport.GetTimeCodeInfo(&frameRate, &i32); }},
        {"GetFeetFramesInfo", T2, "GetFeetFramesInfo", cNoVersion,
         [](Wrappers& w) { return w.transport.GetFeetFramesInfo(&feetRate, &i64); }},
        {"IsMetronomeEnabled", T2, "IsMetronomeEnabled", cNoVersion,
         [](Wrappers& w) { return w.transport.IsMetronomeEnabled(&i32); }},
    };
}

// Each row gets a new host forced to answer -20031. Getting that exact number back shows the
// wrapper returns the host's answer unchanged, and Last() confirms which host call produced it.
TEST(HostWrappers, ForwardEveryOperationToItsHostVersionAndReturnTheHostsResult)
{
    constexpr int32_t cHostAnswer = -20031;
    for (const ForwardCase& c : AllForwards())
    {
        // Names the row in any failure message.
        SCOPED_TRACE(c.name);
        QVRHost::InstanceHost host;
        host.Calls().SetForcedResult(cHostAnswer);
        Wrappers wrappers(&host);
        EXPECT_EQ(c.call(wrappers), cHostAnswer);
        EXPECT_EQ(host.Calls().Last(), c.hostCall);
    }
}

// Withholding the row's version makes the host refuse that interface. The wrapper must then return
// the row's fixed answer and record no host call at all.
TEST(HostWrappers, AnswerTheFixedResultAndCallNothingWhereTheHostLacksTheVersion)
{
    for (const ForwardCase& c : AllForwards())
    {
        SCOPED_TRACE(c.name);
        QVRHost::InstanceHost host;
        host.Withhold(c.version);
        Wrappers wrappers(&host);
        EXPECT_EQ(c.call(wrappers), c.without);
        EXPECT_TRUE(host.Calls().Calls().empty());
    }
}

// While a table copy exists, the host holds references. Once the table and the wrappers go out of
// scope, the count is back to 0 and no host page table is left alive.
TEST(HostWrappers, ReleaseEveryInterfaceTheyHold)
{
    QVRHost::InstanceHost host;
    {
        Wrappers wrappers(&host);
        // Declared after the wrappers, so the table is destroyed before them.
        std::unique_ptr<QVR_IPageTable> table(wrappers.controller.CreateTableCopyForEffect(1, 2, 3, 0, 0));
        EXPECT_GT(host.ReferenceCount(), 0u);
    }
    EXPECT_EQ(host.ReferenceCount(), 0u);
    EXPECT_EQ(QVRHost::HostPageTable::LiveCount(), 0);
}

// With no host, a version-1 call answers null-object and later versions answer unimplemented. The
// timestamp is still set to 0, and each of the four table-copy factories returns null.
TEST(ControllerWrapper, OnANullHostAnswersFixedValuesAndClearsTheTimestamp)
{
    QVR_VController controller(nullptr);
    float rate = 1.0f;
    QVR_CString name;
    int64_t timestamp = 99;
    EXPECT_EQ(controller.GetSampleRate(&rate), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(controller.GetHostName(&name), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(controller.GetCurrentAutomationTimestamp(&timestamp), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(timestamp, 0);
    EXPECT_EQ(controller.CreateTableCopyForEffect(1, 2, 3, 0, 0), nullptr);
    EXPECT_EQ(controller.CreateTableCopyForLayout("a", "b", 0, 0), nullptr);
    EXPECT_EQ(controller.CreateTableCopyForEffectFromFile("p", QVR_eTextEncoding_UTF8, 1, 2, 3, 0, 0),
              nullptr);
    EXPECT_EQ(controller.CreateTableCopyForLayoutFromFile("p", QVR_eTextEncoding_UTF8, "b", 0, 0), nullptr);
}

// With only version 1 present, GetNextMIDIPacket still reaches the host and returns the queued
// node 5 and length 3. GetIsOfflane needs version 3, so it answers unimplemented and leaves its
// output at 42.
TEST(ControllerWrapper, WithOnlyTheFirstVersionReadsMidiButLeavesTheOfflineFlagAlone)
{
    QVRHost::InstanceHost host;
    host.Withhold(IID_IQVRControllerV2);
    host.Withhold(IID_IQVRControllerV3);
    QVR_CMidiPacket packet;
    packet.mLength = 3;
    host.Controller().QueueMidiPacket(5, packet);
    QVR_VController controller(&host);

    int32_t node = 0;
    QVR_CMidiPacket read;
    EXPECT_EQ(controller.GetNextMIDIPacket(&node, &read), 0);
    EXPECT_EQ(node, 5);
    EXPECT_EQ(read.mLength, 3);

    uint8_t offline = 42;
    EXPECT_EQ(controller.GetIsOfflane(&offline), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(offline, 42);
}

// The overload that takes only an id sends the notification with an empty payload.
TEST(ControllerWrapper, ShortNotificationPassesNoData)
{
    QVRHost::InstanceHost host;
    QVR_VController controller(&host);
    ASSERT_EQ(controller.SendNotification(0x4F6C7077), 0);
    ASSERT_EQ(host.Controller().Notifications().size(), 1u);
    EXPECT_EQ(host.Controller().Notifications()[0].first, 0x4F6C7077u);
    EXPECT_TRUE(host.Controller().Notifications()[0].second.empty());
}

// The eight bytes of two floats posted to port 4 are stored byte for byte as that port's latest
// packet, and port 3 stays empty.
TEST(ControllerWrapper, PostedPacketBytesLandInTheirPortsBuffer)
{
    QVRHost::InstanceHost host;
    QVR_VController controller(&host);
    const float record[2] = {0.5f, -1.0f};
    ASSERT_EQ(controller.PostPacket(4, record, sizeof record), 0);
    const auto& stored = host.Controller().Packets().Latest(4);
    ASSERT_EQ(stored.size(), sizeof record);
    EXPECT_EQ(std::memcmp(stored.data(), record, sizeof record), 0);
    EXPECT_TRUE(host.Controller().Packets().Latest(3).empty());
}

// A table copy: an empty table from the host's component factory, filled by the page-table controller.
class TableCopy : public testing::Test
{
  protected:
    // Every test starts with a host table of two pages: "Gain" and "Mix" on the first, "Rate" on
    // the second.
    void SetUp() override { host.PageTables().SetTableContent({{"Gain", "Mix"}, {"Rate"}}); }
    // Checks after every test, the failing paths included, that each host page table it made has
    // been destroyed.
    void TearDown() override { EXPECT_EQ(QVRHost::HostPageTable::LiveCount(), 0); }

    QVRHost::InstanceHost host;
};

// The copy holds the host's content: two pages, two IDs on page 0, and "Mix" in slot 1.
TEST_F(TableCopy, HandsOutTheHostsTableFilledIn)
{
    QVR_VController controller(&host);
    std::unique_ptr<QVR_IPageTable> table(controller.CreateTableCopyForLayout("effect", "page", 0, 0));
    ASSERT_NE(table, nullptr);
    int32_t pages = 0;
    int32_t slots = 0;
    QVR_CString id;
    EXPECT_EQ(table->GetNumPages(pages), 0);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(table->GetNumMappedParameterIDs(0, slots), 0);
    EXPECT_EQ(slots, 2);
    EXPECT_EQ(table->GetMappedParameterID(0, 1, id), 0);
    EXPECT_EQ(id, "Mix");
}

// When the host forces an error, the copy fails and returns null; teardown then confirms that the
// table made for it was freed.
TEST_F(TableCopy, IsNullWhenTheHostFailsAndLeavesNoTableBehind)
{
    host.Calls().SetForcedResult(QVR_ERROR_INVALID_ARGUMENT);
    QVR_VController controller(&host);
    EXPECT_EQ(controller.CreateTableCopyForEffect(1, 2, 3, 0, 0), nullptr);
}

// Without a component factory, there is no empty table to fill, so the call returns null without
// ever calling CreateComponent.
TEST_F(TableCopy, IsNullWithoutAComponentFactory)
{
    host.Withhold(IID_IYCBComponentFactory);
    QVR_VController controller(&host);
    EXPECT_EQ(
        controller.CreateTableCopyForEffectFromFile("tables.xml", QVR_eTextEncoding_UTF8, 1, 2, 3, 0, 0),
        nullptr);
    EXPECT_EQ(host.Calls().Count("CreateComponent"), 0u);
}

// The from-file copy needs page-table controller version 2 and returns null without any host call
// when it is withheld, while the plain effect copy still works.
TEST_F(TableCopy, FromFileNeedsTheSecondPageTableControllerVersion)
{
    host.Withhold(IID_IQVRPageTableControllerV2);
    QVR_VController controller(&host);
    EXPECT_EQ(controller.CreateTableCopyForLayoutFromFile("tables.xml", QVR_eTextEncoding_UTF8, "page", 0, 0),
              nullptr);
    EXPECT_TRUE(host.Calls().Calls().empty());
    std::unique_ptr<QVR_IPageTable> table(controller.CreateTableCopyForEffect(1, 2, 3, 0, 0));
    EXPECT_NE(table, nullptr);
}

// A host table with only version 1 still handles InsertPage and MapParameterID. The name-variation
// calls need version 2 and answer unimplemented, leaving count at -1. A wrapper built on null
// reports no host table and answers unimplemented.
TEST(PageTableWrapper, AnswersUnimplementedForEveryVersionTheTableLacks)
{
    auto* hostTable = new QVRHost::HostPageTable(/*answersVersion2=*/false);
    // The test holds its own reference and releases it after the wrapper is gone, so LiveCount
    // shows whether the wrapper gave back its reference.
    hostTable->AddRef();
    {
        QVR_VPageTable table(hostTable);
        EXPECT_TRUE(table.HasHostTable());
        EXPECT_EQ(table.InsertPage(0), 0);
        EXPECT_EQ(table.MapParameterID("Gain", 0, 0), 0);
        QVR_CString name("Gn");
        int32_t count = -1;
        EXPECT_EQ(table.SetParameterNameVariation("Gain", name, 2), QVR_ERROR_UNIMPLEMENTED);
        EXPECT_EQ(table.GetNumParametersWithNameVariations(count), QVR_ERROR_UNIMPLEMENTED);
        EXPECT_EQ(count, -1);
    }
    hostTable->Release();

    QVR_VPageTable none(nullptr);
    uint8_t empty = 0;
    EXPECT_FALSE(none.HasHostTable());
    EXPECT_EQ(none.Clear(), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(none.Empty(empty), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(QVRHost::HostPageTable::LiveCount(), 0);
}

// Without a container, GetType gives 0, GetPtr gives null, SetViewSize gives 0, and the other
// calls answer unimplemented.
TEST(ViewContainerWrapper, WithoutAContainerAnswersTypeZeroNullAndZeroSize)
{
    QVR_VViewContainer container(nullptr);
    QVR_Point size{200.0f, 300.0f};
    uint32_t modifiers = 0;
    const char* ids[] = {"Gain"};
    EXPECT_EQ(container.GetType(), 0);
    EXPECT_EQ(container.GetPtr(), nullptr);
    EXPECT_EQ(container.SetViewSize(size), 0);
    EXPECT_EQ(container.GetModifiers(&modifiers), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(container.HandleParameterMouseDown("Gain", 0), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(container.HandleMultipleParametersMouseUp(ids, 1, 0), QVR_ERROR_UNIMPLEMENTED);
}

// Version-1 calls reach the container and return its answer. The multi-parameter mouse call needs
// version 2, so it is refused without reaching the host, and mLast stays "MouseDrag". After the
// wrapper is destroyed, mCount is 0, which shows it released every reference it took.
TEST(ViewContainerWrapper, ForwardsTheFirstVersionAndRefusesTheSecondWhenTheHostLacksIt)
{
    RuntimeTest::FakeViewContainer host(/*answersVersion2=*/false);
    {
        QVR_VViewContainer container(&host);
        QVR_Point size{200.0f, 300.0f};
        uint32_t modifiers = 0;
        const char* ids[] = {"Gain", "Mix"};
        EXPECT_EQ(container.GetType(), 1);
        EXPECT_EQ(container.GetPtr(), &host);
        EXPECT_EQ(container.SetViewSize(size), host.mAnswer);
        EXPECT_EQ(container.GetModifiers(&modifiers), host.mAnswer);
        EXPECT_EQ(modifiers, 5u);
        EXPECT_EQ(container.HandleParameterMouseDrag("Gain", 1), host.mAnswer);
        EXPECT_EQ(host.mLast, "MouseDrag");
        EXPECT_EQ(container.HandleMultipleParametersMouseDown(ids, 2, 0), QVR_ERROR_UNIMPLEMENTED);
        EXPECT_EQ(host.mLast, "MouseDrag");
    }
    EXPECT_EQ(host.mCount, 0u);
}

} // namespace
