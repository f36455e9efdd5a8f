// The content view's road to the parameter object and the host: touches, typed writes and reads, steps,
// defaults, the host's parameter mouse events, channel formats and sample rate.
#include "JEX_ContentView.h"

#include "JEX_Base.h"
#include "JEX_Button.h"
#include "JEX_Knob.h"
#include "JEX_Slider.h"
#include "JEX_Utils.h"
#include "QVR_CString.h"
#include "QVR_IParameter.h"
#include "QVR_IViewContainer.h"
#include "QVR_Results.h"
#include "QVR_VController.h"

namespace
{
/** Controls whose presses touch and release their parameter. */
bool IsTouchable(juce::Component* c)
{
    // Only presses of knobs, sliders and buttons count; any other control, even one with a bound
    // ID, neither touches nor releases.
    return dynamic_cast<JEX_Knob*>(c) != nullptr || dynamic_cast<JEX_Slider*>(c) != nullptr ||
           dynamic_cast<JEX_Button*>(c) != nullptr;
}
} // namespace

QVR_IParameter* JEX_ContentView::findParameter(const juce::String& id) const
{
    // Null for an empty ID, when there is no parameter set (as with a null gui), or when the
    // lookup does not report success.
    QVR_IYCBEffectParameters_V1* parameters = GetParameters();
    QVR_IParameter* parameter = nullptr;
    if (id.isEmpty() || parameters == nullptr ||
        parameters->GetParameter(id.toRawUTF8(), &parameter) != QVR_SUCCESS)
        return nullptr;
    return parameter;
}

uint32_t JEX_ContentView::getJEXModifiers(const juce::ModifierKeys& keys)
{
    uint32_t host = 0;
    // When the view container reports its modifiers, they are used as given with only the
    // secondary-button bit added for a right press; otherwise the flags come from JUCE's keys
    // alone.
    if (QVR_IViewContainer* container = GetViewContainer();
        container != nullptr && container->GetModifiers(&host) == QVR_SUCCESS)
        return host | (keys.isRightButtonDown() ? uint32_t(eModifier_SecondaryButton) : 0u);
    return JEX_Modifiers::fromJuceFlags(keys);
}

void JEX_ContentView::touchComponent(juce::Component* c, const juce::MouseEvent&)
{
    // Touch and release each test the control and the parameter set again, so they pair up only
    // while both tests pass.
    const juce::String id = boundID(c);
    if (IsTouchable(c) && id.isNotEmpty() && GetParameters() != nullptr)
        GetParameters()->TouchParameter(id.toRawUTF8());
}

void JEX_ContentView::releaseComponent(juce::Component* c, const juce::MouseEvent&)
{
    const juce::String id = boundID(c);
    if (IsTouchable(c) && id.isNotEmpty() && GetParameters() != nullptr)
        GetParameters()->ReleaseParameter(id.toRawUTF8());
}

bool JEX_ContentView::setDefaultValue(juce::Component* c)
{
    // An unbound control gives an empty ID, so it gets false.
    return setDefaultValue(boundID(c));
}

bool JEX_ContentView::setDefaultValue(const juce::String& id)
{
    QVR_IParameter* parameter = findParameter(id);
    if (parameter == nullptr)
        return false;
    parameter->SetToDefaultValue();
    return true;
}

bool JEX_ContentView::dynamicResize(int width, int height)
{
    QVR_IViewContainer* container = GetViewContainer();
    if (container == nullptr)
        return false;
    QVR_Point size{static_cast<float>(height), static_cast<float>(width)};
    return container->SetViewSize(size) == QVR_SUCCESS;
}

bool JEX_ContentView::handleParameterMouseDown(juce::Component* c, const juce::MouseEvent& e)
{
    QVR_IViewContainer* container = GetViewContainer();
    const juce::String id = boundID(c);
    // The host gets first say on presses of a bound control; the result is false without a
    // container or a bound ID, or when the host does not report success.
    return container != nullptr && id.isNotEmpty() &&
           container->HandleParameterMouseDown(id.toRawUTF8(), getJEXModifiers(e.mods)) == QVR_SUCCESS;
}

bool JEX_ContentView::handleParameterMouseDrag(juce::Component* c, const juce::MouseEvent& e)
{
    QVR_IViewContainer* container = GetViewContainer();
    const juce::String id = boundID(c);
    return container != nullptr && id.isNotEmpty() &&
           container->HandleParameterMouseDrag(id.toRawUTF8(), getJEXModifiers(e.mods)) == QVR_SUCCESS;
}

bool JEX_ContentView::handleParameterMouseUp(juce::Component* c, const juce::MouseEvent& e)
{
    QVR_IViewContainer* container = GetViewContainer();
    const juce::String id = boundID(c);
    return container != nullptr && id.isNotEmpty() &&
           container->HandleParameterMouseUp(id.toRawUTF8(), getJEXModifiers(e.mods)) == QVR_SUCCESS;
}

void JEX_ContentView::touchParameter(const juce::String& id)
{
    // Unlike touchComponent, this takes any non-empty ID and does not check the control type.
    if (id.isNotEmpty() && GetParameters() != nullptr)
        GetParameters()->TouchParameter(id.toRawUTF8());
}

void JEX_ContentView::releaseParameter(const juce::String& id)
{
    if (id.isNotEmpty() && GetParameters() != nullptr)
        GetParameters()->ReleaseParameter(id.toRawUTF8());
}

bool JEX_ContentView::setBoolValue(const juce::String& id, bool value)
{
    QVR_IParameter* parameter = findParameter(id);
    return parameter != nullptr && parameter->SetValueWithBool(value);
}

bool JEX_ContentView::setIntValue(const juce::String& id, int value)
{
    QVR_IParameter* parameter = findParameter(id);
    return parameter != nullptr && parameter->SetValueWithInt32(value);
}

bool JEX_ContentView::setDoubleValue(const juce::String& id, double value)
{
    QVR_IParameter* parameter = findParameter(id);
    if (parameter == nullptr)
        return false;
    // Tries a double write and then a float write, so a parameter that accepts only one of them
    // still gets the value; false when neither accepts it.
    return parameter->SetValueWithDouble(value) || parameter->SetValueWithFloat(static_cast<float>(value));
}

void JEX_ContentView::setNormalizeValue(const juce::String& id, double value)
{
    if (QVR_IParameter* parameter = findParameter(id))
        parameter->SetNormalizedValue(value);
}

void JEX_ContentView::setStringValue(const juce::String& id, const juce::String& text)
{
    if (QVR_IParameter* parameter = findParameter(id))
        parameter->SetValueFromString(QVR_CString(text.toRawUTF8()));
}

bool JEX_ContentView::getBoolValue(const juce::String& id, bool& value)
{
    QVR_IParameter* parameter = findParameter(id);
    return parameter != nullptr && parameter->GetValueAsBool(&value);
}

bool JEX_ContentView::getIntValue(const juce::String& id, int& value)
{
    QVR_IParameter* parameter = findParameter(id);
    // The value is read through an int32_t, so value is left untouched when the read fails.
    int32_t v = 0;
    if (parameter == nullptr || !parameter->GetValueAsInt32(&v))
        return false;
    value = v;
    return true;
}

bool JEX_ContentView::getDoubleValue(const juce::String& id, double& value)
{
    QVR_IParameter* parameter = findParameter(id);
    return parameter != nullptr && parameter->GetValueAsDouble(&value);
}

void JEX_ContentView::getNormalizeValue(const juce::String& id, double& value)
{
    // value keeps what the caller put in when no parameter is found.
    if (QVR_IParameter* parameter = findParameter(id))
        value = parameter->GetNormalizedValue();
}

bool JEX_ContentView::incValue(const juce::String& id)
{
    QVR_IParameter* parameter = findParameter(id);
    if (parameter == nullptr)
        return false;
    const uint32_t step = parameter->GetStepValue();
    // Steps up by one and stops at the last step: with 5 steps and step 4, nothing is written. The
    // > 0 guard keeps the unsigned count minus one from wrapping. Returns true whenever the
    // parameter exists, even if nothing moved.
    if (parameter->GetNumberOfSteps() > 0 && step < parameter->GetNumberOfSteps() - 1)
        parameter->SetStepValue(step + 1);
    return true;
}

bool JEX_ContentView::decValue(const juce::String& id)
{
    QVR_IParameter* parameter = findParameter(id);
    if (parameter == nullptr)
        return false;
    const uint32_t step = parameter->GetStepValue();
    // Stops at step 0, below which the unsigned step would wrap; returns true even when nothing
    // moved.
    if (step > 0)
        parameter->SetStepValue(step - 1);
    return true;
}

bool JEX_ContentView::getStemFormats(JEX_EStemFormat* input, JEX_EStemFormat* output)
{
    QVR_VController* controller = GetController();
    // Both formats are read before either output is written, so any failure leaves both outputs as
    // they were.
    QVR_EStemFormat in{}, out{};
    if (GetEffectGUI() == nullptr || controller == nullptr || input == nullptr || output == nullptr ||
        controller->GetInputStemFormat(&in) != QVR_SUCCESS ||
        controller->GetOutputStemFormat(&out) != QVR_SUCCESS)
        return false;
    *input = JEX_StemFormats::fromHostCode(in);
    *output = JEX_StemFormats::fromHostCode(out);
    return true;
}

bool JEX_ContentView::getSampleRate(double* rate)
{
    QVR_VController* controller = GetController();
    float value = 0.0f;
    if (controller == nullptr || rate == nullptr || controller->GetSampleRate(&value) != QVR_SUCCESS)
        return false;
    *rate = value;
    return true;
}

void JEX_ContentView::sliderValueChanged(juce::Slider* slider)
{
    QVR_IParameter* parameter = findParameter(boundID(slider));
    if (parameter == nullptr)
        return;
    // A slider that steps by whole units writes an integer. Any other slider writes its position
    // in its range, so min 0, max 10 and value 2.5 give 0.25.
    if (slider->getInterval() == 1.0)
    {
        parameter->SetValueWithInt32(JEX_Utils::toInt(slider->getValue()));
        return;
    }
    const double range = slider->getMaximum() - slider->getMinimum();
    // An empty range gives no position.
    if (range > 0.0)
        parameter->SetNormalizedValue((slider->getValue() - slider->getMinimum()) / range);
}

void JEX_ContentView::labelTextChanged(juce::Label* label)
{
    const juce::String id = boundID(label);
    QVR_IParameter* parameter = findParameter(id);
    if (parameter == nullptr)
        return;
    const juce::String text = label->getText(true);
    const bool accepted = parameter->SetValueFromString(QVR_CString(text.toRawUTF8()));
    // While the user is still typing, the label is left as it is; only a finished edit gets
    // corrected.
    if (label->isBeingEdited())
        return;
    if (!accepted)
    {
        // For rejected text, the parameter's current value is pushed back into every control bound
        // to it.
        updateParameter(id.toRawUTF8());
        return;
    }
    QVR_CString shown;
    // GetParameters() cannot be null here, because findParameter found the parameter through it.
    // The label shows the host's formatted text, set without notification.
    if (GetParameters()->GetParameterValueString(id.toRawUTF8(), &shown, JEX_Utils::cValueTextLength) ==
        QVR_SUCCESS)
    {
        const juce::String formatted = juce::String::fromUTF8(shown.CString());
        if (formatted != label->getText())
            label->setText(formatted, juce::dontSendNotification);
    }
}
