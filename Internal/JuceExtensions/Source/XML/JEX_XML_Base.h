#pragma once
/** JEX_XML_Base: base of everything configured from a layout element. */
#include <juce_gui_basics/juce_gui_basics.h>

class JEX_Context;

/**
 * The four readers run in this order on a view element: readComponentAttributes (bounds, tooltip, mouse),
 * readBaseAttributes, readAttributes (the class's own), readLayoutAttributes. All do nothing here.
 * [message thread] only.
 */
class JEX_XML_Base
{
  public:
    virtual ~JEX_XML_Base() = default;
    virtual void readBaseAttributes(juce::XmlElement*) {}
    virtual void readAttributes(juce::XmlElement*) {}
    virtual void readLayoutAttributes(juce::XmlElement*) {}
    virtual void setContext(JEX_Context*) {}

    /** "bounds" (x, y, width, height), "tooltip" (string; widgets with a settable tooltip only) and
        "intercepts_mouse" (value) children. */
    static void readComponentAttributes(juce::Component* component, juce::XmlElement* element);
    /** Changes the font only when the element has a "font" child: typeface, height, bold, italic,
        underlined, hscale (default 1.0). */
    static void readFontAttributes(juce::Font& font, juce::XmlElement* element);
    /** False, with no change, when there is no "justification" child. */
    static bool readJustificationAttributes(juce::Justification& justification, juce::XmlElement* element);
};
