#pragma once
/** StCurrentFile: the stack of layout files being read, so that a nested file can name its neighbours. */
#include <juce_core/juce_core.h>

#include <vector>

/**
 * Pushes a file being read for the lifetime of the object: its translated name (relative to the resource
 * folder) and its real path (links and "." elements resolved). [message thread] only.
 */
class StCurrentFile
{
  public:
    StCurrentFile(const juce::String& translatedName, const juce::String& realPath);
    ~StCurrentFile();
    StCurrentFile(const StCurrentFile&) = delete;
    StCurrentFile& operator=(const StCurrentFile&) = delete;

    /** A "./" name becomes relative to the folder of the innermost file being read (when that name has a
        folder); any other name, or any name while nothing is being read, is returned unchanged. */
    static juce::String translatePath(const juce::String& name);
    /** The file of this real path is being read further up the stack, however it was named there. */
    static bool isOnStack(const juce::String& realPath);
    /** The innermost file being read; empty while nothing is. */
    static juce::String innermost();
    static int depth();

  private:
    struct Entry
    {
        juce::String name;
        juce::String realPath;
    };
    static std::vector<Entry>& stack();
};
