// Feeds arbitrary bytes to the picture loader's decode (PNG, JPEG or GIF by the file's first bytes) with the
// loader's limits scaled down to pictures of at most 2048 x 2048: every decoder bounds its work and memory by
// its picture's pixels and a constant, so smaller pictures take the same paths while every input stays fast,
// and an input that is slow or greedy past those bounds shows. A decode gives a picture whose size fits, or
// none and why. The work the GIF and PNG decoders count before they decode (code-table resets, deflate
// blocks) is checked against its bound, worked out here from the file's header, and for a picture drawn
// counted here once more in its data: a bound lost or loosened in a decoder fails here at once. A timeout
// would not show it: the most resets 1 MiB of GIF data holds (8 million, a bit each) take giflib 3 s.
#include "JEX_Image_Decode.h"
#include "JEX_Image_Png.h"
#include "JEX_Resources.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
/** A picture of 2048 x 2048 pixels at most, and what its decode may hold at once: the file (no larger than
   the largest seed, libFuzzer's default), the picture and libjpeg's coefficients of such a picture in 4:4:4
    (24 MiB). */
constexpr juce::int64 cPictureBytes = juce::int64{2048} * 2048 * 4;
constexpr juce::int64 cHeldBytes = juce::int64{64} * 1024 * 1024;

/**
 * The counted work a picture may take, kept here apart from the decoders' own constants so that a change to
 * one of them shows. A GIF's first image may reset its code table once for every 64 of its pixels, or part
 * of them, and 524288 times more. A PNG's image data may hold one deflate block for every 1024 bytes its rows
 * inflate to, or part of them, two a row of all passes and 65536 more, up to the rows' last byte.
 */
constexpr juce::int64 cGifPixelsPerReset = 64;
constexpr juce::int64 cGifResetsPerImage = 524288;
constexpr juce::int64 cPngRowBytesPerBlock = 1024;
constexpr juce::int64 cPngBlocksPerRow = 2;
constexpr juce::int64 cPngBlocksPerPicture = 65536;

/** More than any count can reach (an input holds a few million codes or blocks at most); PNG sums stop here,
    as a header may give 2^32 - 1 rows of 2^35 bytes. */
constexpr juce::int64 cEndless = juce::int64{1} << 60;

juce::int64 Product(juce::int64 a, juce::int64 b)
{
    juce::int64 product = 0;
    return __builtin_mul_overflow(a, b, &product) || product > cEndless ? cEndless : product;
}

/** A GIF's first image: its pixels, and where its descriptor's fields start in the file. */
struct GifImage
{
    juce::int64 pixels;
    size_t descriptor;
};

/**
 * The first image of a GIF, read as giflib reads the records before it: the signature and version (6 bytes),
 * the logical screen (width and height, 2 bytes each, flags, background and aspect, 1 each), the global
 * palette when the flags' top bit says so (3 bytes for each of 2 to the power of the flags' low 3 bits + 1
 * colours), then extensions (0x21, a label, then sub-blocks, each its length first, up to one of length 0) up
 * to the image's descriptor (0x2C, then left, top, width and height, 2 bytes each, least significant first).
 * None when the file has none: it ends first, or another record comes first.
 */
std::optional<GifImage> GifFirstImage(const uint8_t* data, size_t size)
{
    if (size < 13)
        return std::nullopt;
    size_t at = 13;
    if ((data[10] & 0x80) != 0)
        at += 3 * (size_t{2} << (data[10] & 7));
    while (at < size)
    {
        const uint8_t introducer = data[at++];
        if (introducer == 0x2C)
        {
            if (size - at < 8)
                return std::nullopt;
            const juce::int64 width = data[at + 4] | data[at + 5] << 8;
            const juce::int64 height = data[at + 6] | data[at + 7] << 8;
            return GifImage{width * height, at};
        }
        if (introducer != 0x21 || at == size)
            return std::nullopt;
        for (++at; at < size;)
        {
            const size_t length = data[at++];
            if (length == 0)
                break;
            at += length;
        }
    }
    return std::nullopt;
}

/**
 * The clear codes in the image data of `image` as giflib's decoder reads them, up to its end code, the data's
 * end (a sub-block of length 0, or the file's, or within a sub-block) or the code after `image.pixels` others
 * (each gives a pixel at least), and no further than one past `most`. After the descriptor's fields (8
 * bytes) come its flags (1), its palette when the flags' top bit says so, sized as the global one, the code
 * size N (0 to 8) and the data in sub-blocks. Codes are packed least significant bit first, N + 1 bits wide
 * after a clear code (2 to the power of N; the end code is one more); each code read counts a table entry,
 * from the end code + 1 after a clear code up to 4097, and once that count passes 2 to the power of the
 * width, the codes that follow are a bit wider, up to 12 bits.
 */
juce::int64 CountGifClearCodes(const uint8_t* data, size_t size, const GifImage& image, juce::int64 most)
{
    size_t at = image.descriptor + 8;
    if (at >= size)
        return 0;
    if ((data[at] & 0x80) != 0)
        at += 3 * (size_t{2} << (data[at] & 7));
    if (++at >= size || data[at] > 8)
        return 0;
    const int codeSize = data[at++];
    const int clearCode = 1 << codeSize;
    int width = codeSize + 1;
    int next = clearCode + 2; // the code the table would make next
    size_t blockLeft = 0;
    uint32_t bits = 0;
    int held = 0;
    juce::int64 clears = 0;
    for (juce::int64 others = 0; others <= image.pixels;)
    {
        for (; held < width; held += 8)
        {
            // giflib reads a sub-block whole, or fails.
            if (blockLeft == 0)
            {
                if (at >= size || data[at] == 0 || size - at - 1 < data[at])
                    return clears;
                blockLeft = data[at++];
            }
            bits |= uint32_t{data[at++]} << held;
            --blockLeft;
        }
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        held -= width;
        if (next < 4097 && ++next > 1 << width && width < 12)
            ++width;
        if (code == clearCode + 1)
            break;
        if (code != clearCode)
            ++others;
        else if (++clears > most)
            break;
        else
            width = codeSize + 1, next = clearCode + 2;
    }
    return clears;
}

juce::int64 ReadBigEndian32(const uint8_t* bytes)
{
    return juce::int64{bytes[0]} << 24 | juce::int64{bytes[1]} << 16 | juce::int64{bytes[2]} << 8 | bytes[3];
}

/** What a PNG's rows inflate to, from its IHDR chunk. */
struct PngRows
{
    juce::int64 bytes = 0; ///< each row a filter byte and its samples, of all passes
    juce::int64 rows = 0;  ///< of all passes
};

/**
 * The rows of a PNG by its IHDR, the first chunk of that type after the signature (8 bytes; each chunk its
 * length and type, 4 bytes each, its data, and a CRC of 4): width and height (4 bytes each, most significant
 * first), bit depth, colour type, compression, filter and interlace method (1 byte each). A row of `columns`
 * pixels is a filter byte and columns x channels x depth bits, to a whole byte; an interlaced picture's rows
 * are those of the seven Adam7 passes' reduced images, a pass without columns having no rows. False when the
 * file has no IHDR, or one of a colour type PNG does not define.
 */
bool ReadPngRows(const uint8_t* data, size_t size, PngRows& out)
{
    size_t at = 8;
    while (size >= at && size - at >= 8 + 13 && std::memcmp(data + at + 4, "IHDR", 4) != 0)
    {
        const juce::int64 length = ReadBigEndian32(data + at);
        if (length > static_cast<juce::int64>(size - at - 12))
            return false;
        at += 12 + static_cast<size_t>(length);
    }
    if (size < at || size - at < 8 + 13)
        return false;
    const uint8_t* header = data + at + 8;
    const juce::int64 width = ReadBigEndian32(header);
    const juce::int64 height = ReadBigEndian32(header + 4);
    const int depth = header[8];
    // Grey 0, RGB 2, palette 3, grey and alpha 4, RGBA 6.
    const int channels = header[9] == 0 || header[9] == 3 ? 1 : header[9] == 2 ? 3 : header[9] == 4 ? 2 : 4;
    if (header[9] == 1 || header[9] == 5 || header[9] > 6)
        return false;
    struct Pass
    {
        juce::int64 firstColumn, columnStep, firstRow, rowStep;
    };
    static const std::vector<Pass> cAdam7{{0, 8, 0, 8}, {4, 8, 0, 8}, {0, 4, 4, 8}, {2, 4, 0, 4},
                                          {0, 2, 2, 4}, {1, 2, 0, 2}, {0, 1, 1, 2}};
    static const std::vector<Pass> cWhole{{0, 1, 0, 1}};
    const auto reduced = [](juce::int64 side, juce::int64 first, juce::int64 step)
    { return side > first ? (side - first + step - 1) / step : 0; };
    out = {};
    for (const Pass& pass : header[12] != 0 ? cAdam7 : cWhole)
    {
        const juce::int64 columns = reduced(width, pass.firstColumn, pass.columnStep);
        const juce::int64 rows = reduced(height, pass.firstRow, pass.rowStep);
        if (columns == 0)
            continue;
        out.rows += rows;
        out.bytes = std::min(cEndless, out.bytes + Product(rows, 1 + (columns * channels * depth + 7) / 8));
    }
    return true;
}

/**
 * The deflate blocks begun before the rows' last byte, as zlib finds them: it inflates the image data (the
 * IDAT chunks that follow one another from the first) into a small buffer, stopping at each block's start
 * (the first after the stream's header), until `rowBytes` are made, the data end or are damaged, or the count
 * passes `most`.
 */
juce::int64 CountPngBlocks(const uint8_t* data, size_t size, juce::int64 rowBytes, juce::int64 most)
{
    size_t at = 8;
    while (size >= at && size - at >= 8 && std::memcmp(data + at + 4, "IDAT", 4) != 0)
    {
        const juce::int64 length = ReadBigEndian32(data + at);
        if (length > static_cast<juce::int64>(size - at - 12))
            return 0;
        at += 12 + static_cast<size_t>(length);
    }
    z_stream stream{};
    // Window bits 0: the window the stream's header names.
    if (inflateInit2(&stream, 0) != Z_OK)
        return 0;
    unsigned char scratch[16384];
    juce::int64 made = 0;
    juce::int64 blocks = 0;
    bool done = false;
    while (!done && size >= at && size - at >= 8 && std::memcmp(data + at + 4, "IDAT", 4) == 0)
    {
        const juce::int64 declared = ReadBigEndian32(data + at);
        const size_t length = static_cast<size_t>(std::min<juce::int64>(declared, size - at - 8));
        stream.next_in = const_cast<Bytef*>(data + at + 8);
        stream.avail_in = static_cast<uInt>(length);
        while (!done && stream.avail_in > 0)
        {
            stream.next_out = scratch;
            stream.avail_out = static_cast<uInt>(std::min<juce::int64>(sizeof scratch, rowBytes - made));
            const uInt room = stream.avail_out;
            const int result = inflate(&stream, Z_BLOCK);
            made += room - stream.avail_out;
            if (made < rowBytes && (stream.data_type & 128) != 0)
                ++blocks;
            done = made == rowBytes || result != Z_OK || blocks > most;
        }
        if (static_cast<juce::int64>(length) < declared || size - at - 8 - length < 4)
            break;
        at += 12 + length;
    }
    inflateEnd(&stream);
    return blocks;
}

/**
 * Ends the process, a crash libFuzzer reports, when a decoder counted more work than its bound allows: at
 * most `ceiling` units for a picture drawn, and one more, where the count stops, for one refused. No ceiling:
 * the file has no header to give one, which the decoder refuses before it counts.
 */
void CheckCount(const char* what, juce::int64 counted, std::optional<juce::int64> ceiling, bool drawn)
{
    if (!ceiling)
    {
        if (counted == 0 && !drawn)
            return;
        std::fprintf(stderr, "%s: %lld counted for a picture %s whose header gives no bound\n", what,
                     static_cast<long long>(counted), drawn ? "drawn" : "refused");
        std::abort();
    }
    if (counted <= *ceiling + (drawn ? 0 : 1))
        return;
    std::fprintf(stderr, "%s: %lld counted for a picture %s, of at most %lld\n", what,
                 static_cast<long long>(counted), drawn ? "drawn" : "refused",
                 static_cast<long long>(*ceiling));
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const juce::MemoryBlock file(data, size);
    JEX_Image_Decode::Allowance allowance;
    allowance.pictureBytes = cPictureBytes;
    allowance.heldBytes = cHeldBytes;
    juce::String why;
    const juce::Image picture = JEX_Image_Decode::decode(file, allowance, why);
    const bool drawn = picture.isValid();
    // The decoder the file went to, as decode() chooses it. What a picture drawn took is counted here too, so
    // that a decoder that counted too little, or not at all, shows.
    if (JEX_Image_Decode::looksLikePng(file))
    {
        PngRows rows;
        std::optional<juce::int64> ceiling;
        if (ReadPngRows(data, size, rows))
            ceiling = (rows.bytes + cPngRowBytesPerBlock - 1) / cPngRowBytesPerBlock +
                      cPngBlocksPerRow * rows.rows + cPngBlocksPerPicture;
        CheckCount("PNG deflate blocks", JEX_Image_Png::lastWork().deflateBlocks, ceiling, drawn);
        if (drawn)
            CheckCount("PNG deflate blocks in its data", CountPngBlocks(data, size, rows.bytes, *ceiling),
                       ceiling, drawn);
    }
    else if (!JEX_Image_Decode::looksLikeJpeg(file) && JEX_Image_Decode::looksLikeGif(file))
    {
        const std::optional<GifImage> image = GifFirstImage(data, size);
        std::optional<juce::int64> ceiling;
        if (image)
            ceiling = (image->pixels + cGifPixelsPerReset - 1) / cGifPixelsPerReset + cGifResetsPerImage;
        CheckCount("GIF code-table resets", JEX_Image_Decode::gifResets(), ceiling, drawn);
        if (drawn)
            CheckCount("GIF clear codes in its data", CountGifClearCodes(data, size, *image, *ceiling),
                       ceiling, drawn);
    }
    if (!drawn)
    {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    const juce::int64 width = picture.getWidth();
    const juce::int64 height = picture.getHeight();
    if (width > JEX_Resources::csMaxSide || height > JEX_Resources::csMaxSide ||
        width * height * 4 > allowance.pictureBytes)
        std::abort();
    return 0;
}
