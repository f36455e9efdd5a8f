#pragma once
/** The host's icon interface: names the pictures the host shows for an effect in its console view.

    The comment beside each operation is its position in the operation table (IYCBUnknown's three
    operations are 0-2). Every operation is called by the host on its main thread. */
#include <cstdint>

#include "QVRRuntimeTypes.h"
#include "YCBUnknown.h"

/** The icon provider's interface identifier. */
inline constexpr _ycbUID IID_IQVREffectGUI_IconV1 = {
    0x964E383D, 0x434C, 0x3E1A, {0xC2, 0x17, 0x38, 0xA4, 0x2A, 0x2E, 0xEE, 0xDE}};

/** The kind of icon the host asks about (a host code). */
enum QVR_EIconGUIType : int32_t
{
    QVR_eIconGUIType_Console = 0,
};

class QVR_IYCBEffectGUI_Icon : public IYCBUnknown
{
  public:
    /** `host` answers the instance's parameter object and controller. */
    virtual int32_t Initialize(IYCBUnknown* host) = 0;      // 3
    virtual int32_t Uninitialize() = 0;                     // 4
    virtual bool SupportsType(QVR_EIconGUIType type) = 0;   // 5
    virtual int32_t NumOfLayers(QVR_EIconGUIType type) = 0; // 6
    /** Whether the layer is drawn only while the effect is selected. */
    virtual bool IsLayerASelection(QVR_EIconGUIType type, int32_t layer) = 0;       // 7
    virtual int32_t NumDependentControls(QVR_EIconGUIType type, int32_t layer) = 0; // 8
    /** The identifier of a parameter the layer depends on, or null. */
    virtual const char* GetDependentControl(QVR_EIconGUIType type, int32_t layer, int32_t index) = 0; // 9
    /** Where the layer's picture is drawn, vertical first. */
    virtual QVR_Point PNGOffset(QVR_EIconGUIType type, int32_t layer) = 0; // 10
    /** The file name of the layer's picture in the bundle's resources, or null. The text lives as
        long as the bundle. */
    virtual const char* GetPNGName(QVR_EIconGUIType type, int32_t layer) = 0; // 11

  protected:
    ~QVR_IYCBEffectGUI_Icon() = default;
};
