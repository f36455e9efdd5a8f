#include "JEX_Image_Png.h"

#include "JEX_Image_Decode.h"

#include <png.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
constexpr size_t cSignatureBytes = 8;
/** Around a chunk's data: its length and type before, its CRC after. */
constexpr size_t cChunkFrameBytes = 12;
/** The header chunk's data: width, height, bit depth, colour type, compression, filter, interlace. */
constexpr size_t cHeaderBytes = 13;

/** The most bytes one uncompressed deflate block holds. */
constexpr size_t cMaxStoredBytes = 65535;
/** libpng refuses pictures wider or higher than this (its default limit); larger sides are not counted. */
constexpr juce::uint32 cMaxCountedSide = 1000000;

juce::uint32 ReadBigEndian32(const unsigned char* bytes)
{
    return (juce::uint32{bytes[0]} << 24) | (juce::uint32{bytes[1]} << 16) | (juce::uint32{bytes[2]} << 8) |
           juce::uint32{bytes[3]};
}

bool IsType(const unsigned char* chunk, const char* type)
{
    return std::memcmp(chunk + 4, type, 4) == 0;
}

/** The data bytes of the whole chunk at `at` (its length field), or none when the file ends before it does.
 */
std::optional<juce::uint32> ChunkAt(const unsigned char* bytes, size_t size, size_t at)
{
    if (at > size || size - at < cChunkFrameBytes)
        return std::nullopt;
    const juce::uint32 length = ReadBigEndian32(bytes + at);
    if (length > size - at - cChunkFrameBytes)
        return std::nullopt;
    return length;
}

/** Whether libpng's simplified reader needs the chunk to make the pixels, or to refuse the file: a critical
    chunk (its type starts with a capital letter) and a type not of four letters are kept. */
bool MakesPixels(const unsigned char* chunk)
{
    const auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if ((chunk[4] & 0x20) == 0 || !letter(chunk[4]) || !letter(chunk[5]) || !letter(chunk[6]) ||
        !letter(chunk[7]))
        return true;
    for (const char* type : {"tRNS", "gAMA", "sRGB", "cHRM"})
        if (IsType(chunk, type))
            return true;
    return false;
}

/**
 * The bytes the picture's rows inflate to: each row a filter byte and its samples, in each of the seven
 * passes of an interlaced picture; 0 for a header libpng refuses or a side past its limit.
 */
juce::int64 RowBytes(const unsigned char* header)
{
    const juce::uint32 width = ReadBigEndian32(header);
    const juce::uint32 height = ReadBigEndian32(header + 4);
    const int depth = header[8];
    int channels = 0;
    switch (header[9])
    {
    case 0: // grey
    case 3: // palette
        channels = 1;
        break;
    case 2: // RGB
        channels = 3;
        break;
    case 4: // grey and alpha
        channels = 2;
        break;
    case 6: // RGBA
        channels = 4;
        break;
    default:
        return 0;
    }
    if (width > cMaxCountedSide || height > cMaxCountedSide || depth > 16)
        return 0;
    struct Pass
    {
        juce::int64 x, y, xStep, yStep;
    };
    static const std::vector<Pass> cInterlaced{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                               {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    static const std::vector<Pass> cInOrder{{0, 0, 1, 1}};
    juce::int64 bytes = 0;
    for (const Pass& pass : header[12] == 1 ? cInterlaced : cInOrder)
    {
        const juce::int64 columns = width > pass.x ? (width - pass.x + pass.xStep - 1) / pass.xStep : 0;
        const juce::int64 rows = height > pass.y ? (height - pass.y + pass.yStep - 1) / pass.yStep : 0;
        if (columns > 0)
            bytes += rows * (1 + (columns * channels * depth + 7) / 8);
    }
    return bytes;
}

juce::int64 gLastInflated = 0;

void WriteBigEndian32(std::vector<unsigned char>& out, size_t at, juce::uint32 value)
{
    for (int k = 0; k < 4; ++k)
        out[at + static_cast<size_t>(k)] = static_cast<unsigned char>(value >> (24 - 8 * k));
}
} // namespace

/**
 * What the stream gives next, made as it is read: the signature, the chunks kept (passed on from the file's
 * memory), at the first IDAT the image data as new chunks one at a time, then the tail.
 */
struct JEX_Image_Png::PixelStream::Source
{
    const unsigned char* bytes;
    size_t size;
    size_t at = cSignatureBytes; ///< the next chunk to pass on or over
    size_t dataAt = 0;           ///< the next chunk to look for image data in
    enum class Part
    {
        chunks,
        data,
        tail,
        end
    } part = Part::chunks;
    bool headerRead = false;
    juce::int64 rowBytesLeft = -1; ///< the image data still to inflate; -1: unknown, IDAT passed on as stored
    bool dataPassed = false;
    z_stream stream{};
    bool inflating = false;
    /** The image data: more to inflate, the stream ended, or damaged or cut short. */
    enum class Data
    {
        more,
        ended,
        failed
    } data = Data::more;
    bool zlibHeaderWritten = false;
    juce::int64 inflated = 0;
    const unsigned char* pending = nullptr;
    size_t pendingLeft = 0;
    std::vector<unsigned char> chunk; ///< the IDAT chunk made last

    Source(const unsigned char* b, size_t s) : bytes(b), size(s)
    {
        give(bytes, std::min(size, cSignatureBytes));
    }
    ~Source()
    {
        if (inflating)
            inflateEnd(&stream);
    }

    void give(const unsigned char* from, size_t count)
    {
        pending = from;
        pendingLeft = count;
    }

    /** Sets the next part to give; false at the end. */
    bool next()
    {
        if (part == Part::data)
        {
            makeDataChunk();
            return true;
        }
        while (part == Part::chunks)
        {
            const std::optional<juce::uint32> length = ChunkAt(bytes, size, at);
            if (!length)
            {
                part = Part::tail;
                break;
            }
            const unsigned char* found = bytes + at;
            const size_t foundAt = at;
            at += cChunkFrameBytes + *length;
            if (!MakesPixels(found))
                continue;
            if (IsType(found, "IHDR") && *length == cHeaderBytes && !headerRead)
            {
                headerRead = true;
                const juce::int64 rowBytes = RowBytes(found + 8);
                rowBytesLeft = rowBytes > 0 ? rowBytes : -1;
            }
            if (IsType(found, "IDAT") && rowBytesLeft >= 0)
            {
                if (dataPassed)
                    continue;
                dataPassed = true;
                dataAt = foundAt;
                inflating = inflateInit(&stream) == Z_OK;
                data = inflating && nextData() ? Data::more : Data::failed;
                part = Part::data;
                makeDataChunk();
                return true;
            }
            give(found, cChunkFrameBytes + *length);
            return true;
        }
        if (part == Part::tail)
        {
            part = Part::end;
            if (at < size)
            {
                give(bytes + at, size - at);
                return true;
            }
        }
        return false;
    }

    /** Gives the inflater the next IDAT chunk's data; false when the next chunk is not a whole IDAT chunk
        or its CRC is wrong (libpng, checking it, would stop there too). */
    bool nextData()
    {
        const std::optional<juce::uint32> length = ChunkAt(bytes, size, dataAt);
        if (!length || !IsType(bytes + dataAt, "IDAT") ||
            crc32(0, bytes + dataAt + 4, 4 + *length) != ReadBigEndian32(bytes + dataAt + 8 + *length))
            return false;
        stream.next_in = const_cast<Bytef*>(bytes + dataAt + 8);
        stream.avail_in = *length;
        dataAt += cChunkFrameBytes + *length;
        return true;
    }

    /** Inflates up to `capacity` bytes of image data into `out`, taking the consecutive IDAT chunks in turn;
        returns how many. */
    size_t inflateInto(unsigned char* out, size_t capacity)
    {
        stream.next_out = out;
        stream.avail_out = static_cast<uInt>(capacity);
        while (stream.avail_out > 0 && data == Data::more)
        {
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END)
                data = Data::ended;
            else if (result != Z_OK && result != Z_BUF_ERROR)
                data = Data::failed;
            else if (stream.avail_out > 0)
            {
                // With room left, inflate wants more input: the next chunk's. Z_BUF_ERROR with input left
                // would be no progress at all.
                if (stream.avail_in > 0 ? result == Z_BUF_ERROR : !nextData())
                    data = Data::failed;
            }
        }
        return capacity - stream.avail_out;
    }

    /** After the picture's last byte: whether the data end well, as libpng wants: the stream ends there,
        its checksum right, or goes on (libpng would inflate the rest to its end and only warn; here not a
        byte more is inflated). False when they are damaged or cut short. */
    bool dataEndWell()
    {
        unsigned char next = 0;
        return inflateInto(&next, 1) == 1 || data == Data::ended;
    }

    /** The next IDAT chunk of the image data: a stored block of what inflates next (the zlib header before
        the first); after the picture's last byte, when the data end well, the last block and the checksum.
        Image data that stop early end without them, so libpng finds too few. */
    void makeDataChunk()
    {
        chunk.assign(8, 0);
        std::memcpy(chunk.data() + 4, "IDAT", 4);
        if (!zlibHeaderWritten)
        {
            // Deflate with a 32 KiB window, no dictionary; the check bits make the pair a multiple of 31.
            chunk.insert(chunk.end(), {0x78, 0x01});
            zlibHeaderWritten = true;
        }
        const auto storedBlock = [&](size_t where, bool last, size_t count)
        {
            chunk[where] = last ? 1 : 0;
            chunk[where + 1] = static_cast<unsigned char>(count & 0xFF);
            chunk[where + 2] = static_cast<unsigned char>(count >> 8);
            chunk[where + 3] = static_cast<unsigned char>(~count & 0xFF);
            chunk[where + 4] = static_cast<unsigned char>((~count >> 8) & 0xFF);
        };
        const size_t blockAt = chunk.size();
        const size_t capacity = static_cast<size_t>(std::min<juce::int64>(cMaxStoredBytes, rowBytesLeft));
        chunk.resize(blockAt + 5 + capacity);
        const size_t produced = inflateInto(chunk.data() + blockAt + 5, capacity);
        chunk.resize(blockAt + 5 + produced);
        if (produced > 0)
        {
            storedBlock(blockAt, false, produced);
            inflated += static_cast<juce::int64>(produced);
            rowBytesLeft -= static_cast<juce::int64>(produced);
        }
        else
            chunk.resize(blockAt);
        // zlib keeps the checksum of what it inflated, here the picture's bytes, before any past them.
        const uLong adler = stream.adler;
        if (rowBytesLeft == 0 && dataEndWell())
        {
            const size_t lastAt = chunk.size();
            chunk.resize(lastAt + 5 + 4);
            storedBlock(lastAt, true, 0);
            WriteBigEndian32(chunk, lastAt + 5, static_cast<juce::uint32>(adler));
        }
        if (rowBytesLeft == 0 || data != Data::more)
            part = Part::chunks;
        WriteBigEndian32(chunk, 0, static_cast<juce::uint32>(chunk.size() - 8));
        const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
        chunk.resize(chunk.size() + 4);
        WriteBigEndian32(chunk, chunk.size() - 4, static_cast<juce::uint32>(crc));
        give(chunk.data(), chunk.size());
    }
};

namespace
{
ssize_t ReadPixelStream(void* cookie, char* out, size_t wanted)
{
    auto& source = *static_cast<JEX_Image_Png::PixelStream::Source*>(cookie);
    size_t given = 0;
    while (given < wanted && (source.pendingLeft > 0 || source.next()))
    {
        const size_t count = std::min(wanted - given, source.pendingLeft);
        std::memcpy(out + given, source.pending, count);
        source.pending += count;
        source.pendingLeft -= count;
        given += count;
    }
    return static_cast<ssize_t>(given);
}
} // namespace

JEX_Image_Png::PixelStream::PixelStream(const juce::MemoryBlock& file)
    : mSource(std::make_unique<Source>(static_cast<const unsigned char*>(file.getData()), file.getSize()))
{
    cookie_io_functions_t functions{};
    functions.read = ReadPixelStream;
    mFile = fopencookie(mSource.get(), "r", functions);
}

JEX_Image_Png::PixelStream::~PixelStream()
{
    if (mFile != nullptr)
        std::fclose(mFile);
    gLastInflated = mSource->inflated;
}

juce::int64 JEX_Image_Png::lastInflatedBytes()
{
    return gLastInflated;
}

/** JUCE's own PNG reader claims a file by these bytes; such a file is never handed to it. */
bool JEX_Image_Decode::looksLikePng(const juce::MemoryBlock& data)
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
juce::Image JEX_Image_Decode::decodePng(const juce::MemoryBlock& data,
                                        const JEX_Image_Decode::Allowance& allowance, juce::String& why)
{
    const JEX_Image_Png::PixelStream stream(data);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (stream.file() == nullptr || png_image_begin_read_from_stdio(&png, stream.file()) == 0)
        return {};
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // The file's own format: without an alpha channel or a transparent colour every pixel is opaque.
    const bool opaque = (png.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    juce::Image picture = JEX_Image_Decode::makePicture(png.width, png.height, allowance, why);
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
