#pragma once
/** QVRHost::Session: one bundle driven as the host drives it: load, start, register, shut down, unload. */
#include "QVRHost_Bundle.h"
#include "QVRHost_Description.h"
#include "QVRHost_HostObject.h"

#include <memory>
#include <optional>
#include <string>

namespace QVRHost
{
/**
 * Open() loads the bundle, makes a host object with the given configuration and calls YCBStartup; Register()
 * calls YCBRegisterPlugin and keeps the plug-in definition and the description it stands for. The destructor
 * releases the definition, calls YCBShutdown, releases the host object and unloads the bundle: every object
 * made through the bundle's create procedures must be released before.
 */
class Session
{
  public:
    static std::unique_ptr<Session> Open(const std::string& bundlePath, HostConfig config,
                                         std::string& error);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int32_t StartupResult() const noexcept { return mStartupResult; }
    /** YCBRegisterPlugin with this session's host object; its result. */
    int32_t Register();
    /** The description of the last successful registration. */
    const std::optional<DescriptionRecord>& Description() const noexcept { return mDescription; }
    IYCBPluginDefinition* Definition() const noexcept { return mDefinition; }
    /** YCBShutdown (once); its result. */
    int32_t Shutdown();

    Bundle& GetBundle() noexcept { return *mBundle; }
    HostObject& Host() noexcept { return *mHost; }
    HostLog& Log() noexcept { return mHost->Log(); }

  private:
    Session() = default;
    std::unique_ptr<Bundle> mBundle;
    HostObject* mHost = nullptr;
    int32_t mStartupResult = 0;
    bool mStarted = false;
    IYCBPluginDefinition* mDefinition = nullptr;
    std::optional<DescriptionRecord> mDescription;
};
} // namespace QVRHost
