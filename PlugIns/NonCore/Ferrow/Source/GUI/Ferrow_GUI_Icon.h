#pragma once
/** Ferrow::Ferrow_GUI_Icon: what every icon provider of the family answers the host about its console
 * pictures. */
#include "QVR_CEffectGUI_Icon.h"

#include <cstdint>

namespace Ferrow
{
/**
 * Icon type 0 only, yet two layers whatever the type asked; layer 1 is the selection layer. Layer 1 is named
 * `Names::csSelectedName`, every other layer (also a negative one) `Names::csPlainName`: constant texts that
 * live as long as the bundle, naming pictures the skin tool paints into the bundle's Resources. The answers
 * depend on the arguments only, so the provider holds nothing of its own. [main thread]
 */
template <class Names> class Ferrow_GUI_Icon : public QVR_CEffectGUI_Icon
{
  public:
    static constexpr int32_t csIconType = 0;
    static constexpr int32_t csLayers = 2;
    static constexpr int32_t csSelectionLayer = 1;

    bool SupportsType(QVR_EIconGUIType type) override { return type == csIconType; }
    int32_t NumOfLayers(QVR_EIconGUIType) override { return csLayers; }
    bool IsLayerASelection(QVR_EIconGUIType, int32_t layer) override { return layer == csSelectionLayer; }
    const char* GetPNGName(QVR_EIconGUIType, int32_t layer) override
    {
        return layer == csSelectionLayer ? Names::csSelectedName : Names::csPlainName;
    }

  protected:
    ~Ferrow_GUI_Icon() override = default;
};
} // namespace Ferrow
