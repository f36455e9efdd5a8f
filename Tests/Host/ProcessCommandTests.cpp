// qvrhost process as a user runs it: a child process with its own exit code, messages and files.
#include "HostFixtures.h"
#include "QVRHost_OutputFile.h"
#include "QVRHost_ParameterAccess.h"
#include "QVRHost_SettingsFile.h"
#include "QVRHost_SoundFile.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using QVRHost::SoundFileReader;
using QVRHost::SoundFileWriter;

// The probe bundle that every process test runs.
const std::string cProbe = QVRTest::TestBundlePath("ProcessProbe");

// exitCode is -1 when the child did not exit normally.
struct SResult
{
    int exitCode;
    std::string out, err;
};

// Wraps an argument in single quotes for the shell. Each quote inside becomes '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string Quoted(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Gives an empty string when the file cannot be opened, because the stream then yields no
// characters.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Names in the directory without . and ..; the set is empty when the directory cannot be opened.
std::set<std::string> Entries(const std::string& directory)
{
    std::set<std::string> names;
    if (DIR* dir = opendir(directory.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

/** A fresh directory for one test's files, removed afterwards. */
class CommandTest : public ::testing::Test
{
  protected:
    // mkdtemp replaces the XXXXXX in the array in place, so the array then holds the created path.
    void SetUp() override
    {
        char pattern[] = "/tmp/qvrhost-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
    }
    // The path is quoted so the shell sees it as one word.
    void TearDown() override { std::system(("rm -rf " + Quoted(mDir)).c_str()); }

    std::string Path(const std::string& name) const { return mDir + "/" + name; }

    // Runs qvrhost process through the shell, with stdout and stderr redirected into the test
    // directory. Both files are read back and then removed, so directory snapshots taken by tests
    // never include them.
    SResult Run(const std::vector<std::string>& args) const
    {
        std::string command = Quoted(QVR_QVRHOST) + " process";
        for (const auto& arg : args)
            command += " " + Quoted(arg);
        command += " > " + Quoted(Path("stdout.txt")) + " 2> " + Quoted(Path("stderr.txt"));
        const int status = std::system(command.c_str());
        // Reads both captures before removing the files.
        SResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(Path("stdout.txt")),
                       ReadAll(Path("stderr.txt"))};
        std::remove(Path("stdout.txt").c_str());
        std::remove(Path("stderr.txt").c_str());
        return result;
    }

    /** A sound file of the given channels (each a sine of its own frequency) at 44.1 kHz. */
    void WriteInput(const std::string& name, int32_t channels, double seconds)
    {
        // At 0.05 s this gives 2205 frames.
        const size_t frames = static_cast<size_t>(seconds * 44100.0);
        std::vector<float> interleaved(frames * static_cast<size_t>(channels));
        for (int32_t c = 0; c < channels; ++c)
        {
            // Channel c is a sine at 440·(c+1) Hz with amplitude 0.4, so a stereo file has 440 Hz
            // on the left and 880 Hz on the right.
            const auto sine = TestSignals::Sine(frames, 440.0 * (c + 1), 44100.0, 0.4);
            for (size_t i = 0; i < frames; ++i)
                interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = sine[i];
        }
        std::string error;
        auto writer = SoundFileWriter::Create(Path(name), 44100.0, channels, error);
        // These ASSERTs end only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(writer, nullptr) << error;
        ASSERT_TRUE(writer->Write(interleaved.data(), static_cast<int64_t>(frames), error)) << error;
        ASSERT_TRUE(writer->Commit(error)) << error;
    }

    /** Every sample of a sound file, interleaved. */
    std::vector<float> ReadOutput(const std::string& path, int32_t& channels, double& rate)
    {
        std::string error;
        auto reader = SoundFileReader::Open(path, error);
        EXPECT_NE(reader, nullptr) << error;
        if (!reader)
            return {};
        channels = reader->Channels();
        rate = reader->SampleRate();
        // The buffer holds frames times channels floats, all interleaved.
        std::vector<float> samples(static_cast<size_t>(reader->Frames() * channels));
        EXPECT_EQ(reader->Read(samples.data(), reader->Frames(), error), reader->Frames()) << error;
        return samples;
    }

    std::string mDir;
};

// ------------------------------------------------------------------------------------------ bad input

struct SBadInput
{
    // Label printed for the case and turned into the test name.
    const char* what;
    std::vector<std::string> args; ///< IN as "in.wav", OUT as "out.wav", in the test's directory
    const char* message;           ///< a part of the one message
};

// Lets gtest print a case by its label instead of its bytes.
void PrintTo(const SBadInput& c, std::ostream* os)
{
    *os << c.what;
}

class BadInput : public CommandTest, public ::testing::WithParamInterface<SBadInput>
{
};

TEST_P(BadInput, FailsWithOneMessageAndWritesNoOutput)
{
    // in.wav and junk.settings exist for every case, whether the case names them or not.
    ASSERT_NO_FATAL_FAILURE(WriteInput("in.wav", 2, 0.05));
    std::ofstream(Path("junk.settings")) << "not settings";
    std::vector<std::string> args;
    // Only the four placeholder names are turned into paths in the test directory; everything else
    // passes through unchanged.
    for (std::string arg : GetParam().args)
        args.push_back(arg == "in.wav" || arg == "out.wav" || arg == "out.mp3" || arg == "junk.settings"
                           ? Path(arg)
                           : arg);
    // The snapshot already holds in.wav and junk.settings, so any new file shows up as a
    // difference.
    const auto before = Entries(mDir);

    const SResult result = Run(args);
    EXPECT_NE(result.exitCode, 0);
    // rfind from position 0 equals 0 only when stderr starts with the prefix.
    EXPECT_EQ(result.err.rfind("qvrhost process: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    // Searching from position 1 finds any second message with the same prefix.
    EXPECT_EQ(result.err.find("qvrhost process: ", 1), std::string::npos) << "one message: " << result.err;
    EXPECT_EQ(Entries(mDir), before) << "no output and no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        SBadInput{
            "missing input", {cProbe, "/nonexistent/in.wav", "out.wav"}, "cannot read /nonexistent/in.wav"},
        SBadInput{"missing bundle", {"/nonexistent/None.qvrplugin", "out.wav"}, "cannot load bundle"},
        SBadInput{"unknown parameter",
                  {cProbe, "in.wav", "out.wav", "--set", "Loudness=3"},
                  "no parameter is named or identified \"Loudness\""},
        SBadInput{"unknown value text",
                  {cProbe, "in.wav", "out.wav", "--set", "mode=Loudest"},
                  "--set mode=Loudest: \"Loudest\" is not a value of parameter \"mode\""},
        SBadInput{"a rate the effect does not describe",
                  {cProbe, "out.wav", "--rate", "192000"},
                  "describes no component for 192000 Hz"},
        SBadInput{"a rate the host does not run at",
                  {cProbe, "out.wav", "--rate", "22050"},
                  "22050 Hz is not a rate the host runs at"},
        SBadInput{"a rate that is not the file's",
                  {cProbe, "in.wav", "out.wav", "--rate", "48000"},
                  "does not resample"},
        SBadInput{"a settings file that is not one",
                  {cProbe, "in.wav", "out.wav", "--load-settings", "junk.settings"},
                  "is not a settings file"},
        SBadInput{"an output format", {cProbe, "in.wav", "out.mp3"}, "written as .wav"},
        SBadInput{
            "a host buffer of no samples", {cProbe, "out.wav", "--buffer", "0"}, "--buffer takes a number"},
        SBadInput{"no output", {cProbe}, "needs BUNDLE"}),
    [](const ::testing::TestParamInfo<SBadInput>& info)
    {
        // Replaces each non-alphanumeric character with '_', so "missing input" becomes
        // missing_input. The cast keeps isalnum defined for negative char values.
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(CommandTest, AFailedRunLeavesAnExistingOutputAsItWas)
{
    // The run must fail with exit code 1 on a --set value that is not a number, and must leave the
    // earlier file byte for byte.
    std::ofstream(Path("out.wav")) << "an earlier result";
    const SResult result = Run({cProbe, Path("out.wav"), "--rate", "44100", "--set", "Gain=eleven"});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(ReadAll(Path("out.wav")), "an earlier result");
}

TEST(OutputFile, AppearsUnderItsNameOnlyWhenCommitted)
{
    char pattern[] = "/tmp/qvrhost-output-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, path = dir + "/result.bin";
    std::string error;
    {
        // This file is destroyed without Commit, so nothing may be left in the directory.
        auto file = QVRHost::OutputFile::Create(path, error);
        ASSERT_NE(file, nullptr) << error;
        ASSERT_TRUE(file->Write("half", 4, error)) << error;
    }
    EXPECT_TRUE(Entries(dir).empty()) << "an abandoned file is removed";
    {
        auto file = QVRHost::OutputFile::Create(path, error);
        ASSERT_NE(file, nullptr) << error;
        // After Commit, exactly one entry must exist, under the final name; no temporary file may
        // remain.
        ASSERT_TRUE(file->Write("whole", 5, error) && file->Commit(error)) << error;
    }
    EXPECT_EQ(Entries(dir), std::set<std::string>{"result.bin"});
    EXPECT_EQ(ReadAll(path), "whole");
    std::system(("rm -rf " + Quoted(dir)).c_str());
}

// ------------------------------------------------------------------------------------------ safe files

TEST_F(CommandTest, AnOutputThatIsTheInputThroughAnotherPathOrLinkIsRefused)
{
    // Three aliases of the input are tried: a path through ./, a symbolic link and a hard link.
    // Each must be refused with exit code 2 and a message naming IN.
    ASSERT_NO_FATAL_FAILURE(WriteInput("in.wav", 1, 0.05));
    const std::string input = ReadAll(Path("in.wav"));
    ASSERT_EQ(symlink(Path("in.wav").c_str(), Path("link.wav").c_str()), 0);
    ASSERT_EQ(link(Path("in.wav").c_str(), Path("hard.wav").c_str()), 0);
    for (const std::string& out : {mDir + "/./in.wav", Path("link.wav"), Path("hard.wav")})
    {
        const SResult result = Run({cProbe, Path("in.wav"), out});
        EXPECT_EQ(result.exitCode, 2) << out;
        EXPECT_NE(result.err.find("is the file IN " + Path("in.wav")), std::string::npos) << result.err;
    }
    // A settings file aimed at the input through a link is refused as well.
    const SResult settings =
        Run({cProbe, Path("in.wav"), Path("out.wav"), "--save-settings", Path("link.wav")});
    EXPECT_EQ(settings.exitCode, 2);
    EXPECT_EQ(ReadAll(Path("in.wav")), input) << "the input is untouched";
}

TEST_F(CommandTest, AnOutputThatIsALinkIsWrittenThroughTheLink)
{
    ASSERT_EQ(mkdir(Path("results").c_str(), 0755), 0);
    // The link target is relative, so it resolves against the link's own directory, which is
    // results/target.wav.
    ASSERT_EQ(symlink("results/target.wav", Path("link.wav").c_str()), 0);
    const SResult result = Run({cProbe, Path("link.wav"), "--rate", "44100"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Zero-initialised before lstat fills it.
    struct stat info
    {
    };
    ASSERT_EQ(lstat(Path("link.wav").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    int32_t channels = 0;
    double rate = 0.0;
    EXPECT_FALSE(ReadOutput(Path("results/target.wav"), channels, rate).empty());
    // Nothing else, such as a temporary file, may be left beside the target.
    EXPECT_EQ(Entries(Path("results")), std::set<std::string>{"target.wav"});
}

// ------------------------------------------------------------------------------------------ honest reports

TEST_F(CommandTest, NonFiniteSamplesAreCountedAndAnOutputHoldingThemIsReported)
{
    // 4410 samples are 0.1 s at 44.1 kHz. Amplitude 0.25 is −12.0 dBFS, and its RMS of 0.25/√2 is
    // −15.0 dBFS, so the report must still measure these with three non-finite samples present.
    std::vector<float> samples = TestSignals::Sine(4410, 440.0, 44100.0, 0.25);
    samples[100] = std::nanf("");
    samples[200] = INFINITY;
    samples[300] = -INFINITY;
    std::string error;
    auto writer = SoundFileWriter::Create(Path("in.wav"), 44100.0, 1, error);
    ASSERT_TRUE(writer && writer->Write(samples.data(), 4410, error) && writer->Commit(error)) << error;

    // The probe passes every sample through at its gain, so the output holds the same three.
    const SResult result = Run({cProbe, Path("in.wav"), Path("out.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("in:     peak -12.0 dBFS, RMS -15.0 dBFS (0.10 s"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("3 of 4410 samples are not finite"), std::string::npos) << result.out;
    // At the default gain of 0.5 the output peak is 0.125, which is −18.1 dBFS.
    EXPECT_NE(result.out.find("out:    peak -18.1 dBFS"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("warning: the output holds 3 samples that are not finite"), std::string::npos)
        << result.err;
}

TEST_F(CommandTest, ASetValueThatWasClampedOrOnlyPartlyUnderstoodIsReported)
{
    // gain=12 is beyond the top of the range and is clamped to 10.0. "0.3 s" keeps its number but
    // drops a unit the parameter lacks. Mode=Hard is taken exactly.
    const SResult result = Run({cProbe, Path("out.wav"), "--rate", "44100", "--set", "gain=12", "--set",
                                "Fdbk=0.3 s", "--set", "Mode=Hard"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("warning: --set gain=12: taken as 10.0, the highest value"), std::string::npos)
        << result.err;
    EXPECT_NE(
        result.err.find("--set Fdbk=0.3 s: taken as 0.3 (\"s\" was not understood: the value has no unit)"),
        std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("Mode"), std::string::npos) << "a value taken as typed goes without a word";
}

// typed is what the user wrote, taken is the parameter's display after setting, normalized is the
// value set, and note is the expected text, with an empty note meaning no warning.
struct STakenAs
{
    const char* typed;
    const char* taken;
    double normalized;
    const char* note;
};

TEST(TakenAsNote, SaysWhenTheNumberOrTheUnitWasNotTakenAsTyped)
{
    // Only normalized 0.0 or 1.0 adds "the lowest" or "the highest". Spacing ("250ms"), display
    // rounding ("3.54") and a unit the display adds ("-3") need no note. A plain number shown
    // differently ("0.2") gets the bare "taken as" note.
    const STakenAs cases[] = {
        {"250 ms", "250 ms", 0.3, ""},
        {"250ms", "250 ms", 0.3, ""},
        {"3.54", "3.5 ", 0.4, ""}, // rounded for display only
        {"-3", "-3.0 dB", 0.4, ""},
        {"Quarter Note", "Quarter Note", 0.5, ""},
        {"1 s", "70 ms", 0.0,
         "taken as 70 ms, the lowest value (\"s\" was not understood: the value is in ms)"},
        {"5000 ms", "2000 ms", 1.0, "taken as 2000 ms, the highest value"},
        {"3 dBu", "3.0 dB", 0.6, "taken as 3.0 dB (\"dBu\" was not understood: the value is in dB)"},
        {"0.2", "0.5", 0.2, "taken as 0.5"},
    };
    for (const STakenAs& c : cases)
        EXPECT_EQ(QVRHost::TakenAsNote(c.typed, c.taken, c.normalized), c.note)
            << c.typed << " -> " << c.taken;
}

// ------------------------------------------------------------------------------------------ settings files

/** The bytes of a settings file: the magic, the count, then each record with its length in front. */
std::string SettingsBytes(uint32_t count, const std::vector<std::string>& records)
{
    // The count is passed separately from the records, so tests can make the two disagree; both
    // the count and the lengths are copied in host byte order.
    std::string bytes = "QVRHSET1";
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const std::string& record : records)
    {
        const uint32_t length = static_cast<uint32_t>(record.size());
        bytes.append(reinterpret_cast<const char*>(&length), sizeof length);
        bytes += record;
    }
    return bytes;
}

/** A 56-byte chunk header whose size field says `bodySize`, followed by `body`. */
std::string ChunkBytes(int32_t bodySize, const std::string& body)
{
    std::string record(QVRHost::ChunkRecord::csHeaderSize, '\0');
    // The size field is the first four bytes of the header, in host byte order.
    std::memcpy(&record[0], &bodySize, sizeof bodySize);
    std::memcpy(&record[20], "kcle", 4);
    return record + body;
}

TEST_F(CommandTest, ASettingsFileKeepsChunksWithAndWithoutABody)
{
    // One chunk with an empty body and one with a five-byte body; both must survive the write and
    // the read.
    std::vector<QVRHost::ChunkRecord> chunks{QVRHost::ChunkRecord(7, std::vector<uint8_t>{}),
                                             QVRHost::ChunkRecord(9, std::vector<uint8_t>{1, 2, 3, 4, 5})};
    std::string error;
    ASSERT_TRUE(QVRHost::WriteSettingsFile(Path("two.settings"), chunks, error)) << error;
    std::vector<QVRHost::ChunkRecord> read;
    ASSERT_TRUE(QVRHost::ReadSettingsFile(Path("two.settings"), read, error)) << error;
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].ChunkID(), 7u);
    EXPECT_TRUE(read[0].Body().empty());
    EXPECT_EQ(read[1].Body(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST_F(CommandTest, ASettingsFileCutShortOrWithShortRecordsIsRefused)
{
    // Each case breaks one rule of the layout while the rest stays well formed.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"a record shorter than its header", SettingsBytes(1, {std::string(20, 'x')})},
        {"a size field beyond the record", SettingsBytes(1, {ChunkBytes(8, "abcd")})},
        {"a negative size field", SettingsBytes(1, {ChunkBytes(-1, "")})},
        {"a missing record", SettingsBytes(2, {ChunkBytes(0, "")})},
        {"bytes after the last record", SettingsBytes(1, {ChunkBytes(0, "")}) + "x"},
    };
    const std::string whole = SettingsBytes(1, {ChunkBytes(4, "abcd")});
    // The whole file is 8 magic + 4 count + 4 length + 56 header + 4 body = 76 bytes, so every cut
    // from 0 to 75 bytes is tried.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        cases.emplace_back("cut after " + std::to_string(cut) + " bytes", whole.substr(0, cut));
    for (const auto& [what, bytes] : cases)
    {
        std::ofstream(Path("bad.settings"), std::ios::binary) << bytes;
        // Starts with one chunk, so the test can check that a refused read leaves the vector
        // alone.
        std::vector<QVRHost::ChunkRecord> read(1);
        std::string error;
        EXPECT_FALSE(QVRHost::ReadSettingsFile(Path("bad.settings"), read, error)) << what;
        EXPECT_NE(error.find("is not a settings file"), std::string::npos) << what << ": " << error;
        EXPECT_EQ(read.size(), 1u) << what << ": the chunks are left as they were";
    }
    // A size of zero with no body is accepted, unlike the cut files around it.
    std::ofstream(Path("empty-body.settings"), std::ios::binary) << SettingsBytes(1, {ChunkBytes(0, "")});
    std::vector<QVRHost::ChunkRecord> read;
    std::string error;
    EXPECT_TRUE(QVRHost::ReadSettingsFile(Path("empty-body.settings"), read, error)) << error;
}

// ------------------------------------------------------------------------------------------ rendering

TEST_F(CommandTest, ThePhraseRendersWithTheSettingsAppliedAndTheSettingsComeBackFromTheirFile)
{
    // With no input the probe renders its own phrase. Its peak of 0.5 is −6.0 dBFS, and at gain
    // 2.0 out of 10 it becomes 0.1, which is −20.0 dBFS.
    const SResult first = Run({cProbe, Path("first.wav"), "--rate", "44100", "--set", "Gain=2.0",
                               "--save-settings", Path("probe.settings")});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("settings: Gain 2.0"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("in:     peak -6.0 dBFS"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("out:    peak -20.0 dBFS"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("x faster than real time"), std::string::npos) << first.out;
    int32_t channels = 0;
    double rate = 0.0;
    const std::vector<float> rendered = ReadOutput(Path("first.wav"), channels, rate);
    EXPECT_EQ(channels, 1);
    EXPECT_EQ(rate, 44100.0);
    // The phrase lasts 7 s at 44.1 kHz.
    EXPECT_NEAR(static_cast<double>(rendered.size()) / rate, 7.0, 1e-3);
    EXPECT_NEAR(TestSignals::Peak(rendered), 0.1, 1e-6) << "the phrase's peak 0.5 at gain 2/10";

    // The saved settings in place of --set, another host buffer, and a tail of silence.
    const SResult second = Run({cProbe, Path("second.wav"), "--rate", "44100", "--load-settings",
                                Path("probe.settings"), "--buffer", "100", "--tail", "0.5"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<float> again = ReadOutput(Path("second.wav"), channels, rate);
    // A 0.5 s tail adds 22050 mono samples. The rendered part must match the first run sample for
    // sample, despite the different host buffer.
    ASSERT_EQ(again.size(), rendered.size() + 22050);
    EXPECT_EQ(std::vector<float>(again.begin(), again.begin() + static_cast<long>(rendered.size())),
              rendered);
    // The tail must be pure silence.
    EXPECT_EQ(TestSignals::Peak(TestSignals::View(again).Part(rendered.size(), 22050)), 0.0);
}

struct SLayout
{
    int32_t inputChannels;
    bool stereoOut;
    // Channel count expected in the output file.
    int32_t outputChannels;
};

// Prints as, for example, 1_in_stereo_out.
void PrintTo(const SLayout& c, std::ostream* os)
{
    *os << c.inputChannels << "_in" << (c.stereoOut ? "_stereo_out" : "");
}

class ChannelLayout : public CommandTest, public ::testing::WithParamInterface<SLayout>
{
};

TEST_P(ChannelLayout, FollowsTheInputFile)
{
    const SLayout& layout = GetParam();
    ASSERT_NO_FATAL_FAILURE(WriteInput("in.wav", layout.inputChannels, 0.1));
    std::vector<std::string> args = {cProbe, Path("in.wav"), Path("out.wav")};
    if (layout.stereoOut)
        args.push_back("--stereo-out");
    const SResult result = Run(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    int32_t inChannels = 0, outChannels = 0;
    double rate = 0.0;
    const std::vector<float> in = ReadOutput(Path("in.wav"), inChannels, rate);
    const std::vector<float> out = ReadOutput(Path("out.wav"), outChannels, rate);
    ASSERT_EQ(outChannels, layout.outputChannels);
    // The output must keep the input's number of frames.
    ASSERT_EQ(out.size() / static_cast<size_t>(outChannels), in.size() / static_cast<size_t>(inChannels));
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Each output channel is its own input channel (or the mono input) at the default gain 5/10.
        const size_t frame = i / static_cast<size_t>(outChannels),
                     channel = i % static_cast<size_t>(outChannels);
        // min(channel, inChannels−1) makes both outputs of a mono input read input channel 0.
        const float x =
            in[frame * static_cast<size_t>(inChannels) + std::min<size_t>(channel, inChannels - 1)];
        // Exact equality holds because multiplying by 0.5 is exact in float.
        ASSERT_EQ(out[i], x * 0.5f) << "sample " << i;
    }
}

// Mono stays mono, mono with --stereo-out becomes two channels, and stereo stays stereo.
INSTANTIATE_TEST_SUITE_P(Layouts, ChannelLayout,
                         ::testing::Values(SLayout{1, false, 1}, SLayout{1, true, 2}, SLayout{2, false, 2}));
} // namespace
