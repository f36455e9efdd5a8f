#pragma once
/**
 * JEX_Image_Decode: PNG, JPEG and GIF files decoded by their libraries straight into the ARGB pictures the
 * loader keeps. Each decoder checks the picture's size before any pixel is made and asks the allowance for
 * its bytes; what a decoder's own work may cost it says where it bounds it. [message thread] only.
 */
#include "JEX_Image_Loader.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace JEX_Image_Decode
{
/** What one decode may take. */
struct Allowance
{
    /** The bytes the picture's pixels may take, 4 a pixel. */
    juce::int64 pictureBytes = 0;
    /** What the decode may hold at once with the pictures kept: the sum JEX_Image_Loader::csMaxHeldBytes less
        those pictures. The default, the whole sum, is the loader's while it keeps no picture. */
    juce::int64 heldBytes = JEX_Image_Loader::csMaxHeldBytes;
    /** The image the editor's window paints into, 4 bytes a pixel of its view: the picture, once kept, is
        held with it whenever the window is shown, so the two fit heldBytes. 0: no window. */
    juce::int64 windowBytes = 0;
    /** The window is shown now: its image is held while the picture decodes too. */
    bool windowShown = false;
    /** Told when the picture is refused only for the editor's window, which another editor's may leave room
        for: the refusal is that editor's, not the file's. */
    std::function<void()> refusedForWindow{};
    /** The file's bytes, held while it decodes (decode() sets them). */
    juce::int64 fileBytes = 0;
    /** Asked for the picture's bytes before it is made; false, with why, when they may not be spent. None:
        nothing to pay. */
    std::function<bool(juce::int64 bytes, juce::String& why)> pay{};
    /** What is left to spend on a decoder's counted work once the picture is paid for. None: no limit. */
    std::function<juce::int64()> workLeft{};
    /** Spends counted work, never more than workLeft(); false, with why, when `bytes` were more than that
       (what was left is spent). None: nothing to pay. */
    std::function<bool(juce::int64 bytes, juce::String& why)> payWork{};

    /** What the picture and the decoder's working memory may take while it decodes: heldBytes less the file
        and a shown window. */
    juce::int64 decodingBytes() const noexcept
    {
        return heldBytes - fileBytes - (windowShown ? windowBytes : 0);
    }
};

/**
 * A decoder's counted work, counted before it decodes: units that cost the decoder a fixed time each whatever
 * the pixels they make (a GIF's code-table resets, a PNG's deflate blocks). The first `share` units come with
 * the picture's pixels, each further one costs the account its price, and no picture may take more than
 * `ceiling`. A count stops once it passes the ceiling or what the account can pay; the units it found are
 * then paid for, whether the picture is decoded or refused, as far as the account goes.
 */
class CountedWork
{
  public:
    CountedWork(const Allowance& allowance, juce::int64 share, juce::int64 ceiling);
    /** Counts one more unit, of `price` bytes when it is past the share; false once the count may stop: past
        the ceiling, or past what the account can pay. */
    bool count(juce::int64 price) noexcept;
    /** The units counted. */
    juce::int64 counted() const noexcept { return mCounted; }
    /** Pays for the units counted and says whether the picture may be decoded: false past the ceiling, with
        `pastCeiling` as why, and past what the account can pay, with its why. */
    bool settle(const juce::String& pastCeiling, juce::String& why) const;

  private:
    const Allowance& mAllowance;
    const juce::int64 mShare, mCeiling, mLeft;
    juce::int64 mCounted = 0;
    juce::int64 mOwed = 0;
};

/**
 * What counted work costs an account beyond the picture's pixels, at what it takes against decoding pixels:
 * an account's byte is what a PNG's pixel byte takes to decode, 2.7 ns (measured on the Release build, as
 * every time here; a GIF's takes 1.9 ns). A code-table reset writes the table's 4096 entries, 0.34 us: 128
 * bytes. A deflate block of dynamic codes builds its tables in each of two inflaters (the count's and
 * libpng's), 1.7 us for an empty one, 5.4 us for one that defines every code: 2 KiB. A stored block or one of
 * fixed codes builds nothing, 24 to 38 ns: 16 bytes. So the 320 MiB of an editor's account pay for 2.6
 * million resets (0.9 s), 163840 dynamic blocks (0.3 to 0.9 s) or 21 million others (0.8 s): some 640 1 x 1
 * GIFs of 4096 resets, or 40 1 x 1 PNGs of 4096 empty dynamic blocks.
 */
constexpr juce::int64 csResetBytes = 128;
constexpr juce::int64 csDynamicBlockBytes = 2048;
constexpr juce::int64 csBlockBytes = 16;

/** The picture of a file's bytes, by its format; invalid, with why, when there is none. */
juce::Image decode(const juce::MemoryBlock& data, const Allowance& allowance, juce::String& why);

/**
 * Whether a picture of this size may be made: no side 0 or larger than the largest picture. For a side too
 * large, `why` says so, naming the size as `what` (a side of 0 is only a picture that cannot be decoded).
 */
bool sizeFits(juce::int64 width, juce::int64 height, juce::String& why, const char* what = "its size");

/**
 * The ARGB picture a decoder writes into, made only when its size fits, the allowance has room for its
 * pixels, kept with the editor's window within what may be held, and with a decoder's rows
 * (JEX_Image_Loader::csRowDecoderBytes) within what it may hold while it decodes, and pays for them;
 * otherwise invalid, with `why` (empty for a side of 0). Nothing of it is cleared: the decoder writes every
 * pixel.
 */
juce::Image makePicture(juce::int64 width, juce::int64 height, const Allowance& allowance, juce::String& why);

/** Why a picture is not decoded when it would take what a decode holds at once past its sum. */
juce::String describeHeldPast();
/** Why a picture is not decoded when, kept, it would take what the pictures and the editor's window hold
    past that sum. */
juce::String describeKeptPast();

/** The decoders, each for a file its format's test claims. */
bool looksLikePng(const juce::MemoryBlock& data);
juce::Image decodePng(const juce::MemoryBlock& data, const Allowance& allowance, juce::String& why);
bool looksLikeJpeg(const juce::MemoryBlock& data);
juce::Image decodeJpeg(const juce::MemoryBlock& data, const Allowance& allowance, juce::String& why);
bool looksLikeGif(const juce::MemoryBlock& data);
juce::Image decodeGif(const juce::MemoryBlock& data, const Allowance& allowance, juce::String& why);

/** How many scans the latest JPEG decode began to read (tests). */
int jpegScansRead();
/** How many passes over its blocks the scans the latest JPEG decode counted make (tests). */
double jpegPasses();
/** How far into its file the latest GIF decode read, in bytes (tests). */
size_t gifBytesRead();
/** How many code-table resets the latest GIF decode counted (one past the count's limit when it stopped
    there). */
juce::int64 gifResets();
} // namespace JEX_Image_Decode
