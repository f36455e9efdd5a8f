/*
 * Answers the effect-parameters identifiers with this object; all others go to the component base.
 */
#include "QVR_IEffectParameters.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

int32_t QVR_IEffectParameters::InternalQueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return YCB_E_POINTER;
    if (iid == IID_IQVREffectParametersV1 || iid == IID_IQVREffectParametersV2 ||
        iid == IID_IQVREffectParametersV3 || iid == IID_IQVREffectParametersV4)
    {
        *out = static_cast<QVR_IYCBEffectParameters_V4*>(this);
        AddRef();
        return QVR_SUCCESS;
    }
    return CYCBUnknown::InternalQueryInterface(iid, out);
}
