/*
 * Holds the tables that describe the distortion views: one layout file per model, the four edit
 * texts, and the named controls. Each control carries a bitmask of the model types that show it.
 * createControls passes all of them, together with the model index, to the base's readLayout.
 */
#include "Distortion_ViewComponent.h"

namespace Distortion
{
namespace
{
using Ferrow::EControlClass;
// Sets one bit per model type index, so Models({1, 3}) is 0b1010, which is 10. Each index must be
// between 0 and 31 for the shift to fit the 32 bits.
constexpr uint32_t Models(std::initializer_list<int> types)
{
    uint32_t bits = 0;
    for (int type : types)
        bits |= 1u << type;
    return bits;
}
} // namespace

// The table is indexed by the value of the model type that the editor passes in, so its order must
// follow those values.
const char* const Distortion_ViewComponent::csXmlGUIFiles[csModelTypes] = {
    "MorvainstGUI.xml", "GrindelwickGUI.xml", "KestrowellGUI.xml", "LumtaneGUI.xml", "GorsewickGUI.xml"};

const std::vector<const char*> Distortion_ViewComponent::csEditTexts = {"GainEdit", "TrebleEdit", "BassEdit",
                                                                        "LevelEdit"};

// A knob and its alternative share one edit text: distKnob for types 0, 1, 2 and 4 and gainKnob
// for type 3 both use GainEdit, and cutKnob for types 0, 2 and 4 and trebleKnob for types 1 and 3
// both use TrebleEdit.
const std::vector<Ferrow::SNamedControl> Distortion_ViewComponent::csControls = {
    {"gainHotzone", EControlClass::HotZone, "GainEdit", Ferrow::cAllModelTypes},
    {"trebleHotzone", EControlClass::HotZone, "TrebleEdit", Ferrow::cAllModelTypes},
    {"bassHotzone", EControlClass::HotZone, "BassEdit", Ferrow::cAllModelTypes},
    {"levelHotzone", EControlClass::HotZone, "LevelEdit", Ferrow::cAllModelTypes},
    {"distKnob", EControlClass::Knob, "GainEdit", Models({0, 1, 2, 4})},
    {"gainKnob", EControlClass::Knob, "GainEdit", Models({3})},
    {"volumeKnob", EControlClass::Knob, "LevelEdit", Models({0, 1, 2, 3, 4})},
    {"cutKnob", EControlClass::Knob, "TrebleEdit", Models({0, 2, 4})},
    {"bassKnob", EControlClass::Knob, "BassEdit", Models({1, 3})},
    {"trebleKnob", EControlClass::Knob, "TrebleEdit", Models({1, 3})},
};

const char* Distortion_ViewComponent::LayoutFile(int32_t modelType)
{
    // Negative indexes and indexes of 5 or more fall outside the table and get an empty name
    // instead of reading past it.
    return modelType >= 0 && modelType < csModelTypes ? csXmlGUIFiles[modelType] : "";
}

Distortion_ViewComponent::Distortion_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType)
    : Ferrow_PairedControlsView(gui), mModelType(modelType)
{
}

Distortion_ViewComponent::~Distortion_ViewComponent()
{
    // The view owns its child components, so they are deleted together with it.
    deleteAllChildren();
}

void Distortion_ViewComponent::init()
{
    createControls();
}

void Distortion_ViewComponent::createControls()
{
    readLayout(LayoutFile(mModelType), csEditTexts, csControls, mModelType);
}
} // namespace Distortion
