/*
 * Registers Delay_Popup through Ferrow's shared value-image popup registration template.
 */
#include "Delay_Popup.h"

namespace Delay
{
void Delay_Popup::Register()
{
    Ferrow::RegisterValueImagePopup<Delay_Popup>();
}
} // namespace Delay
