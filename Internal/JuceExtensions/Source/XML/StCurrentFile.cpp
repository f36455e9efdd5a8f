/*
 * A process-wide stack of the layout files being read, with one entry per live StCurrentFile. The
 * destructor pops the top entry, so these objects must end in the reverse order they were made, as
 * scoped locals do.
 */
#include "StCurrentFile.h"

#include <algorithm>

std::vector<StCurrentFile::Entry>& StCurrentFile::stack()
{
    static std::vector<Entry> sStack;
    return sStack;
}

StCurrentFile::StCurrentFile(const juce::String& translatedName, const JEX_Resources::FileIdentity& identity)
{
    stack().push_back({translatedName, identity});
}

StCurrentFile::~StCurrentFile()
{
    stack().pop_back();
}

juce::String StCurrentFile::translatePath(const juce::String& name)
{
    if (stack().empty() || !name.startsWith("./"))
        return name;
    const juce::String including = innermost();
    const int slash = including.lastIndexOfChar('/');
    if (slash < 0)
        return name;
    // With innermost "faces/main.xml", the name "./knob.xml" becomes "faces/knob.xml".
    return including.substring(0, slash + 1) + name.substring(2);
}

juce::String StCurrentFile::innermost()
{
    return stack().empty() ? juce::String() : stack().back().name;
}

bool StCurrentFile::isOnStack(const JEX_Resources::FileIdentity& identity)
{
    // The file's identity decides, not its name, so two names for the same file count as one.
    return std::any_of(stack().begin(), stack().end(),
                       [&](const Entry& entry) { return entry.identity.isSameFile(identity); });
}

int StCurrentFile::depth()
{
    return static_cast<int>(stack().size());
}
