// qvrhost process as a user runs it: a child process with its own exit code, messages and files.
#include "HostFixtures.h"
#include "QVRHost_OutputFile.h"
#include "QVRHost_SoundFile.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

const std::string cProbe = QVRTest::TestBundlePath("ProcessProbe");

struct SResult
{
    int exitCode;
    std::string out, err;
};

std::string Quoted(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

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
    void SetUp() override
    {
        char pattern[] = "/tmp/qvrhost-process-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mDir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + Quoted(mDir)).c_str()); }

    std::string Path(const std::string& name) const { return mDir + "/" + name; }

    SResult Run(const std::vector<std::string>& args) const
    {
        std::string command = Quoted(QVR_QVRHOST) + " process";
        for (const auto& arg : args)
            command += " " + Quoted(arg);
        command += " > " + Quoted(Path("stdout.txt")) + " 2> " + Quoted(Path("stderr.txt"));
        const int status = std::system(command.c_str());
        SResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(Path("stdout.txt")),
                       ReadAll(Path("stderr.txt"))};
        std::remove(Path("stdout.txt").c_str());
        std::remove(Path("stderr.txt").c_str());
        return result;
    }

    /** A sound file of the given channels (each a sine of its own frequency) at 44.1 kHz. */
    void WriteInput(const std::string& name, int32_t channels, double seconds)
    {
        const size_t frames = static_cast<size_t>(seconds * 44100.0);
        std::vector<float> interleaved(frames * static_cast<size_t>(channels));
        for (int32_t c = 0; c < channels; ++c)
        {
            const auto sine = TestSignals::Sine(frames, 440.0 * (c + 1), 44100.0, 0.4);
            for (size_t i = 0; i < frames; ++i)
                interleaved[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = sine[i];
        }
        std::string error;
        auto writer = SoundFileWriter::Create(Path(name), 44100.0, channels, error);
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
        std::vector<float> samples(static_cast<size_t>(reader->Frames() * channels));
        EXPECT_EQ(reader->Read(samples.data(), reader->Frames(), error), reader->Frames()) << error;
        return samples;
    }

    std::string mDir;
};

// ------------------------------------------------------------------------------------------ bad input

struct SBadInput
{
    const char* what;
    std::vector<std::string> args; ///< IN as "in.wav", OUT as "out.wav", in the test's directory
    const char* message;           ///< a part of the one message
};

void PrintTo(const SBadInput& c, std::ostream* os)
{
    *os << c.what;
}

class BadInput : public CommandTest, public ::testing::WithParamInterface<SBadInput>
{
};

TEST_P(BadInput, FailsWithOneMessageAndWritesNoOutput)
{
    ASSERT_NO_FATAL_FAILURE(WriteInput("in.wav", 2, 0.05));
    std::ofstream(Path("junk.settings")) << "not settings";
    std::vector<std::string> args;
    for (std::string arg : GetParam().args)
        args.push_back(arg == "in.wav" || arg == "out.wav" || arg == "out.mp3" || arg == "junk.settings" ? Path(arg)
                                                                                                          : arg);
    const auto before = Entries(mDir);

    const SResult result = Run(args);
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(result.err.rfind("qvrhost process: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("qvrhost process: ", 1), std::string::npos) << "one message: " << result.err;
    EXPECT_EQ(Entries(mDir), before) << "no output and no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        SBadInput{"missing input", {cProbe, "/nonexistent/in.wav", "out.wav"}, "cannot read /nonexistent/in.wav"},
        SBadInput{"missing bundle", {"/nonexistent/None.qvrplugin", "out.wav"}, "cannot load bundle"},
        SBadInput{"unknown parameter", {cProbe, "in.wav", "out.wav", "--set", "Loudness=3"},
                  "no parameter is named or identified \"Loudness\""},
        SBadInput{"unknown value text", {cProbe, "in.wav", "out.wav", "--set", "Mode=Loudest"},
                  "\"Loudest\" is not a value of parameter \"Mode\""},
        SBadInput{"a rate the effect does not describe", {cProbe, "out.wav", "--rate", "192000"},
                  "describes no component for 192000 Hz"},
        SBadInput{"a rate the host does not run at", {cProbe, "out.wav", "--rate", "22050"},
                  "22050 Hz is not a rate the host runs at"},
        SBadInput{"a rate that is not the file's", {cProbe, "in.wav", "out.wav", "--rate", "48000"},
                  "does not resample"},
        SBadInput{"a settings file that is not one", {cProbe, "in.wav", "out.wav", "--load-settings", "junk.settings"},
                  "is not a settings file"},
        SBadInput{"an output format", {cProbe, "in.wav", "out.mp3"}, "written as .wav"},
        SBadInput{"a host buffer of no samples", {cProbe, "out.wav", "--buffer", "0"}, "--buffer takes a number"},
        SBadInput{"no output", {cProbe}, "needs BUNDLE"}),
    [](const ::testing::TestParamInfo<SBadInput>& info) {
        std::string name;
        for (const char* c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST_F(CommandTest, AFailedRunLeavesAnExistingOutputAsItWas)
{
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
        auto file = QVRHost::OutputFile::Create(path, error);
        ASSERT_NE(file, nullptr) << error;
        ASSERT_TRUE(file->Write("half", 4, error)) << error;
    }
    EXPECT_TRUE(Entries(dir).empty()) << "an abandoned file is removed";
    {
        auto file = QVRHost::OutputFile::Create(path, error);
        ASSERT_NE(file, nullptr) << error;
        ASSERT_TRUE(file->Write("whole", 5, error) && file->Commit(error)) << error;
    }
    EXPECT_EQ(Entries(dir), std::set<std::string>{"result.bin"});
    EXPECT_EQ(ReadAll(path), "whole");
    std::system(("rm -rf " + Quoted(dir)).c_str());
}

// ------------------------------------------------------------------------------------------ rendering

TEST_F(CommandTest, ThePhraseRendersWithTheSettingsAppliedAndTheSettingsComeBackFromTheirFile)
{
    const SResult first = Run({cProbe, Path("first.wav"), "--rate", "44100", "--set", "Gain=2.0", "--save-settings",
                               Path("probe.settings")});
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
    EXPECT_NEAR(static_cast<double>(rendered.size()) / rate, 7.0, 1e-3);
    EXPECT_NEAR(TestSignals::Peak(rendered), 0.1, 1e-6) << "the phrase's peak 0.5 at gain 2/10";

    // The saved settings in place of --set, another host buffer, and a tail of silence.
    const SResult second = Run({cProbe, Path("second.wav"), "--rate", "44100", "--load-settings",
                                Path("probe.settings"), "--buffer", "100", "--tail", "0.5"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const std::vector<float> again = ReadOutput(Path("second.wav"), channels, rate);
    ASSERT_EQ(again.size(), rendered.size() + 22050);
    EXPECT_EQ(std::vector<float>(again.begin(), again.begin() + static_cast<long>(rendered.size())), rendered);
    EXPECT_EQ(TestSignals::Peak(TestSignals::View(again).Part(rendered.size(), 22050)), 0.0);
}

struct SLayout
{
    int32_t inputChannels;
    bool stereoOut;
    int32_t outputChannels;
};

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
    ASSERT_EQ(out.size() / static_cast<size_t>(outChannels), in.size() / static_cast<size_t>(inChannels));
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Each output channel is its own input channel (or the mono input) at the default gain 5/10.
        const size_t frame = i / static_cast<size_t>(outChannels), channel = i % static_cast<size_t>(outChannels);
        const float x = in[frame * static_cast<size_t>(inChannels) + std::min<size_t>(channel, inChannels - 1)];
        ASSERT_EQ(out[i], x * 0.5f) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChannelLayout,
                         ::testing::Values(SLayout{1, false, 1}, SLayout{1, true, 2}, SLayout{2, false, 2}));
} // namespace
