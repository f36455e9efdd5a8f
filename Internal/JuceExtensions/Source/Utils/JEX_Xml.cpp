/*
 * Case-insensitive lookups of attributes and children for layout elements. Every getter goes
 * through findAttribute, so a null element or a missing attribute yields the caller's fallback. An
 * attribute that is present but empty or non-numeric yields 0 or false instead of the fallback.
 */
#include "JEX_Xml.h"

namespace JEX_Xml
{
const juce::String* findAttribute(const juce::XmlElement* e, juce::StringRef name)
{
    if (e == nullptr)
        return nullptr;
    for (int i = 0; i < e->getNumAttributes(); ++i)
        if (e->getAttributeName(i).equalsIgnoreCase(name))
            return &e->getAttributeValue(i);
    return nullptr;
}

bool hasAttribute(const juce::XmlElement* e, juce::StringRef name)
{
    return findAttribute(e, name) != nullptr;
}

juce::String getString(const juce::XmlElement* e, juce::StringRef name, const juce::String& fallback)
{
    const juce::String* value = findAttribute(e, name);
    return value != nullptr ? *value : fallback;
}

int getInt(const juce::XmlElement* e, juce::StringRef name, int fallback)
{
    const juce::String* value = findAttribute(e, name);
    return value != nullptr ? value->getIntValue() : fallback;
}

double getDouble(const juce::XmlElement* e, juce::StringRef name, double fallback)
{
    const juce::String* value = findAttribute(e, name);
    return value != nullptr ? value->getDoubleValue() : fallback;
}

bool getBool(const juce::XmlElement* e, juce::StringRef name, bool fallback)
{
    const juce::String* value = findAttribute(e, name);
    if (value == nullptr)
        return fallback;
    // On empty or all-blank text, [0] reads the terminating zero, so the result is false. Example:
    // " yes" gives true and "on" gives false.
    const juce::juce_wchar first = value->trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

bool isNamed(const juce::XmlElement* e, juce::StringRef name)
{
    return e != nullptr && e->getTagName().equalsIgnoreCase(name);
}

juce::XmlElement* findChild(const juce::XmlElement* e, juce::StringRef name)
{
    if (e == nullptr)
        return nullptr;
    for (auto* child : e->getChildIterator())
        if (isNamed(child, name))
            return child;
    return nullptr;
}

juce::XmlElement* findChildWithID(const juce::XmlElement* e, juce::StringRef name, const juce::String& id)
{
    if (e == nullptr)
        return nullptr;
    for (auto* child : e->getChildIterator())
        if (isNamed(child, name) && getString(child, "id") == id)
            return child;
    return nullptr;
}
} // namespace JEX_Xml
