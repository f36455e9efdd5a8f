/*
 * Wraps the host's information about one feature, asked for as version 1 of the object the
 * description host answered. It keeps the feature's ID for ID().
 */
#include "QVR_VFeatureInfo.h"

#include "QVR_Results.h"
#include "QVR_VPropertyMap.h"
#include "YCBIdentifiers.h"

QVR_VFeatureInfo::QVR_VFeatureInfo(IYCBUnknown* object, const _ycbUID& feature) : mFeature(feature)
{
    mFeatureInfo.QueryFrom(object, IID_IQVRFeatureInfoV1);
}

int32_t QVR_VFeatureInfo::SupportLevel(QVR_ESupportLevel& level) const
{
    if (!mFeatureInfo)
        return QVR_ERROR_NULL_OBJECT;
    return mFeatureInfo.Get()->SupportLevel(level);
}

QVR_IPropertyMap* QVR_VFeatureInfo::AcquireProperties() const
{
    if (!mFeatureInfo)
        return nullptr;
    YCBPtr<IYCBUnknown> object;
    IYCBUnknown* answered = nullptr;
    const int32_t result = mFeatureInfo.Get()->AcquireProperties(&answered);
    object.Attach(answered); // the host's reference is ours to release
    if (result != QVR_SUCCESS || !object)
        return nullptr;
    // Acquire asks the host map for its versions itself, and the local holder releases this
    // function's reference on return.
    return QVR_VPropertyMap::Acquire(object.Get());
}
