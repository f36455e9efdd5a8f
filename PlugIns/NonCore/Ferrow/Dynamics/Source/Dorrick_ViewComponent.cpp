/*
 * Defines the compressor's root view: two knobs and two hot zones, each tied by name to one of the
 * two edit texts, all read from the layout file by createControls.
 */
#include "Dorrick_ViewComponent.h"

namespace Dorrick
{
using Ferrow::EControlClass;

const std::vector<const char*> Dorrick_ViewComponent::csEditTexts = {"LevelEdit", "SustainEdit"};

const std::vector<Ferrow::SNamedControl> Dorrick_ViewComponent::csControls = {
    {"levelHotzone", EControlClass::HotZone, "LevelEdit", Ferrow::cAllModelTypes},
    {"sustainHotzone", EControlClass::HotZone, "SustainEdit", Ferrow::cAllModelTypes},
    {"Level", EControlClass::Knob, "LevelEdit", Ferrow::cAllModelTypes},
    {"Sustain", EControlClass::Knob, "SustainEdit", Ferrow::cAllModelTypes},
};

Dorrick_ViewComponent::Dorrick_ViewComponent(QVR_CEffectGUI* gui) : Ferrow_PairedControlsView(gui)
{
}

// Deletes the children the layout created before the base view goes.
Dorrick_ViewComponent::~Dorrick_ViewComponent()
{
    deleteAllChildren();
}

void Dorrick_ViewComponent::init()
{
    createControls();
}

void Dorrick_ViewComponent::createControls()
{
    readLayout(csXmlGUIFile, csEditTexts, csControls, 0);
}
} // namespace Dorrick
