#pragma once
/** StCurrentFile: the stack of layout files being read, so that a nested file can name its neighbours. */
#include <juce_core/juce_core.h>

/**
 * Pushes a translated file name for the lifetime of the object. Names are relative to the resource
 * folder. [message thread] only.
 */
class StCurrentFile
{
  public:
    explicit StCurrentFile(const juce::String& translatedName);
    ~StCurrentFile();
    StCurrentFile(const StCurrentFile&) = delete;
    StCurrentFile& operator=(const StCurrentFile&) = delete;

    /** A "./" name becomes relative to the folder of the innermost file being read (when that name has a
        folder); any other name, or any name while nothing is being read, is returned unchanged. */
    static juce::String translatePath(const juce::String& name);
    /** The name is being read further up the stack. */
    static bool isOnStack(const juce::String& translatedName);
    /** The innermost file being read; empty while nothing is. */
    static juce::String innermost();
    static int depth();

  private:
    static juce::StringArray& stack();
};
