/*
 * Answers the host's icon queries. Only type 0 is supported, and every type reports two layers.
 * Layer 1 is the selection layer and shows the selected picture; any other layer shows the plain
 * one.
 */
#include "Reverb_GUI_Icon.h"

namespace Reverb
{
namespace
{
constexpr int32_t cIconType = 0;
constexpr int32_t cLayers = 2;
constexpr int32_t cSelectionLayer = 1;
} // namespace

bool Reverb_GUI_Icon::SupportsType(QVR_EIconGUIType type)
{
    return type == cIconType;
}

int32_t Reverb_GUI_Icon::NumOfLayers(QVR_EIconGUIType)
{
    return cLayers;
}

bool Reverb_GUI_Icon::IsLayerASelection(QVR_EIconGUIType, int32_t layer)
{
    return layer == cSelectionLayer;
}

const char* Reverb_GUI_Icon::GetPNGName(QVR_EIconGUIType, int32_t layer)
{
    return layer == cSelectionLayer ? mSelectedName : mPlainName;
}
} // namespace Reverb
