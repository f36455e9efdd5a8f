/*
 * Builds the modulation editor's root view. It picks a layout file from the model type and the
 * stem formats stored at construction, then reads that layout with the shared edit-text names and
 * control table. The Sync popup type is registered before the layout is read, and the popup is
 * looked up only after a successful read.
 */
#include "Modulation_ViewComponent.h"

#include "QVRRuntimeTypes.h"

namespace Modulation
{
namespace
{
using Ferrow::EControlClass;
// One bit per model type, bit n for the model at index n of the layout tables: Vantor 0,
// Drovelline 2, Undalis 3.
constexpr uint32_t cVantor = 1u << 0;
constexpr uint32_t cDrovelline = 1u << 2;
constexpr uint32_t cUndalis = 1u << 3;
} // namespace

const char* const Modulation_ViewComponent::csXmlGUIFilesMono[csModelTypes] = {
    "VantorGUIMono.xml",  "FennimarGUIMono.xml", "DrovellineGUIMono.xml",
    "UndalisGUIMono.xml", "MorvexGUIMono.xml",   "TornvelGUIMono.xml"};
const char* const Modulation_ViewComponent::csXmlGUIFilesStereo[csModelTypes] = {
    "VantorGUIStereo.xml",  "FennimarGUIStereo.xml", "DrovellineGUIStereo.xml",
    "UndalisGUIStereo.xml", "MorvexGUIStereo.xml",   "TornvelGUIStereo.xml"};
// Drovelline, Undalis and Morvex have no mono-to-stereo layout, so LayoutFile gives an empty name
// for them in that configuration.
const char* const Modulation_ViewComponent::csXmlGUIFilesMonoStereo[csModelTypes] = {
    "VantorGUIMonoStereo.xml", "FennimarGUIMonoStereo.xml", "", "", "", "TornvelGUIMonoStereo.xml"};

const std::vector<const char*> Modulation_ViewComponent::csEditTexts = {"DepthEdit", "FeedbackEdit",
                                                                        "PreDelayEdit", "RateEdit"};

// Each control is paired with the edit text named in its third field, and is limited to the model
// types in its mask.
const std::vector<Ferrow::SNamedControl> Modulation_ViewComponent::csControls = {
    {"depthHotzone", EControlClass::HotZone, "DepthEdit", Ferrow::cAllModelTypes},
    {"feedbackHotzone", EControlClass::HotZone, "FeedbackEdit", Ferrow::cAllModelTypes},
    {"preDelayHotzone", EControlClass::HotZone, "PreDelayEdit", Ferrow::cAllModelTypes},
    {"rateHotzone", EControlClass::HotZone, "RateEdit", Ferrow::cAllModelTypes},
    {"vibratoDepth", EControlClass::Knob, "DepthEdit", cVantor},
    {"vibratoRate", EControlClass::Knob, "FeedbackEdit", cVantor},
    {"chorusRate", EControlClass::Knob, "RateEdit", cVantor},
    {"Depth", EControlClass::Knob, "DepthEdit", cDrovelline},
    {"Feedback", EControlClass::Knob, "FeedbackEdit", cDrovelline},
    {"PreDelay", EControlClass::Knob, "PreDelayEdit", cDrovelline},
    {"Rate", EControlClass::Knob, "RateEdit", cDrovelline},
    {"IntensityKnob", EControlClass::Knob, "DepthEdit", cUndalis},
    {"LevelKnob", EControlClass::Knob, "FeedbackEdit", cUndalis},
    {"RateSlider", EControlClass::Slider, "RateEdit", cUndalis},
};

// Example: model 1 with mono input and stereo output gives "FennimarGUIMonoStereo.xml"; with mono
// input and mono output it gives "FennimarGUIMono.xml".
const char* Modulation_ViewComponent::LayoutFile(int32_t modelType, uint32_t input, uint32_t output)
{
    // An out-of-range model type gets an empty name instead of reading past the tables.
    if (modelType < 0 || modelType >= csModelTypes)
        return "";
    if (input == QVR_eStemFormat_Mono)
        return output == QVR_eStemFormat_Stereo ? csXmlGUIFilesMonoStereo[modelType]
                                                : csXmlGUIFilesMono[modelType];
    // Any input code other than mono or stereo falls back to the mono table.
    return input == QVR_eStemFormat_Stereo ? csXmlGUIFilesStereo[modelType] : csXmlGUIFilesMono[modelType];
}

// The stem codes are read once here; createControls uses these stored values.
Modulation_ViewComponent::Modulation_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType)
    : Ferrow_SyncPopupView(gui), mModelType(modelType), mInputFormat(stemCode(false)),
      mOutputFormat(stemCode(true))
{
}

Modulation_ViewComponent::~Modulation_ViewComponent()
{
    // Deletes the child views while this object is still whole, before the base classes are
    // destroyed.
    deleteAllChildren();
}

void Modulation_ViewComponent::init()
{
    createControls();
}

void Modulation_ViewComponent::createControls()
{
    // Must come before readLayout so the layout reader knows the popup's view type.
    registerSyncPopup();
    // The popup is searched for only when the layout was read successfully.
    if (readLayout(LayoutFile(mModelType, mInputFormat, mOutputFormat), csEditTexts, csControls, mModelType))
        findSyncPopup();
}
} // namespace Modulation
