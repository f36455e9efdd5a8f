#pragma once
/** Ferrow::Plugin_Config: one channel configuration of a model, filled by its describer and read by its
    component describer. */
#include <cstdint>

namespace Ferrow
{
struct Plugin_Config
{
    uint32_t mManufacturerID;            ///< four characters, 'Tlbr' in every model (property 11)
    uint32_t mProductID;                 ///< four characters, the model's product code (property 12)
    uint32_t mConfigurationPlugInID;     ///< per configuration (property 14)
    uint32_t mNativePlugInID;            ///< per configuration (property 13)
    uint32_t mAcceleratorPlugInID;       ///< per configuration (property 15)
    uint32_t mSixthPlugInID;             ///< per configuration; not read by any describer
    int32_t mInputStemFormat;            ///< 1 mono or 0x10002 stereo (property 51)
    int32_t mOutputStemFormat;           ///< 1 mono or 0x10002 stereo (property 52)
    int32_t mSpare;                      ///< always 0
    const char* mAcceleratorLibraryName; ///< first argument of AddProcessProc_TI
    const void* mSparePointer1;          ///< always null
    const void* mSparePointer2;          ///< always null
    int32_t mBufferLengthCode;           ///< 0 when filled; 4, 5 or 6 before each component (property 54)
    int32_t mCycleCount1;                ///< first accelerator cycle count (property 63)
    int32_t mCycleCount2;                ///< second accelerator cycle count (property 62)
};
} // namespace Ferrow
