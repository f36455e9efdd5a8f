/*
 * Keeps one parsed tree per file identity in mFiles and points each name read at that file's entry
 * in mNames. The pointers stay valid because std::map never moves its nodes when others are added.
 */
#include "JEX_Element_Cache.h"

const JEX_Element_Cache::Entry* JEX_Element_Cache::find(const juce::String& name) const
{
    const auto it = mNames.find(name);
    return it != mNames.end() ? it->second : nullptr;
}

const JEX_Element_Cache::Entry* JEX_Element_Cache::find(const JEX_Resources::FileIdentity& file) const
{
    const auto it = mFiles.find(file);
    // An entry whose element is null counts as not read. add makes one that way when it is handed
    // a null element.
    return it != mFiles.end() && it->second.element != nullptr ? &it->second : nullptr;
}

const JEX_Element_Cache::Entry* JEX_Element_Cache::add(const juce::String& name,
                                                       const JEX_Resources::FileIdentity& file,
                                                       std::unique_ptr<juce::XmlElement> element,
                                                       juce::int64 markupBytes)
{
    // FileIdentity orders by device and inode only. So a file changed in place finds its old entry
    // here, and that entry keeps its old tree.
    Entry& held = mFiles[file];
    // A file is read only when no name of it is cached; an entry names may point at is never replaced.
    if (held.element == nullptr)
    {
        held.element = std::move(element);
        held.markupBytes = markupBytes;
    }
    // A name read again is pointed at this entry, and any entry it led to before is dropped.
    mNames[name] = &held;
    return &held;
}

void JEX_Element_Cache::addName(const juce::String& name, const Entry* entry)
{
    mNames[name] = entry;
}
