// qvrhost editor BUNDLE [--screenshot FILE] [--wakeups N]: open the effect's editor in an X11 window
// under the current DISPLAY, run the host's main loop for a while, optionally save a picture of the
// window, and print what the icon provider names.
#include "DescriptionPrinter.h"
#include "HostEditor.h"
#include "HostIcon.h"
#include "QVRHostCommand.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_Session.h"
#include "QVR_Results.h"
#include "XWindow.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace QVRHostTool
{
namespace
{
/** Exit code when there is no X display to open the editor on (the usual "skipped" code). */
constexpr int cExitNoDisplay = 77;
/** Wake-ups before the picture is taken: long enough for the editor to have painted. */
constexpr int cDefaultWakeups = 20;
// Upper bound for --wakeups; a value above it fails the parsing just as a value below 1 does.
constexpr int cMaxWakeups = 100000;

// Options read from the command line: screenshot stays empty when no picture is asked for, and
// wakeups keeps its default of 20 unless --wakeups gives another value.
struct EditorOptions
{
    std::string bundle;
    std::string screenshot;
    int wakeups = cDefaultWakeups;
};

// Accepts one bundle path and the two valued options in any order. It fails on an unknown
// argument, a second path, a valued option given last without its value (it then starts with '-'
// and falls to the final else), or no path at all. Example: "fx.bundle --wakeups 5" gives bundle
// "fx.bundle" and wakeups 5.
bool ParseOptions(const std::vector<std::string>& args, EditorOptions* options)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if ((arg == "--screenshot" || arg == "--wakeups") && i + 1 < args.size())
        {
            const std::string& value = args[++i];
            if (arg == "--screenshot")
                options->screenshot = value;
            else
            {
                char* end = nullptr;
                const long wakeups = std::strtol(value.c_str(), &end, 10);
                // The whole text must be a number in range: "5x" leaves end at 'x', "" leaves end
                // at the start, and "0" is below 1, so all three are refused.
                if (end == value.c_str() || *end != '\0' || wakeups < 1 || wakeups > cMaxWakeups)
                    return false;
                options->wakeups = static_cast<int>(wakeups);
            }
        }
        else if (!arg.empty() && arg[0] != '-' && options->bundle.empty())
            options->bundle = arg;
        else
            return false;
    }
    return !options->bundle.empty();
}

void PrintIcon(const QVRHost::EffectRecord& effect, QVRHost::EffectInstance& instance)
{
    // An effect without an icon create procedure is reported as having no icon rather than treated
    // as a failure, so the command goes on to the editor.
    void* create = effect.CreateProc(QVR_eProcPtr_EffectGUIIcon);
    if (create == nullptr)
    {
        std::cout << "icon: none\n";
        return;
    }
    QVRHost::IconDescription icon;
    std::string error;
    // On failure only the error text is printed and the run continues; an icon problem never
    // changes the exit code.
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
        // A layer without a file name is printed as "(no picture)", and layers drawn only while
        // selected are marked.
        std::cout << "  layer " << layer << ": " << (record.pngName.empty() ? "(no picture)" : record.pngName)
                  << (record.selection ? " (selection)" : "") << "\n";
    }
}

/** Opens the editor, runs the main loop and takes the picture. False on any failure. */
bool RunEditor(void* create, QVRHost::EffectInstance& instance, const EditorOptions& options)
{
    std::string error;
    // The editor is bound to the already opened instance; on failure it is null and error holds
    // the reason.
    auto editor = QVRHost::HostEditor::Create(create, instance, &error);
    if (!editor)
    {
        std::cerr << "qvrhost: " << error << "\n";
        return false;
    }
    int width = 0;
    int height = 0;
    // The size is read and printed before the window opens, so it shows what the editor asked for.
    editor->GetViewSize(&width, &height);
    std::cout << "editor: initialize " << ResultText(editor->InitializeResult()) << ", size " << width << "x"
              << height << "\n";
    if (!editor->OpenWindow(&error))
    {
        std::cerr << "qvrhost: " << error << "\n";
        return false;
    }
    // The main loop runs the requested number of wake-ups before any picture is taken, giving the
    // editor time to paint.
    editor->Run(options.wakeups);
    std::cout << "wake-ups: " << options.wakeups << "\n";
    if (!options.screenshot.empty())
    {
        if (!editor->Screenshot(options.screenshot, &error))
        {
            std::cerr << "qvrhost: " << error << "\n";
            return false;
        }
        std::cout << "screenshot: " << options.screenshot << "\n";
    }
    return true;
}
} // namespace

int RunEditor(const CommandArgs& args)
{
    EditorOptions options;
    if (!ParseOptions(args.args, &options))
    {
        std::cerr << "usage: qvrhost editor BUNDLE [--screenshot FILE] [--wakeups N]\n";
        return cExitUsage;
    }
    // Checked before the bundle is loaded, so a machine without a display exits with 77 and loads
    // nothing.
    if (!QVRHost::IsXDisplayAvailable())
    {
        std::cerr
            << "qvrhost: no X display: the editor needs DISPLAY (run it under xvfb-run for a virtual one)\n";
        return cExitNoDisplay;
    }

    std::string error;
    auto session = QVRHost::Session::Open(options.bundle, args.MakeHostConfig(), error);
    if (!session)
    {
        std::cerr << "qvrhost: " << error << "\n";
        return cExitFailure;
    }
    // A failed registration, a definition that is not this host's collection, or an empty effect
    // list all end the run here.
    const int32_t registered = session->Register();
    if (registered != QVR_SUCCESS || !session->Description() || session->Description()->effects.empty())
    {
        std::cerr << "qvrhost: " << options.bundle << " describes no effect (" << ResultText(registered)
                  << ")\n";
        return cExitFailure;
    }
    // Only the first described effect is opened.
    const QVRHost::EffectRecord& effect = session->Description()->effects.front();
    std::cout << "effect: " << effect.effectID << "\n";

    bool ok = true;
    {
        // The instance lives only inside this block, so it is destroyed before the live objects
        // are counted below. An effect with no components gets a null component.
        QVRHost::EffectInstance instance(effect.CreateProc(QVR_eProcPtr_EffectParameters),
                                         effect.components.empty() ? nullptr : &effect.components.front());
        const int32_t opened = instance.Open();
        std::cout << "parameter object: " << ResultText(opened) << "\n";
        PrintIcon(effect, instance);
        void* create = effect.CreateProc(QVR_eProcPtr_EffectGUI);
        if (create == nullptr)
        {
            std::cerr << "qvrhost: the effect registers no editor\n";
            ok = false;
        }
        else
            ok = RunEditor(create, instance, options);
    }
    if (args.verbose)
        std::cout << "X errors ignored: " << QVRHost::GetXErrorCount() << "\n";

    // The answer of CanUnloadNow is printed as the count of live objects; the command succeeds
    // only when it is 0 and every earlier step succeeded.
    const int32_t live = session->GetBundle().CanUnloadNow(session->Host().Unknown());
    std::cout << "live objects: " << live << "\nshutdown: " << ResultText(session->Shutdown()) << "\n";
    return ok && live == 0 ? cExitSuccess : cExitFailure;
}
} // namespace QVRHostTool
