// qvrhost editor BUNDLE [options]: open the effect's editor in an X11 window at (0, 0) of the screen under
// the current DISPLAY, run the host's main loop for a while, optionally play the built-in phrase through the
// instance so its meters move, save a picture of the window, and print what the icon provider names and the
// parameters' values at the end.
#include "QVRHostTool_DescriptionPrinter.h"
#include "QVRHost_HostEditor.h"
#include "QVRHost_HostIcon.h"
#include "QVRHostTool_ParameterSets.h"
#include "QVRHostTool_Command.h"
#include "QVRHost_ComponentChoice.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_GuitarPhrase.h"
#include "QVRHost_HostedEffect.h"
#include "QVRHost_ParameterAccess.h"
#include "QVR_CHostServices.h"
#include "QVR_Results.h"
#include "QVRHost_XWindow.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace QVRHostTool
{
namespace
{
constexpr const char* cUsage =
    "usage: qvrhost editor BUNDLE [--io mono|mono-stereo|stereo] [--set NAME=VALUE]... "
    "[--play] [--print-params] [--screenshot FILE] [--wakeups N]\n";
/** Exit code when there is no X display to open the editor on (the usual "skipped" code). */
constexpr int cExitNoDisplay = 77;
/** Wake-ups before the picture is taken: long enough for the editor to have painted. */
constexpr int cDefaultWakeups = 20;
constexpr int cMaxWakeups = 100000;
constexpr double cRate = 48000.0;
constexpr double cTempo = 120.0;
/** Samples played between two wake-ups: the host's wake-up period at the editor's rate. */
constexpr int32_t cPlayBuffer = static_cast<int32_t>(cRate * 0.03);

struct EditorOptions
{
    std::string bundle;
    std::string screenshot;
    int wakeups = cDefaultWakeups;
    std::string io; ///< empty: the effect's first configuration
    std::vector<ParameterSet> sets;
    bool play = false;
    bool printParams = false;
};

bool ParseOptions(const std::vector<std::string>& args, EditorOptions* options)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        const bool takesValue =
            arg == "--screenshot" || arg == "--wakeups" || arg == "--io" || arg == "--set";
        if (takesValue && i + 1 < args.size())
        {
            const std::string& value = args[++i];
            if (arg == "--screenshot")
                options->screenshot = value;
            else if (arg == "--io")
            {
                if (value != "mono" && value != "mono-stereo" && value != "stereo")
                    return false;
                options->io = value;
            }
            else if (arg == "--set")
            {
                ParameterSet set;
                if (!ParseParameterSet(value, &set))
                    return false;
                options->sets.push_back(set);
            }
            else
            {
                char* end = nullptr;
                const long wakeups = std::strtol(value.c_str(), &end, 10);
                if (end == value.c_str() || *end != '\0' || wakeups < 1 || wakeups > cMaxWakeups)
                    return false;
                options->wakeups = static_cast<int>(wakeups);
            }
        }
        else if (arg == "--play")
            options->play = true;
        else if (arg == "--print-params")
            options->printParams = true;
        else if (!arg.empty() && arg[0] != '-' && options->bundle.empty())
            options->bundle = arg;
        else
            return false;
    }
    return !options->bundle.empty();
}

void PrintIcon(const QVRHost::EffectRecord& effect, QVRHost::EffectInstance& instance)
{
    void* create = effect.CreateProc(QVR_eProcPtr_EffectGUIIcon);
    if (create == nullptr)
    {
        std::cout << "icon: none\n";
        return;
    }
    QVRHost::IconDescription icon;
    std::string error;
    if (!QVRHost::DescribeIcon(create, instance, QVR_eIconGUIType_Console, &icon, &error))
    {
        std::cout << "icon: " << error << "\n";
        return;
    }
    std::cout << "icon: initialize " << ResultText(icon.initializeResult) << ", console pictures "
              << (icon.supportsType ? "supported" : "not supported") << ", " << icon.layers.size()
              << " layers\n";
    for (size_t layer = 0; layer < icon.layers.size(); ++layer)
    {
        const QVRHost::IconLayer& record = icon.layers[layer];
        std::cout << "  layer " << layer << ": " << (record.pngName.empty() ? "(no picture)" : record.pngName)
                  << (record.selection ? " (selection)" : "") << "\n";
    }
}

/** The component of the configuration --io names (the first one without --io); null with `error`. */
const QVRHost::ComponentRecord* ChooseConfiguration(const QVRHost::EffectRecord& effect,
                                                    const std::string& io, std::string& error)
{
    if (io.empty())
    {
        // An effect that describes no component still has an editor: its instance then runs in none.
        static const QVRHost::ComponentRecord cNone;
        return effect.components.empty() ? &cNone : &effect.components.front();
    }
    const QVR_EStemFormat input = io == "stereo" ? QVR_eStemFormat_Stereo : QVR_eStemFormat_Mono;
    const QVR_EStemFormat output = io == "mono" ? QVR_eStemFormat_Mono : QVR_eStemFormat_Stereo;
    return QVRHost::ChooseComponent(effect, cRate, input, output, error);
}

/** The built-in phrase, looped, through the instance's processor: one wake-up period per call, with the
    packets the wake-up generated. */
class Player
{
  public:
    explicit Player(QVRHost::Processor& processor)
        : mProcessor(processor), mPhrase(QVRHost::GuitarPhrase(cRate)),
          mIns(static_cast<size_t>(processor.InputChannels()), std::vector<float>(cPlayBuffer)),
          mOuts(static_cast<size_t>(processor.OutputChannels()), std::vector<float>(cPlayBuffer))
    {
        for (auto& channel : mIns)
            mInPointers.push_back(channel.data());
        for (auto& channel : mOuts)
            mOutPointers.push_back(channel.data());
    }

    void Play()
    {
        for (int32_t i = 0; i < cPlayBuffer; ++i)
        {
            const float sample = mPhrase.empty() ? 0.0f : mPhrase[mPosition];
            mPosition = mPhrase.empty() ? 0 : (mPosition + 1) % mPhrase.size();
            for (auto& channel : mIns)
                channel[static_cast<size_t>(i)] = sample;
        }
        mProcessor.Publish();
        mProcessor.Process(mInPointers.data(), mOutPointers.data(), cPlayBuffer);
        mProcessor.CollectMeters();
    }

  private:
    QVRHost::Processor& mProcessor;
    std::vector<float> mPhrase;
    size_t mPosition = 0;
    std::vector<std::vector<float>> mIns, mOuts;
    std::vector<float*> mInPointers, mOutPointers;
};

void PrintParameters(QVRHost::EffectInstance& instance)
{
    std::string error;
    const auto parameters = QVRHost::ListParameters(*instance.Parameters(), error);
    if (!error.empty())
    {
        std::cout << "parameters: " << error << "\n";
        return;
    }
    std::cout << "parameters:\n";
    for (const auto& p : parameters)
        std::cout << "  \"" << p.id << "\" " << p.valueText << "\n";
}

/** The error trace lines that arrived since the log held `seen` lines. */
std::vector<std::string> NewErrorTrace(QVRHost::HostedEffect& hosted, size_t seen)
{
    std::vector<std::string> lines;
    const auto trace = hosted.GetSession().Log().TraceLines();
    for (size_t i = seen; i < trace.size(); ++i)
        if ((trace[i].priority & QVR_CHostServices::cTracePriorityError) != 0)
            lines.push_back(trace[i].text);
    return lines;
}

/** Opens the editor, runs the main loop (playing when asked) and takes the picture. False on any failure. */
bool RunEditor(void* create, QVRHost::HostedEffect& hosted, const EditorOptions& options)
{
    std::string error;
    const size_t traced = hosted.GetSession().Log().TraceLines().size();
    auto editor = QVRHost::HostEditor::Create(create, *hosted.Instance(), &error);
    if (!editor)
    {
        std::cerr << "qvrhost: " << error << "\n";
        return false;
    }
    // An editor that cannot tell its size has no face to show (its layout could not be read, say): no window.
    QVR_Point size{0.0f, 0.0f};
    if (const int32_t sizeResult = editor->Editor()->GetViewSize(&size); sizeResult != QVR_SUCCESS)
    {
        std::cerr << "qvrhost: the editor cannot show itself: its size request answers "
                  << ResultText(sizeResult) << "\n";
        for (const std::string& line : NewErrorTrace(hosted, traced))
            std::cerr << "qvrhost: the editor's trace: " << line << "\n";
        return false;
    }
    int width = 0;
    int height = 0;
    editor->GetViewSize(&width, &height);
    std::cout << "editor: initialize " << ResultText(editor->InitializeResult()) << ", size " << width << "x"
              << height << "\n";
    // Refused before the window opens: it would show only a part of the editor.
    if (!options.screenshot.empty() && !editor->FitsScreen(&error))
    {
        std::cerr << "qvrhost: " << error << "\n";
        return false;
    }
    if (!editor->OpenWindow(&error, 0, 0))
    {
        std::cerr << "qvrhost: " << error << "\n";
        return false;
    }
    std::unique_ptr<Player> player;
    if (options.play)
    {
        if (!hosted.StartProcessing(cPlayBuffer, error))
        {
            std::cerr << "qvrhost: " << options.bundle << ": " << error << "\n";
            return false;
        }
        player = std::make_unique<Player>(*hosted.GetProcessor());
    }
    auto next = std::chrono::steady_clock::now();
    for (int turn = 0; turn < options.wakeups; ++turn)
    {
        // The host wakes the parameter object and the editor whether or not audio runs.
        editor->Wakeup();
        if (player)
            player->Play();
        next += QVRHost::HostEditor::csWakeupPeriod;
        std::this_thread::sleep_until(next);
    }
    std::cout << "wake-ups: " << options.wakeups << (player ? ", playing" : "") << "\n";
    if (!options.screenshot.empty())
    {
        if (!editor->Screenshot(options.screenshot, &error))
        {
            std::cerr << "qvrhost: " << error << "\n";
            return false;
        }
        std::cout << "screenshot: " << options.screenshot << "\n";
    }
    editor.reset();
    if (options.printParams)
        PrintParameters(*hosted.Instance());
    return true;
}
} // namespace

int RunEditor(const CommandArgs& args)
{
    EditorOptions options;
    if (!ParseOptions(args.args, &options))
    {
        std::cerr << cUsage;
        return cExitUsage;
    }
    if (args.verbose)
        QVRHost::SetXErrorEcho([](const std::string& line) { std::cout << line << std::endl; });
    if (!QVRHost::IsXDisplayAvailable())
    {
        std::cerr
            << "qvrhost: no X display: the editor needs DISPLAY (run it under xvfb-run for a virtual one)\n";
        return cExitNoDisplay;
    }

    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(options.bundle, args.MakeHostConfig(), error);
    if (!hosted)
    {
        std::cerr << "qvrhost: " << error << "\n";
        return cExitFailure;
    }
    const QVRHost::EffectRecord& effect = hosted->Effect();
    std::cout << "effect: " << effect.effectID << "\n";
    const QVRHost::ComponentRecord* component = ChooseConfiguration(effect, options.io, error);
    if (component == nullptr)
    {
        std::cerr << "qvrhost: " << options.bundle << ": " << error << "\n";
        return cExitFailure;
    }
    bool ok = hosted->OpenInstance(*component, cRate, cTempo, error);
    std::cout << "parameter object: " << (ok ? "QVR_SUCCESS (0)" : error) << "\n";
    if (ok)
    {
        const std::string failed = ApplyParameterSets(
            *hosted->Instance(), options.sets, options.bundle,
            [](const std::string& note) { std::cerr << "qvrhost editor: warning: " << note << "\n"; });
        if (!failed.empty())
        {
            std::cerr << "qvrhost: " << failed << "\n";
            ok = false;
        }
    }
    if (ok)
    {
        PrintIcon(effect, *hosted->Instance());
        void* create = effect.CreateProc(QVR_eProcPtr_EffectGUI);
        if (create == nullptr)
        {
            std::cerr << "qvrhost: the effect registers no editor\n";
            ok = false;
        }
        else
            ok = RunEditor(create, *hosted, options);
    }
    hosted->CloseInstance();
    if (args.verbose)
        std::cout << "X errors ignored: " << QVRHost::GetXErrorCount() << "\n";

    QVRHost::Session& session = hosted->GetSession();
    const int32_t live = session.GetBundle().CanUnloadNow(session.Host().Unknown());
    std::cout << "live objects: " << live << "\nshutdown: " << ResultText(session.Shutdown()) << "\n";
    return ok && live == 0 ? cExitSuccess : cExitFailure;
}
} // namespace QVRHostTool
