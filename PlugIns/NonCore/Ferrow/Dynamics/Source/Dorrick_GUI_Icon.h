#pragma once
/** Dorrick::Dorrick_GUI_Icon: the compressor's icon provider. */
#include "QVR_CEffectGUI_Icon.h"

namespace Dorrick
{
/**
 * The compressor's console icon: icon type 0, two layers, layer 1 the selection layer. Layer 1 is
 * "Plumbrinn_sel.png", every other layer "Plumbrinn.png" (pictures painted into the bundle's Resources at build
 * time). The layer count is 2 whatever the type asked. [main thread]
 */
class Dorrick_GUI_Icon final : public QVR_CEffectGUI_Icon
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

    bool SupportsType(QVR_EIconGUIType type) override;
    int32_t NumOfLayers(QVR_EIconGUIType type) override;
    bool IsLayerASelection(QVR_EIconGUIType type, int32_t layer) override;
    const char* GetPNGName(QVR_EIconGUIType type, int32_t layer) override;

  private:
    ~Dorrick_GUI_Icon() override = default;
};
} // namespace Dorrick
