#include "JEX_Element_Cache.h"

juce::XmlElement* JEX_Element_Cache::find(const juce::String& name) const
{
    const auto it = mNames.find(name);
    return it != mNames.end() ? it->second : nullptr;
}

juce::XmlElement* JEX_Element_Cache::find(const JEX_Resources::FileIdentity& file) const
{
    const auto it = mFiles.find(file);
    return it != mFiles.end() ? it->second.get() : nullptr;
}

juce::XmlElement* JEX_Element_Cache::add(const juce::String& name, const JEX_Resources::FileIdentity& file,
                                         std::unique_ptr<juce::XmlElement> element)
{
    std::unique_ptr<juce::XmlElement>& held = mFiles[file];
    // A file is read only when no name of it is cached; a tree names may point at is never replaced.
    if (held == nullptr)
        held = std::move(element);
    mNames[name] = held.get();
    return held.get();
}

void JEX_Element_Cache::addName(const juce::String& name, juce::XmlElement* element)
{
    mNames[name] = element;
}
