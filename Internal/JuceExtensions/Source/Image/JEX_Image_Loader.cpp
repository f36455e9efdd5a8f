#include "JEX_Image_Loader.h"

#include "JEX_Global.h"
#include "JEX_Resources.h"

#include <png.h>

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
/** Nor pictures wider or higher than this (a damaged header may claim anything). */
constexpr png_uint_32 cMaxSide = JEX_Resources::csMaxSide;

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
juce::Image DecodePng(const juce::MemoryBlock& data)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&png, data.getData(), data.getSize()) == 0)
        return {};
    if (png.width == 0 || png.height == 0 || png.width > cMaxSide || png.height > cMaxSide)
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
 * The JPEG's pixels as RGB rows into `rgb`, sized here; false for a file libjpeg finds damaged. Only C
 * objects live between the jump point and the jump, so an error leaves with nothing undone but the decoder's
 * release.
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
    if (jpeg.image_width == 0 || jpeg.image_height == 0 || jpeg.image_width > cMaxSide ||
        jpeg.image_height > cMaxSide)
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
juce::Image DecodeJpeg(const juce::MemoryBlock& data)
{
    std::vector<unsigned char> rgb;
    int width = 0;
    int height = 0;
    if (!ReadJpeg(data, rgb, width, height))
        return {};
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

/** The file's picture: PNGs and JPEGs as above, GIF through JUCE's reader; invalid when it cannot be decoded.
 */
juce::Image Decode(const juce::File& file)
{
    juce::MemoryBlock data;
    if (file.getSize() > cMaxFileBytes || !file.loadFileAsData(data) || data.getSize() == 0)
        return {};
    if (LooksLikePng(data))
        return DecodePng(data);
    if (LooksLikeJpeg(data))
        return DecodeJpeg(data);
    const bool gif = data.getSize() >= 4 && std::memcmp(data.getData(), "GIF8", 4) == 0;
    if (gif && !JEX_Image_Loader::GifPictureFits(data.getData(), data.getSize()))
        return {};
    return juce::ImageFileFormat::loadFrom(data.getData(), data.getSize());
}
} // namespace

bool JEX_Image_Loader::exists()
{
    return gLoader != nullptr;
}

juce::Image* JEX_Image_Loader::LoadImage(juce::String name)
{
    if (name.isEmpty())
        return nullptr;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (auto it = loader.mPictures.find(name); it != loader.mPictures.end())
        return it->second.get();
    juce::File file;
    if (!GetImageFile(name, file))
        return nullptr;
    const juce::Image decoded = Decode(file);
    if (!decoded.isValid())
        return nullptr;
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

bool JEX_Image_Loader::GifPictureFits(const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto palette = [](unsigned char flags)
    { return (flags & 0x80) != 0 ? 3u * (2u << (flags & 7)) : 0u; };
    size_t at = 13; // header and logical screen descriptor
    if (size < at)
        return false;
    at += palette(bytes[10]);
    while (at < size)
    {
        const unsigned char block = bytes[at++];
        if (block == ',')
        {
            if (at + 9 > size)
                return false;
            const unsigned width = bytes[at + 4] | (bytes[at + 5] << 8);
            const unsigned height = bytes[at + 6] | (bytes[at + 7] << 8);
            return width <= cMaxSide && height <= cMaxSide;
        }
        if (block == ';')
            return true; // the trailer: no picture at all
        if (block != '!' || at >= size)
            continue; // the reader passes over anything else
        ++at;         // the extension's label, then its sub-blocks up to an empty one
        while (at < size && bytes[at] != 0)
            at += 1u + bytes[at];
        ++at;
    }
    return false;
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
