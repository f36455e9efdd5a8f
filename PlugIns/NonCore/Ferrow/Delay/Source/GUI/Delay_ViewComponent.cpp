#include "Delay_ViewComponent.h"

#include "JEX_Utils.h"
#include "JEX_XML.h"
#include "JEX_XML_ObjectList.h"
#include "QVRRuntimeTypes.h"
#include "QVR_VController.h"

namespace Delay
{
namespace
{
constexpr uint32_t cAllModels = 0x7;
constexpr uint32_t cMarrowbay = 1u << eDelayModelType_Marrowbay;
constexpr uint32_t cQuintlevy = 1u << eDelayModelType_Quintlevy;

/** The view type the registry gives a control ("" for none). */
juce::String RegisteredType(juce::Component* control)
{
    JEX_XML_Object* object = control != nullptr ? JEX_XML_ObjectList::findObject(control) : nullptr;
    return object != nullptr ? juce::String(object->getViewType()) : juce::String();
}

/** The named control below `view` when it is of the class, else null. */
juce::Component* FindOfClass(juce::Component* view, const char* name, EControlClass controlClass)
{
    juce::Component* control = JEX_Utils::findChild(view, name);
    return RegisteredType(control) == ViewTypeOf(controlClass) ? control : nullptr;
}
} // namespace

const char* ViewTypeOf(EControlClass controlClass)
{
    switch (controlClass)
    {
    case EControlClass::HotZone:
        return "View";
    case EControlClass::Knob:
        return "Knob";
    case EControlClass::Slider:
        return "Slider";
    case EControlClass::EditText:
        return "HidingEditText";
    }
    return "";
}

const std::array<SNamedControl, 13> Delay_ViewComponent::csControls = {{
    {"feedbackHotzone", EControlClass::HotZone, "FeedbackEdit", cAllModels},
    {"headTiltHotzone", EControlClass::HotZone, "HeadTiltEdit", cAllModels},
    {"mixHotzone", EControlClass::HotZone, "MixEdit", cAllModels},
    {"recLevelHotzone", EControlClass::HotZone, "RecLevelEdit", cAllModels},
    {"wowFlutterHotzone", EControlClass::HotZone, "WowFlutterEdit", cAllModels},
    {"sustKnob", EControlClass::Knob, "FeedbackEdit", cMarrowbay},
    {"mixKnob", EControlClass::Knob, "MixEdit", cMarrowbay | cQuintlevy},
    {"recKnob", EControlClass::Knob, "RecLevelEdit", cMarrowbay},
    {"headTilt", EControlClass::Slider, "HeadTiltEdit", cMarrowbay},
    {"wowFlutter", EControlClass::Slider, "WowFlutterEdit", cMarrowbay},
    {"depthKnob", EControlClass::Knob, "HeadTiltEdit", cQuintlevy},
    {"feedbackKnob", EControlClass::Knob, "FeedbackEdit", cQuintlevy},
    {"inputKnob", EControlClass::Knob, "RecLevelEdit", cQuintlevy},
}};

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
    for (size_t i = 0; i < csEditTexts.size(); ++i)
        if ((mEditTexts[i] = FindOfClass(this, csEditTexts[i], EControlClass::EditText)) != nullptr)
            mEditTexts[i]->setVisible(false);
    const uint32_t model = mModelType >= 0 && mModelType < 32 ? 1u << mModelType : 0u;
    for (const SNamedControl& entry : csControls)
    {
        if ((entry.modelTypes & model) == 0)
            continue;
        juce::Component* control = FindOfClass(this, entry.name, entry.controlClass);
        if (control == nullptr)
            continue;
        juce::Component* editText = nullptr;
        for (size_t i = 0; i < csEditTexts.size(); ++i)
            if (juce::String(csEditTexts[i]) == entry.editText)
                editText = mEditTexts[i];
        mControls.push_back({&entry, control, editText});
    }
    setVisible(true);
    setOpaque(true);
}

juce::Component* Delay_ViewComponent::found(const juce::String& name) const
{
    for (size_t i = 0; i < csEditTexts.size(); ++i)
        if (name == csEditTexts[i])
            return mEditTexts[i];
    for (const SFound& f : mControls)
        if (name == f.entry->name)
            return f.control;
    return nullptr;
}

void Delay_ViewComponent::setRelatedEditTextVisible(juce::Component* component, bool visible)
{
    for (const SFound& f : mControls)
    {
        if (f.control != component || f.editText == nullptr)
            continue;
        if (f.entry->controlClass != EControlClass::HotZone)
            f.editText->setVisible(visible);
        else if (visible)
        {
            f.editText->setVisible(true);
            if (auto* label = dynamic_cast<juce::Label*>(f.editText))
                label->showEditor();
        }
        return;
    }
}

bool Delay_ViewComponent::handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e)
{
    // A right-button press is swallowed: no edit text, no touch, no drag.
    if (e.mods.isRightButtonDown())
        return true;
    setRelatedEditTextVisible(c, true);
    return JEX_ContentView::handleParameterMouseDown(c, e);
}

bool Delay_ViewComponent::handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e)
{
    setRelatedEditTextVisible(c, false);
    return JEX_ContentView::handleParameterMouseUp(c, e);
}
} // namespace Delay
