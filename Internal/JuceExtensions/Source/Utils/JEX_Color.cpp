/*
 * Looks up one named colour element among an element's children and fills the colour and its
 * gradient stops from integer attributes; readComponent is the per-channel reader that other
 * colour blocks share.
 */
#include "JEX_Color.h"

#include "JEX_Xml.h"

uint8_t JEX_Color::readComponent(const juce::XmlElement* e, const char* name, int fallback)
{
    // Casting to unsigned before masking wraps values, so 300 reads as 44 and -1 as 255.
    return static_cast<uint8_t>(static_cast<unsigned>(JEX_Xml::getInt(e, name, fallback)) & 0xFFu);
}

bool JEX_Color::readAttributes(juce::XmlElement* e, const char* id)
{
    if (e == nullptr || id == nullptr || *id == 0)
        return false;
    const juce::String wanted = juce::String::fromUTF8(id);
    for (auto* child : e->getChildIterator())
    {
        if (JEX_Xml::getString(child, "id") != wanted || !JEX_Xml::isNamed(child, "color"))
            continue;
        // Only the first match is used, and alpha also defaults to 0, so a colour written without
        // alpha is fully transparent.
        colour = juce::Colour(readComponent(child, "red"), readComponent(child, "green"),
                              readComponent(child, "blue"), readComponent(child, "alpha"));
        for (auto* stop : child->getChildIterator())
        {
            if (!JEX_Xml::isNamed(stop, "color") || !JEX_Xml::hasAttribute(stop, "red") ||
                !JEX_Xml::hasAttribute(stop, "green") || !JEX_Xml::hasAttribute(stop, "blue"))
                continue;
            stops.push_back({juce::Colour(readComponent(stop, "red"), readComponent(stop, "green"),
                                          readComponent(stop, "blue"), readComponent(stop, "alpha")),
                             JEX_Xml::getInt(stop, "x"), JEX_Xml::getInt(stop, "y")});
        }
        return true;
    }
    return false;
}
