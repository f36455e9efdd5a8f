/*
 * Answers the icon identifier with this object and one added reference; a null out fails first,
 * and other identifiers go to the base.
 */
#include "QVR_IEffectGUI_Icon.h"

#include "QVR_Results.h"

int32_t QVR_IEffectGUI_Icon::InternalQueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return YCB_E_POINTER;
    if (iid == IID_IQVREffectGUI_IconV1)
    {
        *out = static_cast<QVR_IYCBEffectGUI_Icon*>(this);
        AddRef();
        return QVR_SUCCESS;
    }
    return CYCBUnknown::InternalQueryInterface(iid, out);
}
