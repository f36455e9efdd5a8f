/*
 * Routes interface identifiers to the host's member facets. Every facet shares the one call log
 * and passes its reference counting back here, so mCount counts the references handed out across
 * all facets.
 */
#include "QVRHost_InstanceHost.h"

#include <algorithm>

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

namespace QVRHost
{

// Each facet takes this object as its identity. mLog is declared before the facets, so it is built
// before they store references to it.
InstanceHost::InstanceHost()
    : mController(*this, mLog), mAutomation(*this, mLog), mTransport(*this, mLog), mPageTables(*this, mLog),
      mFactory(*this, mLog)
{
}

void InstanceHost::Withhold(const _ycbUID& iid)
{
    mWithheld.push_back(iid);
}

int32_t InstanceHost::QueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return YCB_E_POINTER;
    *out = nullptr;
    // Withheld identifiers are checked before any match, so even the unknown identifier can be
    // refused.
    if (std::find(mWithheld.begin(), mWithheld.end(), iid) != mWithheld.end())
        return YCB_E_NOINTERFACE;

    IYCBUnknown* answer = nullptr;
    if (iid == IID_IYCBUnknown)
        answer = this;
    else if (iid == IID_IQVRControllerV1 || iid == IID_IQVRControllerV2 || iid == IID_IQVRControllerV3)
        answer = &mController;
    else if (iid == IID_IQVRAutomationDelegateV1)
        answer = &mAutomation;
    else if (iid == IID_IQVRTransportV1 || iid == IID_IQVRTransportV2)
        answer = &mTransport;
    else if (iid == IID_IQVRPageTableController || iid == IID_IQVRPageTableControllerV2)
        answer = &mPageTables;
    else if (iid == IID_IYCBComponentFactory)
        answer = &mFactory;
    if (answer == nullptr)
        return YCB_E_NOINTERFACE;
    // Each version derives from the one before, so one pointer serves every version of an interface.
    *out = answer;
    AddRef();
    return 0;
}

uint32_t InstanceHost::AddRef()
{
    return ++mCount;
}

uint32_t InstanceHost::Release()
{
    // Release never deletes the object, because its owner controls its lifetime. A count already
    // at 0 stays at 0.
    return mCount > 0 ? --mCount : 0;
}

} // namespace QVRHost
