/*
 * Forwards each automation request of one effect instance to the host's version 1 automation
 * delegate, and answers QVR_ERROR_NULL_OBJECT for every operation when the host gave none.
 */
#include "QVR_VAutomationDelegate.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

QVR_VAutomationDelegate::QVR_VAutomationDelegate(IYCBUnknown* host)
{
    // The delegate is queried only once, here; a null host skips the query and leaves the holder
    // empty for the object's whole life.
    if (host != nullptr)
        mDelegateV1.QueryFrom(host, IID_IQVRAutomationDelegateV1);
}

int32_t QVR_VAutomationDelegate::RegisterParameter(const char* id)
{
    // Each call passes the identifier through unchanged and returns the host's result as it is.
    return mDelegateV1 ? mDelegateV1->RegisterParameter(id) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VAutomationDelegate::UnregisterParameter(const char* id)
{
    return mDelegateV1 ? mDelegateV1->UnregisterParameter(id) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VAutomationDelegate::PostSetValueRequest(const char* id, double normalized)
{
    return mDelegateV1 ? mDelegateV1->PostSetValueRequest(id, normalized) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VAutomationDelegate::PostCurrentValue(const char* id, double normalized)
{
    return mDelegateV1 ? mDelegateV1->PostCurrentValue(id, normalized) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VAutomationDelegate::PostTouchRequest(const char* id)
{
    return mDelegateV1 ? mDelegateV1->PostTouchRequest(id) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VAutomationDelegate::PostReleaseRequest(const char* id)
{
    return mDelegateV1 ? mDelegateV1->PostReleaseRequest(id) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VAutomationDelegate::GetTouchState(const char* id, uint8_t* touched) const
{
    return mDelegateV1 ? mDelegateV1->GetTouchState(id, touched) : QVR_ERROR_NULL_OBJECT;
}
