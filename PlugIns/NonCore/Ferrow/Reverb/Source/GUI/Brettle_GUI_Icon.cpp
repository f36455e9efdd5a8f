/*
 * Creates the spring reverb's icon provider, handed to the host as IYCBUnknown.
 */
#include "Brettle_GUI_Icon.h"

namespace Reverb
{
IYCBUnknown* Brettle_GUI_Icon::Create()
{
    return static_cast<QVR_IYCBEffectGUI_Icon*>(new Brettle_GUI_Icon);
}
} // namespace Reverb
