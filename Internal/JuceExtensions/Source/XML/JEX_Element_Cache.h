#pragma once
/** JEX_Element_Cache: parsed XML files by translated name, process-wide until GUI shutdown. */
#include <juce_core/juce_core.h>

#include <map>
#include <memory>

class JEX_Element_Cache
{
  public:
    /** The cached root element of the file, null when not cached. */
    juce::XmlElement* find(const juce::String& name) const;
    /** Stores the element (owned from then on) and returns it. */
    juce::XmlElement* add(const juce::String& name, std::unique_ptr<juce::XmlElement> element);

  private:
    std::map<juce::String, std::unique_ptr<juce::XmlElement>> mElements;
};
