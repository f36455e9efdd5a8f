#include "StCurrentFile.h"

juce::StringArray& StCurrentFile::stack()
{
    static juce::StringArray sStack;
    return sStack;
}

StCurrentFile::StCurrentFile(const juce::String& translatedName)
{
    stack().add(translatedName);
}

StCurrentFile::~StCurrentFile()
{
    stack().remove(stack().size() - 1);
}

juce::String StCurrentFile::translatePath(const juce::String& name)
{
    if (stack().isEmpty() || !name.startsWith("./"))
        return name;
    const juce::String including = innermost();
    const int slash = including.lastIndexOfChar('/');
    if (slash < 0)
        return name;
    return including.substring(0, slash + 1) + name.substring(2);
}

juce::String StCurrentFile::innermost()
{
    return stack().isEmpty() ? juce::String() : stack()[stack().size() - 1];
}

bool StCurrentFile::isOnStack(const juce::String& translatedName)
{
    return stack().contains(translatedName);
}

int StCurrentFile::depth()
{
    return stack().size();
}
