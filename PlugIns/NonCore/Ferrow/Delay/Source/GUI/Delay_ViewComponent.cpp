/*
 * Defines the delay view's layout tables and builds the view from them. The constructor stores the
 * model type and the host's output and input stem codes. init calls createControls, which
 * registers the Sync popup view type, picks a layout file from those three values through
 * LayoutFile, and reads it with the edit-text names, the control table and the model type. The
 * Sync popup is looked up only after a successful read, and the destructor deletes all child
 * components.
 */
#include "Delay_ViewComponent.h"

#include "QVRRuntimeTypes.h"

namespace Delay
{
namespace
{
using Ferrow::EControlClass;
// One bit per model type, as used in the control masks: Marrowbay (1) is 1u << 1 = 2 and Quintlevy
// (2) is 4.
constexpr uint32_t cMarrowbay = 1u << eDelayModelType_Marrowbay;
constexpr uint32_t cQuintlevy = 1u << eDelayModelType_Quintlevy;
} // namespace

const std::vector<const char*> Delay_ViewComponent::csEditTexts = {"FeedbackEdit", "HeadTiltEdit", "MixEdit",
                                                                   "RecLevelEdit", "WowFlutterEdit"};

// Edit texts are shared across models: HeadTiltEdit pairs with Marrowbay's headTilt slider and
// with Quintlevy's depthKnob, and every hot zone applies to all models.
const std::vector<Ferrow::SNamedControl> Delay_ViewComponent::csControls = {
    {"feedbackHotzone", EControlClass::HotZone, "FeedbackEdit", Ferrow::cAllModelTypes},
    {"headTiltHotzone", EControlClass::HotZone, "HeadTiltEdit", Ferrow::cAllModelTypes},
    {"mixHotzone", EControlClass::HotZone, "MixEdit", Ferrow::cAllModelTypes},
    {"recLevelHotzone", EControlClass::HotZone, "RecLevelEdit", Ferrow::cAllModelTypes},
    {"wowFlutterHotzone", EControlClass::HotZone, "WowFlutterEdit", Ferrow::cAllModelTypes},
    {"sustKnob", EControlClass::Knob, "FeedbackEdit", cMarrowbay},
    {"mixKnob", EControlClass::Knob, "MixEdit", cMarrowbay | cQuintlevy},
    {"recKnob", EControlClass::Knob, "RecLevelEdit", cMarrowbay},
    {"headTilt", EControlClass::Slider, "HeadTiltEdit", cMarrowbay},
    {"wowFlutter", EControlClass::Slider, "WowFlutterEdit", cMarrowbay},
    {"depthKnob", EControlClass::Knob, "HeadTiltEdit", cQuintlevy},
    {"feedbackKnob", EControlClass::Knob, "FeedbackEdit", cQuintlevy},
    {"inputKnob", EControlClass::Knob, "RecLevelEdit", cQuintlevy},
};

const char* const Delay_ViewComponent::csXmlGUIFilesMono[csModelTypes] = {
    "SwellbyGUIMono.xml", "OmdrelGUIMono.xml", "SarnocGUIMono.xml"};
const char* const Delay_ViewComponent::csXmlGUIFilesMonoStereo[csModelTypes] = {"SwellbyGUIMonoStereo.xml",
                                                                                "", ""};
const char* const Delay_ViewComponent::csXmlGUIFilesStereo[csModelTypes] = {
    "SwellbyGUIStereo.xml", "OmdrelGUIStereo.xml", "SarnocGUIStereo.xml"};

const char* Delay_ViewComponent::LayoutFile(int32_t modelType, uint32_t output, uint32_t input)
{
    if (modelType < 0 || modelType >= csModelTypes)
        return "";
    if (output == QVR_eStemFormat_Mono)
        return csXmlGUIFilesMono[modelType];
    // Swellby (0) with stereo output and mono input gets SwellbyGUIMonoStereo.xml; with a stereo
    // input it falls through to SwellbyGUIStereo.xml.
    if (output == QVR_eStemFormat_Stereo && input == QVR_eStemFormat_Mono)
        return csXmlGUIFilesMonoStereo[modelType];
    return csXmlGUIFilesStereo[modelType];
}

Delay_ViewComponent::Delay_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType)
    : Ferrow_SyncPopupView(gui), mModelType(modelType), mOutputFormat(stemCode(true)),
      mInputFormat(stemCode(false))
{
}

Delay_ViewComponent::~Delay_ViewComponent()
{
    deleteAllChildren();
}

void Delay_ViewComponent::init()
{
    createControls();
}

void Delay_ViewComponent::createControls()
{
    // Registered before reading so that the layout reader knows the Delay_Popup type.
    registerSyncPopup();
    if (readLayout(LayoutFile(mModelType, mOutputFormat, mInputFormat), csEditTexts, csControls, mModelType))
        findSyncPopup();
}

} // namespace Delay
