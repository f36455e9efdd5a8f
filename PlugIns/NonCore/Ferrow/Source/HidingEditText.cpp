/*
 * An edit text that hides itself whenever its editor closes. Its parameter view shows the host's
 * value text. The manager registers the view type with the layout reader once per process.
 */
#include "HidingEditText.h"

#include "JEX_Utils.h"
#include "JEX_XML_ObjectList.h"
#include "QVR_CString.h"
#include "QVR_IParameter.h"

void HidingEditText::editorAboutToBeHidden(juce::TextEditor* editor)
{
    // The base handling runs first, then the control hides itself.
    JEX_EditText::editorAboutToBeHidden(editor);
    setVisible(false);
}

void HidingEditText_ParameterView::updateParameter(QVR_IParameter* parameter)
{
    // The text the host shows for the value (its length-limited string), so the field and the host agree.
    juce::String text;
    // A null control or a failed value text leaves the field unchanged.
    if (mText == nullptr || !JEX_Utils::valueText(parameter, text))
        return;
    // The text is set without a change notification.
    mText->setText(text, juce::dontSendNotification);
}

juce::Component* HidingEditText_ParameterView::getComponent() const
{
    return mText != nullptr ? mText->getComponent() : nullptr;
}

HidingEditText_Mgr::HidingEditText_Mgr()
{
    // A function-local static, so only the first manager in the process registers the type.
    static bool sRegistered = false;
    if (sRegistered)
        return;
    sRegistered = true;
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<HidingEditText>);
}

JEX_ParameterView* HidingEditText_Mgr::createParameterView(juce::Component* control)
{
    // The dynamic cast gives null for a control of another class. That view's update then returns
    // at once, and `getComponent` answers null.
    return new HidingEditText_ParameterView(dynamic_cast<HidingEditText*>(control));
}
