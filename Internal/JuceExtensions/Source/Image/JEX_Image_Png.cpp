#include "JEX_Image_Png.h"

#include "JEX_Image_Decode.h"

#include <png.h>

#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
/**
 * The deflate blocks a picture's image data may hold up to its rows' last byte, counted before libpng decodes
 * (each block costs zlib its header and, for a dynamic one, its tables: in both inflaters, the count's and
 * libpng's, 1.7 us for an empty one of 92 bits, 5.4 us for one that defines every code; measured on the
 * Release build).
 * - One for each 1024 of the rows' bytes, or part of them, come with the pixels: zlib at memLevel 4 or more
 *   (its default is 8) ends a block after 1023 symbols at the least, each at least a byte, and its stored
 *   blocks hold more than 1024 bytes. Past that share every block is charged to the account
 *   (JEX_Image_Decode::csBlockBytes).
 * - Two a row: an encoder that flushes after each row adds two blocks a row (the row's end and an empty
 *   stored one).
 * - 65536 a picture: zlib at memLevel 1 to 3 (as optipng -zm1..3 and pngcrush -zmem 1..3 write) ends its
 *   blocks after 127, 255 or 511 symbols: a photograph takes a block for some 330 bytes at memLevel 1, noise
 *   one for 127. So at memLevel 1 any picture of up to 9 MB of rows fits (1024 x 1024 in 16-bit RGBA), the
 *   small ones many times over.
 * So the largest picture, 8192 x 8192 RGBA, may hold 344 072 blocks: 0.6 s of empty ones, 1.9 s of the
 * dearest, on top of its ordinary 0.8 s.
 */
constexpr juce::int64 cRowBytesPerBlock = 1024;
constexpr juce::int64 cBlocksPerRow = 2;
constexpr juce::int64 cBlocksPerPicture = 65536;

JEX_Image_Png::Work gLastWork;

juce::uint32 ReadBigEndian32(const unsigned char* bytes)
{
    return (juce::uint32{bytes[0]} << 24) | (juce::uint32{bytes[1]} << 16) | (juce::uint32{bytes[2]} << 8) |
           juce::uint32{bytes[3]};
}

/** The memory libpng and zlib hold: each block carries its size before it. */
struct Held
{
    juce::int64 bytes;
    juce::int64 peak;
};

constexpr size_t cSizeBefore = alignof(std::max_align_t);

void* Allocate(Held& held, size_t size)
{
    if (size > SIZE_MAX - cSizeBefore)
        return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + cSizeBefore));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    held.bytes += static_cast<juce::int64>(size);
    held.peak = std::max(held.peak, held.bytes);
    return block + cSizeBefore;
}

void Release(Held& held, void* pointer)
{
    if (pointer == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(pointer) - cSizeBefore;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    held.bytes -= static_cast<juce::int64>(size);
    std::free(block);
}

/**
 * A decode: libpng's structures, the jump back from its errors, the file and where libpng reads next, and
 * where the rows' image data end. Only C objects: libpng's errors jump over the frames between.
 */
struct PngDecoder
{
    png_structp png;
    png_infop info;
    std::jmp_buf leave;
    const unsigned char* bytes;
    size_t size;
    size_t at; ///< the next byte libpng reads
    /** Where the rows' image data end, once counted: the data of the IDAT chunk they end in start at
        `rowsChunkData`, and the rows are made from the bytes before `rowsDataEnd`. 0: not known. */
    size_t rowsChunkData;
    size_t rowsDataEnd;
    bool rowsDamaged; ///< that chunk's CRC is wrong, or the stream's checksum right after the rows
    bool readingRows;
    bool allRowsRead; ///< libpng asked for more after the last row
    Held held;
    png_uint_32 width;
    png_uint_32 height;
    int interlace;
    juce::int64 rows;     ///< of all passes
    juce::int64 rowBytes; ///< the image data the rows inflate to: each row a filter byte and its samples
    bool opaque;          ///< neither an alpha channel nor a transparent colour
};

PngDecoder& DecoderOf(void* pointer)
{
    return *static_cast<PngDecoder*>(pointer);
}

[[noreturn]] void FailPng(png_structp png, png_const_charp)
{
    std::longjmp(DecoderOf(png_get_error_ptr(png)).leave, 1);
}

void QuietPng(png_structp, png_const_charp)
{
}

png_voidp AllocatePng(png_structp png, png_alloc_size_t size)
{
    return Allocate(DecoderOf(png_get_mem_ptr(png)).held, size);
}

void FreePng(png_structp png, png_voidp pointer)
{
    Release(DecoderOf(png_get_mem_ptr(png)).held, pointer);
}

/** Whether libpng has made every row: past the last pass of an interlaced picture, past the last row of
    another. (With interlace handling on, libpng counts every row of the picture in each pass.) */
bool AllRowsMade(const PngDecoder& decoder)
{
    if (decoder.interlace != PNG_INTERLACE_NONE)
        return png_get_current_pass_number(decoder.png) >= 7;
    return png_get_current_row_number(decoder.png) >= decoder.height;
}

/**
 * Makes libpng's next read of image data, when it starts in the IDAT chunk the rows' data end in, end where
 * they end; past them, one byte. libpng reads whenever it has no input and wants more rows, even when zlib
 * still holds the rest of a match (the rows' data all read, their last rows in that match): it is given one
 * byte, and may inflate, after the last row, the rest of that match and what that byte ends.
 */
void LimitNextRead(PngDecoder& decoder)
{
    if (decoder.rowsDataEnd == 0 || decoder.at < decoder.rowsChunkData)
        return;
    const size_t left = decoder.at < decoder.rowsDataEnd ? decoder.rowsDataEnd - decoder.at : 0;
    png_set_compression_buffer_size(decoder.png, left > 0 ? std::min<size_t>(left, PNG_IDAT_READ_SIZE) : 1);
}

/**
 * libpng's reads. After the last row it wants more only to inflate the image data to their end and check
 * the CRC: refused, and the jump that ends the decode counts as success. Its next read of image data is made
 * to end where the rows' data end, so nothing past them is in its hands to inflate.
 */
void ReadPng(png_structp png, png_bytep out, size_t length)
{
    PngDecoder& decoder = DecoderOf(png_get_io_ptr(png));
    if (decoder.readingRows && AllRowsMade(decoder))
    {
        decoder.allRowsRead = true;
        png_error(png, "every row is read");
    }
    if (length > decoder.size - decoder.at)
        png_error(png, "the file ends early");
    std::memcpy(out, decoder.bytes + decoder.at, length);
    decoder.at += length;
    LimitNextRead(decoder);
}

voidpf AllocateZlib(voidpf held, uInt items, uInt size)
{
    void* block = Allocate(*static_cast<Held*>(held), size_t{items} * size);
    return block != nullptr ? block : Z_NULL;
}

void FreeZlib(voidpf held, voidpf pointer)
{
    Release(*static_cast<Held*>(held), pointer);
}

/** Past the rows' last byte, the stream's end and checksum are looked for across this many block ends at
    most (an encoder that flushes after each row may end with an empty block or two), and no byte more. */
constexpr int cBlocksBeforeTheChecksum = 4;

/** The first byte of image data after the IDAT chunk whose data end at `end` (empty IDAT chunks passed over);
    -1 when there is none. */
int FirstImageDataByteAfter(const PngDecoder& decoder, size_t end)
{
    for (size_t chunk = end + 4; chunk <= decoder.size && decoder.size - chunk >= 8 &&
                                 std::memcmp(decoder.bytes + chunk + 4, "IDAT", 4) == 0;)
    {
        const size_t data = chunk + 8;
        const juce::uint32 length = ReadBigEndian32(decoder.bytes + chunk);
        if (length > 0)
            return data < decoder.size ? decoder.bytes[data] : -1;
        chunk = data + 4;
    }
    return -1;
}

/**
 * Whether the block whose header starts at a block boundary zlib has just stopped at is of dynamic codes (the
 * one kind whose header builds tables): its first three bits, the final flag and the type, are the `unused`
 * high bits of the last byte taken, `previous`, then the bits of the next, `next` (-1: none; the block cannot
 * be whole, and counts as dynamic).
 */
bool DynamicBlockFollows(int unused, unsigned previous, int next)
{
    unsigned header = unused > 0 ? previous >> (8 - unused) : 0;
    if (unused < 3)
    {
        if (next < 0)
            return true;
        header |= static_cast<unsigned>(next) << unused;
    }
    return ((header >> 1) & 3) == 2;
}

/**
 * Counts into `work` the deflate blocks begun up to the rows' last byte, each at the price of its kind,
 * inflating the image data (the consecutive IDAT chunks from `firstChunk`) with zlib into a small buffer and
 * stopping at each block's end; stops where `work` says. When the rows are all there, notes where their data
 * end, checks the CRC of the IDAT chunk they end in, and, when the stream ends right after them, its
 * checksum: damage within the rows that zlib finds only there. Data that go on, damaged or not, are not
 * inflated further. Data damaged or cut short before the rows' end are left for libpng to refuse. Gives the
 * blocks counted.
 */
juce::int64 CountBlocks(PngDecoder& decoder, size_t firstChunk, JEX_Image_Decode::CountedWork& work)
{
    z_stream stream{};
    stream.zalloc = AllocateZlib;
    stream.zfree = FreeZlib;
    stream.opaque = &decoder.held;
    // Window bits 0: the window the stream's header names, as libpng takes it.
    if (inflateInit2(&stream, 0) != Z_OK)
        return 0;
    unsigned char scratch[16384];
    juce::int64 made = 0;
    unsigned previous = 0; ///< the last byte zlib took
    int blocksPast = 0;
    enum class Phase
    {
        rows,
        checksum,
        done
    } phase = Phase::rows;
    for (size_t chunk = firstChunk; phase != Phase::done;)
    {
        if (chunk > decoder.size || decoder.size - chunk < 8 ||
            std::memcmp(decoder.bytes + chunk + 4, "IDAT", 4) != 0)
            break;
        const size_t data = chunk + 8;
        const juce::uint32 declared = ReadBigEndian32(decoder.bytes + chunk);
        const size_t length = std::min<size_t>(declared, decoder.size - data);
        stream.next_in = const_cast<Bytef*>(decoder.bytes + data);
        stream.avail_in = static_cast<uInt>(length);
        while (phase != Phase::done && stream.avail_in > 0)
        {
            const bool rows = phase == Phase::rows;
            stream.next_out = scratch;
            stream.avail_out =
                rows ? static_cast<uInt>(std::min<juce::int64>(sizeof scratch, decoder.rowBytes - made)) : 1;
            const uInt room = stream.avail_out;
            const int result = inflate(&stream, Z_BLOCK);
            const bool atBlockEnd = (stream.data_type & 128) != 0;
            if (stream.next_in > decoder.bytes + data)
                previous = stream.next_in[-1];
            if (rows)
            {
                made += room - stream.avail_out;
                // At a block's boundary: the first after the zlib header, each other after a block's end;
                // past the rows' last byte no block is begun for them.
                const auto price = [&]
                {
                    const int next = stream.avail_in > 0 ? stream.next_in[0]
                                                         : FirstImageDataByteAfter(decoder, data + length);
                    return DynamicBlockFollows(stream.data_type & 7, previous, next)
                               ? JEX_Image_Decode::csDynamicBlockBytes
                               : JEX_Image_Decode::csBlockBytes;
                };
                if (atBlockEnd && made < decoder.rowBytes && !work.count(price()))
                    phase = Phase::done;
                else if (result != Z_OK && made < decoder.rowBytes)
                    phase = Phase::done;
                else if (made == decoder.rowBytes)
                {
                    decoder.rowsChunkData = data;
                    decoder.rowsDataEnd = static_cast<size_t>(stream.next_in - decoder.bytes);
                    // libpng checks each IDAT chunk's CRC as it leaves it, but for this one, which it does
                    // not.
                    if (length == declared && decoder.size - (data + length) >= 4)
                        decoder.rowsDamaged =
                            crc32(0, decoder.bytes + chunk + 4, static_cast<uInt>(4 + length)) !=
                            ReadBigEndian32(decoder.bytes + data + length);
                    phase = result == Z_OK ? Phase::checksum : Phase::done;
                }
            }
            else
            {
                // zlib names the checksum's mismatch; other damage past the rows is not the rows'.
                if (result == Z_DATA_ERROR && stream.msg != nullptr &&
                    std::strcmp(stream.msg, "incorrect data check") == 0)
                    decoder.rowsDamaged = true;
                if (result != Z_OK || stream.avail_out == 0 ||
                    (atBlockEnd && ++blocksPast > cBlocksBeforeTheChecksum))
                    phase = Phase::done;
            }
        }
        if (length < declared)
            break;
        chunk = data + length + 4;
    }
    inflateEnd(&stream);
    return work.counted();
}

// Only C objects live between each jump point below and a jump to it, so an error leaves with nothing undone
// but libpng's structures' release, which the caller does.

/** Reads the file up to its image data; false for a file libpng refuses. */
bool ReadPngHeader(PngDecoder& decoder)
{
    if (setjmp(decoder.leave) != 0)
        return false;
    decoder.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &decoder, FailPng, QuietPng, &decoder,
                                           AllocatePng, FreePng);
    if (decoder.png == nullptr)
        return false;
    decoder.info = png_create_info_struct(decoder.png);
    if (decoder.info == nullptr)
        return false;
    png_set_read_fn(decoder.png, &decoder, ReadPng);
    png_set_benign_errors(decoder.png, 1);
    // Every chunk libpng knows but the ones that make the pixels (IHDR, PLTE, tRNS, IDAT, IEND and these),
    // and every chunk it does not know, passed over.
    static const png_byte cPixelChunks[] = {'c', 'H',  'R', 'M', '\0', 'g', 'A', 'M',
                                            'A', '\0', 's', 'R', 'G',  'B', '\0'};
    png_set_keep_unknown_chunks(decoder.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(decoder.png, PNG_HANDLE_CHUNK_AS_DEFAULT, cPixelChunks, 3);
    png_read_info(decoder.png, decoder.info);

    int depth = 0;
    int colourType = 0;
    png_get_IHDR(decoder.png, decoder.info, &decoder.width, &decoder.height, &depth, &colourType,
                 &decoder.interlace, nullptr, nullptr);
    decoder.opaque = (colourType & PNG_COLOR_MASK_ALPHA) == 0 &&
                     png_get_valid(decoder.png, decoder.info, PNG_INFO_tRNS) == 0;
    const juce::int64 pixelBits = juce::int64{png_get_channels(decoder.png, decoder.info)} * depth;
    const int passes = decoder.interlace != PNG_INTERLACE_NONE ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass)
    {
        const juce::int64 columns =
            passes == 1 ? decoder.width : juce::int64{PNG_PASS_COLS(decoder.width, pass)};
        const juce::int64 rows =
            passes == 1 ? decoder.height : juce::int64{PNG_PASS_ROWS(decoder.height, pass)};
        if (columns == 0)
            continue;
        decoder.rows += rows;
        decoder.rowBytes += rows * (1 + (columns * pixelBits + 7) / 8);
    }
    return true;
}

/**
 * Decodes the pixels as B, G, R, A rows into `rows`, `width` pixels each, as libpng's simplified reader makes
 * 8-bit sRGB BGRA with 16-bit samples taken as the display's: palettes, grey and low depths expanded, a
 * transparent colour made an alpha channel, 16-bit samples scaled to 8, an opaque alpha added where there is
 * none; gamma from gAMA, sRGB or none to the display's sRGB. False for a file libpng finds damaged before
 * its last row.
 */
bool ReadPngPixels(PngDecoder& decoder, png_bytepp rows)
{
    if (setjmp(decoder.leave) != 0)
        return decoder.allRowsRead;
    png_structp png = decoder.png;
    LimitNextRead(decoder);
    png_set_expand(png);
    if ((png_get_color_type(png, decoder.info) & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    // The file's gamma when it has none, and the display's: sRGB.
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (png_get_bit_depth(png, decoder.info) == 16)
        png_set_scale_16(png);
    if (decoder.opaque)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, decoder.info);
    if (png_get_rowbytes(png, decoder.info) != size_t{decoder.width} * 4 ||
        png_get_bit_depth(png, decoder.info) != 8 ||
        png_get_color_type(png, decoder.info) != PNG_COLOR_TYPE_RGBA)
        return false;
    decoder.readingRows = true;
    png_read_image(png, rows);
    return true;
}
} // namespace

JEX_Image_Png::Work JEX_Image_Png::lastWork()
{
    return gLastWork;
}

/** JUCE's own PNG reader claims a file by these bytes; such a file is never handed to it. */
bool JEX_Image_Decode::looksLikePng(const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*>(data.getData());
    return data.getSize() >= 4 && bytes[1] == 'P' && bytes[2] == 'N' && bytes[3] == 'G';
}

/**
 * A PNG through libpng's sequential reader, straight into the ARGB picture's rows, premultiplied in place (as
 * JUCE keeps pixels), with an error function that jumps back (JUCE's reader on the system libpng returns from
 * it, which libpng does not allow). Only the chunks that make the pixels are read, and the image data up to
 * the rows' last byte; their deflate blocks are counted first, and a picture of too many refused. A file
 * libpng refuses before its last row is an invalid picture.
 */
juce::Image JEX_Image_Decode::decodePng(const juce::MemoryBlock& data,
                                        const JEX_Image_Decode::Allowance& allowance, juce::String& why)
{
    PngDecoder decoder{};
    decoder.bytes = static_cast<const unsigned char*>(data.getData());
    decoder.size = data.getSize();
    gLastWork = {};
    juce::Image picture;
    if (ReadPngHeader(decoder))
        picture = JEX_Image_Decode::makePicture(decoder.width, decoder.height, allowance, why);
    bool read = false;
    if (picture.isValid())
    {
        const juce::int64 share = (decoder.rowBytes + cRowBytesPerBlock - 1) / cRowBytesPerBlock;
        const juce::int64 ceiling = share + cBlocksPerRow * decoder.rows + cBlocksPerPicture;
        JEX_Image_Decode::CountedWork work(allowance, share, ceiling);
        // libpng has read the first IDAT chunk's length and type.
        gLastWork.deflateBlocks = CountBlocks(decoder, decoder.at - 8, work);
        if (!work.settle("its image data hold more than " + juce::String(ceiling) + " deflate blocks", why))
        {
        }
        else if (!decoder.rowsDamaged)
        {
            const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readWrite);
            std::vector<png_bytep> rows(static_cast<size_t>(pixels.height));
            for (int y = 0; y < pixels.height; ++y)
                rows[static_cast<size_t>(y)] = pixels.getLinePointer(y);
            read = pixels.pixelStride == 4 && ReadPngPixels(decoder, rows.data());
            for (int y = 0; read && !decoder.opaque && y < pixels.height; ++y)
            {
                auto* row = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(y));
                for (int x = 0; x < pixels.width; ++x)
                    row[x].premultiply();
            }
        }
    }
    png_destroy_read_struct(&decoder.png, &decoder.info, nullptr);
    gLastWork.peakBytes = decoder.held.peak;
    return read ? picture : juce::Image();
}
