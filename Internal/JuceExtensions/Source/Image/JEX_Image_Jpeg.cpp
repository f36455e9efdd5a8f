#include "JEX_Image_Decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>
#include <jerror.h>

namespace
{
int gJpegScansRead = 0;
double gJpegPasses = 0;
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
 * How many times the scans of an arithmetic-coded file may pass over its blocks, counted as above. libjpeg
 * takes longer over an arithmetic-coded block than over a Huffman-coded one, the more so the more
 * coefficients a block holds: 2.1 to 3.5 times as long in progressive files, 3 to 9 times in sequential ones,
 * whose Huffman-coded blocks take libjpeg's fast path (measured on the Release build, 8192 x 8192 pictures).
 * libjpeg's tools write arithmetic-coded progressive files with the progressions above, up to 6 passes, so
 * these must decode, and no more do; no file is refused for its coding. The dearest files measured, 8192 x
 * 8192 arithmetic-coded of 59 to 65 MB, near the 64 MiB a file may have (progressive and sequential in 4:2:0
 * at quality 97 and 98, sequential in 4:4:4 at 87): an editor showing one opens in 8.3 to 9.2 s, 3.5 to 3.9
 * times as long as with an ordinary progressive 8192 x 8192 file of noise (37 MB).
 */
constexpr juce::int64 cMaxArithmeticJpegPasses = 6;

/**
 * The working memory libjpeg may take for a file of many scans (progressive, or sequential with its
 * components in scans of their own): it keeps every coefficient of the picture, 2 bytes each, until the last
 * scan. An 8192 x 8192 picture takes 128 MiB in grey, 192 MiB in the usual YCbCr 4:2:0 and 384 MiB in 4:4:4;
 * the last is refused. A file of one scan needs only a few rows. It may take less: no more than what a
 * decode may hold at once leaves after the picture and the file (JEX_Image_Loader::csMaxHeldBytes). This
 * build of libjpeg has no backing store, so a file that needs more fails with JERR_NO_BACKING_STORE before
 * any pixel is decoded.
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

/** How many times the file's scans may pass over its blocks, by how they are coded. */
juce::int64 MaxJpegPasses(const jpeg_decompress_struct& info)
{
    return info.arith_code ? cMaxArithmeticJpegPasses : cMaxJpegPasses;
}

/** The bytes of the coefficients libjpeg keeps for a file of many scans: each component's blocks, rounded up
    to whole MCUs, 64 coefficients of 2 bytes each. */
juce::int64 CoefficientBytes(const jpeg_decompress_struct& info)
{
    const auto roundUp = [](juce::int64 value, juce::int64 step) { return (value + step - 1) / step * step; };
    juce::int64 bytes = 0;
    for (int i = 0; i < std::min(info.num_components, MAX_COMPONENTS); ++i)
    {
        const jpeg_component_info& component = info.comp_info[i];
        bytes += roundUp(component.width_in_blocks, std::max(component.h_samp_factor, 1)) *
                 roundUp(component.height_in_blocks, std::max(component.v_samp_factor, 1)) *
                 static_cast<juce::int64>(sizeof(JBLOCK));
    }
    return bytes;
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
    if (decoder->work > MaxJpegPasses(*info) * decoder->blocks)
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

} // namespace

/** A JPEG starts with the start-of-image marker. */
bool JEX_Image_Decode::looksLikeJpeg(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const unsigned char*>(data.getData());
    return data.getSize() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8;
}

/** A JPEG through libjpeg, row by row into the ARGB picture, with an error exit that leaves (JUCE's reader on
    the system libjpeg returns from it). libjpeg does not turn CMYK into RGB, so such a file is refused. A
   file libjpeg refuses is traced with its message. */
juce::Image JEX_Image_Decode::decodeJpeg(const juce::MemoryBlock& data,
                                         const JEX_Image_Decode::Allowance& allowance, juce::String& why)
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
            picture = JEX_Image_Decode::makePicture(decoder.info.image_width, decoder.info.image_height,
                                                    allowance, why);
    }
    bool read = false;
    // What a decode holds at once leaves libjpeg after the picture, the file and a shown window.
    long workingBytes = cMaxJpegWorkingBytes;
    if (picture.isValid())
    {
        workingBytes = static_cast<long>(std::min<juce::int64>(
            cMaxJpegWorkingBytes,
            allowance.decodingBytes() - juce::int64{picture.getWidth()} * picture.getHeight() * 4));
        decoder.info.mem->max_memory_to_use = workingBytes;
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::writeOnly);
        read = pixels.pixelStride == 4 &&
               ReadJpegPixels(decoder, pixels.data, pixels.width, pixels.height, pixels.lineStride);
    }
    if (decoder.tooManyScans)
        why = "the file has more than " + juce::String(cMaxJpegScans) + " scans";
    else if (decoder.tooMuchWork)
        why = juce::String(decoder.info.arith_code ? "its arithmetic-coded scans" : "its scans") +
              " would pass over the picture more than " + juce::String(MaxJpegPasses(decoder.info)) +
              " times";
    // The limit of working memory refused it, unless what the decode holds at once left less and the
    // coefficients alone would fit that limit.
    else if (!read && decoder.errors.msg_code == JERR_NO_BACKING_STORE &&
             workingBytes < cMaxJpegWorkingBytes && CoefficientBytes(decoder.info) <= cMaxJpegWorkingBytes)
        why = JEX_Image_Decode::describeHeldPast();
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

int JEX_Image_Decode::jpegScansRead()
{
    return gJpegScansRead;
}

double JEX_Image_Decode::jpegPasses()
{
    return gJpegPasses;
}
