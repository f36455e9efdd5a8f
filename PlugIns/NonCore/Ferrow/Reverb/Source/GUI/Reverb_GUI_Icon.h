#pragma once
/** Reverb::Reverb_GUI_Icon: the console icon both reverbs hand the host, under each reverb's own picture names. */
#include "QVR_CEffectGUI_Icon.h"

namespace Reverb
{
/**
 * Icon type 0, two layers, layer 1 the selection layer: layer 1 is the selected picture, every other layer the
 * plain one (both painted into the bundle's Resources at build time). The layer count is 2 whatever the type
 * asked. The names are constants that live as long as the bundle. [main thread]
 */
class Reverb_GUI_Icon : public QVR_CEffectGUI_Icon
{
  public:
    bool SupportsType(QVR_EIconGUIType type) override;
    int32_t NumOfLayers(QVR_EIconGUIType type) override;
    bool IsLayerASelection(QVR_EIconGUIType type, int32_t layer) override;
    const char* GetPNGName(QVR_EIconGUIType type, int32_t layer) override;

  protected:
    Reverb_GUI_Icon(const char* plainName, const char* selectedName)
        : mPlainName(plainName), mSelectedName(selectedName)
    {
    }
    ~Reverb_GUI_Icon() override = default;

  private:
    const char* const mPlainName;
    const char* const mSelectedName;
};
} // namespace Reverb
