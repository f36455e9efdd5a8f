/*
 * Each view pushes a host parameter's current value into its bound control, choosing which of the
 * parameter's typed getters to read by the control's kind and range. Null parameters are ignored
 * throughout. Where JUCE setters are called directly they use dontSendNotification, so the push
 * does not echo back through the control's listeners. Every getComponent simply forwards to the
 * control's own getComponent.
 */
#include "JEX_ParameterView.h"

#include "JEX_Base.h"
#include "JEX_Button.h"
#include "JEX_Knob.h"
#include "JEX_Popup.h"
#include "JEX_Slider.h"
#include "JEX_EditText.h"
#include "JEX_Reveal.h"
#include "JEX_Tab.h"
#include "JEX_StaticText.h"
#include "JEX_Utils.h"
#include "QVR_IParameter.h"

namespace
{
/** The parameter's value text as the host shows it, false when it gives none. */
bool ValueText(QVR_IParameter* parameter, juce::String& text)
{
    return JEX_Utils::valueText(parameter, text);
}
} // namespace

void JEX_ParameterView_Knob::updateParameter(QVR_IParameter* parameter)
{
    if (parameter == nullptr)
        return;
    const double minimum = mKnob->getMinimum();
    const double maximum = mKnob->getMaximum();
    // The normalized value maps linearly onto the knob's range: with minimum -60, maximum 0 and
    // normalized 0.5, the knob is set to -30.
    mKnob->setValue(minimum + (maximum - minimum) * parameter->GetNormalizedValue(),
                    juce::dontSendNotification);
}

juce::Component* JEX_ParameterView_Knob::getComponent() const
{
    return mKnob->getComponent();
}

void JEX_ParameterView_StaticText::updateParameter(QVR_IParameter* parameter)
{
    juce::String text;
    if (parameter != nullptr && ValueText(parameter, text))
        mText->setText(text, juce::dontSendNotification);
}

juce::Component* JEX_ParameterView_StaticText::getComponent() const
{
    return mText->getComponent();
}

void JEX_ParameterView_Generic::updateParameter(QVR_IParameter* parameter)
{
    if (parameter == nullptr)
        return;
    // The control's typed setters receive this identifier and return whether they took the value.
    const juce::String id = juce::String::fromUTF8(parameter->Identifier());
    bool taken = false;
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    // The first getter that succeeds decides the path, so a parameter readable as a bool never
    // reaches the int, float or double setters.
    if (parameter->GetValueAsBool(&b))
        taken = mControl->setBoolValue(id, b);
    else if (parameter->GetValueAsInt32(&i))
        taken = mControl->setIntValue(id, i);
    else if (parameter->GetValueAsFloat(&f))
        taken = mControl->setDoubleValue(id, f);
    else if (parameter->GetValueAsDouble(&d))
        taken = mControl->setDoubleValue(id, d);
    juce::String text;
    // Text is the fallback only when no typed setter accepted the value, including when the getter
    // succeeded but the setter returned false.
    if (!taken && ValueText(parameter, text))
        mControl->setStringValue(id, text);
}

juce::Component* JEX_ParameterView_Generic::getComponent() const
{
    return mControl->getComponent();
}

void JEX_ParameterView_Button::updateParameter(QVR_IParameter* parameter)
{
    if (parameter == nullptr)
        return;
    int32_t i = 0;
    bool b = false;
    // A button with a range takes the integer, or a bool mapped to 0 or 1, so true sets value 1.
    if (mButton->mMinimum != mButton->mMaximum)
    {
        if (parameter->GetValueAsInt32(&i))
            mButton->setButtonValue(i);
        else if (parameter->GetValueAsBool(&b))
            mButton->setButtonValue(b ? 1 : 0);
    }
    else if (mButton->getRadioGroupId() != 0)
    {
        // A radio member sets its whole group, found by name under the same parent, to the
        // integer.
        if (parameter->GetValueAsInt32(&i))
            JEX_Button::setGroupValue(mButton->getParentComponent(), mButton->mGroupName.toRawUTF8(), i);
    }
    else if (parameter->GetValueAsBool(&b))
        mButton->setToggleState(b, juce::dontSendNotification);
}

juce::Component* JEX_ParameterView_Button::getComponent() const
{
    return mButton->getComponent();
}

void JEX_ParameterView_Popup::updateParameter(QVR_IParameter* parameter)
{
    if (parameter == nullptr)
        return;
    int32_t i = 0;
    juce::String text;
    // A popup with a range takes only the integer; if that cannot be read, nothing changes and no
    // text is shown.
    if (mPopup->mMaximum > mPopup->mMinimum)
    {
        if (parameter->GetValueAsInt32(&i))
            mPopup->setButtonValue(i);
    }
    else if (ValueText(parameter, text))
        mPopup->setText(text);
}

juce::Component* JEX_ParameterView_Popup::getComponent() const
{
    return mPopup->getComponent();
}

void JEX_ParameterView_Slider::updateParameter(QVR_IParameter* parameter)
{
    if (parameter == nullptr)
        return;
    const juce::String id = juce::String::fromUTF8(parameter->Identifier());
    double d = 0.0;
    float f = 0.0f;
    // The double is tried first, then the float; each stops here only when the slider's
    // setDoubleValue accepts it.
    if (parameter->GetValueAsDouble(&d) && mSlider->setDoubleValue(id, d))
        return;
    if (parameter->GetValueAsFloat(&f) && mSlider->setDoubleValue(id, f))
        return;
    int32_t i = 0;
    const double minimum = mSlider->getMinimum();
    const double maximum = mSlider->getMaximum();
    // An interval of exactly 1 means an integer slider, which takes the raw integer; any other
    // interval uses the normalized value mapped across the range, as for the knob.
    if (mSlider->getInterval() == 1.0)
    {
        if (parameter->GetValueAsInt32(&i))
            mSlider->setValue(i, juce::dontSendNotification);
    }
    else
        mSlider->setValue(minimum + (maximum - minimum) * parameter->GetNormalizedValue(),
                          juce::dontSendNotification);
}

juce::Component* JEX_ParameterView_Slider::getComponent() const
{
    return mSlider->getComponent();
}

void JEX_ParameterView_EditText::updateParameter(QVR_IParameter* parameter)
{
    juce::String text;
    if (parameter == nullptr || !ValueText(parameter, text))
        return;
    // Sampled before setText, so reopening depends on whether the field was being edited on entry.
    const bool editing = mText->isBeingEdited();
    mText->setText(text, juce::dontSendNotification);
    if (editing)
        mText->showEditor();
}

juce::Component* JEX_ParameterView_EditText::getComponent() const
{
    return mText->getComponent();
}

void JEX_ParameterView_Reveal::updateParameter(QVR_IParameter* parameter)
{
    bool closed = false;
    // A true bool means closed. For example, if the parameter says closed but the resize is
    // refused, the panel stays open and the parameter is written false to match.
    if (parameter != nullptr && parameter->GetValueAsBool(&closed) && !mReveal->reveal(!closed))
        parameter->SetValueWithBool(!closed);
}

juce::Component* JEX_ParameterView_Reveal::getComponent() const
{
    return mReveal->getComponent();
}

void JEX_ParameterView_Tab::updateParameter(QVR_IParameter* parameter)
{
    if (parameter == nullptr)
        return;
    bool b = false;
    int32_t i = 0;
    // The bool is tried before the integer, so a parameter readable as both only shows or hides
    // the tab.
    if (parameter->GetValueAsBool(&b))
        mTab->showTab(b);
    else if (parameter->GetValueAsInt32(&i))
        mTab->selectTab(i);
}

juce::Component* JEX_ParameterView_Tab::getComponent() const
{
    return mTab->getComponent();
}
