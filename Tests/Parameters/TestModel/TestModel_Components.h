#pragma once
/** Describing the test model's algorithm components, for the test bundles built on it: its ports, and a
   native process procedure for one channel configuration and set of host rates. */
#include "QVRAlgorithmContext.h"
#include "QVR_IComponentDescriptor.h"
#include "QVR_IPropertyMap.h"
#include "QVR_Results.h"
#include "TestModel_Parameters.h"

namespace TestModel
{
/** Audio in and out, the buffer length, the bypass and record ports and the state block the object seeds. */
inline int32_t AddModelFields(QVR_IComponentDescriptor* component)
{
    int32_t err = component->AddAudioIn(eFieldAudioIn);
    err |= component->AddAudioOut(eFieldAudioOut);
    err |= component->AddAudioBufferLength(eFieldBufferLength);
    err |= component->AddDataInPort(eFieldBypass, sizeof(int32_t), 1);
    err |= component->AddDataInPort(eFieldRecord, sizeof(SRecord), 1);
    err |= component->AddPrivateData(eFieldState, sizeof(SState), 0);
    return err;
}

/** The native procedure with its properties: maker 'Tlbr', the product and plug-in codes, stems and rate
 * mask. */
inline int32_t AddNativeProcess(QVR_IComponentDescriptor* component, const char (&product)[5],
                                const char (&plugIn)[5], QVR_EStemFormat input, QVR_EStemFormat output,
                                int32_t rates, QVR_NativeProcessProc process)
{
    QVR_IPropertyMap* map = component->NewPropertyMap();
    if (!map)
        return QVR_ERROR_NULL_OBJECT;
    int32_t err = map->AddProperty(QVR_eProperty_ManufacturerID, static_cast<int32_t>(QVR_FourCC("Tlbr")));
    err |= map->AddProperty(QVR_eProperty_ProductID, static_cast<int32_t>(QVR_FourCC(product)));
    err |= map->AddProperty(QVR_eProperty_InputStemFormat, input);
    err |= map->AddProperty(QVR_eProperty_OutputStemFormat, output);
    err |= map->AddProperty(QVR_eProperty_SampleRateMask, rates);
    err |= map->AddProperty(QVR_eProperty_NativePlugInID, static_cast<int32_t>(QVR_FourCC(plugIn)));
    err |= component->AddProcessProc_Native(process, map, nullptr, nullptr, nullptr);
    return err;
}
} // namespace TestModel
