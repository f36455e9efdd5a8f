// The settings chunk 'elck': saving, restoring, the size handshake, damaged bodies and comparison.
#include "ModelInstanceFixture.h"

#include "QVR_CChunkDataParser.h"

namespace
{
using QVRHost::ChunkRecord;
using QVRTest::ModelInstanceTest;
using namespace TestModel;

constexpr uint32_t cSettings = 0x656C636B; // 'elck'
constexpr uint32_t cMidi = 0x6D696469;     // 'midi'

class SettingsChunkTest : public ModelInstanceTest
{
  protected:
    // EXPECT, not ASSERT: a failed save still returns whatever the record holds, and the test goes
    // on.
    ChunkRecord Save()
    {
        ChunkRecord chunk;
        EXPECT_EQ(Instance().SaveChunk(cSettings, &chunk), QVR_SUCCESS);
        return chunk;
    }
    /** Every parameter away from its default, the bypass included. */
    void MoveEverything(double gain, double mode, double boost, double feedback, double bypass)
    {
        Set(cGainID, gain);
        Set(cModeID, mode);
        Set(cBoostID, boost);
        Set(cFeedbackID, feedback);
        Set(cDefaultMasterBypassID, bypass);
    }
    /** The entries of a saved body, read back through a parser. */
    static QVR_CChunkDataParser Read(const ChunkRecord& chunk)
    {
        QVR_CChunkDataParser parser;
        EXPECT_EQ(parser.LoadChunk(chunk.Get()), QVR_SUCCESS);
        return parser;
    }
};

TEST_F(SettingsChunkTest, every_value_type_round_trips_and_the_bypass_is_never_stored)
{
    // The normalized gain of 0.73 is stored as the float 7.3; a bypass of 1.0 moves it away from
    // its default, so that its absence from the body can be checked.
    MoveEverything(0.73, 0.75, 1.0, 0.6, 1.0);
    const ChunkRecord saved = Save();
    EXPECT_EQ(saved.Name(), "Complete Controls State");
    EXPECT_EQ(saved.Version(), -1);
    EXPECT_EQ(saved.ChunkID(), cSettings);

    QVR_CChunkDataParser stored = Read(saved);
    double gain = 0.0;
    ASSERT_TRUE(stored.FindDouble(cGainID, &gain)) << "a float is stored as a double";
    // Exact equality holds because the stored double is the widened float 7.3f, not the double
    // 7.3.
    EXPECT_EQ(gain, static_cast<double>(7.3f));
    int32_t bypass = 0;
    EXPECT_FALSE(stored.FindInt32(cDefaultMasterBypassID, &bypass));

    // Different values first, so that the restore has something to undo.
    MoveEverything(0.1, 0.25, 0.0, 0.2, 0.0);
    ASSERT_EQ(Instance().RestoreChunk(saved), QVR_SUCCESS);
    // The restored values only take effect when the main loop runs.
    Instance().RunMainLoop();
    EXPECT_FLOAT_EQ(static_cast<float>(Normalized(cGainID)), 0.73f);
    EXPECT_DOUBLE_EQ(Normalized(cModeID), 0.75);
    EXPECT_DOUBLE_EQ(Normalized(cBoostID), 1.0);
    EXPECT_DOUBLE_EQ(Normalized(cFeedbackID), 0.6);
    EXPECT_DOUBLE_EQ(Normalized(cDefaultMasterBypassID), 0.0) << "restoring leaves the bypass alone";
    // The coefficient record posted to the algorithm carries the plain gain of 7.3.
    EXPECT_FLOAT_EQ(LatestRecord().mGain, 7.3f) << "the restored values reach the algorithm";
}

TEST_F(SettingsChunkTest, get_chunk_writes_the_current_values_while_they_fit_the_size_asked_for)
{
    // 64 bytes is requested without first asking the model for the size, and GetChunk refuses it.
    ChunkRecord chunk(cSettings, 64u);
    EXPECT_EQ(Parameters().GetChunk(cSettings, chunk.Get()), QVR_ERROR_INCORRECT_CHUNK_SIZE)
        << "no GetChunkSize before";

    uint32_t size = 0;
    ASSERT_EQ(Parameters().GetChunkSize(cSettings, &size), QVR_SUCCESS);
    ChunkRecord sized(cSettings, size);
    Set(cGainID, 0.9); // same size, other content: the newer value is saved
    ASSERT_EQ(Parameters().GetChunk(cSettings, sized.Get()), QVR_SUCCESS);
    // The written body fills exactly the size that GetChunkSize reported, even though the gain
    // changed after the size was taken.
    EXPECT_EQ(sized.BodySize(), static_cast<int32_t>(size));
    double gain = 0.0;
    ASSERT_TRUE(Read(sized).FindDouble(cGainID, &gain));
    // A normalized gain of 0.9 is saved as the float 9.0.
    EXPECT_EQ(gain, static_cast<double>(9.0f));
}

TEST_F(SettingsChunkTest, a_chunk_holding_some_identifiers_changes_only_those)
{
    QVR_CChunkDataParser parser;
    // A stored mode of 4 reads back as the normalized value 1.0; the bypass entry is present only
    // to show that it is ignored.
    parser.AddInt32(cModeID, 4);
    parser.AddInt32(cDefaultMasterBypassID, 1);
    ChunkRecord chunk(cSettings, static_cast<uint32_t>(parser.GetChunkDataSize()));
    ASSERT_EQ(parser.GetChunkData(chunk.Get()), QVR_SUCCESS);

    ASSERT_EQ(Instance().RestoreChunk(chunk), QVR_SUCCESS);
    Instance().RunMainLoop();
    EXPECT_DOUBLE_EQ(Normalized(cModeID), 1.0);
    // The gain is absent from the chunk, so it keeps its default normalized value of 0.5.
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 0.5);
    EXPECT_DOUBLE_EQ(Normalized(cDefaultMasterBypassID), 0.0);
    // Exactly one change is counted: the mode. The bypass entry is not applied.
    EXPECT_EQ(Changes(), 1);
}

struct DamagedCase
{
    const char* name;
    std::vector<uint8_t> body;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Combines the settings fixture with a parameter interface, so each damaged body runs against a
// freshly opened instance.
class DamagedSettingsTest : public SettingsChunkTest, public testing::WithParamInterface<DamagedCase>
{
};

TEST_P(DamagedSettingsTest, is_refused_as_malformed_and_changes_nothing)
{
    ChunkRecord chunk(cSettings, GetParam().body);
    // The cases are a body with zero bytes, one of three bytes, one whose last marker byte is 02
    // instead of 01, and one missing the four value bytes.
    EXPECT_EQ(Instance().RestoreChunk(chunk), QVR_ERROR_MALFORMED_CHUNK);
    Instance().RunMainLoop();
    EXPECT_EQ(Changes(), 0);
    // The mode stays at its default normalized value of 0.25, so a refused body leaves no partial
    // change.
    EXPECT_DOUBLE_EQ(Normalized(cModeID), 0.25);
}

// A sound body would be: 01 01 01 01, 'l' '_' "Mode" NUL, 2 zero bytes, 00 00 00 04.
INSTANTIATE_TEST_SUITE_P(
    Bodies, DamagedSettingsTest,
    testing::Values(DamagedCase{"empty", {}}, DamagedCase{"shorter_than_the_marker", {1, 1, 1}},
                    DamagedCase{"wrong_marker", {1, 1, 1, 2, 'l', '_', 'M', 'o', 'd', 'e', 0, 0, 0, 0, 0, 4}},
                    DamagedCase{"value_cut_off", {1, 1, 1, 1, 'l', '_', 'M', 'o', 'd', 'e', 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(SettingsChunkTest, other_identifiers_are_refused_on_every_chunk_call)
{
    ChunkRecord chunk(0x78787878u, 8u);
    uint32_t size = 7;
    EXPECT_EQ(Parameters().GetChunkSize(0x78787878u, &size), QVR_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(Parameters().GetChunk(0x78787878u, chunk.Get()), QVR_ERROR_INVALID_CHUNK_ID);
    EXPECT_EQ(Parameters().SetChunk(0x78787878u, chunk.Get()), QVR_ERROR_INVALID_CHUNK_ID);
}

// Two chunks give valid indices 0 and 1; both 2 and -1 are refused.
TEST_F(SettingsChunkTest, chunks_are_listed_as_settings_then_midi)
{
    int32_t count = 0;
    ASSERT_EQ(Parameters().GetNumberOfChunks(&count), QVR_SUCCESS);
    EXPECT_EQ(count, 2);
    uint32_t id = 0;
    EXPECT_EQ(Parameters().GetChunkIDFromIndex(0, &id), QVR_SUCCESS);
    EXPECT_EQ(id, cSettings);
    EXPECT_EQ(Parameters().GetChunkIDFromIndex(1, &id), QVR_SUCCESS);
    EXPECT_EQ(id, cMidi);
    EXPECT_EQ(Parameters().GetChunkIDFromIndex(2, &id), QVR_ERROR_INVALID_CHUNK_INDEX);
    EXPECT_EQ(Parameters().GetChunkIDFromIndex(-1, &id), QVR_ERROR_INVALID_CHUNK_INDEX);

    std::vector<ChunkRecord> all;
    // SaveAllChunks returns the chunks in the same order as the index listing.
    ASSERT_EQ(Instance().SaveAllChunks(&all), QVR_SUCCESS);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].ChunkID(), cSettings);
    EXPECT_EQ(all[1].ChunkID(), cMidi);
}

TEST_F(SettingsChunkTest, comparison_matches_the_saved_state_and_finds_a_change)
{
    const ChunkRecord saved = Save();
    // Preset to a value that is neither 0 nor 1, so a call that leaves the output untouched is
    // noticed.
    uint8_t equal = 9;
    ASSERT_EQ(Parameters().CompareActiveChunk(saved.Get(), &equal), QVR_SUCCESS);
    EXPECT_EQ(equal, 1);

    // The same body under the MIDI identifier: only the body is compared.
    ChunkRecord foreign(cMidi, saved.Body());
    ASSERT_EQ(Parameters().CompareActiveChunk(foreign.Get(), &equal), QVR_SUCCESS);
    EXPECT_EQ(equal, 1) << "a chunk of another identifier compares equal";

    // Moving one parameter off the saved state is enough to make the comparison report 0.
    Set(cBoostID, 1.0);
    ASSERT_EQ(Parameters().CompareActiveChunk(saved.Get(), &equal), QVR_SUCCESS);
    EXPECT_EQ(equal, 0);
}

TEST_F(SettingsChunkTest, comparison_sees_floats_at_float_precision_and_a_missing_value_as_a_difference)
{
    QVR_CChunkDataParser parser;
    parser.AddDouble(cGainID, 5.0 + 1e-9); // the same float
    parser.AddInt32(cModeID, 1);
    parser.AddInt32(cBoostID, 0);
    // The tiny offsets vanish when the values are narrowed to float, so gain 5.0, mode 1, boost 0,
    // feedback 0.25 and preview 0 match the defaults.
    parser.AddDouble(cFeedbackID, 0.25 + 1e-12);
    parser.AddInt32(cPreviewID, 0);
    ChunkRecord chunk(cSettings, static_cast<uint32_t>(parser.GetChunkDataSize()));
    ASSERT_EQ(parser.GetChunkData(chunk.Get()), QVR_SUCCESS);
    uint8_t equal = 9;
    ASSERT_EQ(Parameters().CompareActiveChunk(chunk.Get(), &equal), QVR_SUCCESS);
    EXPECT_EQ(equal, 1);

    // Clear empties the parser, so the next body holds only the gain entry.
    parser.Clear();
    parser.AddDouble(cGainID, 5.0);
    ChunkRecord partial(cSettings, static_cast<uint32_t>(parser.GetChunkDataSize()));
    ASSERT_EQ(parser.GetChunkData(partial.Get()), QVR_SUCCESS);
    ASSERT_EQ(Parameters().CompareActiveChunk(partial.Get(), &equal), QVR_SUCCESS);
    // The body holds only the gain, so the parameters it leaves out count as a difference and the
    // result is 0, even though the gain matches.
    EXPECT_EQ(equal, 0);
}
} // namespace
