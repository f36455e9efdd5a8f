#pragma once
/** Dorrick::Dorrick_ViewComponent: the compressor's root view, built from "DorrickGUI.xml". */
#include "Ferrow_PairedControls.h"

namespace Dorrick
{
class Dorrick_ViewComponent : public Ferrow::Ferrow_PairedControlsView<Ferrow_ViewComponentMIDI>
{
  public:
    static constexpr const char* csXmlGUIFile = "DorrickGUI.xml";
    /** Edit texts, in the order level, sustain. */
    static const std::vector<const char*> csEditTexts;
    static const std::vector<Ferrow::SNamedControl> csControls;

    explicit Dorrick_ViewComponent(QVR_CEffectGUI* gui);
    ~Dorrick_ViewComponent() override;

    void init();
    void createControls();
};
} // namespace Dorrick
