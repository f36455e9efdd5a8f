/*
 * Owns one bundle's session, at most one parameter-object instance, and that instance's processor.
 * Open loads and registers the bundle, OpenInstance creates the instance for a chosen component,
 * and StartProcessing builds the processor on that instance. Teardown runs in reverse order:
 * processor, then instance, then session, because each one uses the next.
 */
#include "QVRHost_HostedEffect.h"

#include "QVR_Results.h"

namespace QVRHost
{
std::unique_ptr<HostedEffect> HostedEffect::Open(const std::string& bundlePath, HostConfig config,
                                                 std::string& error)
{
    std::unique_ptr<HostedEffect> hosted(new HostedEffect);
    hosted->mSession = Session::Open(bundlePath, std::move(config), error);
    if (!hosted->mSession)
        return nullptr;
    const int32_t registered = hosted->mSession->Register();
    // A success result that leaves no description is also treated as a failure.
    if (registered != QVR_SUCCESS || !hosted->mSession->Description())
    {
        error = bundlePath + " did not register (" + std::to_string(registered) + ")";
        return nullptr;
    }
    if (hosted->mSession->Description()->effects.empty())
    {
        error = bundlePath + " describes no effect";
        return nullptr;
    }
    return hosted;
}

HostedEffect::~HostedEffect()
{
    // The processor uses the instance, and the instance's object lives in the bundle.
    mProcessor.reset();
    mInstance.reset();
    mSession.reset();
}

const EffectRecord& HostedEffect::Effect() const
{
    return mSession->Description()->effects.front();
}

void HostedEffect::CloseInstance()
{
    mProcessor.reset();
    mInstance.reset();
    mComponent = nullptr;
}

bool HostedEffect::OpenInstance(const ComponentRecord& component, double sampleRate, double tempo,
                                std::string& error)
{
    // Any earlier instance and its processor are released first, even when creating the new one
    // fails below, so a failure leaves no instance open.
    CloseInstance();
    void* create = Effect().CreateProc(QVR_eProcPtr_EffectParameters);
    if (create == nullptr)
    {
        error = "the effect registered no parameter-object create procedure";
        return false;
    }
    // The instance keeps no private blocks of its own: the processor allocates and fills them.
    auto instance = std::make_unique<EffectInstance>(create, nullptr);
    ConfigureInstanceHost(instance->Host(), Effect(), component, sampleRate);
    instance->Host().Transport().SetTempo(tempo);
    // The instance is kept only when Open returns success; on any other result it is destroyed on
    // return, including an Open that left it initialised.
    const int32_t opened = instance->Open();
    if (opened != QVR_SUCCESS)
    {
        error = "the effect's parameter object did not initialise (" + std::to_string(opened) + ")";
        return false;
    }
    mInstance = std::move(instance);
    // StartProcessing uses this record; only the pointer is kept, not a copy.
    mComponent = &component;
    return true;
}

bool HostedEffect::StartProcessing(int32_t maxBufferLength, std::string& error, HostDma::Timing dmaTiming)
{
    if (!mInstance || mComponent == nullptr)
    {
        error = "no instance is open";
        return false;
    }
    mProcessor = Processor::Create(*mInstance, *mComponent, maxBufferLength, dmaTiming, error);
    return mProcessor != nullptr;
}

int32_t HostedEffect::Idle()
{
    if (!mInstance || !mInstance->IsOpen())
        return QVR_ERROR_NOT_INITIALIZED;
    const int32_t result = mInstance->Idle();
    // The packets from the main loop are handed on even when the loop failed, so the processor
    // gets whatever was computed.
    if (mProcessor)
        mProcessor->Publish();
    return result;
}
} // namespace QVRHost
