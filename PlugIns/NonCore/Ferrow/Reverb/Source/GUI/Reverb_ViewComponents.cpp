/*
 * Builds both reverbs' root views from XML layouts chosen by channel format. The multi-type view
 * reads its layout in its constructor. The spring view only records its input format when
 * constructed. It reads its layout, edit texts and paired controls when init is called.
 */
#include "Reverb_ViewComponents.h"

#include "JEX_XML.h"
#include "QVRRuntimeTypes.h"

namespace Reverb
{
using Ferrow::EControlClass;

// The output is tested first, so a stereo input to a mono output still gets the mono layout; any
// other pair falls to stereo.
const char* Lumbrane_ViewComponent::LayoutFile(uint32_t input, uint32_t output)
{
    if (output == QVR_eStemFormat_Mono)
        return "LumbraneMono_GUI.xml";
    if (output == QVR_eStemFormat_Stereo && input == QVR_eStemFormat_Mono)
        return "LumbraneMonoStereo_GUI.xml";
    return "LumbraneStereo_GUI.xml";
}

Lumbrane_ViewComponent::Lumbrane_ViewComponent(QVR_CEffectGUI* gui) : Ferrow_ViewComponentMIDI(gui)
{
    // Without a controller both formats stay zero-initialized and go to LayoutFile as they are.
    QVR_EStemFormat input{}, output{};
    QVR_VController* controller = GetController();
    if (controller != nullptr)
    {
        controller->GetInputStemFormat(&input);
        controller->GetOutputStemFormat(&output);
    }
    // When the layout cannot be read, setVisible and setOpaque are skipped.
    if (JEX_XML::readFromXML(this, LayoutFile(static_cast<uint32_t>(input), static_cast<uint32_t>(output)),
                             this, true))
    {
        setVisible(true);
        setOpaque(true);
    }
}

Lumbrane_ViewComponent::~Lumbrane_ViewComponent()
{
    deleteAllChildren();
}

const std::vector<const char*> Brettle_ViewComponent::csEditTexts = {"DecayEdit", "MixEdit", "ToneEdit"};

// Each hot zone and knob names the edit text it is paired with, for every model type.
const std::vector<Ferrow::SNamedControl> Brettle_ViewComponent::csControls = {
    {"decayHotzone", EControlClass::HotZone, "DecayEdit", Ferrow::cAllModelTypes},
    {"mixHotzone", EControlClass::HotZone, "MixEdit", Ferrow::cAllModelTypes},
    {"toneHotzone", EControlClass::HotZone, "ToneEdit", Ferrow::cAllModelTypes},
    {"DecayKnob", EControlClass::Knob, "DecayEdit", Ferrow::cAllModelTypes},
    {"MixKnob", EControlClass::Knob, "MixEdit", Ferrow::cAllModelTypes},
    {"ToneKnob", EControlClass::Knob, "ToneEdit", Ferrow::cAllModelTypes},
};

const char* Brettle_ViewComponent::LayoutFile(uint32_t input)
{
    return input == QVR_eStemFormat_Stereo ? "BrettleStereo_GUI.xml" : "BrettleMono_GUI.xml";
}

// The input format is captured once here, so a format change needs a new view.
Brettle_ViewComponent::Brettle_ViewComponent(QVR_CEffectGUI* gui)
    : Ferrow_PairedControlsView(gui), mInputFormat(stemCode(false))
{
}

Brettle_ViewComponent::~Brettle_ViewComponent()
{
    deleteAllChildren();
}

void Brettle_ViewComponent::init()
{
    createControls();
}

void Brettle_ViewComponent::createControls()
{
    // The trailing 0 is passed to readLayout as it stands.
    readLayout(LayoutFile(mInputFormat), csEditTexts, csControls, 0);
}
} // namespace Reverb
