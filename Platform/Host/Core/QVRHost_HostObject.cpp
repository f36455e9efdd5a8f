/*
 * Answers interface queries unless the configuration withholds them, and builds the host's
 * components on request. It also hands out feature info for configured features and maps a plug-in
 * definition back to its collection's description. Every component it creates shares its
 * HostState, which is how DescriptionOf reaches the collections.
 */
#include "QVRHost_HostObject.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

namespace QVRHost
{
HostObject* HostObject::Create(HostConfig config)
{
    auto* host = new HostObject(std::move(config));
    // This is the caller's reference; Session releases it in its destructor.
    host->AddRef();
    return host;
}

HostObject::HostObject(HostConfig config) : mState(std::make_shared<HostState>())
{
    // echo is read before config is moved into the state.
    mState->log.echo = config.echo;
    mState->config = std::move(config);
}

void* HostObject::Query(const _ycbUID& iid)
{
    // Withholding is checked first, so a withheld interface is refused even when this object
    // implements it.
    if (mState->config.Withholds(iid))
        return nullptr;
    if (iid == IID_IYCBUnknown || iid == IID_IYCBComponentFactory)
        return static_cast<IYCBComponentFactory*>(this);
    if (iid == IID_IQVRDescriptionHostV1)
        return static_cast<QVR_IYCBDescriptionHost*>(this);
    if (iid == IID_IYCBDefinition)
        return static_cast<IYCBDefinition*>(this);
    return nullptr;
}

namespace
{
/** Answers `interfaceID` of a new component; the component is deleted again when it does not answer. */
template <class Component> int32_t Answer(Component* component, const _ycbUID& interfaceID, void** out)
{
    // For a new component the count goes to 1 here and to 2 on a successful query. After Release
    // it is 1, held through out; a failed query drops it to 0.
    component->AddRef(); // keeps it alive through the query
    const int32_t result = component->QueryInterface(interfaceID, out);
    component->Release();
    return result;
}
} // namespace

int32_t HostObject::CreateComponent(const _ycbUID& componentID, IYCBUnknown* outer,
                                    const _ycbUID& interfaceID, void** out)
{
    QVRHOST_CALLED(IYCBComponentFactory, CreateComponent);
    if (!out)
        return YCB_E_POINTER;
    *out = nullptr;
    // From here on, every failure returns with *out already null.
    if (outer)
        return YCB_E_NOINTERFACE; // no aggregation
    if (mState->config.Withholds(componentID))
        return YCB_E_NOINTERFACE;
    if (componentID == QVRCompID_HostServices)
        return Answer(new HostServices(mState), interfaceID, out);
    if (componentID == QVRCompID_QVRCollection)
        return Answer(new Collection(mState), interfaceID, out);
    if (componentID == QVRCompID_QVREffectDescriptor)
        return Answer(new EffectDescriptor(mState), interfaceID, out);
    if (componentID == QVRCompID_QVRComponentDescriptor)
        return Answer(new ComponentDescriptor(mState), interfaceID, out);
    if (componentID == QVRCompID_QVRPropertyMap)
        return Answer(new PropertyMap(mState), interfaceID, out);
    return YCB_E_NOINTERFACE;
}

int32_t HostObject::AcquireFeatureProperties(const _ycbUID& feature, IYCBUnknown** out)
{
    QVRHOST_CALLED(QVR_IYCBDescriptionHost, AcquireFeatureProperties);
    if (!out)
        return YCB_E_POINTER;
    *out = nullptr;
    // The first configured entry with a matching ID wins. The new FeatureInfo leaves with one
    // reference for the caller.
    for (const auto& [id, properties] : mState->config.features)
    {
        if (id == feature)
        {
            auto* info = new FeatureInfo(mState, properties);
            info->AddRef();
            *out = info;
            return QVR_SUCCESS;
        }
    }
    return QVR_ERROR_UNKNOWN_ID;
}

std::optional<DescriptionRecord> HostObject::DescriptionOf(const IYCBPluginDefinition* definition) const
{
    // The description is assembled at call time and returned by value; a definition this host did
    // not hand out gives nullopt.
    for (const Collection* collection : mState->collections)
        if (collection->IsDefinition(definition))
            return collection->Description();
    return std::nullopt;
}
} // namespace QVRHost
