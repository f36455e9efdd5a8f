/*
 * Makes the compressor's icon provider, handed out as its icon interface.
 */
#include "Dorrick_GUI_Icon.h"

namespace Dorrick
{
IYCBUnknown* Dorrick_GUI_Icon::Create()
{
    return static_cast<QVR_IYCBEffectGUI_Icon*>(new Dorrick_GUI_Icon);
}
} // namespace Dorrick
