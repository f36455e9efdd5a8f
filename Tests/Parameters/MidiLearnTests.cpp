// MIDI learn: controllers driving parameters, learning, the editor's custom data, the 'midi' chunk and
// the two roads MIDI takes into the parameter object.
#include "ModelInstanceFixture.h"

#include "QVR_CChunkDataParser.h"
#include "QVR_CMidiPacket.h"
#include "YCBIdentifiers.h"

#include <array>
#include <string>

namespace
{
using QVRHost::ChunkRecord;
using QVRTest::ModelInstanceTest;
using namespace TestModel;

constexpr uint32_t cMidi = 0x6D696469;          // 'midi'
constexpr uint32_t cControllerMap = 0x6D644368; // 'mdCh'
constexpr uint32_t cLearnTarget = 0x6D644C6E;   // 'mdLn'
constexpr uint32_t cAssign = 0x6D644143;        // 'mdAC'
constexpr uint32_t cForget = 0x6D644643;        // 'mdFC'
// Controller-map entry meaning that no parameter is assigned.
constexpr int32_t cUnmapped = -1;

class MidiLearnTest : public ModelInstanceTest
{
  protected:
    // Reads all 128 map entries as custom data, and the written count must equal the full 512
    // bytes.
    std::array<int32_t, 128> Map()
    {
        std::array<int32_t, 128> map{};
        uint32_t written = 0;
        EXPECT_EQ(Parameters().GetCustomData(cControllerMap, sizeof map, map.data(), &written), QVR_SUCCESS);
        EXPECT_EQ(written, sizeof map);
        return map;
    }
    // Reads the armed learn index; -2 is read back when nothing is armed.
    int32_t LearnTarget()
    {
        int32_t target = 0;
        EXPECT_EQ(Parameters().GetCustomData(cLearnTarget, sizeof target, &target, nullptr), QVR_SUCCESS);
        return target;
    }
    // Writes a controller and parameter-index pair; passing cUnmapped as the index clears that
    // controller.
    int32_t Assign(int32_t controller, int32_t index)
    {
        const int32_t words[2] = {controller, index};
        return Parameters().SetCustomData(cAssign, sizeof words, words);
    }
    // Arms learning for a parameter index; Arm(-2) disarms it.
    void Arm(int32_t index)
    {
        ASSERT_EQ(Parameters().SetCustomData(cLearnTarget, sizeof index, &index), QVR_SUCCESS);
    }
    /** Pushes bytes as the host does, then lets the host answer the resulting requests. */
    void Push(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(Instance().PushMidi(0, bytes), QVR_SUCCESS);
        Instance().RunMainLoop();
    }
    ChunkRecord SaveMidi()
    {
        ChunkRecord chunk;
        EXPECT_EQ(Instance().SaveChunk(cMidi, &chunk), QVR_SUCCESS);
        return chunk;
    }
    /** A 'midi' chunk with the given instance-identifier name and controller entries 0..count-1. */
    static ChunkRecord MakeMidiChunk(const char* idName, int32_t instance, int32_t count, int32_t mappedTo)
    {
        QVR_CChunkDataParser parser;
        parser.AddInt32(idName, instance);
        for (int32_t cc = 0; cc < count; ++cc)
            parser.AddInt32(("CC" + std::to_string(cc)).c_str(), cc == 64 ? mappedTo : cUnmapped);
        // The chunk is sized from the parser's data size before GetChunkData fills it.
        ChunkRecord chunk(cMidi, static_cast<uint32_t>(parser.GetChunkDataSize()));
        EXPECT_EQ(parser.GetChunkData(chunk.Get()), QVR_SUCCESS);
        return chunk;
    }
};

TEST_F(MidiLearnTest, a_mapped_controller_sets_its_parameter_and_running_status_continues_it)
{
    ASSERT_EQ(Assign(7, eIndexFeedback), QVR_SUCCESS);
    // CC 7 with value 100 sets feedback to 100/127.
    Push({0xB0, 0x07, 0x64});
    EXPECT_NEAR(Normalized(cFeedbackID), 100.0 / 127.0, 1e-9);
    // Running status: data bytes without a new status byte continue the CC 7 message, so 0x7F sets
    // feedback to 1.0.
    Push({0x07, 0x7F});
    EXPECT_DOUBLE_EQ(Normalized(cFeedbackID), 1.0);
    // The 0xF8 between the controller number and the value is skipped, so value 0 still applies
    // and feedback becomes 0.0.
    Push({0xB0, 0x07, 0xF8, 0x00});
    EXPECT_DOUBLE_EQ(Normalized(cFeedbackID), 0.0) << "a clock byte inside the message changes nothing";
    EXPECT_FLOAT_EQ(static_cast<float>(LatestRecord().mFeedback), 0.0f);
}

TEST_F(MidiLearnTest, learning_maps_the_next_controller_on_any_channel_without_setting_a_value)
{
    Arm(eIndexGain);
    EXPECT_EQ(LearnTarget(), eIndexGain);
    // Status 0xB3 is a controller message on another channel. It still maps controller 10 to gain,
    // disarms learning (-2) and leaves gain at its default 0.5.
    Push({0xB3, 0x0A, 0x00});
    EXPECT_EQ(Map()[10], eIndexGain);
    EXPECT_EQ(LearnTarget(), -2);
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 0.5);

    // Status 0xBF is yet another channel, and it drives the learned controller.
    Push({0xBF, 0x0A, 0x7F});
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 1.0) << "the learned controller now drives the parameter";
}

TEST_F(MidiLearnTest, controllers_outside_the_parameters_or_unmapped_change_nothing)
{
    // Index eNumParameters and index -7 fall outside the parameters and controller 22 is unmapped,
    // so none of the three messages counts a change.
    ASSERT_EQ(Assign(20, eNumParameters), QVR_SUCCESS);
    ASSERT_EQ(Assign(21, -7), QVR_SUCCESS);
    Push({0xB0, 20, 0x7F, 21, 0x7F, 22, 0x7F});
    EXPECT_EQ(Changes(), 0);
}

class ReservedControllerTest : public MidiLearnTest, public testing::WithParamInterface<int>
{
};

TEST_P(ReservedControllerTest, never_learns_and_never_sets_a_parameter)
{
    // Reserved numbers are neither learned while armed nor applied when assigned directly, so mode
    // keeps its default 0.25.
    const auto cc = static_cast<uint8_t>(GetParam());
    Arm(eIndexMode);
    Push({0xB0, cc, 0x7F});
    EXPECT_EQ(Map()[cc], cUnmapped);
    EXPECT_EQ(LearnTarget(), eIndexMode) << "learning stays armed";

    ASSERT_EQ(Assign(cc, eIndexMode), QVR_SUCCESS);
    // Disarming makes the second push exercise the direct assignment, not learning.
    Arm(-2);
    Push({0xB0, cc, 0x7F});
    EXPECT_DOUBLE_EQ(Normalized(cModeID), 0.25);
}

INSTANTIATE_TEST_SUITE_P(Controllers, ReservedControllerTest, testing::Values(6, 100, 101, 120, 121, 123));

class LearnableControllerTest : public MidiLearnTest, public testing::WithParamInterface<int>
{
};

TEST_P(LearnableControllerTest, learns_and_then_drives_its_parameter)
{
    const auto cc = static_cast<uint8_t>(GetParam());
    Arm(eIndexMode);
    // Value 0x00 only completes the learning. The running-status repeat with 0x7F then sets mode
    // to 1.0.
    Push({0xB5, cc, 0x00, cc, 0x7F});
    EXPECT_EQ(Map()[cc], eIndexMode);
    EXPECT_DOUBLE_EQ(Normalized(cModeID), 1.0);
}

// The neighbours 122 and 124 and the ends 0 and 127 can all be learned.
INSTANTIATE_TEST_SUITE_P(Controllers, LearnableControllerTest, testing::Values(0, 122, 124, 127));

TEST_F(MidiLearnTest, forgetting_a_parameter_unmaps_only_its_lowest_controller)
{
    ASSERT_EQ(Assign(9, eIndexBoost), QVR_SUCCESS);
    ASSERT_EQ(Assign(20, eIndexBoost), QVR_SUCCESS);
    // The controller word 12345 plays no part. Only the lowest controller mapped to the index, 9,
    // is cleared, and 20 stays mapped.
    const int32_t words[2] = {12345, eIndexBoost};
    ASSERT_EQ(Parameters().SetCustomData(cForget, sizeof words, words), QVR_SUCCESS);
    EXPECT_EQ(Map()[9], cUnmapped);
    EXPECT_EQ(Map()[20], eIndexBoost);

    // Forgetting a parameter that has no controller still succeeds.
    const int32_t nothing[2] = {0, eIndexPreview};
    EXPECT_EQ(Parameters().SetCustomData(cForget, sizeof nothing, nothing), QVR_SUCCESS);
}

TEST_F(MidiLearnTest, refused_custom_data_reports_unimplemented_and_writes_nothing)
{
    // 511 bytes is one short of the 512-byte map. The refused read sets written to 0 and leaves
    // every 0xEE byte untouched.
    std::vector<uint8_t> buffer(511, 0xEE);
    uint32_t written = 99;
    EXPECT_EQ(Parameters().GetCustomData(cControllerMap, 511, buffer.data(), &written),
              QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(buffer, std::vector<uint8_t>(511, 0xEE));
    // Reading the assign selector, writing the map, and writing an 8-byte learn target are all
    // refused as unimplemented.
    EXPECT_EQ(Parameters().GetCustomData(cAssign, 8, buffer.data(), &written), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(Parameters().SetCustomData(cControllerMap, 512, buffer.data()), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(Parameters().SetCustomData(cLearnTarget, 8, buffer.data()), QVR_ERROR_UNIMPLEMENTED);
}

TEST_F(MidiLearnTest, an_assignment_outside_the_128_controllers_is_an_invalid_argument_and_touches_nothing)
{
    const std::array<int32_t, 128> before = Map();
    // -1, 128 and 2^30 all fall outside 0..127, and neither the map nor the learn target changes.
    for (int32_t controller : {-1, 128, 1 << 30})
        EXPECT_EQ(Assign(controller, eIndexGain), QVR_ERROR_INVALID_ARGUMENT) << controller;
    EXPECT_EQ(Map(), before);
    EXPECT_EQ(LearnTarget(), -2);
}

TEST_F(MidiLearnTest, a_new_object_writes_the_1560_byte_body_with_every_controller_unmapped)
{
    const ChunkRecord chunk = SaveMidi();
    EXPECT_EQ(chunk.BodySize(), 1560);
    EXPECT_EQ(chunk.ChunkID(), cMidi);
    QVR_CChunkDataParser parser;
    ASSERT_EQ(parser.LoadChunk(chunk.Get()), QVR_SUCCESS);
    int32_t value = 1;
    // value starts at 1 so a find that wrote nothing would be caught; a new object's identifier is
    // 0.
    ASSERT_TRUE(parser.FindInt32("Instance ID", &value));
    EXPECT_EQ(value, 0);
    for (int32_t cc = 0; cc < 128; ++cc)
    {
        ASSERT_TRUE(parser.FindInt32(("CC" + std::to_string(cc)).c_str(), &value)) << cc;
        EXPECT_EQ(value, cUnmapped) << cc;
    }
}

TEST_F(MidiLearnTest, the_map_round_trips_through_the_midi_chunk_with_its_instance_identifier)
{
    // A chunk naming its identifier "OMS Node ID" with value 77 is accepted and maps controller 64
    // to gain.
    const ChunkRecord restored = MakeMidiChunk("OMS Node ID", 77, 128, eIndexGain);
    ASSERT_EQ(Instance().RestoreChunk(restored), QVR_SUCCESS);
    EXPECT_EQ(Map()[64], eIndexGain);

    // Controller 3 is added before saving, and both mappings are cleared before restoring, so
    // their return proves the saved chunk carried them.
    ASSERT_EQ(Assign(3, eIndexMode), QVR_SUCCESS);
    const ChunkRecord saved = SaveMidi();
    ASSERT_EQ(Assign(3, cUnmapped), QVR_SUCCESS);
    ASSERT_EQ(Assign(64, cUnmapped), QVR_SUCCESS);
    ASSERT_EQ(Instance().RestoreChunk(saved), QVR_SUCCESS);
    EXPECT_EQ(Map()[3], eIndexMode);
    EXPECT_EQ(Map()[64], eIndexGain);

    QVR_CChunkDataParser parser;
    ASSERT_EQ(parser.LoadChunk(saved.Get()), QVR_SUCCESS);
    int32_t instance = 0;
    ASSERT_TRUE(parser.FindInt32("Instance ID", &instance));
    EXPECT_EQ(instance, 77) << "an older chunk's identifier is written back under the current name";
}

struct BrokenMidiCase
{
    const char* name;
    const char* idName;
    int32_t entries;
};

void PrintTo(const BrokenMidiCase& c, std::ostream* os)
{
    *os << c.name;
}

class BrokenMidiChunkTest : public MidiLearnTest, public testing::WithParamInterface<BrokenMidiCase>
{
};

TEST_P(BrokenMidiChunkTest, restores_nothing_at_all)
{
    // Controller 99 is mapped so the earlier state is not all unmapped and can be told apart after
    // a restore.
    ASSERT_EQ(Assign(100 - 1, eIndexBoost), QVR_SUCCESS);
    const std::array<int32_t, 128> before = Map();
    const ChunkRecord before_chunk = SaveMidi();

    const ChunkRecord broken = MakeMidiChunk(GetParam().idName, 5, GetParam().entries, eIndexGain);
    // Each broken chunk is refused with QVR_ERROR_INVALID_CHUNK_ID, and neither the map nor the
    // saved body changes.
    EXPECT_EQ(Instance().RestoreChunk(broken), QVR_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(Map(), before);
    EXPECT_EQ(SaveMidi().Body(), before_chunk.Body()) << "the instance identifier is kept too";
}

INSTANTIATE_TEST_SUITE_P(Chunks, BrokenMidiChunkTest,
                         testing::Values(BrokenMidiCase{"without_instance_identifier", "Other ID", 128},
                                         BrokenMidiCase{"last_controllers_missing", "Instance ID", 100},
                                         BrokenMidiCase{"no_controllers", "Node ID", 0}),
                         [](const testing::TestParamInfo<BrokenMidiCase>& info) { return info.param.name; });

TEST_F(MidiLearnTest, a_packet_claiming_more_bytes_than_it_holds_is_read_only_as_far_as_it_goes)
{
    ASSERT_EQ(Assign(7, eIndexFeedback), QVR_SUCCESS);
    // mLength claims 0x7FFF bytes, more than mData holds. Every byte after the CC 7 header is
    // 0x7F, so whatever is read as running-status values leaves feedback at 1.0.
    auto packet = std::make_unique<QVR_CMidiPacket>();
    packet->mLength = 0x7FFF;
    std::fill(std::begin(packet->mData), std::end(packet->mData), 0x7F);
    packet->mData[0] = 0xB0;
    packet->mData[1] = 0x07;
    EXPECT_EQ(Parameters().UpdateControlMIDINodes(0, *packet), QVR_SUCCESS);
    Instance().RunMainLoop();
    EXPECT_DOUBLE_EQ(Normalized(cFeedbackID), 1.0);
}

TEST(MidiRoads, a_host_without_the_second_transport_is_polled_and_one_with_it_pushes)
{
    // One controller message is queued in two pieces. A host without the second transport is
    // polled and gain reaches 1.0. A host that pushes leaves the queued bytes unapplied by
    // PollMidi, so gain stays at its default 0.5.
    for (const bool hostPushes : {false, true})
    {
        SCOPED_TRACE(hostPushes ? "host pushes" : "host is polled");
        const QVRHost::ComponentRecord component = QVRTest::TestModelComponent();
        // The instance is built straight from the model's create function and component record.
        QVRHost::EffectInstance instance(reinterpret_cast<void*>(&TestModel_Parameters::Create), &component);
        if (!hostPushes)
            instance.Host().Withhold(IID_IQVRTransportV2);
        ASSERT_EQ(instance.Open(), QVR_SUCCESS);
        const int32_t words[2] = {1, eIndexGain};
        ASSERT_EQ(instance.Parameters()->SetCustomData(cAssign, sizeof words, words), QVR_SUCCESS);

        instance.QueueMidi(0, {0xB0, 0x01});
        instance.QueueMidi(0, {0x7F});
        EXPECT_EQ(instance.PollMidi(), QVR_SUCCESS);
        instance.RunMainLoop();
        double gain = 0.0;
        ASSERT_EQ(instance.Parameters()->GetParameterNormalizedValue(cGainID, &gain), QVR_SUCCESS);
        EXPECT_DOUBLE_EQ(gain, hostPushes ? 0.5 : 1.0);
    }
}
} // namespace
