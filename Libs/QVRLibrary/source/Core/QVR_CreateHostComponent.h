#pragma once
/** Creating one of the host's own components through the component factory it gives. */
#include "YCBComponentFactory.h"
#include "YCBIdentifiers.h"
#include "YCBPtr.h"

/** Asks the host's component factory for a new component `compID` as the interface `iid`; `out` stays
    empty when there is no host, the host gives no factory or the factory refuses. */
template <class Interface>
void QVR_CreateHostComponent(IYCBUnknown* host, const _ycbUID& compID, const _ycbUID& iid,
                             YCBPtr<Interface>& out)
{
    if (!host)
        return;
    YCBPtr<IYCBComponentFactory> factory;
    factory.QueryFrom(host, IID_IYCBComponentFactory);
    if (factory)
        factory->CreateComponent(compID, nullptr, iid, out.PutVoid());
}
