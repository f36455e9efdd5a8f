/*
 * Converts between RgbImage pictures, 0xRRGGBB per pixel, and 8-bit RGB PNG files through libpng.
 * WritePng uses the low-level write API one row at a time. ReadPng uses the simplified png_image
 * API, which converts whatever the file holds into 3 bytes per pixel. Both return false on failure
 * and, when error is non-null, put the reason there through SetError.
 */
#include "QVRHost_PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace QVRHost
{
namespace
{
struct FileCloser
{
    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
    // fclose, and the file closes on every return path.
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Callers may pass a null error to ignore the reason.
void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}
} // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string* error)
{
    // The pixel count must match exactly: a 4 x 3 picture needs 12 entries, or At would read past
    // the vector.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    {
        SetError(error, "nothing to write: the picture is empty");
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
    {
        SetError(error, "cannot open " + path + " for writing");
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // info is only attempted when png exists, so a null info covers both allocation failures.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        SetError(error, "out of memory");
        return false;
    }
    // Allocated before setjmp so that no object with a destructor comes after it; one buffer of 3
    // bytes per pixel (width 640 gives 1920) is reused for every row.
    std::vector<png_byte> row(static_cast<size_t>(image.width) * 3);
    // libpng reports failures by longjmp; nothing with a destructor is created past this point.
    if (setjmp(png_jmpbuf(png)))
    {
        // A libpng failure longjmps here with a nonzero value; both structs are freed here, and
        // File's destructor closes the file on return.
        png_destroy_write_struct(&png, &info);
        SetError(error, "cannot write " + path);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
    {
        for (int x = 0; x < image.width; ++x)
        {
            // For pixel 0x12A4FF the row gets 0x12, 0xA4, 0xFF; each cast keeps only the low 8
            // bits, so the top byte of the word is ignored.
            const uint32_t pixel = image.At(x, y);
            row[3 * x] = static_cast<png_byte>(pixel >> 16);
            row[3 * x + 1] = static_cast<png_byte>(pixel >> 8);
            row[3 * x + 2] = static_cast<png_byte>(pixel);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Bytes still buffered by stdio are pushed out here, so a failing write is reported instead of
    // success.
    if (std::fflush(file.get()) != 0)
    {
        SetError(error, "cannot write " + path);
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, RgbImage* image, std::string* error)
{
    // The simplified API needs a zeroed struct with version set before begin_read.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
    {
        SetError(error, "cannot read " + path + ": " + png.message);
        return false;
    }
    // The format is set after the header is read, so finish_read converts to packed 3-byte RGB.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
    // Row stride 0 means tightly packed rows, top to bottom, matching PNG_IMAGE_SIZE above.
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr))
    {
        SetError(error, "cannot read " + path + ": " + png.message);
        png_image_free(&png);
        return false;
    }
    // *image is written only after a successful read, so on failure it keeps its old contents.
    image->width = static_cast<int>(png.width);
    image->height = static_cast<int>(png.height);
    image->pixels.resize(static_cast<size_t>(png.width) * png.height);
    for (size_t i = 0; i < image->pixels.size(); ++i)
        image->pixels[i] = uint32_t{bytes[3 * i]} << 16 | uint32_t{bytes[3 * i + 1]} << 8 | bytes[3 * i + 2];
    return true;
}

} // namespace QVRHost
