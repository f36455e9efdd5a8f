// qvrhost describe BUNDLE...: load each bundle, register it and print everything it describes.
#include "QVRHostTool_DescriptionPrinter.h"
#include "QVRHostTool_Command.h"
#include "QVRHost_Session.h"

#include <cstdint>
#include <iostream>

namespace QVRHostTool
{
namespace
{
// Reports one bundle; true only when registration returns 0 and no object is still alive. A bundle
// that cannot be opened returns false after printing only its path.
bool DescribeOne(const std::string& path, const CommandArgs& args)
{
    std::cout << "bundle " << path << "\n";
    std::string error;
    auto session = QVRHost::Session::Open(path, args.MakeHostConfig(), error);
    if (!session)
    {
        std::cerr << "qvrhost: " << error << "\n";
        return false;
    }
    uint64_t version = 0;
    session->GetBundle().GetSDKVersion(&version);
    char versionText[32];
    // The version is printed as 16 upper-case hex digits, so 1 becomes 0x0000000000000001.
    std::snprintf(versionText, sizeof versionText, "0x%016llX", static_cast<unsigned long long>(version));
    std::cout << "sdk version: " << versionText << "\n";
    std::cout << "startup: " << ResultText(session->StartupResult()) << "\n";

    const int32_t result = session->Register();
    std::cout << "register: " << ResultText(result) << "\n";
    // A successful registration whose definition is not this host's collection leaves Description
    // null; that case is only reported.
    if (result == 0 && session->Description())
        PrintDescription(std::cout, *session->Description());
    else if (result == 0)
        std::cout << "the plug-in definition is not this host's collection\n";

    // Live objects are counted before Shutdown, while the session still holds the bundle.
    const int32_t live = session->GetBundle().CanUnloadNow(session->Host().Unknown());
    const int32_t shutdown = session->Shutdown();
    std::cout << "live objects: " << live << "\nshutdown: " << ResultText(shutdown) << "\n";
    if (args.verbose)
    {
        const auto trace = session->Log().TraceLines();
        const auto assertions = session->Log().Assertions();
        std::cout << "trace lines: " << trace.size() << ", assertion reports: " << assertions.size() << "\n";
    }
    return result == 0 && live == 0;
}
} // namespace

int RunDescribe(const CommandArgs& args)
{
    if (args.args.empty())
    {
        std::cerr << "usage: qvrhost describe BUNDLE...\n";
        return cExitUsage;
    }
    bool ok = true;
    for (const auto& path : args.args)
    {
        // DescribeOne is called before the && so every bundle is described even after an earlier
        // one failed.
        ok = DescribeOne(path, args) && ok;
        std::cout << std::endl;
    }
    return ok ? cExitSuccess : cExitFailure;
}
} // namespace QVRHostTool
