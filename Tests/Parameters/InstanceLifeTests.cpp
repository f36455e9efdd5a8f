// An instance's whole life through the stand-in host, with the model loaded from its bundle.
#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_Results.h"
#include "TestModel_Parameters.h"

#include <cstring>

namespace
{
using namespace TestModel;

constexpr uint32_t cAssign = 0x6D644143; // 'mdAC'

class InstanceLifeTest : public QVRTest::RegisteredBundleTest
{
  protected:
    // Each test starts from the ParameterModel bundle already registered.
    void SetUp() override { Register(QVRTest::TestBundlePath("ParameterModel")); }

    // The result of CanUnloadNow is read as a count: 1 is expected while an instance is open and 0
    // once it is gone.
    int32_t LiveObjects() { return Session().GetBundle().CanUnloadNow(Session().Host().Unknown()); }

    // Returns -1 when the query fails, alongside the reported EXPECT failure.
    static double Normalized(QVRHost::EffectInstance& instance, const char* id)
    {
        double value = -1.0;
        EXPECT_EQ(instance.Parameters()->GetParameterNormalizedValue(id, &value), QVR_SUCCESS);
        return value;
    }
    static SRecord Record(QVRHost::EffectInstance& instance)
    {
        // The record is copied only when the packet size matches SRecord; otherwise a zeroed
        // record is returned.
        SRecord record{};
        const std::vector<uint8_t>& bytes = instance.LatestPacket(eFieldRecord);
        EXPECT_EQ(bytes.size(), sizeof record);
        if (bytes.size() == sizeof record)
            std::memcpy(&record, bytes.data(), sizeof record);
        return record;
    }
};

TEST_F(InstanceLifeTest, settings_and_midi_learn_move_between_instances_and_every_object_is_released)
{
    void* create = Effect().CreateProc(0);
    ASSERT_NE(create, nullptr);
    ASSERT_EQ(Effect().components.size(), 1u);
    // Both instances are built from the same create function and component, so chunks saved by the
    // first can be restored into the second.
    const QVRHost::ComponentRecord& component = Effect().components.front();

    std::vector<QVRHost::ChunkRecord> chunks;
    {
        QVRHost::EffectInstance first(create, &component);
        ASSERT_EQ(first.Open(), QVR_SUCCESS);
        EXPECT_EQ(first.InterfaceVersion(), 4);
        EXPECT_EQ(LiveObjects(), 1);

        // Values reach the algorithm's ports through the host's loop; the private block starts on target.
        ASSERT_EQ(first.Parameters()->SetParameterNormalizedValue(cGainID, 0.3), QVR_SUCCESS);
        ASSERT_EQ(first.RunMainLoop(), QVR_SUCCESS);
        EXPECT_FLOAT_EQ(Record(first).mGain, 3.0f);
        // Resetting seeds the state block from the posted record, so the smoothed gain starts at
        // 3.0 rather than ramping toward it.
        ASSERT_EQ(first.ResetPrivateBlocks(), QVR_SUCCESS);
        SState state{};
        ASSERT_EQ(first.PrivateBlock(eFieldState)->size(), sizeof state);
        std::memcpy(&state, first.PrivateBlock(eFieldState)->data(), sizeof state);
        EXPECT_FLOAT_EQ(state.mSmoothedGain, 3.0f);

        // A controller learned by custom data drives a parameter through the pushed MIDI road.
        const int32_t assign[2] = {11, eIndexMode};
        // Controller 11 is assigned to mode, so CC 11 at 0x7F drives mode to 1.0.
        ASSERT_EQ(first.Parameters()->SetCustomData(cAssign, sizeof assign, assign), QVR_SUCCESS);
        ASSERT_EQ(first.PushMidi(0, {0xB0, 11, 0x7F}), QVR_SUCCESS);
        first.RunMainLoop();
        EXPECT_DOUBLE_EQ(Normalized(first, cModeID), 1.0);

        // Exactly two chunks are saved. Close must then give back every host interface before the
        // first instance leaves scope.
        ASSERT_EQ(first.SaveAllChunks(&chunks), QVR_SUCCESS);
        ASSERT_EQ(chunks.size(), 2u);
        first.Close();
        EXPECT_EQ(first.Host().ReferenceCount(), 0u) << "the object gave back every host interface";
    }
    // Once the first instance is destroyed, the bundle reports no live object.
    EXPECT_EQ(LiveObjects(), 0);

    {
        QVRHost::EffectInstance second(create, &component);
        ASSERT_EQ(second.Open(), QVR_SUCCESS);
        // Restoring both chunks brings back gain 0.3 and mode 1.0, and the posted record shows
        // gain 3.0 after the loop.
        for (const QVRHost::ChunkRecord& chunk : chunks)
            EXPECT_EQ(second.RestoreChunk(chunk), QVR_SUCCESS);
        ASSERT_EQ(second.RunMainLoop(), QVR_SUCCESS);
        EXPECT_FLOAT_EQ(static_cast<float>(Normalized(second, cGainID)), 0.3f);
        EXPECT_DOUBLE_EQ(Normalized(second, cModeID), 1.0);
        EXPECT_FLOAT_EQ(Record(second).mGain, 3.0f);

        // CC 11 at 0 sets mode to 0.0 only because the controller map arrived in the restored
        // chunk.
        ASSERT_EQ(second.PushMidi(0, {0xB0, 11, 0x00}), QVR_SUCCESS);
        second.RunMainLoop();
        EXPECT_DOUBLE_EQ(Normalized(second, cModeID), 0.0) << "the learned controller came with the chunk";
    }
    EXPECT_EQ(LiveObjects(), 0);
}
} // namespace
