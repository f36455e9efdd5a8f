#pragma once
/** Modulation::Modulation_GUI_Icon: the console icons of the modulation models that have them. */
#include "Modulation_GUI_Juce.h"

#include "QVR_CEffectGUI_Icon.h"

namespace Modulation
{
/**
 * Icon provider of modulation model N: icon type 0 only, two layers, layer 1 the selection layer. Layer 0
 * is "<Name>.png", layer 1 "<Name>_sel.png" (Skellion for the rotary speaker, Morvex for the four-stage
 * phaser); any other type or layer answers nothing. [main thread]
 */
template <EModulationModelType N> class Modulation_GUI_Icon final : public QVR_CEffectGUI_Icon
{
  public:
    /** Create procedure 2: a new icon provider, owned by the host from then on. */
    static IYCBUnknown* Create();

    bool SupportsType(QVR_EIconGUIType type) override;
    int32_t NumOfLayers(QVR_EIconGUIType type) override;
    bool IsLayerASelection(QVR_EIconGUIType type, int32_t layer) override;
    const char* GetPNGName(QVR_EIconGUIType type, int32_t layer) override;

  private:
    ~Modulation_GUI_Icon() override = default;
};

extern template class Modulation_GUI_Icon<eModulationModelType_Morvex>;
extern template class Modulation_GUI_Icon<eModulationModelType_Tornvel>;
} // namespace Modulation
