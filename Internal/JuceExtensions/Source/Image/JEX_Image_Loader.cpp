#include "JEX_Image_Loader.h"

#include "JEX_Global.h"
#include "JEX_Resources.h"
#include "QVR_CHostServices.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <vector>

namespace
{
JEX_Global<JEX_Image_Loader>* gLoader = nullptr;

/** Picture files larger than this are not read. */
constexpr juce::int64 cMaxFileBytes = 64 * 1024 * 1024;
const char* const cTooLargeFile = "the file is larger than the 64 MiB a picture file may have";
/** Nor pictures wider or higher than this (a damaged header may claim anything). */
constexpr int cMaxSide = JEX_Resources::csMaxSide;

/**
 * Whether a picture of this size may be made: no side 0 or larger than the largest picture. For a side too
 * large, `why` says so, naming the size as `what` (a side of 0 is only a picture that cannot be decoded).
 */
bool SizeFits(juce::int64 width, juce::int64 height, juce::String& why, const char* what = "its size")
{
    if (width > cMaxSide || height > cMaxSide)
    {
        why = juce::String(what) + " " + juce::String(width) + " x " + juce::String(height) +
              " is larger than " + juce::String(cMaxSide) + " x " + juce::String(cMaxSide) + " pixels";
        return false;
    }
    return width > 0 && height > 0;
}

/** JUCE's own PNG reader claims a file by these bytes; such a file is never handed to it. */
bool LooksLikePng(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*>(data.getData());
    return data.getSize() >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

/**
 * A PNG through libpng's simplified reader into an ARGB picture (premultiplied, as JUCE keeps it). That
 * reader keeps libpng's errors inside itself and answers false, so a truncated or damaged file is only an
 * invalid picture. (JUCE's reader on the system libpng returns from its error callback, which libpng does not
 * allow.)
 */
juce::Image DecodePng(const juce::MemoryBlock& data, juce::String& why)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data.getData(), data.getSize()) == 0)
        return {};
    if (!SizeFits(png.width, png.height, why))
    {
        png_image_free(&png);
        return {};
    }
    png.format = PNG_FORMAT_BGRA;
    const auto width = static_cast<int>(png.width);
    const auto height = static_cast<int>(png.height);
    std::vector<png_byte> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const bool read = png_image_finish_read(&png, nullptr, rows.data(), width * 4, nullptr) != 0;
    png_image_free(&png);
    if (!read)
        return {};
    juce::Image picture(juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const png_byte* in = rows.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x, in += 4)
        {
            juce::PixelARGB pixel(in[3], in[2], in[1], in[0]);
            pixel.premultiply();
            *reinterpret_cast<juce::PixelARGB*>(pixels.getPixelPointer(x, y)) = pixel;
        }
    }
    return picture;
}

/** A JPEG starts with the start-of-image marker. */
bool LooksLikeJpeg(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const unsigned char*>(data.getData());
    return data.getSize() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

/** libjpeg's error manager with the jump back to the decoder: libjpeg requires its error exit not to return.
 */
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf leave;
};

[[noreturn]] void LeaveJpeg(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->leave, 1);
}

void QuietJpeg(j_common_ptr)
{
}

/**
 * The JPEG's pixels as RGB rows into `rgb`, sized here; false for a file libjpeg finds damaged, or one whose
 * size (then in `width` and `height`) is not made. Only C objects live between the jump point and the jump,
 * so an error leaves with nothing undone but the decoder's release.
 */
bool ReadJpeg(const juce::MemoryBlock& data, std::vector<unsigned char>& rgb, int& width, int& height)
{
    jpeg_decompress_struct jpeg;
    JpegErrors errors;
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = LeaveJpeg;
    errors.manager.output_message = QuietJpeg;
    if (setjmp(errors.leave) != 0)
    {
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, static_cast<const unsigned char*>(data.getData()),
                 static_cast<unsigned long>(data.getSize()));
    jpeg_read_header(&jpeg, TRUE);
    width = static_cast<int>(jpeg.image_width);
    height = static_cast<int>(jpeg.image_height);
    if (width <= 0 || height <= 0 || width > cMaxSide || height > cMaxSide)
    {
        jpeg_destroy_decompress(&jpeg);
        return false;
    }
    jpeg.out_color_space = JCS_RGB;
    jpeg_start_decompress(&jpeg);
    width = static_cast<int>(jpeg.output_width);
    height = static_cast<int>(jpeg.output_height);
    rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    while (jpeg.output_scanline < jpeg.output_height)
    {
        JSAMPROW row =
            rgb.data() + static_cast<size_t>(jpeg.output_scanline) * static_cast<size_t>(width) * 3;
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    // libjpeg decodes damaged scan data with warnings (and pads a truncated file); such a picture is not the
    // file's.
    return errors.manager.num_warnings == 0;
}

/** A JPEG through libjpeg with an error exit that leaves (JUCE's reader on the system libjpeg returns from
 * it). */
juce::Image DecodeJpeg(const juce::MemoryBlock& data, juce::String& why)
{
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    if (!ReadJpeg(data, rgb, width, height))
    {
        SizeFits(width, height, why);
        return {};
    }
    juce::Image picture(juce::Image::RGB, width, height, false);
    juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const unsigned char* in = rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
        for (int x = 0; x < width; ++x, in += 3)
            pixels.setPixelColour(x, y, juce::Colour(in[0], in[1], in[2]));
    }
    return picture;
}

/** giflib takes any file that starts so. */
bool LooksLikeGif(const juce::MemoryBlock& data)
{
    return data.getSize() >= 3 && std::memcmp(data.getData(), "GIF", 3) == 0;
}

/** giflib reads the file from memory through this. */
struct GifSource
{
    const GifByteType* bytes;
    size_t size;
    size_t at;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const size_t count = std::min(static_cast<size_t>(std::max(wanted, 0)), source->size - source->at);
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
    return static_cast<int>(count);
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
juce::Image ReadGifImage(GifFileType& gif, int transparent)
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
    juce::Image picture(juce::Image::ARGB, width, height, false);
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

/**
 * A GIF through giflib, read record by record to the trailer: the logical screen and every image's size are
 * checked before any pixel is made, the first image is the picture and the others are passed over. Invalid
 * for a file giflib refuses, one that ends early and one without an image.
 */
juce::Image DecodeGif(const juce::MemoryBlock& data, juce::String& why)
{
    GifSource source{static_cast<const GifByteType*>(data.getData()), data.getSize(), 0};
    int error = 0;
    GifFile gif(DGifOpen(&source, ReadGifBytes, &error));
    if (!gif)
        return {};
    // Only a screen too large is refused: the picture is the image's own size, and some files give a
    // screen of 0.
    if (!SizeFits(gif->SWidth, gif->SHeight, why, "its logical screen") && why.isNotEmpty())
        return {};
    juce::Image picture;
    int transparent = -1;
    for (;;)
    {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return {};
        switch (record)
        {
        case TERMINATE_RECORD_TYPE:
            return picture;
        case EXTENSION_RECORD_TYPE:
            if (!ReadGifExtension(*gif, transparent))
                return {};
            break;
        case IMAGE_DESC_RECORD_TYPE:
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR ||
                !SizeFits(gif->Image.Width, gif->Image.Height, why))
                return {};
            if (picture.isValid() ? !SkipGifImage(*gif)
                                  : !(picture = ReadGifImage(*gif, transparent)).isValid())
                return {};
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

/** The file's picture: PNGs, JPEGs and GIFs through their libraries; invalid, with `why`, when there is none.
 */
juce::Image Decode(const juce::File& file, juce::String& why)
{
    juce::MemoryBlock data;
    if (file.getSize() > cMaxFileBytes)
    {
        why = cTooLargeFile;
        return {};
    }
    if (!file.loadFileAsData(data))
    {
        why = "the file cannot be read";
        return {};
    }
    if (data.getSize() == 0)
    {
        why = "the file is empty";
        return {};
    }
    using Decoder = juce::Image (*)(const juce::MemoryBlock&, juce::String&);
    const char* format = nullptr;
    Decoder decode = nullptr;
    if (LooksLikePng(data))
        format = "PNG", decode = DecodePng;
    else if (LooksLikeJpeg(data))
        format = "JPEG", decode = DecodeJpeg;
    else if (LooksLikeGif(data))
        format = "GIF", decode = DecodeGif;
    else
    {
        why = "the file is not a PNG, JPEG or GIF picture";
        return {};
    }
    juce::Image picture = decode(data, why);
    if (!picture.isValid() && why.isEmpty())
        why = "the file cannot be decoded as a " + juce::String(format) + " picture";
    return picture;
}
/** Why `name` is found in neither the Images folder nor the resource folder: the first folder's answer that
    is more than "nothing there" (a link out, a folder, a refused name), else a missing file. */
juce::String WhyNotFound(const juce::String& name)
{
    using JEX_Resources::Lookup;
    for (const juce::File& folder : {JEX_Resources::getImagesFolder(), JEX_Resources::getResourceFolder()})
    {
        juce::File file;
        const Lookup why = JEX_Resources::lookUpResourceFile(folder, name, file);
        if (why != Lookup::missing && why != Lookup::found)
            return JEX_Resources::describe(why);
    }
    return JEX_Resources::describe(Lookup::missing);
}
} // namespace

bool JEX_Image_Loader::exists()
{
    return gLoader != nullptr;
}

juce::Image* JEX_Image_Loader::LoadImage(juce::String name, const juce::String& namedBy)
{
    if (name.isEmpty())
        return nullptr;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (auto it = loader.mPictures.find(name); it != loader.mPictures.end())
        return it->second.get();
    juce::File file;
    if (!GetImageFile(name, file))
    {
        ReportNotFound(name, namedBy);
        return nullptr;
    }
    juce::String why;
    const juce::Image decoded = Decode(file, why);
    if (!decoded.isValid())
    {
        Report("editor picture", name, namedBy, why);
        return nullptr;
    }
    auto picture =
        std::make_unique<juce::Image>(juce::Image::ARGB, decoded.getWidth(), decoded.getHeight(), true);
    {
        juce::Graphics g(*picture);
        g.drawImageAt(decoded, 0, 0);
    }
    juce::Image* raw = picture.get();
    loader.mPictures[name] = std::move(picture);
    return raw;
}

bool JEX_Image_Loader::LoadImageLater(juce::String name)
{
    if (name.isEmpty())
        return false;
    if (gLoader != nullptr && JEX_Global<JEX_Image_Loader>::get(gLoader).mPictures.count(name) != 0)
        return true;
    juce::File file;
    return GetImageFile(name, file);
}

bool JEX_Image_Loader::GetImageFile(juce::String name, juce::File& out)
{
    return JEX_Resources::findResourceFile(JEX_Resources::getImagesFolder(), name, out) ||
           JEX_Resources::findResourceFile(JEX_Resources::getResourceFolder(), name, out);
}

void JEX_Image_Loader::ReportNotFound(const juce::String& name, const juce::String& namedBy)
{
    Report("editor picture", name, namedBy, WhyNotFound(name));
}

void JEX_Image_Loader::ReportNoFrames(const juce::String& pattern, const juce::String& namedBy)
{
    Report("editor picture list", pattern, namedBy,
           "fewer than two of its numbered files are in the bundle's resources");
}

void JEX_Image_Loader::Report(const char* what, const juce::String& name, const juce::String& namedBy,
                              const juce::String& why)
{
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (!loader.mReported.insert(name).second)
        return;
    const juce::String line = juce::String(what) + " \"" + name + "\"" +
                              (namedBy.isEmpty() ? juce::String() : " (named by \"" + namedBy + "\")") +
                              " cannot be used: " + why;
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityWarning, "%s", line.toRawUTF8());
}

void JEX_Image_Loader::AddImage(juce::String name, juce::Image* picture)
{
    std::unique_ptr<juce::Image> owned(picture);
    if (!owned)
        return;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (loader.mPictures.count(name) == 0)
        loader.mPictures[name] = std::move(owned);
}
