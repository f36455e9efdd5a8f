// The road of a value change through the host: a request goes out as touch, set and release; the value
// changes only when the host's update comes back; the update reaches the editors; and a dispatch made
// from inside an update does not wait on the dispatch around it.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QVRHost_InstanceHost.h"
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPacketDispatcher.h"
#include "QVR_CPacketHandler.h"
#include "QVR_CParameter.h"
#include "QVR_CParameterManager.h"
#include "QVR_IParameter.h"
#include "QVR_VAutomationDelegate.h"
#include "QVR_VController.h"
#include "RuntimeFakes.h"

namespace
{

/**
 * The parameter object as the host loop sees it: takes the host's update, marks the identifier's packets
 * dirty and, like models that need their coefficients at once, dispatches straight away.
 */
class ParameterObject final : public QVRHost::ParameterUpdateSink
{
  public:
    // The controller and the automation delegate are both bound to the host first. The manager
    // then reports parameters through the automation delegate, and the dispatcher posts through
    // the controller and finds parameters through the owner.
    explicit ParameterObject(QVRHost::InstanceHost& host) : controller(&host), automation(&host)
    {
        manager.Initialize(&automation);
        dispatcher.Initialize(&controller, &owner);
    }
    // Removing the parameters unregisters them from the host, as the registration test shows. This
    // relies on the host still being alive at this point.
    ~ParameterObject() override { manager.RemoveAllParameters(); }

    // Every call is recorded with its source before the lookup, so even an update for an unknown
    // identifier appears in updates.
    int32_t UpdateParameterNormalizedValue(const char* id, double value, QVR_EUpdateSource source) override
    {
        updates.push_back(std::string(id) +
                          (source == QVR_eUpdateSource_Host ? " from host" : " from plug-in"));
        QVR_IParameter* parameter = manager.GetParameterByID(id);
        if (parameter == nullptr)
            return QVR_ERROR_INVALID_PARAMETER_ID;
        // UpdateNormalizedValue changes the stored value. SetNormalizedValue only posts requests
        // to the host, as the first test shows.
        parameter->UpdateNormalizedValue(value);
        dispatcher.SetDirty(id, true);
        // Only the interlock test turns this on, to dispatch from inside a running dispatch.
        if (dispatchOnUpdate)
            return dispatcher.Dispatch();
        return 0;
    }

    // Registering with the manager registers the identifier with the host. Adding to the owner
    // lets the dispatcher look the parameter up by identifier.
    QVR_IParameter* Add(QVR_IParameter* parameter)
    {
        manager.AddParameter(parameter);
        owner.Add(parameter);
        return parameter;
    }

    QVR_VController controller;
    QVR_VAutomationDelegate automation;
    QVR_CParameterManager manager;
    QVR_CPacketDispatcher dispatcher;
    RuntimeTest::FakeParameterOwner owner;
    bool dispatchOnUpdate = false;
    std::vector<std::string> updates;
};

class Editor final : public QVRHost::EditorUpdateSink
{
  public:
    int32_t ParameterUpdated(const char* id) override
    {
        told.emplace_back(id);
        return 0;
    }
    std::vector<std::string> told;
};

// A default of 5.0 on a linear 0-10 taper is normalized 0.5, the value the tests expect before any
// update arrives.
QVR_IParameter* NewGain()
{
    return new QVR_CParameter<float>("Gain", QVR_CString("Gain"), 5.0f,
                                     QVR_CLinearTaperDelegate<float, 0>(0.0f, 10.0f),
                                     QVR_CNumberDisplayDelegate<float, 1, 1>(), true);
}

class AutomationLoop : public testing::Test
{
  protected:
    // The sink and the editor are attached before the parameter is added, so its registration
    // reaches the host. Clearing the calls afterwards keeps that registration out of HostCalls.
    AutomationLoop()
    {
        host.Automation().SetParameterSink(&plugin);
        host.Automation().AddEditor(&editor);
        gain = plugin.Add(NewGain());
        host.Calls().Clear();
    }

    std::vector<std::string> HostCalls() const { return host.Calls().Calls(); }

    QVRHost::InstanceHost host;
    // plugin is declared after host, so it is built with a live host and destroyed before it,
    // while its destructor can still unregister.
    ParameterObject plugin{host};
    Editor editor;
    QVR_IParameter* gain = nullptr;
};

TEST_F(AutomationLoop, ARequestTouchesSetsAndReleasesAndTheValueWaitsForTheHost)
{
    // Only requests go out here: the value stays at 0.5 until the main loop delivers the host's
    // update.
    gain->SetNormalizedValue(0.3);
    EXPECT_EQ(HostCalls(),
              (std::vector<std::string>{"PostTouchRequest(Gain)", "PostSetValueRequest(Gain, 0.3)",
                                        "PostReleaseRequest(Gain)"}));
    EXPECT_EQ(gain->GetNormalizedValue(), 0.5);
    EXPECT_TRUE(editor.told.empty());

    // The loop reports 1, the single pending set request. Its delivery updates the value, records
    // a host-sourced update and tells the editor.
    EXPECT_EQ(host.RunMainLoop(), 1u);
    EXPECT_DOUBLE_EQ(gain->GetNormalizedValue(), 0.3);
    EXPECT_EQ(plugin.updates, std::vector<std::string>{"Gain from host"});
    EXPECT_EQ(editor.told, std::vector<std::string>{"Gain"});
    double reported = 0;
    ASSERT_TRUE(host.Automation().LatestCurrentValue("Gain", &reported));
    EXPECT_DOUBLE_EQ(reported, 0.3);
    EXPECT_FALSE(host.Automation().IsTouched("Gain"));
}

TEST_F(AutomationLoop, EveryRequestRoadGoesThroughTheHost)
{
    // Four different request paths each post their own touch. 2.0 on the 0-10 taper is 0.2 and
    // "4.0" is 0.4.
    gain->SetToDefaultValue();
    gain->SetStepValue(127);
    EXPECT_TRUE(gain->SetValueWithFloat(2.0f));
    EXPECT_TRUE(gain->SetValueFromString(QVR_CString("4.0")));
    EXPECT_EQ(host.Calls().Count("PostTouchRequest(Gain)"), 4u);
    EXPECT_EQ(host.Automation().PendingCount(), 4u);
    EXPECT_EQ(gain->GetNormalizedValue(), 0.5);

    host.RunMainLoop();
    // The four pending requests are delivered in order, so the string request's 0.4 is the one
    // that remains.
    EXPECT_DOUBLE_EQ(gain->GetNormalizedValue(), 0.4); // the last request wins
}

TEST_F(AutomationLoop, TwoEqualUpdatesReportTheCurrentValueOnce)
{
    // 0.5 equals the default, so nothing is reported. The first 0.7 is a change and is reported.
    // The second 0.7 is equal to the current value and is not, giving one report in all.
    gain->UpdateNormalizedValue(0.5);
    gain->UpdateNormalizedValue(0.7);
    gain->UpdateNormalizedValue(0.7);
    EXPECT_EQ(host.Calls().Count("PostCurrentValue(Gain, 0.5)"), 0u); // 5 was already the value
    EXPECT_EQ(host.Calls().Count("PostCurrentValue(Gain, 0.7)"), 1u);
}

TEST_F(AutomationLoop, ATaperReplacementReportsEvenAnUnchangedValue)
{
    QVR_CLinearTaperDelegate<float, 0> same(0.0f, 10.0f);
    // The replacement taper has the same 0-10 range and the value is not preserved. The value
    // remains 0.5, yet it is reported once.
    gain->SetTaperDelegate(same, /*preserveValue=*/false);
    EXPECT_EQ(host.Calls().Count("PostCurrentValue(Gain, 0.5)"), 1u);
}

TEST_F(AutomationLoop, ParametersRegisterWhenAddedAndUnregisterWhenRemoved)
{
    EXPECT_TRUE(host.Automation().IsRegistered("Gain"));
    plugin.manager.RemoveAllParameters();
    EXPECT_FALSE(host.Automation().IsRegistered("Gain"));
    // The fixture cleared the calls, so the unregistration is the only call.
    EXPECT_EQ(HostCalls(), std::vector<std::string>{"UnregisterParameter(Gain)"});
}

TEST_F(AutomationLoop, AChangeThePlugInMakesItselfReachesTheEditors)
{
    // This is called directly with the plug-in as source, not through the main loop. The editor is
    // still told.
    plugin.UpdateParameterNormalizedValue("Gain", 0.9, QVR_eUpdateSource_PlugIn);
    EXPECT_EQ(editor.told, std::vector<std::string>{"Gain"});
}

// A model whose delay-time handler switches its sync parameter off: the sync request comes straight
// back from an immediate host, and its update dispatches again from inside the running dispatch.
struct InterlockModel
{
    // While sync is on, FillTime requests it off. An immediate host turns that request into an
    // update at once, and with dispatchOnUpdate that update runs Dispatch inside the current one.
    int32_t FillTime(QVR_CPacket& packet)
    {
        if (sync->GetNormalizedValue() != 0.0)
            sync->SetNormalizedValue(0.0);
        return Write(packet, 1);
    }
    int32_t FillSync(QVR_CPacket& packet)
    {
        bool on = false;
        // If the read fails, on stays false and 0 is written.
        sync->GetValueAsBool(&on);
        return Write(packet, on ? 1 : 0);
    }
    static int32_t Write(QVR_CPacket& packet, int32_t value)
    {
        // Get(n) provides room for at least n bytes. mSize records the record's length for the
        // post.
        packet.mSize = sizeof value;
        std::memcpy(packet.mData.Get(sizeof value), &value, sizeof value);
        return 0;
    }
    QVR_IParameter* sync = nullptr;
};

TEST_F(AutomationLoop, ADispatchFromInsideAValueUpdateRunsWithoutWaiting)
{
    // With immediate delivery, each request comes back as an update before the request call
    // returns.
    host.Automation().SetImmediateDelivery(true);
    plugin.dispatchOnUpdate = true;
    InterlockModel model;
    // Sync starts true, so the first FillTime call switches it off.
    model.sync = plugin.Add(new QVR_CParameter<bool>("Sync", QVR_CString("Sync"), true,
                                                     QVR_CBinaryTaperDelegate<bool>(),
                                                     QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true));
    QVR_CPacketHandler<InterlockModel> time(&model, &InterlockModel::FillTime);
    QVR_CPacketHandler<InterlockModel> sync(&model, &InterlockModel::FillSync);
    plugin.dispatcher.RegisterPacket("Time", 1, &time);
    plugin.dispatcher.RegisterPacket("Sync", 2, &sync);

    // The outer dispatch returns 0 rather than waiting on itself, although the nested dispatch
    // runs on the same thread while the outer one is still walking.
    EXPECT_EQ(plugin.dispatcher.Dispatch(), 0);

    const auto& packets = host.Controller().Packets();
    EXPECT_EQ(packets.PostCount(1), 1u);
    EXPECT_EQ(packets.PostCount(2), 2u); // once by the walk, once more by the update inside it
    int32_t syncPosted = -1;
    // The latest Sync packet holds 0, the value after FillTime switched it off.
    std::memcpy(&syncPosted, packets.Latest(2).data(), sizeof syncPosted);
    EXPECT_EQ(syncPosted, 0);
    // Nothing is left dirty and Time does not run again, so no new request or Sync post follows.
    EXPECT_EQ(plugin.dispatcher.Dispatch(), 0);
    EXPECT_EQ(packets.PostCount(2), 2u);
}

} // namespace
