#pragma once
/** What every qvrhost sub-command gets: its arguments and the global options. */
#include "QVRHost_State.h"

#include <string>
#include <vector>

namespace QVRHostTool
{
struct CommandArgs
{
    std::vector<std::string> args; ///< the sub-command's own arguments
    bool verbose = false;          ///< print the host-services trace and assertion reports

    /** A host configuration that prints trace lines and assertion reports as they arrive when verbose. */
    QVRHost::HostConfig MakeHostConfig() const;
};

/** A sub-command: returns the process exit code (0 success, 1 failure, 2 usage). */
using CommandFunction = int (*)(const CommandArgs&);

/** Exit codes shared by the sub-commands. */
constexpr int cExitSuccess = 0;
constexpr int cExitFailure = 1;
constexpr int cExitUsage = 2;
} // namespace QVRHostTool
