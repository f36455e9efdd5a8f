/*
 * Loads a plug-in bundle into the process with the POSIX dynamic loader and resolves its seven
 * required entry points. Load first derives a name and a shared-object path from either a bundle
 * folder or a bare .so file. It then opens that file and looks up each entry point in turn,
 * stopping at the first one missing. On any failure it returns null with a message in error; the
 * partly built Bundle is destroyed on return, and its destructor closes any handle already opened.
 */
#include "QVRHost_Bundle.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace QVRHost
{
namespace
{
constexpr const char* cBundleSuffix = ".qvrplugin";
constexpr const char* cArchitectureFolder = "/Contents/x86_64-linux/";

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string StripTrailingSlashes(std::string path)
{
    // At least one character is kept, so "/" stays "/", while "a/Reverb.qvrplugin/" becomes
    // "a/Reverb.qvrplugin" and BaseName can then find the folder name.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    // Without a slash, the whole path is the name, e.g. "Reverb.so".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

template <class Proc>
bool Resolve(void* handle, const char* name, Proc& proc, const std::string& file, std::string& error)
{
    void* symbol = ::dlsym(handle, name);
    if (!symbol)
    {
        error = "bundle " + file + " does not export the entry point " + name;
        return false;
    }
    // dlsym returns a data pointer; the cast to the function-pointer type relies on the conversion
    // POSIX permits for dlsym results.
    proc = reinterpret_cast<Proc>(symbol);
    return true;
}
} // namespace

std::unique_ptr<Bundle> Bundle::Load(const std::string& path, std::string& error)
{
    std::unique_ptr<Bundle> bundle(new Bundle());
    const std::string clean = StripTrailingSlashes(path);
    if (IsDirectory(clean))
    {
        std::string name = BaseName(clean);
        // For example, "/p/Reverb.qvrplugin" gives the name "Reverb" and the shared object
        // "/p/Reverb.qvrplugin/Contents/x86_64-linux/Reverb.so". A folder without the suffix keeps
        // its whole name.
        if (EndsWith(name, cBundleSuffix))
            name.resize(name.size() - std::string(cBundleSuffix).size());
        bundle->mName = name;
        bundle->mSharedObject = clean + cArchitectureFolder + name + ".so";
        bundle->mResources = clean + "/Contents/Resources";
    }
    else
    {
        std::string name = BaseName(clean);
        // A bare file leaves mResources empty. "libfx.so" gives the name "libfx"; any other name
        // is kept whole.
        if (EndsWith(name, ".so"))
            name.resize(name.size() - 3);
        bundle->mName = name;
        bundle->mSharedObject = clean;
    }

    // A path without a slash would make the loader search the library path: always name the file itself.
    std::string file = bundle->mSharedObject;
    if (file.find('/') == std::string::npos)
        file = "./" + file;
    ::dlerror();
    // The dlerror call just before this clears any stale error, so the message read on failure
    // belongs to this dlopen. RTLD_NOW reports unresolved symbols here instead of at first use.
    bundle->mHandle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!bundle->mHandle)
    {
        const char* reason = ::dlerror();
        error = "cannot load bundle " + bundle->mSharedObject + ": " + (reason ? reason : "unknown reason");
        return nullptr;
    }

    void* handle = bundle->mHandle;
    const std::string& so = bundle->mSharedObject;
    // Short-circuit evaluation stops at the first missing symbol, so error names that one and the
    // later procedure fields stay null.
    if (!Resolve(handle, "YCBStartup", bundle->Startup, so, error) ||
        !Resolve(handle, "YCBRegisterPlugin", bundle->RegisterPlugin, so, error) ||
        !Resolve(handle, "YCBRegisterComponent", bundle->RegisterComponent, so, error) ||
        !Resolve(handle, "YCBGetClassFactory", bundle->GetClassFactory, so, error) ||
        !Resolve(handle, "YCBCanUnloadNow", bundle->CanUnloadNow, so, error) ||
        !Resolve(handle, "YCBShutdown", bundle->Shutdown, so, error) ||
        !Resolve(handle, "YCBGetSDKVersion", bundle->GetSDKVersion, so, error))
        return nullptr; // the destructor unloads it
    return bundle;
}

Bundle::~Bundle()
{
    if (mHandle)
        ::dlclose(mHandle);
}

void* Bundle::Symbol(const char* name) const noexcept
{
    // A null name or a null handle gives null without calling dlsym.
    return mHandle && name ? ::dlsym(mHandle, name) : nullptr;
}
} // namespace QVRHost
