#pragma once
/** One host interface of a host object that answers several: its IYCBUnknown operations go to the
    object's identity, as a component that exposes several interfaces does. */
#include "YCBUnknown.h"

namespace QVRHost
{

template <class Interface> class HostFacet : public Interface
{
  public:
    explicit HostFacet(IYCBUnknown& identity) : mIdentity(identity) {}
    HostFacet(const HostFacet&) = delete;
    HostFacet& operator=(const HostFacet&) = delete;

    int32_t QueryInterface(const _ycbUID& iid, void** out) override
    {
        return mIdentity.QueryInterface(iid, out);
    }
    uint32_t AddRef() override { return mIdentity.AddRef(); }
    uint32_t Release() override { return mIdentity.Release(); }

  protected:
    ~HostFacet() = default;

    IYCBUnknown& mIdentity;
};

} // namespace QVRHost
