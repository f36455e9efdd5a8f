/*
 * Creates the multi-type reverb's icon provider, handed to the host as IYCBUnknown.
 */
#include "Lumbrane_GUI_Icon.h"

namespace Reverb
{
IYCBUnknown* Lumbrane_GUI_Icon::Create()
{
    return static_cast<QVR_IYCBEffectGUI_Icon*>(new Lumbrane_GUI_Icon);
}
} // namespace Reverb
