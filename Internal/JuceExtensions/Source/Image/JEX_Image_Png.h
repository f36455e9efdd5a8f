#pragma once
/**
 * JEX_Image_Png: PNGs through libpng's sequential reader, over the file's bytes in memory.
 *
 * Read: the chunks that make the pixels (IHDR, PLTE, tRNS, gAMA, sRGB, cHRM, IDAT); every other chunk, text,
 * colour profile or unknown, libpng passes over by its length (checking its CRC), neither inflated nor kept.
 *
 * Not read past the rows: once the last row is made, libpng asks for more, to inflate the image data to
 * their end and check the last IDAT chunk's CRC, and is refused, which ends the decode with every row out;
 * and its reads of image data are made to end where the rows' data end, so it holds nothing past them to
 * inflate (but for a byte when the rows end inside a match it has not finished: it may finish that match).
 * Two checks look past the rows, as libpng would have: the CRC of the IDAT chunk the rows end in, over its
 * bytes as stored, and, when the stream ends right after the rows (a block end or four at most, no byte
 * more), its checksum, which is how damage within the rows shows. Image data that go on past the rows,
 * damaged, cut short or gigabytes long, are not inflated and draw.
 *
 * Bounds: before libpng decodes, zlib counts the deflate blocks the image data hold up to the rows' last byte
 * (the rows' bytes inflated once more, into a small buffer). Every block past one for each 1024 of the rows'
 * bytes, or part of them, is charged to the account by its kind (one of dynamic codes builds tables, a stored
 * or fixed one does not), and a picture whose data hold more than that share + 2 a row (of all passes) +
 * 65536 blocks is refused; the count stops there, or where the account runs out. libpng's and
 * zlib's memory comes through this decoder's functions and is counted: their structures, zlib's window and
 * libpng's rows, some tens of kilobytes and two rows of the picture.
 */
#include <juce_core/juce_core.h>

namespace JEX_Image_Png
{
/** What the latest PNG decode took (tests). */
struct Work
{
    /** The deflate blocks counted up to the rows' last byte (one past the limit when the count stopped
     * there). */
    juce::int64 deflateBlocks = 0;
    /** The most bytes libpng and every zlib stream held at once. */
    juce::int64 peakBytes = 0;
};

Work lastWork();
} // namespace JEX_Image_Png
