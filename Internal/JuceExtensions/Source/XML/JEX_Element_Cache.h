#pragma once
/** JEX_Element_Cache: parsed XML files, process-wide until GUI shutdown. */
#include "JEX_Resources.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

/** One tree per file, known by its identity (so every name, link or hard link of a file shares it), and the
    translated names read so far, each pointing at its file's tree. */
class JEX_Element_Cache
{
  public:
    /** The cached root element of the file of this name, null when the name was not read. */
    juce::XmlElement* find(const juce::String& name) const;
    /** The cached root element of the file, null when it was not read under any name. */
    juce::XmlElement* find(const JEX_Resources::FileIdentity& file) const;
    /** Stores the file's element (owned from then on) under its identity and the name; returns it. */
    juce::XmlElement* add(const juce::String& name, const JEX_Resources::FileIdentity& file,
                          std::unique_ptr<juce::XmlElement> element);
    /** Makes the name lead to an element the cache holds. */
    void addName(const juce::String& name, juce::XmlElement* element);

  private:
    std::map<juce::String, juce::XmlElement*> mNames;
    std::map<JEX_Resources::FileIdentity, std::unique_ptr<juce::XmlElement>> mFiles;
};
