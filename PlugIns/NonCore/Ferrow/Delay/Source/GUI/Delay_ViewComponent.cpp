#include "Delay_ViewComponent.h"

#include "JEX_XML.h"
#include "QVRRuntimeTypes.h"
#include "QVR_VController.h"

namespace Delay
{
const char* const Delay_ViewComponent::csXmlGUIFilesMono[csModelTypes] = {"SwellbyGUIMono.xml", "OmdrelGUIMono.xml",
                                                                          "SarnocGUIMono.xml"};
const char* const Delay_ViewComponent::csXmlGUIFilesMonoStereo[csModelTypes] = {"SwellbyGUIMonoStereo.xml", "", ""};
const char* const Delay_ViewComponent::csXmlGUIFilesStereo[csModelTypes] = {
    "SwellbyGUIStereo.xml", "OmdrelGUIStereo.xml", "SarnocGUIStereo.xml"};

const char* Delay_ViewComponent::LayoutFile(int32_t modelType, uint32_t output, uint32_t input)
{
    if (modelType < 0 || modelType >= csModelTypes)
        return "";
    if (output == QVR_eStemFormat_Mono)
        return csXmlGUIFilesMono[modelType];
    if (output == QVR_eStemFormat_Stereo && input == QVR_eStemFormat_Mono)
        return csXmlGUIFilesMonoStereo[modelType];
    return csXmlGUIFilesStereo[modelType];
}

Delay_ViewComponent::Delay_ViewComponent(QVR_CEffectGUI* gui, int32_t modelType)
    : JEX_ContentView(gui), mModelType(modelType)
{
    if (QVR_VController* controller = GetController())
    {
        QVR_EStemFormat output{}, input{};
        if (controller->GetOutputStemFormat(&output) == QVR_SUCCESS)
            mOutputFormat = static_cast<uint32_t>(output);
        if (controller->GetInputStemFormat(&input) == QVR_SUCCESS)
            mInputFormat = static_cast<uint32_t>(input);
    }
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
    const juce::String file = LayoutFile(mModelType, mOutputFormat, mInputFormat);
    if (file.isEmpty() || !JEX_XML::readFromXML(this, file, this, true))
        return;
    setVisible(true);
    setOpaque(true);
}
} // namespace Delay
