#pragma once
/** JEX_Element_Cache: parsed XML files, process-wide until GUI shutdown. */
#include "JEX_Resources.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

/** One tree per file, known by its identity (so every name, link or hard link of a file shares it), and the
    translated names read so far, each pointing at its file's entry. */
class JEX_Element_Cache
{
  public:
    struct Entry
    {
        std::unique_ptr<juce::XmlElement> element;
        /** The bytes of markup the tree holds (see JEX_XML::readElementFromXML), counted when it was parsed:
            what a walk over its elements and attributes reads. */
        juce::int64 markupBytes = 0;
    };
    /** The cached entry of the file of this name, null when the name was not read. */
    const Entry* find(const juce::String& name) const;
    /** The cached entry of the file, null when it was not read under any name. */
    const Entry* find(const JEX_Resources::FileIdentity& file) const;
    /** Stores the file's element (owned from then on) under its identity and the name; returns its entry. */
    const Entry* add(const juce::String& name, const JEX_Resources::FileIdentity& file,
                     std::unique_ptr<juce::XmlElement> element, juce::int64 markupBytes);
    /** Makes the name lead to an entry the cache holds. */
    void addName(const juce::String& name, const Entry* entry);

  private:
    std::map<juce::String, const Entry*> mNames;
    std::map<JEX_Resources::FileIdentity, Entry> mFiles;
};
