#pragma once
/** QVRHost::HostedEffect: a bundle's effect hosted for processing: the loaded and registered bundle, one
    instance of its effect and the processor that runs it, torn down in the reverse order. [main thread] */
#include "QVRHost_EffectInstance.h"
#include "QVRHost_Processor.h"
#include "QVRHost_Session.h"

#include <memory>
#include <string>

namespace QVRHost
{
class HostedEffect
{
  public:
    /** Loads, starts and registers the bundle; null with `error` when that fails or it describes no effect.
     */
    static std::unique_ptr<HostedEffect> Open(const std::string& bundlePath, HostConfig config,
                                              std::string& error);
    ~HostedEffect();
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    /** The first effect the bundle described. */
    const EffectRecord& Effect() const;
    Session& GetSession() noexcept { return *mSession; }

    /**
     * Creates and initialises the effect's parameter object as an instance running `component` at
     * `sampleRate` (replacing any earlier instance), the transport at `tempo`. False with `error` when that
     * fails.
     */
    bool OpenInstance(const ComponentRecord& component, double sampleRate, double tempo, std::string& error);
    EffectInstance* Instance() noexcept { return mInstance.get(); }
    /** Releases the processor and the instance (the bundle stays loaded and registered). */
    void CloseInstance();

    /** The processor of the open instance for buffers of up to maxBufferLength samples (see
     * Processor::Create). */
    bool StartProcessing(int32_t maxBufferLength, std::string& error,
                         HostDma::Timing dmaTiming = HostDma::Timing::Synchronous);
    Processor* GetProcessor() noexcept { return mProcessor.get(); }

    /**
     * What the host does on its main thread between process calls: the parameter object's timer, the
     * automation loop, coefficient generation, and the new packets handed to the processor (when there is
     * one). The first failing result, or 0.
     */
    int32_t Idle();

  private:
    HostedEffect() = default;
    std::unique_ptr<Session> mSession;
    const ComponentRecord* mComponent = nullptr;
    std::unique_ptr<EffectInstance> mInstance;
    std::unique_ptr<Processor> mProcessor;
};
} // namespace QVRHost
