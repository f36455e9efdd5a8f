#pragma once
/** QVRHost::Bundle: a bundle loaded into this process with its seven entry points resolved. */
#include "YCBEntryPoints.h"

#include <memory>
#include <string>

namespace QVRHost
{
class Bundle
{
  public:
    /**
     * Loads `path`: a `<Name>.qvrplugin` folder (its Contents/x86_64-linux/<Name>.so) or a shared object
     * itself, with RTLD_NOW | RTLD_LOCAL, and resolves the seven entry points. Null with `error` naming the
     * file or the missing entry point on failure.
     */
    static std::unique_ptr<Bundle> Load(const std::string& path, std::string& error);

    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;
    /** Unloads the shared object: nothing it handed out may be used afterwards. */
    ~Bundle();

    const std::string& Name() const noexcept { return mName; }
    const std::string& SharedObjectPath() const noexcept { return mSharedObject; }
    /** Contents/Resources of a bundle folder (empty for a bare shared object). */
    const std::string& ResourcesPath() const noexcept { return mResources; }

    YCBStartupProc Startup = nullptr;
    YCBRegisterPluginProc RegisterPlugin = nullptr;
    YCBRegisterComponentProc RegisterComponent = nullptr;
    YCBGetClassFactoryProc GetClassFactory = nullptr;
    YCBCanUnloadNowProc CanUnloadNow = nullptr;
    YCBShutdownProc Shutdown = nullptr;
    YCBGetSDKVersionProc GetSDKVersion = nullptr;

    /** Any other symbol the shared object exports (null when none). */
    void* Symbol(const char* name) const noexcept;

  private:
    Bundle() = default;
    void* mHandle = nullptr;
    std::string mName;
    std::string mSharedObject;
    std::string mResources;
};
} // namespace QVRHost
