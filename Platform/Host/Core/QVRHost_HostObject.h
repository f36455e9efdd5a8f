#pragma once
/** QVRHost::HostObject: the object the stand-in host hands to a bundle's entry points. */
#include "QVRHost_Components.h"
#include "QVRHost_State.h"
#include "QVRHost_Unknown.h"
#include "QVR_IYCBDescription.h"
#include "YCBComponentFactory.h"

#include <optional>

namespace QVRHost
{
/**
 * Answers IYCBComponentFactory (host services, collection, effect and component descriptors, property maps),
 * the description host and the host definition, each unless the configuration withholds it. Reference counted
 * like every host object: Create() returns it with one reference for the caller.
 */
class HostObject final : public IYCBComponentFactory,
                         public QVR_IYCBDescriptionHost,
                         public IYCBDefinition,
                         private RefCounted
{
  public:
    /** A new host object with one reference (the caller releases it). */
    static HostObject* Create(HostConfig config = {});
    QVRHOST_IMPLEMENT_UNKNOWN

    int32_t CreateComponent(const _ycbUID& componentID, IYCBUnknown* outer, const _ycbUID& interfaceID,
                            void** out) override;
    int32_t AcquireFeatureProperties(const _ycbUID& feature, IYCBUnknown** out) override;

    /** The host object as the entry points take it. */
    IYCBUnknown* Unknown() noexcept { return static_cast<IYCBComponentFactory*>(this); }
    HostLog& Log() noexcept { return mState->log; }
    const HostConfig& Config() const noexcept { return mState->config; }
    const HostStatePtr& State() const noexcept { return mState; }

    /** The description behind a plug-in definition this host's collection handed out. */
    std::optional<DescriptionRecord> DescriptionOf(const IYCBPluginDefinition* definition) const;

  private:
    explicit HostObject(HostConfig config);
    void* Query(const _ycbUID& iid);
    HostStatePtr mState;
};
} // namespace QVRHost
