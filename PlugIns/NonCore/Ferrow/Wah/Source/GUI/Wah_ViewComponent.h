#pragma once
/** Wah_ViewComponent: the wah's root view, framework controls only, read from "WahGUI.xml" in its
 * constructor. */
#include "Ferrow_ViewComponentMIDI.h"

class Wah_ViewComponent : public Ferrow_ViewComponentMIDI
{
  public:
    static constexpr const char* csXmlGUIFile = "WahGUI.xml";

    /** Reads its layout; a layout that cannot be read leaves the view empty and hidden. */
    explicit Wah_ViewComponent(QVR_CEffectGUI* gui);
    ~Wah_ViewComponent() override;
};
