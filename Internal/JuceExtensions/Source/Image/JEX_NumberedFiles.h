#pragma once
/**
 * JEX_NumberedFiles: numbered-file patterns such as "knob_%02d.png". A pattern holds exactly one
 * conversion of the form %d, %Nd or %0Nd (a width of one or two digits) and no other "%"; it is
 * expanded here, never through printf. Any other name is a single file name.
 */
#include <juce_core/juce_core.h>

class JEX_NumberedFiles
{
  public:
    /** Reads the pattern; isPattern() is false for a single file name. */
    explicit JEX_NumberedFiles(const juce::String& src);

    bool isPattern() const noexcept { return mPattern; }
    /** The name of frame n (the src itself for a single file name). */
    juce::String expand(int n) const;

  private:
    juce::String mSrc;
    juce::String mPrefix;
    juce::String mSuffix;
    int mWidth = 0;
    bool mZeroPad = false;
    bool mPattern = false;
};
