// The MIDI byte-stream parser: message assembly, running status, real-time bytes, system exclusive.
#include "QVR_CMidiParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
/** Records each Parse call as its kind and message bytes, e.g. "cc b0 07 64". */
class RecordingParser final : public QVR_CMidiParser
{
  public:
    std::vector<std::string> calls;
    int16_t lastSysExLength = 0;

    // Real-time bytes are single-byte messages, so only the status byte is recorded.
    bool ParseRealTime(uint8_t* m) override { return Record("rt", m, 1); }
    // Only the length is recorded, and it counts both end markers but no interleaved real-time
    // byte: F0 7E FE 01 F7 is logged as "sysex 4".
    bool ParseSysEx(uint8_t* m, int16_t length) override
    {
        lastSysExLength = length;
        calls.push_back("sysex " + std::to_string(length));
        (void)m;
        // Every override returns true, so a MidiStream result here tells whether any Parse call
        // was made at all.
        return true;
    }
    bool ParseNoteOff(uint8_t* m) override { return Record("off", m, 3); }
    bool ParseNoteOn(uint8_t* m) override { return Record("on", m, 3); }
    bool ParsePolyphonic(uint8_t* m) override { return Record("poly", m, 3); }
    bool ParseController(uint8_t* m) override { return Record("cc", m, 3); }
    // Program change, channel pressure, time code and song select are two-byte messages, so two
    // bytes are recorded for each.
    bool ParseProgramChange(uint8_t* m) override { return Record("pc", m, 2); }
    bool ParseChannelPressure(uint8_t* m) override { return Record("cp", m, 2); }
    bool ParsePitchBend(uint8_t* m) override { return Record("pb", m, 3); }
    bool ParseTimecode(uint8_t* m) override { return Record("tc", m, 2); }
    bool ParseSongPointer(uint8_t* m) override { return Record("spp", m, 3); }
    bool ParseSongSelect(uint8_t* m) override { return Record("ss", m, 2); }
    bool ParseTuneRequest(uint8_t* m) override { return Record("tune", m, 1); }

  private:
    // Formats the kind and then n bytes as lowercase two-digit hex: Record("cc", {B0,07,64}, 3)
    // gives "cc b0 07 64". n must not exceed the bytes the parser handed over.
    bool Record(const char* kind, const uint8_t* m, int n)
    {
        std::string text = kind;
        // Room for a space, two hex digits and the terminator; a uint8_t printed with %02x never
        // needs more than two digits.
        char hex[4];
        for (int i = 0; i < n; ++i)
        {
            std::snprintf(hex, sizeof hex, " %02x", m[i]);
            text += hex;
        }
        calls.push_back(text);
        return true;
    }
};

// One input stream with the exact, ordered list of Parse calls it must produce.
struct StreamCase
{
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<std::string> calls;
};

// gtest prints only the case name in failure output instead of dumping the byte vectors.
void PrintTo(const StreamCase& c, std::ostream* os)
{
    *os << c.name;
}

class MidiStreamTest : public testing::TestWithParam<StreamCase>
{
};

TEST_P(MidiStreamTest, assembles_the_expected_messages)
{
    const StreamCase& c = GetParam();
    // A fresh parser per case, so no running status or partial message carries over from the
    // previous case.
    RecordingParser parser;
    parser.MidiStream(c.bytes.data(), static_cast<int16_t>(c.bytes.size()));
    EXPECT_EQ(parser.calls, c.calls);
}

// Cases worth noting: data bytes after a complete message reuse its status and are logged with it;
// F8 inside a control change is delivered at once without breaking the assembly; after F3 01, the
// bytes 40 7F are dropped instead of being taken as note-on data; F4, F5 and a lone F7 produce no
// call, and the 01 after them is dropped too. The last argument names each instantiated test after
// its case name, which must stay a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Streams, MidiStreamTest,
    testing::Values(
        StreamCase{"control_change_then_running_status",
                   {0xB0, 0x07, 0x64, 0x07, 0x7F},
                   {"cc b0 07 64", "cc b0 07 7f"}},
        StreamCase{"clock_inside_a_control_change", {0xB0, 0x07, 0xF8, 0x64}, {"rt f8", "cc b0 07 64"}},
        StreamCase{"program_changes_by_running_status", {0xC0, 0x05, 0x06}, {"pc c0 05", "pc c0 06"}},
        StreamCase{"tune_request_completes_at_once", {0xF6}, {"tune f6"}},
        StreamCase{"every_channel_message",
                   {0x80, 1, 2, 0x91, 3, 4, 0xA2, 5, 6, 0xD3, 7, 0xE4, 8, 9},
                   {"off 80 01 02", "on 91 03 04", "poly a2 05 06", "cp d3 07", "pb e4 08 09"}},
        StreamCase{"system_common_messages",
                   {0xF1, 0x11, 0xF2, 0x01, 0x02, 0xF3, 0x05},
                   {"tc f1 11", "spp f2 01 02", "ss f3 05"}},
        StreamCase{"system_status_clears_running_status",
                   {0x90, 0x40, 0x7F, 0xF3, 0x01, 0x40, 0x7F},
                   {"on 90 40 7f", "ss f3 01"}},
        StreamCase{"data_without_status_is_dropped", {0x40, 0x7F, 0xB1, 0x01, 0x02}, {"cc b1 01 02"}},
        StreamCase{
            "new_status_drops_the_message_in_progress", {0x90, 0x40, 0xB0, 0x07, 0x10}, {"cc b0 07 10"}},
        StreamCase{"undefined_and_stray_end_are_dropped", {0xF4, 0xF5, 0xF7, 0x01, 0xC0, 0x01}, {"pc c0 01"}},
        StreamCase{
            "real_time_inside_system_exclusive", {0xF0, 0x7E, 0xFE, 0x01, 0xF7}, {"rt fe", "sysex 4"}}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

TEST(MidiParser, a_message_split_over_two_calls_completes_in_the_second)
{
    RecordingParser parser;
    const uint8_t first[] = {0xB2, 0x0A};
    const uint8_t second[] = {0x33};
    // The first call leaves B2 0A pending and makes no Parse call, so it returns false; the parser
    // keeps that state until the next call.
    EXPECT_FALSE(parser.MidiStream(first, 2));
    EXPECT_TRUE(parser.MidiStream(second, 1));
    EXPECT_EQ(parser.calls, std::vector<std::string>{"cc b2 0a 33"});
}

TEST(MidiParser, the_result_is_that_of_the_last_parse_call_and_false_when_none_was_made)
{
    QVR_CMidiParser base; // every Parse operation of the base declines
    const uint8_t cc[] = {0xB0, 0x07, 0x64};
    EXPECT_FALSE(base.MidiStream(cc, 3));

    RecordingParser parser;
    EXPECT_TRUE(parser.MidiStream(cc, 3));
    // A zero or negative length processes nothing; two bytes only leave a control change pending.
    EXPECT_FALSE(parser.MidiStream(cc, 0));
    EXPECT_FALSE(parser.MidiStream(cc, -4));
    EXPECT_FALSE(parser.MidiStream(cc, 2));
}

TEST(MidiParser, a_system_exclusive_of_513_bytes_is_the_longest_delivered)
{
    RecordingParser parser;
    // 1 start byte, 511 data bytes and 1 end byte give 513 bytes, the largest message that reaches
    // ParseSysEx.
    std::vector<uint8_t> longest{0xF0};
    longest.insert(longest.end(), 511, 0x11);
    longest.push_back(0xF7);
    parser.MidiStream(longest.data(), static_cast<int16_t>(longest.size()));
    ASSERT_EQ(parser.calls, std::vector<std::string>{"sysex 513"});

    // One data byte more: the message is dropped and so is the rest of it, end marker included.
    RecordingParser overlong;
    // 512 data bytes already exceed the limit. The later 22 33 F7 are swallowed with the message,
    // and C0 01 shows that normal assembly resumes after the end marker.
    std::vector<uint8_t> tooLong{0xF0};
    tooLong.insert(tooLong.end(), 512, 0x11);
    tooLong.insert(tooLong.end(), {0x22, 0x33, 0xF7, 0xC0, 0x01});
    overlong.MidiStream(tooLong.data(), static_cast<int16_t>(tooLong.size()));
    EXPECT_EQ(overlong.calls, std::vector<std::string>{"pc c0 01"});
}
} // namespace
