#pragma once
/** JEX_Image_Loader: the process-wide cache of decoded pictures by the names the layouts give. */
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

/**
 * Lives from the first load until GUI shutdown (JEX_Global); image objects keep plain pointers into it.
 * Files are searched in Resources/Images first, then in Resources; a missing or undecodable file is not
 * cached, so the next use searches again. A file that cannot be decoded (truncated, damaged, empty, of no
 * known format) is a missing picture. [message thread] only.
 */
class JEX_Image_Loader
{
  public:
    /** The cached or newly decoded picture (PNG, JPEG, GIF) as an ARGB image; null when missing. */
    static juce::Image* LoadImage(juce::String name);
    /** Whether the picture is cached or its file exists; decodes nothing. */
    static bool LoadImageLater(juce::String name);
    static bool GetImageFile(juce::String name, juce::File& out);
    /** Whether a GIF's first picture, the one JUCE's reader decodes, is no larger than the largest picture a
        side: that reader makes a picture of whatever size the file's image descriptor claims before it reads
       a pixel. Walks the blocks before the descriptor (palette, extensions); false for a file that ends
       first. */
    static bool GifPictureFits(const void* data, size_t size);
    /** Stores a picture under a name unless one is stored already (then the picture is deleted); null is
        ignored. Takes ownership. */
    static void AddImage(juce::String name, juce::Image* picture);
    /** The loader exists (tests: it goes at GUI shutdown). */
    static bool exists();

  private:
    std::map<juce::String, std::unique_ptr<juce::Image>> mPictures;
};
