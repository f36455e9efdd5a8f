#pragma once
/** Value types the host's description interfaces exchange with the plug-in: property numbers,
   create-procedure identifiers, resource, node, port and support-level codes, identifier triads and the
   process-procedure types. */
#include "QVRRuntimeTypes.h"

#include <cstdint>

/** Property numbers of the host's property maps (32-bit). Numbers without a name here are passed as
    static_cast<QVR_EProperty>(n). */
enum QVR_EProperty : int32_t
{
    QVR_eProperty_ManufacturerID = 11,        ///< four characters
    QVR_eProperty_ProductID = 12,             ///< four characters
    QVR_eProperty_NativePlugInID = 13,        ///< native plug-in identifier
    QVR_eProperty_ConfigurationPlugInID = 14, ///< configuration (offline) plug-in identifier
    QVR_eProperty_AcceleratorPlugInID = 15,   ///< accelerator plug-in identifier
    QVR_eProperty_NativeProcessProc = 36,     ///< pointer: native process procedure
    QVR_eProperty_NativeInitProc = 37,        ///< pointer: native instance-initialisation procedure
    QVR_eProperty_NativeBackgroundProc = 38,  ///< pointer: native background procedure
    QVR_eProperty_TIDLLFileName = 39,         ///< text: accelerator library file name
    QVR_eProperty_TIProcessProc = 40,         ///< text: accelerator process entry name
    QVR_eProperty_TIInitProc = 41,            ///< text: accelerator instance-initialisation entry name
    QVR_eProperty_TIBackgroundProc = 42,      ///< text: accelerator background entry name
    QVR_eProperty_InputStemFormat = 51,       ///< QVR_EStemFormat
    QVR_eProperty_OutputStemFormat = 52,      ///< QVR_EStemFormat
    QVR_eProperty_AudioBufferLength = 54,     ///< a block of 2^code samples
    QVR_eProperty_SampleRateMask = 58,        ///< 3, 12, 48 or 0x7FFFFFFF
    QVR_eProperty_60 = 60,                    ///< set to 1 on every component map
    QVR_eProperty_AcceleratorCycleCount2 = 62,
    QVR_eProperty_AcceleratorCycleCount1 = 63,
    QVR_eProperty_64 = 64,
    QVR_eProperty_MeterType = 200,        ///< 0 input, 1 output, 2 gain reduction
    QVR_eProperty_MeterOrientation = 201, ///< 0 or 1
};

/** Create-procedure identifiers (second argument of AddProcPtr). */
using QVR_CProcPtrID = int32_t;
inline constexpr QVR_CProcPtrID QVR_eProcPtr_EffectParameters = 0;
inline constexpr QVR_CProcPtrID QVR_eProcPtr_EffectGUI = 1;
inline constexpr QVR_CProcPtrID QVR_eProcPtr_EffectGUIIcon = 2;

/** Resource types (AddResourceInfo): 1 names the page-table XML file. */
using QVR_EResourceType = int32_t;
inline constexpr QVR_EResourceType QVR_eResourceType_PageTable = 1;

/** Effect categories (AddCategory), passed as uint32. */
inline constexpr uint32_t QVR_eCategory_Dynamics = 2;
inline constexpr uint32_t QVR_eCategory_Reverb = 8;
inline constexpr uint32_t QVR_eCategory_Delay = 16;
inline constexpr uint32_t QVR_eCategory_Modulation = 32;
inline constexpr uint32_t QVR_eCategory_Distortion = 64;

/** Host codes the frame passes through unchanged. */
using QVR_EMIDINodeType = int32_t;
using QVR_EDataInPortType = int32_t;
using QVR_EComponentInstanceInitAction = int32_t;
using QVR_ESupportLevel = int32_t;

/** One manufacturer/product/plug-in identifier triple, each four characters. */
struct QVR_SPlugInIdentifierTriad
{
    uint32_t mManufacturerID;
    uint32_t mProductID;
    uint32_t mPlugInID;
};

/** Process procedures registered with the host. The native process procedure receives the range of
   context-record pointers of the instances it runs this cycle (see QVRAlgorithmContext.h). */
using QVR_NativeProcessProc = void (*)(void* const* instancesBegin, void* const* instancesEnd);
using QVR_NativeInitProc = int32_t (*)(void* contextRecord, QVR_EComponentInstanceInitAction action);
using QVR_NativeBackgroundProc = int32_t (*)();

/** Four characters as the host's 32-bit code: 'T','l','b','r' -> 0x546C6272. */
constexpr uint32_t QVR_FourCC(const char (&text)[5]) noexcept
{
    return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) |
           (uint32_t(uint8_t(text[2])) << 8) | uint32_t(uint8_t(text[3]));
}
