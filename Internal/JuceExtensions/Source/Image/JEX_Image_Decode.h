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
    /** The bytes the decode may hold at once, its file's, its picture's and its decoder's working memory: the
        sum JEX_Image_Loader::csMaxHeldBytes less the pictures the loader keeps. The default, the whole sum,
        is the loader's while it keeps no picture. decode() takes the file's bytes off it: to a decoder, and
        to makePicture, it is what the picture and the working memory may take. */
    juce::int64 heldBytes = JEX_Image_Loader::csMaxHeldBytes;
    /** Asked for the picture's bytes before it is made; false, with why, when they may not be spent. None:
        nothing to pay. */
    std::function<bool(juce::int64 bytes, juce::String& why)> pay{};
    /** Asked, once the picture is paid for, for the work a decoder's own count found beyond what the
       picture's pixels pay for (csResetBytes a table reset, csBlockBytes a deflate block); false, with why,
       when it may not be spent. None: nothing to pay. */
    std::function<bool(juce::int64 bytes, juce::String& why)> payWork{};
};

/**
 * What a decoder's counted work costs an account beyond the picture's pixels. Each decoder bounds its work by
 * its picture's pixels and a constant, so one picture costs little; but an editor may name thousands of tiny
 * pictures each spending its constant (a 1 x 1 GIF of 4096 table resets, a 1 x 1 PNG of 4096 empty deflate
 * blocks, a few milliseconds each). The work past the pixels' share is charged as the pixels' bytes are, at
 * what it costs against decoding pixels: a reset, 4096 table entries written in 0.42 us, as 256 bytes; a
 * deflate block, a table build of 1 to 4 us in each of two inflaters, as 2 KiB. An account of 320 MiB so
 * pays for some 1300 GIFs or 160 PNGs at their constant, a second or less, however many the layouts name.
 */
constexpr juce::int64 csResetBytes = 256;
constexpr juce::int64 csBlockBytes = 2048;

/** The picture of a file's bytes, by its format; invalid, with why, when there is none. */
juce::Image decode(const juce::MemoryBlock& data, const Allowance& allowance, juce::String& why);

/**
 * Whether a picture of this size may be made: no side 0 or larger than the largest picture. For a side too
 * large, `why` says so, naming the size as `what` (a side of 0 is only a picture that cannot be decoded).
 */
bool sizeFits(juce::int64 width, juce::int64 height, juce::String& why, const char* what = "its size");

/**
 * The ARGB picture a decoder writes into, made only when its size fits, the allowance has room for its
 * pixels, and with them for a decoder's rows (JEX_Image_Loader::csRowDecoderBytes) in what it may hold at
 * once, and pays for them; otherwise invalid, with `why` (empty for a side of 0). Nothing of it is cleared:
 * the decoder writes every pixel.
 */
juce::Image makePicture(juce::int64 width, juce::int64 height, const Allowance& allowance, juce::String& why);

/** Why a picture is not decoded when it would take what a decode holds at once past its sum. */
juce::String describeHeldPast();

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
} // namespace JEX_Image_Decode
