/*
 * Implements the bundle's entry points. QVRRegisterPlugin has the family entry describe the effect
 * into a collection wrapper built on the host object, then queries that collection for its plug-in
 * definition; failures inside become exceptions, which it catches, traces at error priority and
 * turns into result codes. QVRStartup and QVRShutdown set and clear the host services object, and
 * QVRCanUnloadNow returns the live component count.
 */
#include "QVR_EntryPoints.h"

#include "CYCBUnknown.h"
#include "QVR_CHostServices.h"
#include "QVR_CheckedResult.h"
#include "QVR_Exception.h"
#include "QVR_Results.h"
#include "QVR_VCollection.h"
#include "YCBIdentifiers.h"

#include <exception>

namespace
{
constexpr const char* cCaughtFormat = "QVRRegisterPlugin exception caught: %s";

/** Describes the effect and hands out the collection's plug-in definition; failures leave as exceptions. */
void DescribeAndHandOut(IYCBUnknown* host, IYCBPluginDefinition** out)
{
    QVR_VCollection collection(host);
    QVR_CheckedResult result(GetEffectDescriptions(&collection));
    if (!out)
    {
        result = QVR_ERROR_NULL_ARGUMENT;
        result.Check();
    }
    *out = nullptr;
    // out was cleared first, so every failure below leaves it null; a successful query stores the
    // definition with the reference the query added.
    QVR_IYCBCollection* hostCollection = collection.GetIUnknown();
    if (!hostCollection ||
        hostCollection->QueryInterface(IID_IYCBPluginDefinition, reinterpret_cast<void**>(out)) !=
            QVR_SUCCESS ||
        !*out)
    {
        *out = nullptr;
        result = QVR_ERROR_NULL_OBJECT;
        result.Check();
    }
}
} // namespace

int32_t QVRRegisterPlugin(IYCBUnknown* host, IYCBPluginDefinition** out)
{
    try
    {
        DescribeAndHandOut(host, out);
        return QVR_SUCCESS;
    }
    catch (const QVR::Exception::ResultError& error)
    {
        // A result error carries its own code back to the host; every other exception is traced
        // the same way and becomes QVR_ERROR_UNKNOWN_EXCEPTION.
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError, cCaughtFormat, error.what());
        return error.Result();
    }
    catch (const QVR::Exception::Any& error)
    {
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError, cCaughtFormat, error.what());
        return QVR_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (const std::exception& error)
    {
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError, cCaughtFormat, error.what());
        return QVR_ERROR_UNKNOWN_EXCEPTION;
    }
    catch (...)
    {
        QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityError, cCaughtFormat, "unknown");
        return QVR_ERROR_UNKNOWN_EXCEPTION;
    }
}

// There are no components beyond the plug-in definition: out is cleared and the call succeeds.
int32_t QVRRegisterComponent(IYCBUnknown*, uint32_t, IYCBComponentDefinition** out)
{
    if (!out)
        return QVR_ERROR_NULL_ARGUMENT;
    *out = nullptr;
    return QVR_SUCCESS;
}

int32_t QVRGetClassFactory(IYCBUnknown*, const _ycbUID&, const _ycbUID&, void** out)
{
    // Every object is made through the create procedures of the description.
    if (out)
        *out = nullptr;
    return QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVRCanUnloadNow(IYCBUnknown*)
{
    // Zero once no component object remains alive.
    return static_cast<int32_t>(CYCBUnknown::GetActiveObjectCount());
}

int32_t QVRStartup(IYCBUnknown* host)
{
    QVR_CHostServices::Set(host);
    return QVR_SUCCESS;
}

int32_t QVRShutdown(IYCBUnknown*)
{
    QVR_CHostServices::Set(nullptr);
    return QVR_SUCCESS;
}

int32_t QVRGetSDKVersion(uint64_t* out)
{
    if (!out)
        return QVR_ERROR_NULL_ARGUMENT;
    *out = cQVRSDKVersion;
    return QVR_SUCCESS;
}
