#pragma once
/** JEX_Image_Loader: the process-wide cache of decoded pictures by the names the layouts give. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <set>

/**
 * Lives from the first load until GUI shutdown (JEX_Global); image objects keep plain pointers into it.
 * Files are searched in Resources/Images first, then in Resources; a missing or undecodable file is not
 * cached, so the next use searches again. A file that cannot be decoded (truncated, damaged, empty, of no
 * known format, too large) is a missing picture: the editor draws nothing in its place, and the host's trace
 * hears of it once for each name while the loader lives, below error priority, with the layout that names
 * it and why. [message thread] only.
 */
class JEX_Image_Loader
{
  public:
    /** The cached or newly decoded picture (PNG, JPEG, GIF) as an ARGB image; null when missing, which is
        traced with `namedBy`, the layout that names the picture (none when empty). */
    static juce::Image* LoadImage(juce::String name, const juce::String& namedBy = {});
    /** Whether the picture is cached or its file exists; decodes nothing. */
    static bool LoadImageLater(juce::String name);
    static bool GetImageFile(juce::String name, juce::File& out);
    /** Traces why a picture a layout names is not found (LoadImageLater said no). */
    static void ReportNotFound(const juce::String& name, const juce::String& namedBy);
    /** Traces a numbered-file list a layout names that gives no picture. */
    static void ReportNoFrames(const juce::String& pattern, const juce::String& namedBy);
    /** Stores a picture under a name unless one is stored already (then the picture is deleted); null is
        ignored. Takes ownership. */
    static void AddImage(juce::String name, juce::Image* picture);
    /** The loader exists (tests: it goes at GUI shutdown). */
    static bool exists();

  private:
    /** "<what> "name" (named by "layout") cannot be used: why", at warning priority, once for the name. */
    static void Report(const char* what, const juce::String& name, const juce::String& namedBy,
                       const juce::String& why);

    std::map<juce::String, std::unique_ptr<juce::Image>> mPictures;
    std::set<juce::String> mReported; ///< the names traced as unusable
};
