/*
 * Registers Modulation_Popup with Ferrow as a value-image popup view type.
 */
#include "Modulation_Popup.h"

namespace Modulation
{
void Modulation_Popup::Register()
{
    Ferrow::RegisterValueImagePopup<Modulation_Popup>();
}
} // namespace Modulation
