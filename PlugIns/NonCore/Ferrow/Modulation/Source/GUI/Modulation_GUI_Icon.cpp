#include "Modulation_GUI_Icon.h"

namespace Modulation
{
namespace
{
constexpr int32_t cIconType = 0;
constexpr int32_t cLayers = 2;
constexpr int32_t cSelectionLayer = 1;

/** Image names of a model's two layers. */
template <EModulationModelType N> struct SIconImages;
template <> struct SIconImages<eModulationModelType_Tornvel>
{
    static constexpr const char* cNames[cLayers] = {"Skellion.png", "Skellion_sel.png"};
};
template <> struct SIconImages<eModulationModelType_Morvex>
{
    static constexpr const char* cNames[cLayers] = {"Morvex.png", "Morvex_sel.png"};
};
} // namespace

template <EModulationModelType N> IYCBUnknown* Modulation_GUI_Icon<N>::Create()
{
    return static_cast<QVR_IYCBEffectGUI_Icon*>(new Modulation_GUI_Icon<N>);
}

template <EModulationModelType N> bool Modulation_GUI_Icon<N>::SupportsType(QVR_EIconGUIType type)
{
    return type == cIconType;
}

template <EModulationModelType N> int32_t Modulation_GUI_Icon<N>::NumOfLayers(QVR_EIconGUIType type)
{
    return type == cIconType ? cLayers : 0;
}

template <EModulationModelType N>
bool Modulation_GUI_Icon<N>::IsLayerASelection(QVR_EIconGUIType type, int32_t layer)
{
    return type == cIconType && layer == cSelectionLayer;
}

template <EModulationModelType N>
const char* Modulation_GUI_Icon<N>::GetPNGName(QVR_EIconGUIType type, int32_t layer)
{
    if (type != cIconType || layer < 0 || layer >= cLayers)
        return nullptr;
    return SIconImages<N>::cNames[layer];
}

template class Modulation_GUI_Icon<eModulationModelType_Morvex>;
template class Modulation_GUI_Icon<eModulationModelType_Tornvel>;
} // namespace Modulation
