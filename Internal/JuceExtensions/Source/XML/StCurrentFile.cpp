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
    const juce::String& innermost = stack()[stack().size() - 1];
    const int slash = innermost.lastIndexOfChar('/');
    if (slash < 0)
        return name;
    return innermost.substring(0, slash + 1) + name.substring(2);
}

bool StCurrentFile::isOnStack(const juce::String& translatedName)
{
    return stack().contains(translatedName);
}

int StCurrentFile::depth()
{
    return stack().size();
}
