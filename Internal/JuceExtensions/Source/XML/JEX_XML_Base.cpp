/*
 * Static helpers that apply a layout element's shared child elements to a JUCE control, font or
 * justification. Each helper looks up its own child by name through JEX_Xml and leaves its target
 * unchanged when that child is absent. Problems with a font's height are traced through
 * JEX_XML::warn, so a layout with a bad height still loads.
 */
#include "JEX_XML_Base.h"

#include "JEX_XML.h"
#include "JEX_Xml.h"

void JEX_XML_Base::readComponentAttributes(juce::Component* component, juce::XmlElement* element)
{
    // A null control or element does nothing, so callers need not check before calling.
    if (component == nullptr || element == nullptr)
        return;
    // The three children are independent: any may be absent, and only those present change the
    // control.
    if (auto* bounds = JEX_Xml::findChild(element, "bounds"))
        component->setBounds(JEX_Xml::getInt(bounds, "x"), JEX_Xml::getInt(bounds, "y"),
                             JEX_Xml::getInt(bounds, "width"), JEX_Xml::getInt(bounds, "height"));
    // A control that cannot hold a tooltip ignores this child without a warning.
    if (auto* tooltip = JEX_Xml::findChild(element, "tooltip"))
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*>(component))
            client->setTooltip(JEX_Xml::getString(tooltip, "string"));
    // Passing true keeps clicks reaching the child components even when this control stops
    // intercepting them itself.
    if (auto* intercepts = JEX_Xml::findChild(element, "intercepts_mouse"))
        component->setInterceptsMouseClicks(JEX_Xml::getBool(intercepts, "value"), true);
}

void JEX_XML_Base::readFontAttributes(juce::Font& font, juce::XmlElement* element)
{
    auto* f = JEX_Xml::findChild(element, "font");
    if (f == nullptr)
        return;
    // JUCE takes no empty face name, limits heights to 0.1..10000 and draws nothing sensible with a
    // horizontal scale that is not positive: those values leave the font as it was.
    const juce::String typeface = JEX_Xml::getString(f, "typeface");
    if (typeface.isNotEmpty())
        font.setTypefaceName(typeface);
    const float height = static_cast<float>(JEX_Xml::getDouble(f, "height"));
    if (std::isfinite(height))
        font.setHeight(height);
    // A finite height of zero or less has already been applied above, so the warning says the text
    // does not show. A non-finite height was skipped, so the font keeps its previous height. A
    // null near lets warn pick the content view of the reading in progress.
    if (!std::isfinite(height) || height <= 0.0f)
    {
        // JUCE draws a height of 0 or less at a tenth of a pixel.
        const juce::String* text = JEX_Xml::findAttribute(f, "height");
        JEX_XML::warn(
            nullptr, JEX_XML::describe(*element),
            (text == nullptr
                 ? juce::String("has a font without a height")
                 : "has the font height \"" + *text + "\", which is not a finite positive number") +
                (std::isfinite(height) ? "; its text does not show" : "; the font keeps its height"));
    }
    font.setBold(JEX_Xml::getBool(f, "bold"));
    font.setItalic(JEX_Xml::getBool(f, "italic"));
    font.setUnderline(JEX_Xml::getBool(f, "underlined"));
    // hscale defaults to 1.0; a value of zero or less, or a non-finite one, keeps the font's
    // current scale.
    const float scale = static_cast<float>(JEX_Xml::getDouble(f, "hscale", 1.0));
    if (std::isfinite(scale) && scale > 0.0f)
        font.setHorizontalScale(scale);
}

bool JEX_XML_Base::readJustificationAttributes(juce::Justification& justification, juce::XmlElement* element)
{
    auto* j = JEX_Xml::findChild(element, "justification");
    if (j == nullptr)
        return false;
    const juce::String horizontal = JEX_Xml::getString(j, "horizontal");
    const juce::String vertical = JEX_Xml::getString(j, "vertical");
    // Each axis is set on its own from a fixed list of words, and an unknown or missing word adds
    // no flag for that axis. For example, horizontal "left" with vertical "center" gives left |
    // verticallyCentred, and two unknown words give flags 0.
    int flags = 0;
    if (horizontal == "left")
        flags |= juce::Justification::left;
    else if (horizontal == "right")
        flags |= juce::Justification::right;
    else if (horizontal == "center")
        flags |= juce::Justification::horizontallyCentred;
    if (vertical == "top")
        flags |= juce::Justification::top;
    else if (vertical == "bottom")
        flags |= juce::Justification::bottom;
    else if (vertical == "center")
        flags |= juce::Justification::verticallyCentred;
    justification = juce::Justification(flags);
    return true;
}
