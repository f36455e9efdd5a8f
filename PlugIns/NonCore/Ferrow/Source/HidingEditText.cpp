#include "HidingEditText.h"

#include "JEX_XML_ObjectList.h"
#include "QVR_CString.h"
#include "QVR_IParameter.h"

void HidingEditText::editorAboutToBeHidden(juce::TextEditor* editor)
{
    JEX_EditText::editorAboutToBeHidden(editor);
    setVisible(false);
}

void HidingEditText_ParameterView::updateParameter(QVR_IParameter* parameter)
{
    QVR_CString text;
    if (mText == nullptr || parameter == nullptr || !parameter->GetValueString(&text))
        return;
    mText->setText(juce::String::fromUTF8(text.CString()), juce::dontSendNotification);
}

juce::Component* HidingEditText_ParameterView::getComponent() const
{
    return mText != nullptr ? mText->getComponent() : nullptr;
}

HidingEditText_Mgr::HidingEditText_Mgr()
{
    static bool sRegistered = false;
    if (sRegistered)
        return;
    sRegistered = true;
    JEX_XML_ObjectList::addObject(new JEX_XML_Register<HidingEditText>);
}

JEX_ParameterView* HidingEditText_Mgr::createParameterView(juce::Component* control)
{
    return new HidingEditText_ParameterView(dynamic_cast<HidingEditText*>(control));
}
