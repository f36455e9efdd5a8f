#pragma once
/**
 * JEX_Xml: the layout files' way of reading an element. Attribute names and looked-up child names match
 * without regard to case (JUCE's own lookups are case-sensitive); values parse as JUCE reads them:
 * numbers from the number at the start of the text (0 when none), booleans true when the text, less
 * leading white space, begins with 1, t, T, y or Y.
 */
#include <juce_core/juce_core.h>

namespace JEX_Xml
{
/** The value of the first attribute whose name equals `name` without case; null when there is none. */
const juce::String* findAttribute(const juce::XmlElement* e, juce::StringRef name);
bool hasAttribute(const juce::XmlElement* e, juce::StringRef name);
juce::String getString(const juce::XmlElement* e, juce::StringRef name, const juce::String& fallback = {});
int getInt(const juce::XmlElement* e, juce::StringRef name, int fallback = 0);
double getDouble(const juce::XmlElement* e, juce::StringRef name, double fallback = 0.0);
bool getBool(const juce::XmlElement* e, juce::StringRef name, bool fallback = false);

/** The tag name equals `name` without case. */
bool isNamed(const juce::XmlElement* e, juce::StringRef name);
/** The first child whose tag name equals `name` without case; null when none. */
juce::XmlElement* findChild(const juce::XmlElement* e, juce::StringRef name);
/** The first child named `name` (without case) whose "id" attribute equals `id` exactly. */
juce::XmlElement* findChildWithID(const juce::XmlElement* e, juce::StringRef name, const juce::String& id);
} // namespace JEX_Xml
