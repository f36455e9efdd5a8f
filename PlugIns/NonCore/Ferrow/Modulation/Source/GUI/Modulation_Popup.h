#pragma once
/** Modulation::Modulation_Popup: the modulation editor's Sync popup, drawn with one picture per division. */
#include "Ferrow_ValueImagePopup.h"

namespace Modulation
{
/** Layout view type "Modulation_Popup"; registered by the modulation view before it reads its layout.
    [message thread] */
class Modulation_Popup final : public Ferrow::Ferrow_ValueImagePopup
{
  public:
    static constexpr const char* cViewType = "Modulation_Popup";

    const char* getViewType() override { return cViewType; }

    /** Makes the view type known to the layout reader, once per process. */
    static void Register();
};
} // namespace Modulation
