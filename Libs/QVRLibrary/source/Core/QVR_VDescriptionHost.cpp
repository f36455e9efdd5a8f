/*
 * Wraps the host object's description host and its definition, both asked for once in the
 * constructor. AcquireFeatureProperties turns the host's answer for one feature into a new
 * QVR_VFeatureInfo.
 */
#include "QVR_VDescriptionHost.h"

#include "QVR_Results.h"
#include "QVR_VFeatureInfo.h"
#include "YCBIdentifiers.h"

QVR_VDescriptionHost::QVR_VDescriptionHost(IYCBUnknown* host)
{
    // A null host leaves both holders empty, so AcquireFeatureProperties returns null.
    if (!host)
        return;
    mDescriptionHost.QueryFrom(host, IID_IQVRDescriptionHostV1);
    mDefinition.QueryFrom(host, IID_IYCBDefinition);
}

QVR_IFeatureInfo* QVR_VDescriptionHost::AcquireFeatureProperties(const _ycbUID& feature) const
{
    if (!mDescriptionHost)
        return nullptr;
    YCBPtr<IYCBUnknown> object;
    IYCBUnknown* answered = nullptr;
    const int32_t result = mDescriptionHost.Get()->AcquireFeatureProperties(feature, &answered);
    object.Attach(answered); // the host's reference is ours to release
    if (result != QVR_SUCCESS || !object)
        return nullptr;
    return new QVR_VFeatureInfo(object.Get(), feature);
}
