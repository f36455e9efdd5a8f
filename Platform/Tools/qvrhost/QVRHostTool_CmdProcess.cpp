// qvrhost process BUNDLE [IN] OUT: renders a sound file, or the built-in guitar phrase, through the bundle's
// effect as the host would: the component chosen by channel count and sample rate, the settings and parameter
// values applied on the main thread, then the audio in host buffers through the native process procedure.
#include "QVRHostTool_Command.h"
#include "QVRHost_ComponentChoice.h"
#include "QVRHostTool_ParameterSets.h"
#include "QVRHost_GuitarPhrase.h"
#include "QVRHost_HostString.h"
#include "QVRHost_HostedEffect.h"
#include "QVRHost_ParameterAccess.h"
#include "QVRHost_SettingsFile.h"
#include "QVRHost_SoundFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace QVRHostTool
{
namespace
{
// Printed by RunProcess after any failure whose exit code is cExitUsage.
constexpr const char* cUsage =
    "usage: qvrhost process BUNDLE [IN] OUT [--rate HZ] [--stereo-out] [--set NAME=VALUE]... [--tempo BPM]\n"
    "                      [--buffer N] [--load-settings FILE] [--save-settings FILE] [--tail SECONDS]\n";
// Used only for the built-in phrase when --rate is not given; a file keeps its own rate.
constexpr double cDefaultRate = 48000.0;
// At 48000 Hz this is 1440 frames between Idle calls (see idleFrames in Run).
constexpr double cIdleSeconds = 0.03;     // the host's main thread wakes about this often
// At 48000 Hz the threshold is 2,880,000 frames, input and tail together.
constexpr double cProgressSeconds = 60.0; // inputs at least this long show their progress

// Filled by ParseOptions; an empty path means the option or argument was not given.
struct SOptions
{
    std::string bundle, input, output;
    double rate = 0.0; // 0: the input's, or the default for the phrase
    bool stereoOut = false;
    std::vector<ParameterSet> sets;
    double tempo = 120.0;
    // Frames handed to each Process call, checked to be a whole number from 1 to 65536.
    int32_t buffer = 512;
    std::string loadSettings, saveSettings;
    // Seconds of silence fed after the input ends.
    double tail = 0.0;
};

/** Thrown for a failure: the one message the command prints. */
struct Failure
{
    std::string message;
    // cExitUsage also makes RunProcess print the usage text.
    int exitCode = cExitFailure;
};

// Every failure in the command leaves through this throw, and RunProcess catches it.
[[noreturn]] void Fail(std::string message, int exitCode = cExitFailure)
{
    throw Failure{std::move(message), exitCode};
}

/** Something the user should know that does not stop the run. */
void Warn(const std::string& message)
{
    std::cerr << "qvrhost process: warning: " << message << "\n";
}

/** True when both paths name one existing file, through whatever paths, links or hard links. */
bool SameFile(const std::string& a, const std::string& b)
{
    // An unset option never matches anything, so CheckFilesApart can pass every slot.
    if (a.empty() || b.empty())
        return false;
    struct stat first
    {
    }, second{};
    // Equal text matches even when the file does not exist yet; otherwise both must exist and
    // share device and inode.
    return a == b || (stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
                      first.st_dev == second.st_dev && first.st_ino == second.st_ino);
}

/** Refuses to write a file over another one the run reads or writes. */
void CheckFilesApart(const SOptions& options)
{
    // Holds references, so the loop below tells the options apart by address, not by text.
    struct SNamed
    {
        const char* role;
        const std::string& path;
    };
    // Only these two are written; each is checked against every path the run reads or writes.
    const SNamed written[] = {{"OUT", options.output}, {"--save-settings", options.saveSettings}};
    const SNamed others[] = {
        {"IN", options.input}, {"--load-settings", options.loadSettings}, {"OUT", options.output}};
    for (const SNamed& w : written)
        for (const SNamed& o : others)
        {
            // Saving over the loaded settings file is allowed, because ApplySettings reads it
            // before it writes.
            const bool settingsUpdate = &w.path == &options.saveSettings && &o.path == &options.loadSettings;
            // Comparing addresses skips OUT against its own slot.
            if (&w.path != &o.path && !settingsUpdate && SameFile(w.path, o.path))
                Fail(std::string(w.role) + " " + w.path + " is the file " + o.role + " " + o.path +
                         " (the same file through another path or link): it would be replaced",
                     cExitUsage);
        }
}

// Rejects empty text, trailing characters ("48k" leaves end on 'k') and out-of-range values; NaN
// fails too, because every comparison with it is false.
double ParseNumber(const std::string& option, const std::string& text, double low, double high)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value >= low && value <= high))
    {
        char range[96];
        std::snprintf(range, sizeof range, " takes a number from %g to %g, not \"", low, high);
        Fail(option + range + text + "\"", cExitUsage);
    }
    return value;
}

SOptions ParseOptions(const std::vector<std::string>& args)
{
    SOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        // Takes the next argument as this option's value and advances i past it, so the loop does
        // not see it again.
        auto value = [&]() -> const std::string&
        {
            if (i + 1 >= args.size())
                Fail(arg + " needs a value", cExitUsage);
            return args[++i];
        };
        if (arg == "--rate")
            options.rate = ParseNumber(arg, value(), 1.0, 1e6);
        else if (arg == "--stereo-out")
            options.stereoOut = true;
        else if (arg == "--set")
        {
            const std::string& setting = value();
            ParameterSet set;
            if (!ParseParameterSet(setting, &set))
                Fail("--set takes NAME=VALUE, not \"" + setting + "\"", cExitUsage);
            options.sets.push_back(set);
        }
        else if (arg == "--tempo")
            options.tempo = ParseNumber(arg, value(), 1.0, 999.0);
        else if (arg == "--buffer")
        {
            const double samples = ParseNumber(arg, value(), 1.0, 65536.0);
            // ParseNumber accepts fractions, so "256.5" is refused here.
            if (samples != std::floor(samples))
                Fail("--buffer takes a whole number of samples", cExitUsage);
            options.buffer = static_cast<int32_t>(samples);
        }
        else if (arg == "--load-settings")
            options.loadSettings = value();
        else if (arg == "--save-settings")
            options.saveSettings = value();
        else if (arg == "--tail")
            options.tail = ParseNumber(arg, value(), 0.0, 3600.0);
        else if (arg.size() > 1 && arg[0] == '-')
            Fail("unknown option " + arg, cExitUsage);
        else
            positional.push_back(arg);
    }
    // With two arguments IN stays empty and Source uses the built-in phrase.
    if (positional.size() < 2 || positional.size() > 3)
        Fail("needs BUNDLE, an optional IN and OUT", cExitUsage);
    options.bundle = positional[0];
    options.output = positional.back();
    if (positional.size() == 3)
        options.input = positional[1];
    // Catches equal text with its own message before CheckFilesApart compares the files on disk.
    if (!options.input.empty() && options.input == options.output)
        Fail("OUT must not be IN: the input would be replaced", cExitUsage);
    CheckFilesApart(options);
    return options;
}

/** Where the samples come from: the input file, or the built-in phrase. */
class Source
{
  public:
    // Every check that can fail runs here, before the effect is opened.
    Source(const SOptions& options)
    {
        if (options.input.empty())
        {
            mRate = options.rate > 0.0 ? options.rate : cDefaultRate;
            mChannels = 1;
            // The phrase is mono, so its length in frames is also its length in samples.
            mFrames = static_cast<int64_t>(QVRHost::GuitarPhraseLength(mRate));
            mName = "the built-in guitar phrase";
            return;
        }
        std::string error;
        mFile = QVRHost::SoundFileReader::Open(options.input, error);
        if (!mFile)
            Fail(error);
        mRate = mFile->SampleRate();
        mChannels = mFile->Channels();
        mFrames = mFile->Frames();
        mName = options.input;
        if (mChannels < 1 || mChannels > 2)
            Fail(options.input + " has " + std::to_string(mChannels) +
                 " channels; qvrhost processes mono or stereo");
        // A given --rate must equal the file's rate, since the samples are not resampled.
        if (options.rate > 0.0 && options.rate != mRate)
        {
            char text[160];
            std::snprintf(text, sizeof text, " is at %g Hz, not the --rate %g Hz (qvrhost does not resample)",
                          mRate, options.rate);
            Fail(options.input + text);
        }
    }

    double Rate() const { return mRate; }
    int32_t Channels() const { return mChannels; }
    int64_t Frames() const { return mFrames; }
    const std::string& Name() const { return mName; }

    /** Up to `frames` interleaved frames; 0 at the end. */
    int64_t Read(float* interleaved, int64_t frames)
    {
        if (mFile)
        {
            std::string error;
            const int64_t read = mFile->Read(interleaved, frames, error);
            if (read < 0)
                Fail(error);
            return read;
        }
        if (mPhrase.empty()) // made when first needed, after everything that can fail early
            mPhrase = QVRHost::GuitarPhrase(mRate);
        // Clamped to what is left, so a read past the end returns 0; mNext indexes the phrase.
        const int64_t count = std::min<int64_t>(frames, static_cast<int64_t>(mPhrase.size()) - mNext);
        std::copy_n(mPhrase.begin() + mNext, count, interleaved);
        mNext += count;
        return count;
    }

  private:
    std::unique_ptr<QVRHost::SoundFileReader> mFile;
    std::vector<float> mPhrase;
    int64_t mNext = 0;
    double mRate = 0.0;
    int32_t mChannels = 0;
    int64_t mFrames = 0;
    std::string mName;
};

/** Peak and RMS over the finite samples of every channel, and the count of the others (NaN, infinite). */
struct Level
{
    double peak = 0.0;
    double sumOfSquares = 0.0;
    int64_t samples = 0;
    int64_t nonFinite = 0;

    // `count` is samples, not frames: callers pass frames times channels.
    void Add(const float* x, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            if (!std::isfinite(x[i]))
            {
                ++nonFinite;
                continue;
            }
            peak = std::max(peak, static_cast<double>(std::fabs(x[i])));
            sumOfSquares += static_cast<double>(x[i]) * x[i];
            ++samples;
        }
    }
    // Zero when no finite sample was seen, which Decibels shows as "-inf dBFS".
    double Rms() const { return samples > 0 ? std::sqrt(sumOfSquares / static_cast<double>(samples)) : 0.0; }
    /** "peak -6.0 dBFS, RMS -20.1 dBFS". */
    std::string Text() const;
    /** A line on the samples left out of peak and RMS; empty when there were none. */
    std::string NonFiniteLine() const;
};

// Zero, negative and NaN gains all give "-inf dBFS"; a gain of 0.5 gives "-6.0 dBFS".
std::string Decibels(double gain)
{
    if (!(gain > 0.0))
        return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dBFS", 20.0 * std::log10(gain));
    return text;
}

/** A meter's highest reading: a level in dBFS, or for a gain-reduction meter (which reports the fraction of
   gain taken away, 0 for none) the largest reduction in dB. */
std::string MeterText(const QVRHost::EffectRecord& effect, uint32_t id, double reading)
{
    // Meters whose type property has this value are shown as a reduction; any other meter, or an
    // id not in the effect's list, is shown as a level.
    constexpr int32_t cGainReductionMeter = 2;
    for (const QVRHost::MeterRecord& meter : effect.meters)
        if (meter.id == id && meter.properties.Integer(QVR_eProperty_MeterType) == cGainReductionMeter)
        {
            // A reading of 0.25 leaves a gain of 0.75, shown as 2.5 dB; a reading of 1 or more
            // takes all the gain, and a negative one is shown as 0.0 dB.
            const double gain = 1.0 - reading;
            if (!(gain > 0.0))
                return "gain reduction: all of it";
            char text[48];
            std::snprintf(text, sizeof text, "gain reduction %.1f dB",
                          reading > 0.0 ? -20.0 * std::log10(gain) : 0.0);
            return text;
        }
    return Decibels(reading);
}

std::string Level::Text() const
{
    return "peak " + Decibels(peak) + ", RMS " + Decibels(Rms());
}

std::string Level::NonFiniteLine() const
{
    if (nonFinite == 0)
        return {};
    // The eight spaces line this up under the text after "in:     " and "out:    ".
    return "        " + std::to_string(nonFinite) + " of " + std::to_string(nonFinite + samples) +
           " samples are not finite (NaN or infinite), left out of peak and RMS\n";
}

// Most significant byte first, with unprintable bytes as '?': 0x41424344 gives 'ABCD'.
std::string FourCC(uint32_t id)
{
    std::string text = "'";
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((id >> shift) & 0xFF);
        text += (c >= 32 && c < 127) ? c : '?';
    }
    return text + "'";
}

// CPU time of the calling thread only, so the cpu line counts work done on the thread that calls
// Process.
double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

/** Applies the settings file and the --set values; returns the parameters that now differ from their
   defaults, as "name value" texts. */
std::string ApplySettings(QVRHost::HostedEffect& hosted, const SOptions& options)
{
    // Order matters: the loaded chunks come first so that --set overrides them, and the save
    // follows so the file holds the --set values too.
    QVRHost::EffectInstance& instance = *hosted.Instance();
    std::string error;
    if (!options.loadSettings.empty())
    {
        std::vector<QVRHost::ChunkRecord> chunks;
        if (!QVRHost::ReadSettingsFile(options.loadSettings, chunks, error))
            Fail(error);
        // Chunks are restored in file order, and the first non-zero result stops the run.
        for (const QVRHost::ChunkRecord& chunk : chunks)
            if (const int32_t result = instance.RestoreChunk(chunk); result != 0)
                Fail(options.loadSettings + ": the effect refused its " + FourCC(chunk.ChunkID()) +
                     " chunk (" + std::to_string(result) + ")");
    }
    if (const std::string failed = ApplyParameterSets(instance, options.sets, options.bundle, Warn);
        !failed.empty())
        Fail(failed);
    // The first timer wake-up hands the host tempo to tempo-synced parameters.
    hosted.Idle();
    if (!options.saveSettings.empty())
    {
        std::vector<QVRHost::ChunkRecord> chunks;
        if (const int32_t result = instance.SaveAllChunks(&chunks); result != 0)
            Fail("the effect did not give its settings (" + std::to_string(result) + ")");
        if (!QVRHost::WriteSettingsFile(options.saveSettings, chunks, error))
            Fail(error);
    }
    // What the run uses, after clamping to ranges and what the parameters changed in each other.
    std::string changed;
    for (const auto& p : QVRHost::ListParameters(*instance.Parameters(), error))
        if (p.value != p.defaultValue)
            changed += (changed.empty() ? "" : ", ") + p.name + " " +
                       p.valueText.substr(0, p.valueText.find_last_not_of(' ') + 1);
    return changed.empty() ? "defaults" : changed;
}

int Run(const SOptions& options, const CommandArgs& args)
{
    Source source(options);
    // A stereo output comes from a mono source only with --stereo-out; a stereo source always
    // gives stereo.
    const QVR_EStemFormat input = source.Channels() == 1 ? QVR_eStemFormat_Mono : QVR_eStemFormat_Stereo;
    const QVR_EStemFormat output =
        source.Channels() == 2 || options.stereoOut ? QVR_eStemFormat_Stereo : QVR_eStemFormat_Mono;

    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(options.bundle, args.MakeHostConfig(), error);
    if (!hosted)
        Fail(error);
    const QVRHost::ComponentRecord* component =
        QVRHost::ChooseComponent(hosted->Effect(), source.Rate(), input, output, error);
    if (component == nullptr)
        Fail(options.bundle + ": " + error);
    // The instance opens at the source's rate, and the host tempo is --tempo or 120.
    if (!hosted->OpenInstance(*component, source.Rate(), options.tempo, error))
        Fail(options.bundle + ": " + error);
    // Settings are applied before StartProcessing, so none change while audio is processed.
    const std::string settings = ApplySettings(*hosted, options);
    if (!hosted->StartProcessing(options.buffer, error))
        Fail(options.bundle + ": " + error);
    QVRHost::Processor& processor = *hosted->GetProcessor();

    auto writer =
        QVRHost::SoundFileWriter::Create(options.output, source.Rate(), QVRHost::ChannelCount(output), error);
    if (!writer)
        Fail(error);

    const size_t buffer = static_cast<size_t>(options.buffer);
    // The buffers follow the processor's channel counts, and inChannels is also the stride used to
    // deinterleave the source's samples.
    const int32_t inChannels = processor.InputChannels(), outChannels = processor.OutputChannels();
    std::vector<float> interleavedIn(buffer * static_cast<size_t>(inChannels));
    std::vector<float> interleavedOut(buffer * static_cast<size_t>(outChannels));
    std::vector<std::vector<float>> ins(static_cast<size_t>(inChannels), std::vector<float>(buffer));
    std::vector<std::vector<float>> outs(static_cast<size_t>(outChannels), std::vector<float>(buffer));
    std::vector<float*> inPointers, outPointers;
    for (auto& channel : ins)
        inPointers.push_back(channel.data());
    for (auto& channel : outs)
        outPointers.push_back(channel.data());

    // 2.5 s of tail at 48000 Hz is 120000 frames.
    const int64_t tailFrames = static_cast<int64_t>(std::llround(options.tail * source.Rate()));
    const int64_t totalFrames = source.Frames() + tailFrames;
    // At least one frame, so a very low rate still calls Idle.
    const int64_t idleFrames = std::max<int64_t>(1, static_cast<int64_t>(cIdleSeconds * source.Rate()));
    const bool showProgress = static_cast<double>(totalFrames) >= cProgressSeconds * source.Rate();
    const bool terminal = isatty(STDERR_FILENO) != 0;
    Level inLevel, outLevel;
    // One running peak per meter, in the processor's MeterIDs order.
    std::vector<float> meterPeaks(processor.MeterIDs().size(), 0.0f);
    double cpuSeconds = 0.0;
    int64_t done = 0, sinceIdle = 0;
    int lastTenth = 0;
    bool inputEnded = false;
    int64_t tailLeft = tailFrames;

    while (true)
    {
        int64_t frames = 0;
        if (!inputEnded)
        {
            frames = source.Read(interleavedIn.data(), static_cast<int64_t>(buffer));
            // A short read marks the end, and the source is not read again.
            inputEnded = frames < static_cast<int64_t>(buffer);
            inLevel.Add(interleavedIn.data(), static_cast<size_t>(frames * inChannels));
        }
        // Fills the rest of a short buffer with silence: with a buffer of 512, 200 frames read and
        // 1000 left of the tail, 312 frames are added.
        if (frames < static_cast<int64_t>(buffer) && tailLeft > 0)
        {
            // The tail: silence after the input, so the echoes ring out.
            const int64_t silence = std::min<int64_t>(tailLeft, static_cast<int64_t>(buffer) - frames);
            std::fill_n(interleavedIn.begin() + frames * inChannels, silence * inChannels, 0.0f);
            frames += silence;
            tailLeft -= silence;
        }
        // Zero only when the input has ended and the tail is used up.
        if (frames == 0)
            break;
        for (int64_t i = 0; i < frames; ++i)
            for (int32_t c = 0; c < inChannels; ++c)
                ins[static_cast<size_t>(c)][static_cast<size_t>(i)] =
                    interleavedIn[static_cast<size_t>(i * inChannels + c)];

        const double before = ThreadCpuSeconds();
        // Only this call is timed, so copying and writing are not counted in the cpu line.
        processor.Process(inPointers.data(), outPointers.data(), static_cast<int32_t>(frames));
        cpuSeconds += ThreadCpuSeconds() - before;

        for (int64_t i = 0; i < frames; ++i)
            for (int32_t c = 0; c < outChannels; ++c)
                interleavedOut[static_cast<size_t>(i * outChannels + c)] =
                    outs[static_cast<size_t>(c)][static_cast<size_t>(i)];
        outLevel.Add(interleavedOut.data(), static_cast<size_t>(frames * outChannels));
        if (!writer->Write(interleavedOut.data(), frames, error))
            Fail(error);

        done += frames;
        sinceIdle += frames;
        // The count resets to 0, not to the excess: at 48000 Hz with a buffer of 512, Idle runs
        // after every third buffer (1536 frames).
        if (sinceIdle >= idleFrames)
        {
            sinceIdle = 0;
            hosted->Idle();
            // Meters are read only after Idle, and each reading keeps the highest value seen for
            // its meter.
            const std::vector<float> readings = processor.CollectMeters();
            for (size_t m = 0; m < readings.size(); ++m)
                meterPeaks[m] = std::max(meterPeaks[m], readings[m]);
        }
        if (showProgress && totalFrames > 0)
        {
            // Integer tenths, so each step from 10% to 100% is printed once; a terminal rewrites
            // one line with \r and ends it at 100%.
            const int tenth = static_cast<int>(10 * done / totalFrames);
            if (tenth > lastTenth)
            {
                lastTenth = tenth;
                std::fprintf(stderr, terminal ? "\rprocessing: %3d%%" : "processing: %d%%\n", tenth * 10);
                if (terminal && tenth == 10)
                    std::fputc('\n', stderr);
            }
        }
    }
    // Catches the readings made since the last Idle inside the loop.
    const std::vector<float> readings = processor.CollectMeters();
    for (size_t m = 0; m < readings.size(); ++m)
        meterPeaks[m] = std::max(meterPeaks[m], readings[m]);
    // The output is complete only after Commit succeeds.
    if (!writer->Commit(error))
        Fail(error);

    const double inSeconds = static_cast<double>(source.Frames()) / source.Rate();
    const double outSeconds = static_cast<double>(done) / source.Rate();
    char line[256];
    const QVRHost::EffectRecord& effect = hosted->Effect();
    // The effect's first name, or its identifier when it has no names.
    std::cout << (effect.names.empty() ? effect.effectID : effect.names.front()) << ": "
              << QVRHost::StemName(input) << " in, " << QVRHost::StemName(output) << " out at "
              << source.Rate() << " Hz, host buffer " << options.buffer << "\n";
    std::cout << "settings: " << settings << "\n";
    std::snprintf(line, sizeof line, " (%.2f s of ", inSeconds);
    std::cout << "in:     " << inLevel.Text() << line << source.Name() << ")\n" << inLevel.NonFiniteLine();
    std::snprintf(line, sizeof line, " (%.2f s, %.2f s of tail)\n", outSeconds,
                  static_cast<double>(tailFrames) / source.Rate());
    std::cout << "out:    " << outLevel.Text() << line << outLevel.NonFiniteLine();
    if (!meterPeaks.empty())
    {
        std::cout << "meters:";
        for (size_t m = 0; m < meterPeaks.size(); ++m)
            std::cout << (m ? ", " : " ") << FourCC(processor.MeterIDs()[m]) << " "
                      << MeterText(hosted->Effect(), processor.MeterIDs()[m], meterPeaks[m]);
        std::cout << "\n";
    }
    // A zero CPU time gets its own line instead of a division by zero.
    if (cpuSeconds > 0.0)
        std::snprintf(line, sizeof line, "cpu:    %.3f s for %.2f s of audio, %.0fx faster than real time\n",
                      cpuSeconds, outSeconds, outSeconds / cpuSeconds);
    else
        std::snprintf(line, sizeof line, "cpu:    too little to measure for %.2f s of audio\n", outSeconds);
    std::cout << line << "wrote " << options.output << std::endl;
    // The extra words say the effect produced the non-finite samples when the input had none.
    if (outLevel.nonFinite > 0)
        Warn("the output holds " + std::to_string(outLevel.nonFinite) +
             " samples that are not finite (NaN or "
             "infinite)" +
             (inLevel.nonFinite > 0 ? "" : ", from an input that holds none"));
    return cExitSuccess;
}
} // namespace

// Parsing and the run share one handler, so every Failure prints as one line, with the usage text
// after usage errors.
int RunProcess(const CommandArgs& args)
{
    try
    {
        const SOptions options = ParseOptions(args.args);
        return Run(options, args);
    }
    catch (const Failure& failure)
    {
        std::cerr << "qvrhost process: " << failure.message << "\n";
        if (failure.exitCode == cExitUsage)
            std::cerr << cUsage;
        return failure.exitCode;
    }
}
} // namespace QVRHostTool
