/*
 * Keeps the process-wide list of view-type entries in a function-local static that is built on
 * first use and owns each entry. Lookups scan the list in insertion order.
 */
#include "JEX_XML_ObjectList.h"

#include <memory>
#include <vector>

namespace
{
std::vector<std::unique_ptr<JEX_XML_Object>>& Entries()
{
    static std::vector<std::unique_ptr<JEX_XML_Object>> sEntries;
    return sEntries;
}
} // namespace

void JEX_XML_ObjectList::addObject(JEX_XML_Object* object)
{
    // Ownership is taken before any check, so a null or duplicate-named entry is deleted when
    // owned goes out of scope.
    std::unique_ptr<JEX_XML_Object> owned(object);
    if (!owned || findObjectByName(juce::String::fromUTF8(owned->getViewType())) != nullptr)
        return;
    Entries().push_back(std::move(owned));
}

JEX_XML_Object* JEX_XML_ObjectList::findObjectByName(const juce::String& viewType)
{
    // Names are compared as juce::String after UTF-8 conversion, and the first equal entry wins.
    for (const auto& entry : Entries())
        if (viewType == juce::String::fromUTF8(entry->getViewType()))
            return entry.get();
    return nullptr;
}

JEX_XML_Object* JEX_XML_ObjectList::findObject(juce::Component* control)
{
    if (control == nullptr)
        return nullptr;
    for (const auto& entry : Entries())
        if (entry->isObjectType(control))
            return entry.get();
    return nullptr;
}

int JEX_XML_ObjectList::size()
{
    return static_cast<int>(Entries().size());
}
