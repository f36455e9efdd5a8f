#pragma once
/** StCurrentFile: the stack of layout files being read, so that a nested file can name its neighbours. */
#include "JEX_Resources.h"

#include <juce_core/juce_core.h>

#include <vector>

/**
 * Pushes a file being read for the lifetime of the object: its translated name (relative to the resource
 * folder) and the file's identity (device and inode), which every name, link or hard link of it shares.
 * [message thread] only.
 */
class StCurrentFile
{
  public:
    StCurrentFile(const juce::String& translatedName, const JEX_Resources::FileIdentity& identity);
    ~StCurrentFile();
    StCurrentFile(const StCurrentFile&) = delete;
    StCurrentFile& operator=(const StCurrentFile&) = delete;

    /** A "./" name becomes relative to the folder of the innermost file being read (when that name has a
        folder); any other name, or any name while nothing is being read, is returned unchanged. */
    static juce::String translatePath(const juce::String& name);
    /** The file is being read further up the stack, however it was named there. */
    static bool isOnStack(const JEX_Resources::FileIdentity& identity);
    /** The innermost file being read; empty while nothing is. */
    static juce::String innermost();
    static int depth();

  private:
    struct Entry
    {
        juce::String name;
        JEX_Resources::FileIdentity identity;
    };
    static std::vector<Entry>& stack();
};
