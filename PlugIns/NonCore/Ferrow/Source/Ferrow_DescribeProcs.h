#pragma once
/** The last steps of every model's component description: the properties and the two process procedures. */
#include "Ferrow_PluginConfig.h"

#include "QVR_CHostServices.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"

#include <cstdint>

namespace Ferrow
{
/**
 * On a new property map of the component: the identities, property 60, the channel formats and the rate
 * mask, then the native procedure; then the accelerator identity, block-length code and cycle counts, and the
 * accelerator procedure. Each step's result is ORed into the running code `err` (the component description's
 * so far), and after each step with a non-zero running code "err == 0" is reported to the host; the
 * description goes on. Returns the running code, or -20004 when no property map can be made. [main thread]
 */
inline int32_t DescribeProcessProcs(QVR_IComponentDescriptor& component, const Plugin_Config& config,
                                    int32_t rateMask, QVR_NativeProcessProc process,
                                    const char* acceleratorEntry, int32_t err)
{
    const auto report = [](int32_t err, int32_t line)
    {
        if (err != QVR_SUCCESS)
            QVR_CHostServices::HandleAssertFailure(QVR_SOURCE_FILE, line, "err == 0",
                                                   QVR_CHostServices::cAssertFlags);
    };
    QVR_IPropertyMap* properties = component.NewPropertyMap();
    if (properties == nullptr)
        return QVR_ERROR_NULL_OBJECT;
    err |=
        properties->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(config.mManufacturerID));
    err |= properties->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(config.mProductID));
    err |= properties->AddProperty(QVR_eProperty_60, 1);
    err |= properties->AddProperty(QVR_eProperty_InputStemFormat, config.mInputStemFormat);
    err |= properties->AddProperty(QVR_eProperty_OutputStemFormat, config.mOutputStemFormat);
    err |= properties->AddProperty(QVR_eProperty_SampleRateMask, rateMask);
    err |=
        properties->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(config.mNativePlugInID));
    if (config.mConfigurationPlugInID != 0)
        err |= properties->AddProperty(QVR_eProperty_ConfigurationPlugInID,
                                       static_cast<int32_t>(config.mConfigurationPlugInID));
    report(err, __LINE__);

    uint32_t procID = 0;
    err |= component.AddProcessProc_Native(process, properties, nullptr, nullptr, &procID);
    report(err, __LINE__);

    err |= properties->AddProperty(QVR_eProperty_AcceleratorPlugInID,
                                   static_cast<int32_t>(config.mAcceleratorPlugInID));
    err |= properties->AddProperty(QVR_eProperty_AudioBufferLength, config.mBufferLengthCode);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount1, config.mCycleCount1);
    err |= properties->AddProperty(QVR_eProperty_AcceleratorCycleCount2, config.mCycleCount2);
    err |= component.AddProcessProc_TI(config.mAcceleratorLibraryName, acceleratorEntry, properties, nullptr,
                                       nullptr, &procID);
    report(err, __LINE__);
    return err;
}
} // namespace Ferrow
