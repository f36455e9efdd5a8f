#pragma once
/** Delay::Delay_Popup: the delay editor's Sync popup, drawn with one picture per division. */
#include "Ferrow_ValueImagePopup.h"

namespace Delay
{
/** Layout view type "Delay_Popup"; registered by the delay view before it reads its layout. [message thread]
 */
class Delay_Popup final : public Ferrow::Ferrow_ValueImagePopup
{
  public:
    static constexpr const char* cViewType = "Delay_Popup";

    const char* getViewType() override { return cViewType; }

    /** Makes the view type known to the layout reader, once per process. */
    static void Register();
};
} // namespace Delay
