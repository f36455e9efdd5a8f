#pragma once
// The frame's description wrappers over a stand-in host configured per test.
#include "QVR_CHostServices.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IEffectDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_VCollection.h"
#include "QVR_VComponentDescriptor.h"
#include "QVR_VPropertyMap.h"

#include "QVRHost_Components.h"
#include "QVRHost_HostObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace FrameTest
{
/** A host (with the given withheld interfaces) and one collection, effect descriptor, component descriptor
   and component property map made through the frame's wrappers. Host services are started for trace capture.
 */
struct Wrappers
{
    explicit Wrappers(QVRHost::HostConfig config = {})
    {
        host = QVRHost::HostObject::Create(std::move(config));
        QVR_CHostServices::Set(host->Unknown());
        collection = std::make_unique<QVR_VCollection>(host->Unknown());
        effect = collection->NewDescriptor();
        component = effect->NewComponentDescriptor();
        map = component->NewPropertyMap();
    }
    ~Wrappers()
    {
        collection.reset();
        QVR_CHostServices::Set(nullptr);
        host->Release();
    }
    Wrappers(const Wrappers&) = delete;
    Wrappers& operator=(const Wrappers&) = delete;

    QVRHost::HostLog& Log() { return host->Log(); }

    /** What the host holds in a map made by the frame (empty for a map without a host map). */
    static QVRHost::PropertySnapshot HostSideOf(const QVR_IPropertyMap* frameMap)
    {
        const auto* own = QVRHost::PropertyMap::From(QVR_VPropertyMap::HostMapOf(frameMap));
        return own ? own->Snapshot() : QVRHost::PropertySnapshot{};
    }
    /** The host's component descriptor behind the frame's one. */
    const QVRHost::ComponentRecord& HostComponent() const
    {
        return QVRHost::ComponentDescriptor::From(
                   static_cast<QVR_VComponentDescriptor*>(component)->GetIUnknown())
            ->Record();
    }

    QVRHost::HostObject* host = nullptr;
    std::unique_ptr<QVR_VCollection> collection;
    QVR_IEffectDescriptor* effect = nullptr;
    QVR_IComponentDescriptor* component = nullptr;
    QVR_IPropertyMap* map = nullptr;
};

inline QVRHost::HostConfig Withholding(std::initializer_list<_ycbUID> ids)
{
    QVRHost::HostConfig config;
    config.withheld.assign(ids.begin(), ids.end());
    return config;
}

inline void TestProc(void* const*, void* const*) noexcept
{
}
inline int32_t TestInit(void*, QVR_EComponentInstanceInitAction)
{
    return 0;
}
} // namespace FrameTest
