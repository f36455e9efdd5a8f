#include "QVRHost_Session.h"

namespace QVRHost
{
std::unique_ptr<Session> Session::Open(const std::string& bundlePath, HostConfig config, std::string& error)
{
    std::unique_ptr<Session> session(new Session());
    session->mBundle = Bundle::Load(bundlePath, error);
    // On a load failure mHost is null and mStarted is false, so the destructor releases nothing
    // and does not shut down.
    if (!session->mBundle)
        return nullptr;
    session->mHost = HostObject::Create(std::move(config));
    session->mStartupResult = session->mBundle->Startup(session->mHost->Unknown());
    // The session is marked started whatever YCBStartup returned, so YCBShutdown is still sent
    // after a failed startup.
    session->mStarted = true;
    return session;
}

Session::~Session()
{
    if (mDefinition)
        mDefinition->Release();
    mDefinition = nullptr;
    Shutdown();
    if (mHost)
        mHost->Release();
    // The bundle is unloaded last because the procedure pointers point into it.
    mBundle.reset();
}

int32_t Session::Register()
{
    if (mDefinition)
        mDefinition->Release();
    mDefinition = nullptr;
    mDescription.reset();
    IYCBPluginDefinition* definition = nullptr;
    const int32_t result = mBundle->RegisterPlugin(mHost->Unknown(), &definition);
    if (result == 0 && definition)
    {
        mDefinition = definition;
        mDescription = mHost->DescriptionOf(definition);
    }
    else if (definition)
    {
        definition->Release(); // a failed registration hands nothing over; never keep what it wrote
    }
    return result;
}

int32_t Session::Shutdown()
{
    if (!mStarted || !mBundle)
        return 0;
    // The flag is cleared first, so a later call, including the destructor's, returns 0 without
    // calling the bundle.
    mStarted = false;
    return mBundle->Shutdown(mHost->Unknown());
}
} // namespace QVRHost
