#include "JEX_Image_Png.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
constexpr size_t cSignatureBytes = 8;
/** Around a chunk's data: its length and type before, its CRC after. */
constexpr size_t cChunkFrameBytes = 12;
/** The header chunk's data: width, height, bit depth, colour type, compression, filter, interlace. */
constexpr size_t cHeaderBytes = 13;

/** How far the image data may inflate past the bytes of the picture's rows: libpng inflates them to their
    end after the last row, so this bounds that work (about a millisecond). */
constexpr juce::int64 cMaxBytesPastTheRows = 1024 * 1024;
/** Deflate makes at most 1032 bytes of each byte of its data (258-byte copies of 2 bits each): data of
    fewer bytes than the rows and the allowance over 1032 cannot go past them and are not inflated. */
constexpr juce::int64 cMaxDeflateRatio = 1032;
/** The buffer the check inflates into and drops. */
constexpr size_t cInflateBufferBytes = 64 * 1024;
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

/**
 * Calls `visit(chunk, length)` for each whole chunk after the signature, in file order (`chunk` at its
 * length field, `length` its data's bytes); returns where the last whole chunk ends. Each step passes at
 * least 12 bytes, so at most a twelfth of the file's bytes are steps.
 */
template <typename Visit> size_t ForEachChunk(const unsigned char* bytes, size_t size, Visit&& visit)
{
    size_t at = cSignatureBytes;
    while (at <= size && size - at >= cChunkFrameBytes)
    {
        const juce::uint32 length = ReadBigEndian32(bytes + at);
        if (length > size - at - cChunkFrameBytes)
            break;
        visit(bytes + at, length);
        at += cChunkFrameBytes + length;
    }
    return std::min(at, size);
}

/** Whether libpng's simplified reader needs the chunk to make the pixels (or to refuse the file). A chunk
    whose type starts with a capital letter is critical. */
bool MakesPixels(const unsigned char* chunk)
{
    if ((chunk[4] & 0x20) == 0)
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

/** Whether the IDAT chunks of `png`, one zlib stream in file order, inflate to more than `limit` bytes;
   inflating stops there, at the stream's end, or at damage (which libpng meets at the same place). */
bool InflatesPast(const juce::MemoryBlock& png, juce::int64 limit)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    std::vector<Bytef> buffer(cInflateBufferBytes);
    juce::int64 inflated = 0;
    int result = Z_OK;
    ForEachChunk(static_cast<const unsigned char*>(png.getData()), png.getSize(),
                 [&](const unsigned char* chunk, juce::uint32 length)
                 {
                     if (!IsType(chunk, "IDAT") || result != Z_OK || inflated > limit)
                         return;
                     stream.next_in = const_cast<Bytef*>(chunk + 8);
                     stream.avail_in = length;
                     for (;;)
                     {
                         stream.next_out = buffer.data();
                         stream.avail_out = static_cast<uInt>(buffer.size());
                         result = inflate(&stream, Z_NO_FLUSH);
                         inflated += static_cast<juce::int64>(buffer.size() - stream.avail_out);
                         // Z_BUF_ERROR: nothing more without the next chunk's data.
                         if (result == Z_BUF_ERROR)
                             result = Z_OK;
                         if (result != Z_OK || inflated > limit ||
                             (stream.avail_in == 0 && stream.avail_out > 0))
                             break;
                     }
                 });
    inflateEnd(&stream);
    return inflated > limit;
}
} // namespace

bool JEX_Image_Png::KeepPixelChunks(const juce::MemoryBlock& file, std::vector<unsigned char>& pixelChunks,
                                    juce::String& why)
{
    const auto* bytes = static_cast<const unsigned char*>(file.getData());
    const size_t size = file.getSize();
    juce::int64 rowBytes = 0;
    juce::int64 dataBytes = 0;
    pixelChunks.clear();
    pixelChunks.reserve(size);
    const auto keep = [&](const unsigned char* from, size_t count)
    { pixelChunks.insert(pixelChunks.end(), from, from + count); };
    keep(bytes, std::min(size, cSignatureBytes));
    const size_t end = ForEachChunk(bytes, size,
                                    [&](const unsigned char* chunk, juce::uint32 length)
                                    {
                                        if (!MakesPixels(chunk))
                                            return;
                                        if (IsType(chunk, "IHDR") && length == cHeaderBytes && rowBytes == 0)
                                            rowBytes = RowBytes(chunk + 8);
                                        if (IsType(chunk, "IDAT"))
                                            dataBytes += length;
                                        keep(chunk, cChunkFrameBytes + length);
                                    });
    keep(bytes + end, size - end);
    const juce::int64 limit = rowBytes + cMaxBytesPastTheRows;
    if (rowBytes > 0 && dataBytes > limit / cMaxDeflateRatio && InflatesPast(file, limit))
    {
        why = "its image data go on more than " + juce::String(cMaxBytesPastTheRows / (1024 * 1024)) +
              " MiB past the picture's last row";
        return false;
    }
    return true;
}
