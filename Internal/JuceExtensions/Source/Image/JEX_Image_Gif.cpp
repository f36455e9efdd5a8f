#include "JEX_Image_Decode.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
size_t gGifBytesRead = 0;
juce::int64 gGifResets = 0;

/**
 * giflib reads the file from memory through this. `terminator` gives one block terminator (a 0 byte) to a
 * read that starts at the file's end: the first image's data may end there in whole sub-blocks, as files
 * written without their terminator and trailer do. Never mixed with the file's bytes, it only ends data
 * that were whole: data still wanting codes meet an empty sub-block, which giflib refuses.
 */
struct GifSource
{
    const GifByteType* bytes;
    size_t size;
    size_t at;
    bool terminator;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    if (source->at == source->size && source->terminator && wanted > 0)
    {
        source->terminator = false;
        out[0] = 0;
        return 1;
    }
    const size_t count = std::min(static_cast<size_t>(std::max(wanted, 0)), source->size - source->at);
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
    gGifBytesRead = std::max(gGifBytesRead, source->at);
    return static_cast<int>(count);
}

/** Whether the image data that start here (after the code size, which giflib has read with the image's
    description) run to the file's end in whole sub-blocks, without their terminator. */
bool GifDataEndWithTheFile(const GifSource& source)
{
    size_t at = source.at;
    while (at < source.size && source.bytes[at] != 0)
        at += 1 + source.bytes[at];
    return at == source.size;
}

struct GifCloser
{
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

/** Reads an extension to its end; a graphic-control extension sets the transparent index of the next image
    (-1: none). */
bool ReadGifExtension(GifFileType& gif, int& transparent)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(&gif, &code, &block) == GIF_ERROR)
        return false;
    // A sub-block starts with its length; a graphic-control block holds flags, delay (2 bytes) and index.
    if (code == GRAPHICS_EXT_FUNC_CODE)
        transparent = block != nullptr && block[0] >= 4 && (block[1] & 1) != 0 ? block[4] : -1;
    while (block != nullptr)
        if (DGifGetExtensionNext(&gif, &block) == GIF_ERROR)
            return false;
    return true;
}

/**
 * Opens the file from its start and reads its records up to the first image's description: a logical screen
 * too large is refused (the picture is the image's own size, and some files give a screen of 0), the image's
 * size is checked, and `transparent` is the index a graphic-control extension before it makes transparent
 * (-1: none). Null, with `why` for a size too large, when giflib refuses the file, it ends or has a record
 * giflib does not know before an image, or the image's size does not fit.
 */
GifFile OpenAtTheFirstImage(GifSource& source, int& transparent, juce::String& why)
{
    source.at = 0;
    source.terminator = false;
    transparent = -1;
    int error = 0;
    GifFile gif(DGifOpen(&source, ReadGifBytes, &error));
    if (!gif || (!JEX_Image_Decode::sizeFits(gif->SWidth, gif->SHeight, why, "its logical screen") &&
                 why.isNotEmpty()))
        return nullptr;
    for (;;)
    {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return nullptr;
        if (record == EXTENSION_RECORD_TYPE)
        {
            if (!ReadGifExtension(*gif, transparent))
                return nullptr;
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) == GIF_ERROR ||
            !JEX_Image_Decode::sizeFits(gif->Image.Width, gif->Image.Height, why))
            return nullptr;
        source.terminator = GifDataEndWithTheFile(source);
        return gif;
    }
}

/**
 * How often giflib's decoder resets its code table for an image: each reset writes the table's 4096 entries
 * (0.34 us on the Release build), and a clear code, which asks for one, may be as short as 3 bits: 63 MiB of
 * them before one pixel would have the decoder write some 700 billion entries, for a minute. So an image's
 * resets are counted before it is decoded.
 * - Once for every 64 pixels, or part of them, comes with the pixels: encoders that compress reset the table
 *   as they start and then once it is full, once in 3900 to 100000 pixels (giflib's and ImageMagick's, noise
 *   and ordinary content, 2 to 256 colours). Past that share every reset is charged to the account
 *   (JEX_Image_Decode::csResetBytes).
 * - 524288 more an image: writers of uncompressed data (netpbm's pamtogif -nolzw) reset before the codes
 *   would widen, every 2 pixels at 3 bits a code (2 and 4 colours), every 14 at 5 bits (16 colours), every
 *   254 at 9 (256 colours): so 2 and 4 colours fit up to 1024 x 1024 pixels, 16 colours up to 3000 x 3000,
 *   256 colours at any size.
 * An image whose data would reset the table more often is refused; the resets then write at most 64 entries
 * a pixel and 2 Gi more: 0.54 s for the largest picture, about as long as its ordinary decode (0.5 s).
 */
constexpr juce::int64 cPixelsPerReset = 64;
constexpr juce::int64 cResetsPerImage = 524288;

/**
 * Counts into `work` the table resets in the data of the image just described, in the codes giflib's decoder
 * would read: they are read code by code by giflib's own code reader (DGifGetLZCodes), which keeps the codes'
 * width as the decoder does. Every code but a clear code gives at least one pixel, so the decoder reads no
 * more than `pixels` of them: the count stops after one more, at the end code, or where the data end or are
 * damaged (which the decode then finds), and once `work` says so. It costs 4 to 15 per cent of the decode (on
 * the Release build, 8192 x 8192: 0.1 s for ordinary content, 0.4 s for noise and uncompressed data).
 */
void CountGifResets(GifFileType& gif, const GifSource& source, juce::int64 pixels,
                    JEX_Image_Decode::CountedWork& work)
{
    // giflib has read the data's code size with the image's description (it refuses one past 8): the clear
    // code is 2 to its power.
    if (source.at == 0 || source.bytes[source.at - 1] > 8)
        return;
    const int clearCode = 1 << source.bytes[source.at - 1];
    for (juce::int64 others = 0; others <= pixels;)
    {
        int code = 0;
        if (DGifGetLZCodes(&gif, &code) == GIF_ERROR || code < 0)
            break;
        if (code != clearCode)
            ++others;
        else if (!work.count(JEX_Image_Decode::csResetBytes))
            break;
    }
}

/**
 * Decodes the image just described into `picture`, made its size: its colours from its local palette or else
 * the global one, rows in interlaced order when it says so, and the transparent index fully transparent.
 * Indices past the palette are opaque black. False when the data are damaged or end early.
 */
bool ReadGifImage(GifFileType& gif, int transparent, juce::Image& picture)
{
    const GifImageDesc& description = gif.Image;
    juce::PixelARGB colours[256];
    std::fill(std::begin(colours), std::end(colours), juce::PixelARGB(255, 0, 0, 0));
    if (const ColorMapObject* palette =
            description.ColorMap != nullptr ? description.ColorMap : gif.SColorMap)
        for (int i = 0; i < std::min(palette->ColorCount, 256); ++i)
            colours[i] = juce::PixelARGB(255, palette->Colors[i].Red, palette->Colors[i].Green,
                                         palette->Colors[i].Blue);
    if (transparent >= 0)
        colours[transparent] = juce::PixelARGB(0, 0, 0, 0);

    const int width = description.Width;
    const int height = description.Height;
    juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
    if (pixels.pixelStride != 4)
        return false;
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    const auto readRow = [&](int y)
    {
        if (DGifGetLine(&gif, row.data(), width) == GIF_ERROR)
            return false;
        auto* out = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(y));
        for (int x = 0; x < width; ++x)
            out[x] = colours[row[static_cast<size_t>(x)]];
        return true;
    };
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th from 2, every 2nd
    // from 1; other rows in order.
    struct Pass
    {
        int first, step;
    };
    static const std::vector<Pass> cInterlaced{{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    static const std::vector<Pass> cInOrder{{0, 1}};
    for (const Pass& pass : description.Interlace ? cInterlaced : cInOrder)
        for (int y = pass.first; y < height; y += pass.step)
            if (!readRow(y))
                return false;
    return true;
}

} // namespace

/** giflib takes any file that starts so. */
bool JEX_Image_Decode::looksLikeGif(const juce::MemoryBlock& data)
{
    return data.getSize() >= 3 && std::memcmp(data.getData(), "GIF", 3) == 0;
}

/**
 * A GIF through giflib: its records are read up to the first image, which is the picture; nothing after it is
 * read. The logical screen and the image's size are checked before any pixel is made, and the image's table
 * resets counted (CountGifResets) and paid for before it is decoded; then the file is opened again, from its
 * start, to decode it. Invalid for a file giflib refuses, one without an image, and one cut short before its
 * first image is whole; a file that ends right after it, without the image's block terminator or the trailer,
 * gives that image, as other readers draw such files.
 */
juce::Image JEX_Image_Decode::decodeGif(const juce::MemoryBlock& data,
                                        const JEX_Image_Decode::Allowance& allowance, juce::String& why)
{
    gGifBytesRead = 0;
    gGifResets = 0;
    GifSource source{static_cast<const GifByteType*>(data.getData()), data.getSize(), 0, false};
    int transparent = -1;
    GifFile counted = OpenAtTheFirstImage(source, transparent, why);
    if (!counted)
        return {};
    const juce::int64 width = counted->Image.Width;
    const juce::int64 height = counted->Image.Height;
    juce::Image picture = JEX_Image_Decode::makePicture(width, height, allowance, why);
    if (!picture.isValid())
        return {};
    const juce::int64 share = (width * height + cPixelsPerReset - 1) / cPixelsPerReset;
    const juce::int64 ceiling = share + cResetsPerImage;
    JEX_Image_Decode::CountedWork work(allowance, share, ceiling);
    CountGifResets(*counted, source, width * height, work);
    gGifResets = work.counted();
    if (!work.settle("its image data would reset the decoder's code table more than " +
                         juce::String(ceiling) + " times",
                     why))
        return {};
    counted.reset();
    const GifFile gif = OpenAtTheFirstImage(source, transparent, why);
    return gif && ReadGifImage(*gif, transparent, picture) ? picture : juce::Image();
}

size_t JEX_Image_Decode::gifBytesRead()
{
    return gGifBytesRead;
}

juce::int64 JEX_Image_Decode::gifResets()
{
    return gGifResets;
}
