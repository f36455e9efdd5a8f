#include "JEX_Image_Loader.h"

#include "JEX_Global.h"
#include "JEX_Image_Png.h"
#include "JEX_NumberedFiles.h"
#include "JEX_Resources.h"
#include "JEX_XML.h"
#include "QVR_CHostServices.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>
#include <optional>
#include <tuple>
#include <vector>

namespace
{
JEX_Global<JEX_Image_Loader>* gLoader = nullptr;
int gDecodes = 0;
int gJpegScansRead = 0;
double gJpegPasses = 0;

/** The account the decode in progress charges, the bytes of the file it reads, and whether the account was
    charged or refused the picture. */
struct Charge
{
    JEX_Decode_Account* account = nullptr;
    juce::int64 fileBytes = 0;
    bool charged = false;
    bool refused = false;
};
Charge* gCharge = nullptr;

/** The account images read or named now charge (JEX_Decode_Account::Charging). */
std::shared_ptr<JEX_Decode_Account>& CurrentAccount()
{
    static std::shared_ptr<JEX_Decode_Account> current;
    return current;
}

/** Picture files larger than this are not read. */
constexpr juce::int64 cMaxFileBytes = 64 * 1024 * 1024;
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
        why = JEX_Resources::describeSizePastMax(what, width, height);
        return false;
    }
    return width > 0 && height > 0;
}

/**
 * The ARGB picture a decoder writes into, made only when its size fits, the cache's total has room for it
 * (`bytesLeft`) and the decode's account pays for it (its pixels, or the file's bytes when they are more, are
 * spent whatever the decode then gives); otherwise invalid, with `why` (empty for a side of 0). Nothing of it
 * is cleared: the decoder writes every pixel.
 */
juce::Image MakePicture(juce::int64 width, juce::int64 height, juce::int64 bytesLeft, juce::String& why)
{
    if (!SizeFits(width, height, why))
        return {};
    if (width * height * 4 > bytesLeft)
    {
        why = "decoding it would take the editor's pictures past their " +
              juce::String(JEX_Image_Loader::csMaxPictureBytes / (1024 * 1024)) + " MiB";
        return {};
    }
    if (gCharge != nullptr && gCharge->account != nullptr)
    {
        if (!gCharge->account->spend(std::max(width * height * 4, gCharge->fileBytes)))
        {
            gCharge->refused = true;
            why = gCharge->account->describeSpent();
            return {};
        }
        gCharge->charged = true;
    }
    return juce::Image(juce::Image::ARGB, static_cast<int>(width), static_cast<int>(height), false);
}

// JUCE keeps an ARGB pixel as a 32-bit word with alpha in its top byte; on a little-endian machine its bytes
// are B, G, R, A, the order libpng and libjpeg are asked to write.
#if !JUCE_LITTLE_ENDIAN
#error "pictures are decoded straight into JUCE's pixels in B, G, R, A order"
#endif

/** JUCE's own PNG reader claims a file by these bytes; such a file is never handed to it. */
bool LooksLikePng(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*>(data.getData());
    return data.getSize() >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

/**
 * A PNG through libpng's simplified reader, straight into the ARGB picture's rows, premultiplied in place (as
 * JUCE keeps pixels). That reader keeps libpng's errors inside itself and answers false, so a truncated or
 * damaged file is only an invalid picture. (JUCE's reader on the system libpng returns from its error
 * callback, which libpng does not allow.) It reads only the chunks that make the pixels and the image data
 * up to the last row (it would inflate every text chunk, and image data to their end); and 16-bit samples
 * without gAMA or sRGB are taken as the display's, as 8-bit ones are, not as linear light.
 */
juce::Image DecodePng(const juce::MemoryBlock& data, juce::int64 bytesLeft, juce::String& why)
{
    const JEX_Image_Png::PixelStream stream(data);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (stream.file() == nullptr || png_image_begin_read_from_stdio(&png, stream.file()) == 0)
        return {};
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // The file's own format: without an alpha channel or a transparent colour every pixel is opaque.
    const bool opaque = (png.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    juce::Image picture = MakePicture(png.width, png.height, bytesLeft, why);
    if (!picture.isValid())
    {
        png_image_free(&png);
        return {};
    }
    png.format = PNG_FORMAT_BGRA;
    bool read = false;
    {
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readWrite);
        // The row stride counts components, here bytes.
        read = pixels.pixelStride == 4 &&
               png_image_finish_read(&png, nullptr, pixels.data, pixels.lineStride, nullptr) != 0;
        for (int y = 0; read && !opaque && y < pixels.height; ++y)
        {
            auto* row = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(y));
            for (int x = 0; x < pixels.width; ++x)
                row[x].premultiply();
        }
    }
    png_image_free(&png);
    return read ? picture : juce::Image();
}

/** A JPEG starts with the start-of-image marker. */
bool LooksLikeJpeg(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const unsigned char*>(data.getData());
    return data.getSize() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

/**
 * More scans than a JPEG file may have. A progressive file has some ten, and one refined to the last bit of
 * every coefficient of each of three components some two thousand; the work of the scans is bounded below,
 * which refuses a file of many scans long before this. libjpeg's progress monitor, called before each step
 * of input, sees the scan being read.
 */
constexpr int cMaxJpegScans = 1000;

/**
 * How many times a file's scans may pass over its blocks: each scan, as its header is read, counts the
 * blocks it covers (one component's blocks, or for several components interleaved their MCUs' blocks), and
 * a file whose count passes this many passes over the picture (PassBlocks) is refused there, before that
 * scan's data are decoded. libjpeg's simple progression, what its tools write as progressive, makes about 5.3
 * passes in YCbCr 4:2:0, 4.7 in 4:4:4, and 6 in grey or for three components of another colour space; a
 * sequential file makes 1. So the largest picture decodes in at most 8 / 5.3 of the scan work of an ordinary
 * progressive file of its size, however its scans are arranged (measured on the Release build: an editor
 * whose account is spent on such files, 8192 x 8192 and 4096 x 4096, opens in 1.5 times the time of one
 * ordinary progressive 8192 x 8192 file of the same content).
 */
constexpr juce::int64 cMaxJpegPasses = 8;

/**
 * The working memory libjpeg may take for a file of many scans (progressive, or sequential with its
 * components in scans of their own): it keeps every coefficient of the picture, 2 bytes each, until the last
 * scan. An 8192 x 8192 picture takes 128 MiB in grey, 192 MiB in the usual YCbCr 4:2:0 and 384 MiB in 4:4:4;
 * the last is refused. A file of one scan needs only a few rows. This build of libjpeg has no backing store,
 * so a file that needs more fails with JERR_NO_BACKING_STORE before any pixel is decoded.
 */
constexpr long cMaxJpegWorkingBytes = 256L * 1024 * 1024;

/**
 * A decompressor with its error manager and the jump back to the decoder: libjpeg requires its error exit
 * not to return. Its warnings (damaged scan data, a scan that repeats or breaks the progression, a file cut
 * short and padded) leave through the same exit at once: such a picture is not the file's, and decoding on
 * could take long. The text of the error or warning that left is kept.
 */
struct JpegDecoder
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf leave;
    bool tooManyScans;
    bool tooMuchWork;
    juce::int64 blocks; ///< one pass over the picture (PassBlocks)
    juce::int64 work;   ///< the blocks of the scans counted so far
    int countedScan;    ///< the last scan counted
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void LeaveJpeg(j_common_ptr info)
{
    std::longjmp(static_cast<JpegDecoder*>(info->client_data)->leave, 1);
}

/** libjpeg's error exit: keeps its message and leaves. */
[[noreturn]] void FailJpeg(j_common_ptr info)
{
    auto* decoder = static_cast<JpegDecoder*>(info->client_data);
    if (decoder->message[0] == '\0')
        (*info->err->format_message)(info, decoder->message);
    LeaveJpeg(info);
}

/** Level -1 is a warning, which fails the decode; the others are trace messages, ignored. */
void WarnJpeg(j_common_ptr info, int level)
{
    if (level < 0)
        FailJpeg(info);
}

void QuietJpeg(j_common_ptr)
{
}

/** The blocks of an interleaved scan of these components: the picture's MCUs (the last row and column padded
    to whole MCUs) times the blocks each component has in one. */
juce::int64 InterleavedBlocks(const jpeg_decompress_struct& info,
                              const jpeg_component_info* const* components, int count)
{
    juce::int64 perMcu = 0;
    for (int i = 0; i < count; ++i)
        if (components[i] != nullptr)
            perMcu += components[i]->h_samp_factor * components[i]->v_samp_factor;
    const juce::int64 mcuWidth = juce::int64{info.max_h_samp_factor} * DCTSIZE;
    const juce::int64 mcuHeight = juce::int64{info.max_v_samp_factor} * DCTSIZE;
    if (mcuWidth <= 0 || mcuHeight <= 0)
        return 0;
    return (info.image_width + mcuWidth - 1) / mcuWidth * ((info.image_height + mcuHeight - 1) / mcuHeight) *
           perMcu;
}

/** The blocks the scan whose header was read last covers. */
juce::int64 ScanBlocks(const jpeg_decompress_struct& info)
{
    if (info.comps_in_scan == 1 && info.cur_comp_info[0] != nullptr)
        return juce::int64{info.cur_comp_info[0]->width_in_blocks} * info.cur_comp_info[0]->height_in_blocks;
    return InterleavedBlocks(info, info.cur_comp_info, std::min(info.comps_in_scan, MAX_COMPS_IN_SCAN));
}

/** One pass over the picture: all its components' blocks, or, where that is more (a small picture padded to
    whole MCUs), the blocks of one interleaved scan of them all, so such a scan never counts as more than one
    pass. */
juce::int64 PassBlocks(const jpeg_decompress_struct& info)
{
    juce::int64 blocks = 0;
    const jpeg_component_info* all[MAX_COMPONENTS] = {};
    const int count = std::min(info.num_components, MAX_COMPONENTS);
    for (int i = 0; i < count; ++i)
    {
        all[i] = &info.comp_info[i];
        blocks += juce::int64{info.comp_info[i].width_in_blocks} * info.comp_info[i].height_in_blocks;
    }
    return std::max(blocks, InterleavedBlocks(info, all, count));
}

/** Counts the scans read and their work; leaves past either limit. */
void CountJpegScans(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* decoder = static_cast<JpegDecoder*>(info->client_data);
    gJpegScansRead = std::max(gJpegScansRead, info->input_scan_number);
    if (info->input_scan_number > cMaxJpegScans)
    {
        decoder->tooManyScans = true;
        LeaveJpeg(common);
    }
    if (info->input_scan_number == decoder->countedScan)
        return;
    decoder->countedScan = info->input_scan_number;
    decoder->work += ScanBlocks(*info);
    gJpegPasses = decoder->blocks > 0 ? static_cast<double>(decoder->work) / decoder->blocks : 0;
    if (decoder->work > cMaxJpegPasses * decoder->blocks)
    {
        decoder->tooMuchWork = true;
        LeaveJpeg(common);
    }
}

// Only C objects live between each jump point below and a jump to it, so an error leaves with nothing undone
// but the decompressor's release, which the caller does.

/** Reads the file's header; false for a file libjpeg refuses. */
bool ReadJpegHeader(JpegDecoder& decoder, const juce::MemoryBlock& data)
{
    if (setjmp(decoder.leave) != 0)
        return false;
    jpeg_create_decompress(&decoder.info);
    decoder.info.mem->max_memory_to_use = cMaxJpegWorkingBytes;
    decoder.info.progress = &decoder.progress;
    jpeg_mem_src(&decoder.info, static_cast<const unsigned char*>(data.getData()),
                 static_cast<unsigned long>(data.getSize()));
    jpeg_read_header(&decoder.info, TRUE);
    decoder.blocks = PassBlocks(decoder.info);
    return true;
}

/** Decodes the pixels as B, G, R, A rows (A opaque) into `pixels`, `width` x `height` with rows `stride`
    bytes apart; false for a file libjpeg finds damaged. */
bool ReadJpegPixels(JpegDecoder& decoder, unsigned char* pixels, int width, int height, int stride)
{
    if (setjmp(decoder.leave) != 0)
        return false;
    decoder.info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&decoder.info);
    if (decoder.info.output_width != static_cast<JDIMENSION>(width) ||
        decoder.info.output_height != static_cast<JDIMENSION>(height) || decoder.info.output_components != 4)
        return false;
    while (decoder.info.output_scanline < decoder.info.output_height)
    {
        JSAMPROW row =
            pixels + static_cast<size_t>(decoder.info.output_scanline) * static_cast<size_t>(stride);
        jpeg_read_scanlines(&decoder.info, &row, 1);
    }
    jpeg_finish_decompress(&decoder.info);
    return true;
}

/** A JPEG through libjpeg, row by row into the ARGB picture, with an error exit that leaves (JUCE's reader on
    the system libjpeg returns from it). libjpeg does not turn CMYK into RGB, so such a file is refused. A
   file libjpeg refuses is traced with its message. */
juce::Image DecodeJpeg(const juce::MemoryBlock& data, juce::int64 bytesLeft, juce::String& why)
{
    JpegDecoder decoder{};
    decoder.info.err = jpeg_std_error(&decoder.errors);
    decoder.errors.error_exit = FailJpeg;
    decoder.errors.emit_message = WarnJpeg;
    decoder.errors.output_message = QuietJpeg;
    decoder.progress.progress_monitor = CountJpegScans;
    gJpegScansRead = 0;
    gJpegPasses = 0;
    decoder.info.client_data = &decoder;
    juce::Image picture;
    if (ReadJpegHeader(decoder, data))
    {
        if (decoder.info.jpeg_color_space == JCS_CMYK || decoder.info.jpeg_color_space == JCS_YCCK)
            why = "the file is a CMYK JPEG, which is not supported";
        else
            picture = MakePicture(decoder.info.image_width, decoder.info.image_height, bytesLeft, why);
    }
    bool read = false;
    if (picture.isValid())
    {
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        read = pixels.pixelStride == 4 &&
               ReadJpegPixels(decoder, pixels.data, pixels.width, pixels.height, pixels.lineStride);
    }
    if (decoder.tooManyScans)
        why = "the file has more than " + juce::String(cMaxJpegScans) + " scans";
    else if (decoder.tooMuchWork)
        why = "its scans would pass over the picture more than " + juce::String(cMaxJpegPasses) + " times";
    else if (!read && decoder.errors.msg_code == JERR_NO_BACKING_STORE)
        why = "decoding it would take more than " + juce::String(cMaxJpegWorkingBytes / (1024 * 1024)) +
              " MiB of working memory";
    else if (!read && decoder.errors.msg_code == JERR_OUT_OF_MEMORY)
        why = "there was not enough memory to decode it";
    else if (!read && why.isEmpty() && decoder.message[0] != '\0')
        why = "the file cannot be decoded as a JPEG picture: " + juce::String::fromUTF8(decoder.message);
    jpeg_destroy_decompress(&decoder.info);
    return read ? picture : juce::Image();
}

/** giflib takes any file that starts so. */
bool LooksLikeGif(const juce::MemoryBlock& data)
{
    return data.getSize() >= 3 && std::memcmp(data.getData(), "GIF", 3) == 0;
}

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
juce::Image ReadGifImage(GifFileType& gif, int transparent, juce::int64 bytesLeft, juce::String& why)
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
    juce::Image picture = MakePicture(width, height, bytesLeft, why);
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

/**
 * A GIF through giflib, read record by record to the trailer: the logical screen and every image's size are
 * checked before any pixel is made, the first image is the picture and the others are passed over. Invalid
 * for a file giflib refuses, one without an image, and one cut short; but a file that ends right after its
 * first image is whole, without the image's block terminator or the trailer, gives that image, as other
 * readers draw such files.
 */
juce::Image DecodeGif(const juce::MemoryBlock& data, juce::int64 bytesLeft, juce::String& why)
{
    GifSource source{static_cast<const GifByteType*>(data.getData()), data.getSize(), 0, false, false};
    int error = 0;
    GifFile gif(DGifOpen(&source, ReadGifBytes, &error));
    if (!gif)
        return {};
    // Only a screen too large is refused: the picture is the image's own size, and some files give a
    // screen of 0.
    if (!SizeFits(gif->SWidth, gif->SHeight, why, "its logical screen") && why.isNotEmpty())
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
            if (!SizeFits(gif->Image.Width, gif->Image.Height, why))
                return {};
            if (picture.isValid())
            {
                if (!SkipGifImage(*gif))
                    return fail();
            }
            else
            {
                source.terminator = GifDataEndWithTheFile(source);
                picture = ReadGifImage(*gif, transparent, bytesLeft, why);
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

/** The file's picture: PNGs, JPEGs and GIFs through their libraries, each straight into the ARGB picture
   kept, of at most `bytesLeft` bytes of pixels; invalid, with `why`, when there is none. */
juce::Image Decode(const juce::File& file, juce::int64 bytesLeft, juce::String& why)
{
    juce::MemoryBlock data;
    if (file.getSize() > cMaxFileBytes)
    {
        why = JEX_Resources::describeTooLarge(cMaxFileBytes, "picture");
        return {};
    }
    if (!file.loadFileAsData(data))
    {
        why = JEX_Resources::describeUnreadable();
        return {};
    }
    if (data.getSize() == 0)
    {
        why = JEX_Resources::describeEmpty();
        return {};
    }
    using Decoder = juce::Image (*)(const juce::MemoryBlock&, juce::int64, juce::String&);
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
    juce::Image picture = decode(data, bytesLeft, why);
    if (!picture.isValid() && why.isEmpty())
        why = "the file cannot be decoded as a " + juce::String(format) + " picture";
    return picture;
}

} // namespace

bool JEX_Image_Loader::ByIdentityAndVersion::operator()(const JEX_Resources::FileIdentity& a,
                                                        const JEX_Resources::FileIdentity& b) const
{
    return std::tie(a.device, a.inode, a.size, a.modifiedNs) <
           std::tie(b.device, b.inode, b.size, b.modifiedNs);
}

bool JEX_Image_Loader::exists()
{
    return gLoader != nullptr;
}

int JEX_Image_Loader::decodes()
{
    return gDecodes;
}

int JEX_Image_Loader::jpegScansRead()
{
    return gJpegScansRead;
}

double JEX_Image_Loader::jpegPasses()
{
    return gJpegPasses;
}

juce::Image* JEX_Image_Loader::LoadImage(juce::String name, const juce::String& namedBy,
                                         JEX_Decode_Account* account)
{
    if (name.isEmpty())
        return nullptr;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (auto it = loader.mPictures.find(name); it != loader.mPictures.end())
        return it->second;
    juce::File file;
    if (!FindImageFile(name, namedBy, file))
        return nullptr;
    JEX_Resources::FileIdentity identity;
    if (!JEX_Resources::identify(file, identity))
    {
        Report("editor picture", name, namedBy, JEX_Resources::describeUnreadable());
        return nullptr;
    }
    // Another name of a file decoded already.
    if (auto it = loader.mDecoded.find(identity); it != loader.mDecoded.end())
        return loader.mPictures[name] = it->second.get();
    // A file that gave no picture, unchanged since.
    if (auto it = loader.mFailed.find(identity);
        it != loader.mFailed.end() && it->second.file.isUnchanged(identity))
    {
        Report("editor picture", name, namedBy, it->second.why);
        return nullptr;
    }
    if (account == nullptr)
        account = CurrentAccount().get();
    if (account == nullptr)
    {
        if (!loader.mAccount)
            loader.mAccount = std::make_shared<JEX_Decode_Account>();
        account = loader.mAccount.get();
    }
    // A file this account had no room for, unchanged since. Reading the file is work too: a file (that is
    // not too large to be read) whose bytes the account cannot pay for is not read.
    const juce::int64 fileBytes = identity.size <= cMaxFileBytes ? identity.size : 0;
    if (account->mRefused.count(identity) != 0 || !account->canSpend(fileBytes))
    {
        account->mRefused.insert(identity);
        Report("editor picture", name, namedBy, account->describeSpent());
        return nullptr;
    }
    ++gDecodes;
    juce::String why;
    Charge charge{account, fileBytes};
    const juce::ScopedValueSetter<Charge*> charging(gCharge, &charge);
    const juce::Image decoded = Decode(file, csMaxPictureBytes - loader.mBytes, why);
    // A file read but not charged for its picture (it failed before, or the account refused the picture)
    // has cost its reading, which the account had room for.
    if (!charge.charged)
        account->spend(fileBytes);
    if (charge.refused)
    {
        account->mRefused.insert(identity);
        Report("editor picture", name, namedBy, why);
        return nullptr;
    }
    if (!decoded.isValid())
    {
        loader.mFailed[identity] = {identity, why};
        Report("editor picture", name, namedBy, why);
        return nullptr;
    }
    loader.mFailed.erase(identity);
    loader.mBytes += juce::int64{decoded.getWidth()} * decoded.getHeight() * 4;
    std::unique_ptr<juce::Image>& picture = loader.mDecoded[identity];
    picture = std::make_unique<juce::Image>(decoded);
    return loader.mPictures[name] = picture.get();
}

namespace
{
int gLookups = 0;

/** Where `name` is: the Images folder's file, else the resource folder's; when neither has it, the first
    folder's answer that is more than "nothing there" (a link out, a folder, a refused name), else missing. */
JEX_Resources::Lookup LookUpImageFile(const juce::String& name, juce::File& out)
{
    using JEX_Resources::Lookup;
    ++gLookups;
    Lookup why = Lookup::missing;
    for (const juce::File& folder : {JEX_Resources::getImagesFolder(), JEX_Resources::getResourceFolder()})
    {
        const Lookup answer = JEX_Resources::lookUpResourceFile(folder, name, out);
        if (answer == Lookup::found)
            return answer;
        if (why == Lookup::missing)
            why = answer;
    }
    return why;
}

/** Whether `name` is found, for lookups that need only the answer. */
JEX_Resources::Lookup LookUpImageName(const juce::String& name)
{
    juce::File file;
    return LookUpImageFile(name, file);
}
} // namespace

bool JEX_Image_Loader::FindImageFile(const juce::String& name, const juce::String& namedBy, juce::File& out)
{
    using JEX_Resources::Lookup;
    // Within a reading the name is looked up once, against the reading's lookups, and its answer remembered.
    bool lookedUp = false;
    const auto lookUpHere = [&](const juce::String& n)
    {
        lookedUp = true;
        return LookUpImageFile(n, out);
    };
    std::optional<Lookup> answer = JEX_XML::lookUpPicture(name, lookUpHere);
    // Past the reading's budget its own line has told why.
    if (!answer)
        return false;
    // A lookup made here gave the file; a found answer remembered from before did not, so it is looked up.
    if (*answer == Lookup::found && !lookedUp)
        answer = LookUpImageFile(name, out);
    if (*answer == Lookup::found)
        return true;
    Report("editor picture", name, namedBy, JEX_Resources::describe(*answer));
    return false;
}

int JEX_Image_Loader::lookups()
{
    return gLookups;
}

bool JEX_Image_Loader::LoadImageLater(juce::String name)
{
    if (name.isEmpty())
        return false;
    if (gLoader != nullptr && JEX_Global<JEX_Image_Loader>::get(gLoader).mPictures.count(name) != 0)
        return true;
    return JEX_XML::lookUpPicture(name, LookUpImageName) == JEX_Resources::Lookup::found;
}

bool JEX_Image_Loader::GetImageFile(juce::String name, juce::File& out)
{
    juce::File file;
    if (LookUpImageFile(name, file) != JEX_Resources::Lookup::found)
        return false;
    out = file;
    return true;
}

void JEX_Image_Loader::ReportNotFound(const juce::String& name, const juce::String& namedBy)
{
    juce::File file;
    FindImageFile(name, namedBy, file);
}

void JEX_Image_Loader::ReportNoFrames(const juce::String& pattern, const juce::String& namedBy,
                                      std::vector<int> searched)
{
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (loader.mReported.count(pattern) != 0)
        return;
    const JEX_NumberedFiles frames(pattern);
    std::sort(searched.begin(), searched.end());
    searched.erase(std::unique(searched.begin(), searched.end()), searched.end());
    for (const int i : searched)
    {
        // The search's own answers, remembered by the reading: no name is looked up twice in it.
        const juce::String name = frames.expand(i);
        const std::optional<JEX_Resources::Lookup> why = JEX_XML::lookUpPicture(name, LookUpImageName);
        if (!why)
            return;
        if (*why != JEX_Resources::Lookup::found && *why != JEX_Resources::Lookup::missing)
        {
            Report("editor picture list", pattern, namedBy,
                   "its numbered file \"" + name + "\": " + JEX_Resources::describe(*why));
            return;
        }
    }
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
    {
        loader.mPictures[name] = owned.get();
        loader.mAdded.push_back(std::move(owned));
    }
}

bool JEX_Decode_Account::spend(juce::int64 bytes)
{
    if (!canSpend(bytes))
        return false;
    mSpent += bytes;
    return true;
}

juce::String JEX_Decode_Account::describeSpent() const
{
    constexpr juce::int64 cMiB = 1024 * 1024;
    const juce::String total =
        mTotal % cMiB == 0 ? juce::String(mTotal / cMiB) + " MiB" : juce::String(mTotal) + " bytes";
    return "decoding it would take the pictures its editor decodes past " + total;
}

JEX_Decode_Account::Charging::Charging(std::shared_ptr<JEX_Decode_Account> account)
    : mPrevious(CurrentAccount())
{
    if (account)
        CurrentAccount() = std::move(account);
}

JEX_Decode_Account::Charging::~Charging()
{
    CurrentAccount() = std::move(mPrevious);
}

std::shared_ptr<JEX_Decode_Account> JEX_Decode_Account::current()
{
    return CurrentAccount();
}
