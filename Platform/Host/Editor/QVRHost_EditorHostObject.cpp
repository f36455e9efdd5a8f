/*
 * Answers an editor's interface queries. Withheld identifiers are refused first. IYCBUnknown is
 * answered by this object. Effect-parameter versions are forwarded to the parameter object, and
 * controller and transport versions to the instance host. Anything else is refused. AddRef and
 * Release only count and never delete, since the object is owned elsewhere.
 */
#include "QVRHost_EditorHostObject.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <algorithm>

namespace QVRHost
{
namespace
{
bool IsEffectParameters(const _ycbUID& iid)
{
    return iid == IID_IQVREffectParametersV1 || iid == IID_IQVREffectParametersV2 ||
           iid == IID_IQVREffectParametersV3 || iid == IID_IQVREffectParametersV4;
}

bool IsControllerOrTransport(const _ycbUID& iid)
{
    return iid == IID_IQVRControllerV1 || iid == IID_IQVRControllerV2 || iid == IID_IQVRControllerV3 ||
           iid == IID_IQVRTransportV1 || iid == IID_IQVRTransportV2;
}
} // namespace

EditorHostObject::EditorHostObject(IYCBUnknown* parameterObject, IYCBUnknown* instanceHost)
    : mParameterObject(parameterObject), mInstanceHost(instanceHost)
{
}

void EditorHostObject::Withhold(const _ycbUID& iid)
{
    mWithheld.push_back(iid);
}

int32_t EditorHostObject::QueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return YCB_E_POINTER;
    *out = nullptr;
    // The withhold check comes before every other case, so withholding IID_IYCBUnknown refuses
    // even a query for this object itself.
    if (std::find(mWithheld.begin(), mWithheld.end(), iid) != mWithheld.end())
        return YCB_E_NOINTERFACE;
    if (iid == IID_IYCBUnknown)
    {
        *out = this;
        AddRef();
        return QVR_SUCCESS;
    }
    // A forwarded query adds its reference to the parameter object, not to this one. A null
    // parameter object falls through to the final refusal.
    if (IsEffectParameters(iid) && mParameterObject != nullptr)
        return mParameterObject->QueryInterface(iid, out);
    if (IsControllerOrTransport(iid) && mInstanceHost != nullptr)
        return mInstanceHost->QueryInterface(iid, out);
    return YCB_E_NOINTERFACE;
}

uint32_t EditorHostObject::AddRef()
{
    return ++mCount;
}

uint32_t EditorHostObject::Release()
{
    // Releasing at zero leaves the count at zero and returns 0, so an unbalanced Release cannot
    // wrap the count to 4294967295.
    return mCount > 0 ? --mCount : 0;
}

} // namespace QVRHost
