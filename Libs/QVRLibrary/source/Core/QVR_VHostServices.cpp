/*
 * Wraps the host's services component, made once for each of three versions through the host
 * object's component factory. Each call uses only the version it needs and fails without calling
 * the host when that version is missing: Trace and HandleAssertFailure with QVR_ERROR_NULL_OBJECT,
 * StackTrace with QVR_ERROR_UNIMPLEMENTED.
 */
#include "QVR_VHostServices.h"

#include "YCBComponentFactory.h"
#include "YCBIdentifiers.h"

QVR_VHostServices::QVR_VHostServices(IYCBUnknown* host)
{
    if (!host)
        return;
    YCBPtr<IYCBComponentFactory> factory;
    // Without a host object, a factory or a successful query, all three holders stay empty.
    if (factory.QueryFrom(host, IID_IYCBComponentFactory) != 0 || !factory)
        return;
    // A version the host does not give stays empty; each call checks its holder.
    factory->CreateComponent(QVRCompID_HostServices, nullptr, IID_IQVRHostServicesV1, mServicesV1.PutVoid());
    factory->CreateComponent(QVRCompID_HostServices, nullptr, IID_IQVRHostServicesV2, mServicesV2.PutVoid());
    factory->CreateComponent(QVRCompID_HostServices, nullptr, IID_IQVRHostServicesV3, mServicesV3.PutVoid());
}

QVR_VHostServices::~QVR_VHostServices()
{
    // Released from version 3 down to version 1.
    mServicesV3.Clear();
    mServicesV2.Clear();
    mServicesV1.Clear();
}

int32_t QVR_VHostServices::HandleAssertFailure(const char* file, int32_t line, const char* note,
                                               int32_t flags) const
{
    if (!mServicesV3)
        return QVR_ERROR_NULL_OBJECT;
    return mServicesV3.Get()->HandleAssertFailure(file, line, note, flags);
}

int32_t QVR_VHostServices::Trace(int32_t priority, const char* message) const
{
    if (!mServicesV1)
        return QVR_ERROR_NULL_OBJECT;
    return mServicesV1.Get()->Trace(priority, message);
}

int32_t QVR_VHostServices::StackTrace(int32_t tracePriority, int32_t stackPriority, const char* message) const
{
    if (!mServicesV2)
        return QVR_ERROR_UNIMPLEMENTED;
    return mServicesV2.Get()->StackTrace(tracePriority, stackPriority, message);
}
