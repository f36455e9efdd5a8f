/*
 * Answers the effect-GUI identifier with this object and one added reference; a null out fails
 * first, and other identifiers go to the base.
 */
#include "QVR_IEffectGUI.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

int32_t QVR_IEffectGUI::InternalQueryInterface(const _ycbUID& iid, void** out)
{
    if (out == nullptr)
        return YCB_E_POINTER;
    if (iid == IID_IQVREffectGUIV1)
    {
        *out = static_cast<QVR_IYCBEffectGUI*>(this);
        AddRef();
        return QVR_SUCCESS;
    }
    return CYCBUnknown::InternalQueryInterface(iid, out);
}
