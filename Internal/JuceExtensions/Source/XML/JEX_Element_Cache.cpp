#include "JEX_Element_Cache.h"

juce::XmlElement* JEX_Element_Cache::find(const juce::String& name) const
{
    const auto it = mElements.find(name);
    return it != mElements.end() ? it->second.get() : nullptr;
}

juce::XmlElement* JEX_Element_Cache::add(const juce::String& name, std::unique_ptr<juce::XmlElement> element)
{
    juce::XmlElement* raw = element.get();
    mElements[name] = std::move(element);
    return raw;
}
