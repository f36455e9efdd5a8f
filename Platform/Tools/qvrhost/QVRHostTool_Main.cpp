// qvrhost: the command-line stand-in host. `qvrhost [--verbose] <command> [arguments]`; each sub-command
// lives in its own Cmd<Name>.cpp and is listed once in the table below.
#include "QVRHostTool_Command.h"

#include <cstdio>
#include <cstring>
#include <iostream>

namespace QVRHostTool
{
// The sub-command entry points are declared here so the command table can take their addresses.
int RunDescribe(const CommandArgs& args);
int RunEditor(const CommandArgs& args);
int RunProcess(const CommandArgs& args);
int RunParams(const CommandArgs& args);

namespace
{
// One table row: the word matched against the command, the usage and summary shown by PrintUsage,
// and the function to run.
struct SCommand
{
    const char* name;
    const char* usage;
    const char* summary;
    CommandFunction run;
};

// One line per sub-command.
const SCommand cCommands[] = {
    {"describe", "describe BUNDLE...", "load and register bundles and print everything they describe",
     &RunDescribe},
    {"editor",
     "editor BUNDLE [--io mono|mono-stereo|stereo] [--set NAME=VALUE]... [--play] [--print-params] "
     "[--screenshot FILE] [--wakeups N]",
     "open the effect's editor in an X11 window", &RunEditor},
    {"process", "process BUNDLE [IN] OUT [options]",
     "render a sound file or the built-in guitar phrase through the effect", &RunProcess},
    {"params", "params BUNDLE", "list the effect's parameters: identifier, name, default and value",
     &RunParams},
};

// Usage goes to stdout for --help and to stderr on errors; each usage text is padded to 28
// columns, and a longer one pushes its summary further right.
void PrintUsage(std::FILE* out)
{
    std::fprintf(out, "usage: qvrhost [--verbose] <command> [arguments]\n\n");
    std::fprintf(
        out, "  --verbose  print the host-services trace lines, assertion reports and swallowed X errors as "
             "they arrive\n\n");
    for (const auto& command : cCommands)
        std::fprintf(out, "  %-28s %s\n", command.usage, command.summary);
}
} // namespace

QVRHost::HostConfig CommandArgs::MakeHostConfig() const
{
    QVRHost::HostConfig config;
    // Only verbose runs get an echo, which writes each line to stdout and flushes it with endl so
    // it appears as it arrives.
    if (verbose)
        config.echo = [](const std::string& line) { std::cout << line << std::endl; };
    return config;
}
} // namespace QVRHostTool

// Global options are read only before the command word. The loop ends at the first argument that
// does not start with '-', so anything after the command, dashed options included, goes to the
// sub-command.
int main(int argc, char** argv)
{
    using namespace QVRHostTool;
    CommandArgs args;
    int next = 1;
    for (; next < argc && argv[next][0] == '-'; ++next)
    {
        if (std::strcmp(argv[next], "--verbose") == 0 || std::strcmp(argv[next], "-v") == 0)
            args.verbose = true;
        else if (std::strcmp(argv[next], "--help") == 0 || std::strcmp(argv[next], "-h") == 0)
        {
            PrintUsage(stdout);
            return cExitSuccess;
        }
        else
        {
            std::fprintf(stderr, "qvrhost: unknown option %s\n\n", argv[next]);
            PrintUsage(stderr);
            return cExitUsage;
        }
    }
    // With no command word left, the usage is printed and the exit code is 2.
    if (next >= argc)
    {
        PrintUsage(stderr);
        return cExitUsage;
    }
    const char* name = argv[next++];
    args.args.assign(argv + next, argv + argc);
    // The lookup is linear and case-sensitive, and the chosen command's return value becomes the
    // process exit code.
    for (const auto& command : cCommands)
        if (std::strcmp(command.name, name) == 0)
            return command.run(args);
    std::fprintf(stderr, "qvrhost: unknown command %s\n\n", name);
    PrintUsage(stderr);
    return cExitUsage;
}
