#include "JEX_Image_Loader.h"

#include "JEX_Global.h"
#include "JEX_Resources.h"

#include <png.h>

#include <vector>

namespace
{
JEX_Global<JEX_Image_Loader>* gLoader = nullptr;

/** Picture files larger than this are not read. */
constexpr juce::int64 cMaxFileBytes = 64 * 1024 * 1024;
/** Nor pictures wider or higher than this (a damaged header may claim anything). */
constexpr png_uint_32 cMaxSide = 8192;

/** JUCE's own PNG reader claims a file by these bytes; such a file is never handed to it. */
bool LooksLikePng(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*>(data.getData());
    return data.getSize() >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

/**
 * A PNG through libpng's simplified reader into an ARGB picture (premultiplied, as JUCE keeps it). That reader
 * keeps libpng's errors inside itself and answers false, so a truncated or damaged file is only an invalid
 * picture. (JUCE's reader on the system libpng returns from its error callback, which libpng does not allow.)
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

/** The file's picture: PNGs as above, JPEG and GIF through JUCE's readers; invalid when it cannot be decoded. */
juce::Image Decode(const juce::File& file)
{
    juce::MemoryBlock data;
    if (file.getSize() > cMaxFileBytes || !file.loadFileAsData(data) || data.getSize() == 0)
        return {};
    if (LooksLikePng(data))
        return DecodePng(data);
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
    juce::File file;
    if (JEX_Resources::resolveInside(JEX_Resources::getImagesFolder(), name, file) && file.existsAsFile())
    {
        out = file;
        return true;
    }
    if (JEX_Resources::resolveInside(JEX_Resources::getResourceFolder(), name, file) && file.existsAsFile())
    {
        out = file;
        return true;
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
