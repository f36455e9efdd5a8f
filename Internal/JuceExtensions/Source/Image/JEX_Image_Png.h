#pragma once
/**
 * JEX_Image_Png: the part of a PNG file that libpng is given to decode. Only the chunks that make the pixels
 * are kept, so no text, colour profile or other ancillary chunk is inflated or costs more than its bytes in
 * the file; and image data that would inflate far past the picture's last row are refused, as libpng
 * inflates them to their end.
 */
#include <juce_core/juce_core.h>

#include <vector>

namespace JEX_Image_Png
{
/**
 * `file` without the chunks that do not make its pixels, into `pixelChunks`: its signature, then in file
 * order IHDR, PLTE, IDAT, IEND and any other critical chunk (libpng refuses those it does not know), tRNS,
 * gAMA, sRGB and cHRM, each with its length and CRC as stored; the other ancillary chunks (text, iCCP, ...)
 * are passed over by their length, unread. Bytes after the last whole chunk are kept for libpng to refuse.
 * False, with `why`, when the image data inflate to more than 1 MiB past the bytes of the picture's rows.
 * Linear in the file's size; the image data are inflated (in a small buffer) only when their size could
 * hold more than that.
 */
bool KeepPixelChunks(const juce::MemoryBlock& file, std::vector<unsigned char>& pixelChunks,
                     juce::String& why);
} // namespace JEX_Image_Png
