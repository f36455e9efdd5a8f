#include "Dorrick_GUI_Icon.h"

namespace Dorrick
{
namespace
{
constexpr int32_t cIconType = 0;
constexpr int32_t cLayers = 2;
constexpr int32_t cSelectionLayer = 1;
constexpr const char* cPlainName = "Plumbrinn.png";
constexpr const char* cSelectedName = "Plumbrinn_sel.png";
} // namespace

IYCBUnknown* Dorrick_GUI_Icon::Create()
{
    return static_cast<QVR_IYCBEffectGUI_Icon*>(new Dorrick_GUI_Icon);
}

bool Dorrick_GUI_Icon::SupportsType(QVR_EIconGUIType type)
{
    return type == cIconType;
}

int32_t Dorrick_GUI_Icon::NumOfLayers(QVR_EIconGUIType)
{
    return cLayers;
}

bool Dorrick_GUI_Icon::IsLayerASelection(QVR_EIconGUIType, int32_t layer)
{
    return layer == cSelectionLayer;
}

const char* Dorrick_GUI_Icon::GetPNGName(QVR_EIconGUIType, int32_t layer)
{
    return layer == cSelectionLayer ? cSelectedName : cPlainName;
}
} // namespace Dorrick
