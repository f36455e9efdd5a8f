#pragma once
/**
 * JEX_Image_Png: a PNG file as libpng is given to decode it. Only the chunks that make the pixels are passed
 * on, so no text, colour profile or other ancillary chunk is inflated or costs more than its bytes in the
 * file; and the image data are inflated here only as far as the picture's rows go, so data that go on past
 * the last row are never inflated (libpng would inflate them to their end).
 */
#include <juce_core/juce_core.h>

#include <cstdio>
#include <memory>

namespace JEX_Image_Png
{
/**
 * A stdio stream over a PNG file in memory (which must outlive it) holding: its signature, then in file
 * order IHDR, PLTE, IEND and any other critical chunk or chunk whose type is not four letters (libpng
 * refuses those it does not know), tRNS, gAMA, sRGB and cHRM, each as stored; where the first IDAT chunk was,
 * the image data: inflated from the file's IDAT chunks up to the bytes of the picture's rows and passed on as
 * uncompressed deflate blocks (new IDAT chunks of at most 64 KiB); and the bytes after the last whole chunk,
 * for libpng to refuse. Other ancillary chunks (text, iCCP, ...) are passed over by their length, unread.
 * Image data that end early or are damaged end where they stop, so libpng finds too few. A header libpng
 * refuses leaves the IDAT chunks as stored. Memory: a 64 KiB chunk and zlib's state; work: linear in the
 * file's bytes and the picture's.
 */
class PixelStream
{
  public:
    explicit PixelStream(const juce::MemoryBlock& file);
    ~PixelStream();
    PixelStream(const PixelStream&) = delete;
    PixelStream& operator=(const PixelStream&) = delete;

    /** The stream, open for reading; null when it could not be made. */
    FILE* file() const noexcept { return mFile; }

    struct Source;

  private:
    std::unique_ptr<Source> mSource;
    FILE* mFile = nullptr;
};

/** The bytes of image data the last stream inflated (for tests). */
juce::int64 lastInflatedBytes();
} // namespace JEX_Image_Png
