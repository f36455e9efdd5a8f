/*
 * Sets up a read-only label whose font, text colour, justification and text come from the layout.
 * Each setting starts from the label's current value, and paint wraps the label's own drawing in
 * the base class's prePaint and postPaint.
 */
#include "JEX_StaticText.h"

#include "JEX_Xml.h"

void JEX_StaticText::init(juce::String&)
{
    setEditable(false, false);
    setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
}

void JEX_StaticText::readAttributes(juce::XmlElement* element)
{
    // Starting from the current font lets readFontAttributes change only the attributes the layout
    // gives.
    juce::Font font = getFont();
    readFontAttributes(font, element);
    setFont(font);
    // The colour is applied only when the "text" colour attribute was actually read.
    if (mTextColour.readAttributes(element, "text"))
        setColour(juce::Label::textColourId, mTextColour.colour);
    juce::Justification justification = getJustificationType();
    if (readJustificationAttributes(justification, element))
        setJustificationType(justification);
    if (auto* text = JEX_Xml::findChild(element, "text"))
        setText(JEX_Xml::getString(text, "string"), juce::dontSendNotification);
}

void JEX_StaticText::paint(juce::Graphics& g)
{
    prePaint(g);
    juce::Label::paint(g);
    postPaint(g);
}
