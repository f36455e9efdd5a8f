#include "JEX_Image_Decode.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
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
    bool ranOut; ///< a read wanted more than the file holds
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
    source->ranOut = source->ranOut || static_cast<int>(count) < wanted;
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
 * The image just described, decoded: its own size (its place on the logical screen is not kept), its colours
 * from its local palette or else the global one, rows in interlaced order when it says so, and the
 * transparent index fully transparent. Indices past the palette are opaque black. Invalid when the data are
 * damaged or end early.
 */
juce::Image ReadGifImage(GifFileType& gif, int transparent, const JEX_Image_Decode::Allowance& allowance,
                         juce::String& why)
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
    juce::Image picture = JEX_Image_Decode::makePicture(width, height, allowance, why);
    if (!picture.isValid())
        return {};
    juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
    std::vector<GifPixelType> row(static_cast<size_t>(width));
    const auto readRow = [&](int y)
    {
        if (DGifGetLine(&gif, row.data(), width) == GIF_ERROR)
            return false;
        for (int x = 0; x < width; ++x)
            *reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y)) =
                colours[row[static_cast<size_t>(x)]];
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
                return {};
    return picture;
}

/** Passes over the data of the image just described. */
bool SkipGifImage(GifFileType& gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(&gif, &codeSize, &block) == GIF_ERROR)
        return false;
    while (block != nullptr)
        if (DGifGetCodeNext(&gif, &block) == GIF_ERROR)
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
 * A GIF through giflib, read record by record to the trailer: the logical screen and every image's size are
 * checked before any pixel is made, the first image is the picture and the others are passed over. Invalid
 * for a file giflib refuses, one without an image, and one cut short; but a file that ends right after its
 * first image is whole, without the image's block terminator or the trailer, gives that image, as other
 * readers draw such files.
 */
juce::Image JEX_Image_Decode::decodeGif(const juce::MemoryBlock& data,
                                        const JEX_Image_Decode::Allowance& allowance, juce::String& why)
{
    GifSource source{static_cast<const GifByteType*>(data.getData()), data.getSize(), 0, false, false};
    int error = 0;
    GifFile gif(DGifOpen(&source, ReadGifBytes, &error));
    if (!gif)
        return {};
    // Only a screen too large is refused: the picture is the image's own size, and some files give a
    // screen of 0.
    if (!JEX_Image_Decode::sizeFits(gif->SWidth, gif->SHeight, why, "its logical screen") && why.isNotEmpty())
        return {};
    juce::Image picture;
    size_t pictureEnd = 0; ///< where the first image's data end in the file
    // A fault: the picture when the file ended right after it, else none.
    const auto fail = [&]
    { return picture.isValid() && source.ranOut && pictureEnd == source.size ? picture : juce::Image(); };
    int transparent = -1;
    for (;;)
    {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return fail();
        switch (record)
        {
        case TERMINATE_RECORD_TYPE:
            return picture;
        case EXTENSION_RECORD_TYPE:
            if (!ReadGifExtension(*gif, transparent))
                return fail();
            break;
        case IMAGE_DESC_RECORD_TYPE:
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
                return fail();
            if (!JEX_Image_Decode::sizeFits(gif->Image.Width, gif->Image.Height, why))
                return {};
            if (picture.isValid())
            {
                if (!SkipGifImage(*gif))
                    return fail();
            }
            else
            {
                source.terminator = GifDataEndWithTheFile(source);
                picture = ReadGifImage(*gif, transparent, allowance, why);
                source.terminator = false;
                pictureEnd = source.at;
                if (!picture.isValid())
                    return {};
            }
            transparent = -1;
            // giflib keeps a record of every image described; none is needed once it is read, and a file
            // of many tiny images would otherwise grow it without bound.
            GifFreeSavedImages(gif.get());
            gif->ImageCount = 0;
            break;
        default:
            return {};
        }
    }
}
