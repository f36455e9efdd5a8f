// Images: numbered strips and their search, src patterns, the loader cache and its file lookup, image
// lists by state, and the nine-part stretch on pixels.
#include "EditorTestSupport.h"
#include "QVRHost_XWindow.h"
#include "JEX_ContentView.h"
#include "JEX_Image_Decode.h"
#include "JEX_Image_List.h"
#include "JEX_Image_Loader.h"
#include "JEX_Image_Png.h"
#include "JEX_Image_Utils.h"
#include "JEX_NumberedFiles.h"
#include "AllocationCounter.h"
#include "InflateCounter.h"
#include "JEX_View.h"
#include "JEX_XML.h"
#include "QVRHost_HostObject.h"
#include "QVR_CHostServices.h"

#include <cstdio> // jpeglib.h needs FILE declared first
#include <fcntl.h>
#include <functional>
#include <initializer_list>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>
#include <zlib.h>

using namespace JEXTest;

namespace
{
class Images : public EditorTest
{
  protected:
    /** Files whose existence is all a strip search looks at. */
    void Touch(const juce::String& name) { mTree.Write(name, "x"); }

    /** A list read from `<v><image_list id="knob" src=.../></v>`. */
    JEX_Image_List ReadList(const juce::String& src)
    {
        const auto e = juce::parseXML("<v><image_list id=\"knob\" src=\"" + src + "\"/></v>");
        JEX_Image_List list;
        list.readAttributes(e.get(), "knob");
        return list;
    }

    static std::vector<juce::String> FrameNames(const JEX_Image_List& list)
    {
        std::vector<juce::String> names;
        auto it = list.images.find({});
        if (it != list.images.end())
            for (const auto& image : it->second)
                names.push_back(image.src);
        return names;
    }
};

struct StripCase
{
    const char* name;
    int first;
    int last; // files first..last exist; last < first: none
    size_t frames;
    const char* firstName;
    int lookups = -1; ///< the names the search looks up, when not -1
    friend void PrintTo(const StripCase& c, std::ostream* out) { *out << c.name; }
};

class ImageStrips : public Images, public ::testing::WithParamInterface<StripCase>
{
};
} // namespace

TEST_P(ImageStrips, FindTheNumberedFramesByProbing)
{
    const StripCase& c = GetParam();
    for (int i = c.first; i <= c.last; ++i)
        Touch(JEX_NumberedFiles("knob_%02d.png").expand(i));
    const int lookupsBefore = JEX_Image_Loader::lookups();
    const JEX_Image_List list = ReadList("knob_%02d.png");
    if (c.lookups >= 0)
    {
        EXPECT_EQ(JEX_Image_Loader::lookups() - lookupsBefore, c.lookups);
    }
    const auto names = FrameNames(list);
    ASSERT_EQ(names.size(), c.frames);
    if (c.frames > 0)
    {
        EXPECT_EQ(names.front(), c.firstName);
        EXPECT_EQ(names.back(), JEX_NumberedFiles("knob_%02d.png").expand(c.first + int(c.frames) - 1));
    }
    EXPECT_EQ(list.src, "knob_%02d.png");
}

INSTANTIATE_TEST_SUITE_P(
    Images, ImageStrips,
    ::testing::Values(StripCase{"Frames0To63", 0, 63, 64, "knob_00.png"},
                      StripCase{"Frames5To63", 5, 63, 59, "knob_05.png"},
                      StripCase{"OnlyFrame0", 0, 0, 0, ""}, StripCase{"NoFile", 0, -1, 0, ""},
                      // The search reaches no further than frame 2046.
                      StripCase{"Frames0To2999", 0, 2999, 2047, "knob_00.png"},
                      // Outside a reading nothing is remembered: 11 probes find the
                      // last frame, then frames 0 to 1023 are looked for, the first.
                      StripCase{"Frames1023To1024", 1023, 1024, 2, "knob_1023.png", 1035}),
    [](const auto& info) { return std::string(info.param.name); });

struct PatternCase
{
    const char* name;
    const char* src;
    bool pattern;
    std::vector<const char*> frames; // the expected images' names; the files named here exist
    friend void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }
};

class ImagePatterns : public Images, public ::testing::WithParamInterface<PatternCase>
{
};

// Only %d, %Nd and %0Nd with one or two width digits, and no other "%", make a numbered pattern; every
// other src is one file name, never a printf format.
TEST_P(ImagePatterns, ExpandOneIntegerConversionOrNameOneFile)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(JEX_NumberedFiles(c.src).isPattern(), c.pattern);
    for (const char* frame : c.frames)
        Touch(frame);
    const auto names = FrameNames(ReadList(c.src));
    ASSERT_EQ(names.size(), c.frames.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i], c.frames[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Images, ImagePatterns,
    ::testing::Values(PatternCase{"ZeroPadded", "k_%03d.png", true, {"k_000.png", "k_001.png", "k_002.png"}},
                      PatternCase{"Plain", "k%d.png", true, {"k0.png", "k1.png"}},
                      PatternCase{"WideSpacePadded", "%10d", true, {"         0", "         1"}},
                      PatternCase{"StringConversion", "%s.png", false, {"%s.png"}},
                      PatternCase{"WriteConversion", "%n", false, {"%n"}},
                      PatternCase{"TwoConversions", "%d%d", false, {"%d%d"}},
                      PatternCase{"PercentSign", "100%.png", false, {"100%.png"}},
                      PatternCase{"ThreeWidthDigits", "k%100d", false, {}},
                      PatternCase{"MissingSingleFile", "back.png", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImagePatternExpansion, PadsAsPrintfWould)
{
    EXPECT_EQ(JEX_NumberedFiles("a%03d.png").expand(7), "a007.png");
    EXPECT_EQ(JEX_NumberedFiles("a%3d").expand(7), "a  7");
    EXPECT_EQ(JEX_NumberedFiles("a%03d").expand(-7), "a-07");
    EXPECT_EQ(JEX_NumberedFiles("a%d").expand(2046), "a2046");
    EXPECT_EQ(JEX_NumberedFiles("a%0d").expand(1), "a%0d");
}

TEST_F(Images, TheCacheDecodesOnceAndIsDroppedAtGuiShutdown)
{
    mTree.WritePng("a.png", ResourceTree::Solid(4, 3, juce::Colours::red));
    EXPECT_EQ(JEX_Image_Loader::LoadImage("missing.png"), nullptr);
    juce::Image* first = JEX_Image_Loader::LoadImage("a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFormat(), juce::Image::ARGB);
    EXPECT_EQ(first->getWidth(), 4);
    EXPECT_EQ(first->getPixelAt(1, 1), juce::Colours::red);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("a.png"), first);

    // A missing file is not cached: once it exists it loads.
    mTree.WritePng("missing.png", ResourceTree::Solid(1, 1, juce::Colours::blue));
    EXPECT_NE(JEX_Image_Loader::LoadImage("missing.png"), nullptr);

    juce::DeletedAtShutdown::deleteAll();
    EXPECT_FALSE(JEX_Image_Loader::exists());
    mTree.WritePng("a.png", ResourceTree::Solid(4, 3, juce::Colours::green));
    juce::Image* fresh = JEX_Image_Loader::LoadImage("a.png");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getPixelAt(1, 1), juce::Colours::green);
}

namespace
{
/** A PNG chunk: length, type, data, CRC. */
std::string PngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    for (int shift : {24, 16, 8, 0})
        chunk += static_cast<char>((data.size() >> shift) & 0xFF);
    chunk += std::string(type, 4) + data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), static_cast<uInt>(4 + data.size()));
    for (int shift : {24, 16, 8, 0})
        chunk += static_cast<char>((crc >> shift) & 0xFF);
    return chunk;
}
} // namespace

std::string JEXTest::BlackPng(unsigned width, unsigned height)
{
    std::string header;
    for (unsigned value : {width, height})
        for (int shift : {24, 16, 8, 0})
            header += static_cast<char>((value >> shift) & 0xFF);
    header += std::string("\x01\0\0\0\0", 5); // 1 bit, greyscale, deflate, no filter, not interlaced
    const std::string rows(static_cast<size_t>((width + 7) / 8 + 1) * height, '\0'); // filter byte 0 each
    std::string packed(compressBound(rows.size()), '\0');
    uLongf packedSize = packed.size();
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(rows.data()), rows.size(), 9),
              Z_OK);
    packed.resize(packedSize);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", packed) +
           PngChunk("IEND", "");
}

namespace
{
/** The bytes deflated by zlib. */
std::string Deflated(const std::string& bytes)
{
    std::string packed(compressBound(bytes.size()), '\0');
    uLongf packedSize = packed.size();
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(), 9),
              Z_OK);
    packed.resize(packedSize);
    return packed;
}

/** One row of 16-bit samples, big-endian, after its filter byte (0: none). */
std::string Row16(std::initializer_list<unsigned> samples)
{
    std::string row(1, '\0');
    for (unsigned sample : samples)
        row += {static_cast<char>(sample >> 8), static_cast<char>(sample & 0xFF)};
    return row;
}

/** A PNG of `width` x `height` at `depth` bits a sample of colour type `type` (0 grey, 2 RGB, 4 grey and
    alpha, 6 RGBA), its image data `rows` (filter bytes included) deflated in IDAT chunks of `chunkBytes`
    (0: one chunk), with the chunks `before` between the header and the data. */
std::string PngFile(unsigned width, unsigned height, int depth, int type, const std::string& rows,
                    const std::string& before = {}, bool interlaced = false, size_t chunkBytes = 0)
{
    std::string header;
    for (unsigned value : {width, height})
        for (int shift : {24, 16, 8, 0})
            header += static_cast<char>((value >> shift) & 0xFF);
    header += {static_cast<char>(depth), static_cast<char>(type), '\0', '\0', interlaced ? '\1' : '\0'};
    const std::string data = Deflated(rows);
    std::string chunks;
    for (size_t at = 0; at < data.size(); at += chunkBytes == 0 ? data.size() : chunkBytes)
        chunks += PngChunk("IDAT", data.substr(at, chunkBytes == 0 ? data.size() : chunkBytes));
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + before + chunks +
           PngChunk("IEND", "");
}

std::string Gamma(unsigned hundredThousandths)
{
    std::string value;
    for (int shift : {24, 16, 8, 0})
        value += static_cast<char>((hundredThousandths >> shift) & 0xFF);
    return PngChunk("gAMA", value);
}

/** Text chunks of 8 MiB of zeros each, deflated to some 8 KiB: zTXt (keyword, separator, method 0, text)
    and iTXt (keyword, separator, compressed, method 0, no language, no translated keyword, text); an
    uncompressed tEXt; and an iCCP whose profile is as many zeros. */
std::string CompressedTextChunks()
{
    const std::string zeros = Deflated(std::string(8 * 1024 * 1024, '\0'));
    std::string chunks;
    for (int i = 0; i < 3; ++i)
        chunks += PngChunk("zTXt", std::string("Comment\0\0", 9) + zeros);
    for (int i = 0; i < 2; ++i)
        chunks += PngChunk("iTXt", std::string("Comment\0\1\0\0\0", 12) + zeros);
    return chunks + PngChunk("tEXt", std::string("Title\0a picture", 15)) +
           PngChunk("iCCP", std::string("profile\0\0", 9) + zeros);
}
} // namespace

// A file is decoded once whatever names lead to it (spellings, links, hard links): were it decoded for each,
// the second 256 MiB picture would pass the pictures' total and be refused.
TEST_F(Images, OneFileUnderManyNamesIsDecodedOnce)
{
    mTree.WriteBytes("Images/big.png", BlackPng(8192, 8192));
    const juce::File big = mTree.Resources().getChildFile("Images/big.png");
    ASSERT_EQ(::link(big.getFullPathName().toRawUTF8(),
                     mTree.Resources().getChildFile("Images/hard.png").getFullPathName().toRawUTF8()),
              0);
    ASSERT_EQ(::link(big.getFullPathName().toRawUTF8(),
                     mTree.Resources().getChildFile("hard2.png").getFullPathName().toRawUTF8()),
              0);
    ASSERT_TRUE(big.createSymbolicLink(mTree.Resources().getChildFile("linked.png"), true));
    const int decodes = JEX_Image_Loader::decodes();
    juce::Image* picture = JEX_Image_Loader::LoadImage("big.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 8192);
    EXPECT_EQ(picture->getPixelAt(8191, 8191), juce::Colours::black);
    for (const char* name : {"./big.png", "Images/big.png", "Images/./big.png", "hard.png", "Images/hard.png",
                             "hard2.png", "linked.png"})
        EXPECT_EQ(JEX_Image_Loader::LoadImage(name), picture) << name;
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 1);
}

TEST_F(Images, TheImagesFolderHidesAResourceOfTheSameNameAndUndecodableFilesGiveNothing)
{
    mTree.WritePng("Images/a.png", ResourceTree::Solid(2, 2, juce::Colours::red));
    mTree.WritePng("a.png", ResourceTree::Solid(2, 2, juce::Colours::blue));
    mTree.WritePng("b.png", ResourceTree::Solid(2, 2, juce::Colours::blue));
    mTree.Write("c.png", "not a picture");
    ASSERT_NE(JEX_Image_Loader::LoadImage("a.png"), nullptr);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("a.png")->getPixelAt(0, 0), juce::Colours::red);
    EXPECT_NE(JEX_Image_Loader::LoadImage("b.png"), nullptr);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("c.png"), nullptr);
    EXPECT_TRUE(JEX_Image_Loader::LoadImageLater("c.png"));
    EXPECT_EQ(JEX_Image_Loader::LoadImage("../Resources/a.png"), nullptr);
    EXPECT_EQ(JEX_Image_Loader::LoadImage(""), nullptr);
}

// A picture is taken only from inside the resource folder, links resolved: a link that leads out of it is a
// missing picture, one to another place inside it is the picture.
TEST_F(Images, ALinkOutOfTheResourcesIsAMissingPicture)
{
    const juce::File outside = mTree.Resources().getSiblingFile("Outside").getChildFile("a.png");
    outside.getParentDirectory().createDirectory();
    mTree.WritePng("Elsewhere/b.png", ResourceTree::Solid(2, 2, juce::Colours::blue));
    ASSERT_TRUE(mTree.Resources().getChildFile("Elsewhere/b.png").copyFileTo(outside));
    mTree.Resources().getChildFile("Images").createDirectory();
    ASSERT_TRUE(outside.createSymbolicLink(mTree.Resources().getChildFile("Images/out.png"), true));
    ASSERT_TRUE(outside.createSymbolicLink(mTree.Resources().getChildFile("out2.png"), true));
    ASSERT_TRUE(mTree.Resources()
                    .getChildFile("Elsewhere/b.png")
                    .createSymbolicLink(mTree.Resources().getChildFile("Images/in.png"), true));

    EXPECT_EQ(JEX_Image_Loader::LoadImage("out.png"), nullptr);
    EXPECT_FALSE(JEX_Image_Loader::LoadImageLater("out.png"));
    EXPECT_EQ(JEX_Image_Loader::LoadImage("out2.png"), nullptr);
    const juce::Image* inside = JEX_Image_Loader::LoadImage("in.png");
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->getPixelAt(0, 0), juce::Colours::blue);
}

namespace
{
constexpr juce::uint32 cRed = 0xFFFF0000;
constexpr juce::uint32 cGreen = 0xFF00FF00;
constexpr juce::uint32 cBlue = 0xFF0000FF;
constexpr juce::uint32 cWhite = 0xFFFFFFFF;
constexpr juce::uint32 cClear = 0x00000000;
const std::vector<juce::uint32> cFourColours{cRed, cGreen, cBlue, cWhite};

/** One image of a test GIF: its place and size, its colour indices row by row (fewer than its pixels for an
    image that is never decoded), a local palette (none when empty), interlaced storage, a graphic-control
    extension before it with this transparent index (-1: none), clear codes before its data, and the data's
    minimum code size (2 to 8: up to 4, 16 or 256 colours). */
struct GifFrame
{
    unsigned width, height;
    std::vector<uint8_t> indices;
    std::vector<juce::uint32> palette = {};
    bool interlaced = false;
    int transparent = -1;
    unsigned left = 0, top = 0;
    size_t leadingClears = 0;
    unsigned codeSize = 2;
};

void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

/** A palette's bytes, padded with black to a power of two of at least 2 colours, and its size field. */
std::string Palette(const std::vector<juce::uint32>& colours, unsigned char& sizeField)
{
    size_t count = 2;
    for (sizeField = 0; count < colours.size(); ++sizeField)
        count *= 2;
    std::string out;
    for (size_t i = 0; i < count; ++i)
    {
        const juce::uint32 colour = i < colours.size() ? colours[i] : 0;
        for (int shift : {16, 8, 0})
            out += static_cast<char>((colour >> shift) & 0xFF);
    }
    return out;
}

/**
 * The image data as a writer of uncompressed data makes them, at minimum code size `codeSize`: the clear code
 * is 2 to its power and the end code one more; `leadingClears` clear codes, then each index a literal code of
 * codeSize + 1 bits, with a clear code before every 2^codeSize - 2 of them (a decoder adds a table entry for
 * each literal after the first, from the end code + 1 on: one literal more and the table's next code would
 * reach 2^(codeSize + 1), widening the codes): every 2 indices at code size 2, 14 at 4, 254 at 8. Then the
 * end code, in sub-blocks of at most 255 bytes.
 */
std::string Lzw(const std::vector<uint8_t>& indices, size_t leadingClears = 0, unsigned codeSize = 2)
{
    const unsigned clearCode = 1u << codeSize;
    const unsigned endCode = clearCode + 1;
    const unsigned bits = codeSize + 1;
    const size_t run = clearCode - 2;
    std::string packed;
    unsigned buffer = 0;
    unsigned held = 0;
    const auto put = [&](unsigned code)
    {
        buffer |= code << held;
        for (held += bits; held >= 8; held -= 8, buffer >>= 8)
            packed += static_cast<char>(buffer & 0xFF);
    };
    for (size_t i = 0; i < leadingClears; ++i)
        put(clearCode);
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (i % run == 0)
            put(clearCode);
        put(indices[i]);
    }
    put(endCode);
    if (held > 0)
        packed += static_cast<char>(buffer & 0xFF);
    std::string out(1, static_cast<char>(codeSize));
    for (size_t at = 0; at < packed.size(); at += 255)
    {
        const size_t count = std::min<size_t>(255, packed.size() - at);
        out += static_cast<char>(count);
        out += packed.substr(at, count);
    }
    return out + '\0';
}

/** Rows in the order an interlaced image stores them: every 8th from 0, every 8th from 4, every 4th from 2,
    every 2nd from 1. */
std::vector<uint8_t> Interlaced(const GifFrame& frame)
{
    std::vector<uint8_t> out;
    for (const auto& [start, step] : {std::pair{0u, 8u}, {4u, 8u}, {2u, 4u}, {1u, 2u}})
        for (unsigned y = start; y < frame.height; y += step)
            out.insert(out.end(), frame.indices.begin() + y * frame.width,
                       frame.indices.begin() + (y + 1) * frame.width);
    return out;
}

/** A GIF89a file: the logical screen, a global palette (none when empty), the frames, the trailer. */
std::string Gif(unsigned width, unsigned height, const std::vector<juce::uint32>& global,
                const std::vector<GifFrame>& frames)
{
    std::string gif = "GIF89a";
    Put16(gif, width);
    Put16(gif, height);
    unsigned char field = 0;
    const std::string palette = global.empty() ? std::string() : Palette(global, field);
    gif += static_cast<char>(global.empty() ? 0 : 0x80 | field);
    gif += std::string(2, '\0') + palette;
    for (const GifFrame& frame : frames)
    {
        if (frame.transparent >= 0)
            gif += std::string("!\xf9\x04\x01\0\0", 6) + static_cast<char>(frame.transparent) + '\0';
        gif += ',';
        for (unsigned value : {frame.left, frame.top, frame.width, frame.height})
            Put16(gif, value);
        const std::string local = frame.palette.empty() ? std::string() : Palette(frame.palette, field);
        gif += static_cast<char>((frame.palette.empty() ? 0 : 0x80 | field) | (frame.interlaced ? 0x40 : 0));
        gif += local +
               Lzw(frame.interlaced ? Interlaced(frame) : frame.indices, frame.leadingClears, frame.codeSize);
    }
    return gif + ';';
}

/** 2 x 2 pixels over four colours, index 1 transparent: header and screen 13 bytes, palette 12, the
    extension 8, the descriptor 10, then the data and the trailer. */
const std::string cTransparent = Gif(2, 2, cFourColours, {{2, 2, {0, 1, 1, 2}, {}, false, 1}});

/**
 * A graphic-control extension whose first sub-block is empty (so the extension ends there) followed by a 1 x
 * 1 image and a comment that a reader taking the bytes after the empty sub-block as more sub-blocks (a
 * 44-byte one, then the end) passes over; then an image of 8200 x 8200 and the end of the file: 78 bytes.
 */
std::string HiddenDescriptor()
{
    std::string gif = Gif(1, 1, {cRed, cGreen}, {}).substr(0, 19);
    gif += std::string("!\xf9\0", 3);
    gif +=
        std::string(",\0\0\0\0\x01\0\x01\0\0", 10) + std::string("\x02\x02\x44\x01\0", 5); // 1 x 1, its data
    gif += std::string("!\xfe\x1b", 3) + std::string(27, 'c') + '\0';                      // the comment
    gif += std::string(",\0\0\0\0", 5);
    Put16(gif, 8200);
    Put16(gif, 8200);
    return gif + '\0';
}

/** The picture is `width` wide and holds `pixels` (ARGB, row by row), each channel within `tolerance`; the
    first few pixels that are not are named. */
void ExpectPixels(const juce::Image& picture, const std::vector<juce::uint32>& pixels, int width,
                  int tolerance)
{
    ASSERT_EQ(picture.getWidth(), width);
    ASSERT_EQ(picture.getHeight(), static_cast<int>(pixels.size()) / width);
    const juce::Image::BitmapData data(picture, juce::Image::BitmapData::readOnly);
    int wrong = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        const juce::uint32 read = data.getPixelColour(x, y).getARGB();
        bool near = true;
        for (int shift : {24, 16, 8, 0})
            near = near && std::abs(static_cast<int>((read >> shift) & 0xFF) -
                                    static_cast<int>((pixels[i] >> shift) & 0xFF)) <= tolerance;
        if (!near && ++wrong <= 8)
            ADD_FAILURE() << x << "," << y << ": " << std::hex << read << " for " << pixels[i];
    }
    EXPECT_EQ(wrong, 0) << "pixels off by more than " << tolerance;
}

/**
 * A table row's value, or how to make it: every row of every table is built in each test process (CTest runs
 * a process a test), so a row whose file or pixels take long to make gives a function that makes them, called
 * only by its own test.
 */
template <class T> class Made
{
  public:
    Made() = default;
    Made(T value) : mValue(std::move(value)) {}
    Made(std::initializer_list<typename T::value_type> values) : mValue(values) {}
    template <class F,
              std::enable_if_t<std::is_invocable_r_v<T, const F&> && !std::is_convertible_v<F, T>, int> = 0>
    Made(F make) : mMake(std::move(make))
    {
    }
    T operator()() const { return mMake ? mMake() : mValue; }

  private:
    T mValue{};
    std::function<T()> mMake;
};
using MadeFile = Made<std::string>;
using MadePixels = Made<std::vector<juce::uint32>>;

struct GifCase
{
    const char* name;
    MadeFile file;
    MadePixels pixels = {}; ///< the picture's, ARGB, row by row; empty: a missing picture
    int width = 0;
    size_t bytesRead = 0;      ///< when not 0, how far into the file the decode read
    juce::int64 resets = -1;   ///< when not negative, the code-table resets the decode counted
    const char* why = nullptr; ///< for a missing picture, when set, why
    friend void PrintTo(const GifCase& c, std::ostream* out) { *out << c.name; }
};

class GifPictures : public Images, public ::testing::WithParamInterface<GifCase>
{
};
} // namespace

// GIFs go through giflib, record by record up to the first image, which is the picture (its own size, its
// local palette or else the global one, interlaced rows in place, the transparent index fully transparent);
// nothing after it is read. A file whose logical screen or first image is larger than 8192 pixels a side,
// or whose image has a side of 0, is a missing picture with nothing large made, and so is a file cut short
// before its first image is whole, and one whose image data would reset the decoder's code table more than
// once for every 64 pixels, or part of them, and 524288 times more, whatever its code size.
TEST_P(GifPictures, DecodeTheFirstImageOrAreMissingPictures)
{
    const GifCase& c = GetParam();
    const std::string file = c.file();
    const std::vector<juce::uint32> pixels = c.pixels();
    mTree.WriteBytes("Images/p.gif", file);
    QVRTest::AllocationCounter allocations;
    const juce::Image* picture = JEX_Image_Loader::LoadImage("p.gif");
    if (c.resets >= 0)
    {
        EXPECT_EQ(JEX_Image_Decode::gifResets(), c.resets);
    }
    if (pixels.empty())
    {
        EXPECT_EQ(picture, nullptr);
        // Nothing large is made: no block of 64 KiB or more but the file's, which JUCE reads into a block of
        // one byte more.
        EXPECT_LE(allocations.Largest(), std::max(size_t{64 * 1024 - 1}, file.size() + 1));
        if (c.why != nullptr)
        {
            juce::String why;
            const JEX_Image_Decode::Allowance allowance{1024 * 1024}; // room for the pictures of these rows
            EXPECT_FALSE(JEX_Image_Decode::decode(juce::MemoryBlock(file.data(), file.size()), allowance, why)
                             .isValid());
            EXPECT_EQ(why.toStdString(), c.why);
        }
        return;
    }
    ASSERT_NE(picture, nullptr);
    ExpectPixels(*picture, pixels, c.width, 0);
    if (c.bytesRead != 0)
    {
        EXPECT_EQ(JEX_Image_Decode::gifBytesRead(), c.bytesRead);
    }
}

/** A 1 x 1 GIF of red whose image is followed by `count` images of 8192 x 8192, each only its description and
    data without a code but the end code. */
std::string ImagesAfterTheFirst(size_t count)
{
    std::string gif = Gif(1, 1, cFourColours, {{1, 1, {0}}});
    gif.pop_back(); // the trailer
    const std::string later = Gif(1, 1, cFourColours, {{8192, 8192, {}}}).substr(25);
    for (size_t i = 0; i < count; ++i)
        gif += later.substr(0, later.size() - 1);
    return gif + ';';
}

/** `count` indices running through `colours` colours over and over: 0, 1, ..., colours - 1, 0, 1, ... */
std::vector<uint8_t> Cycling(size_t count, unsigned colours)
{
    std::vector<uint8_t> indices(count);
    for (size_t i = 0; i < count; ++i)
        indices[i] = static_cast<uint8_t>(i % colours);
    return indices;
}

/** The colours `palette` gives the indices. */
std::vector<juce::uint32> Painted(const std::vector<uint8_t>& indices,
                                  const std::vector<juce::uint32>& palette)
{
    std::vector<juce::uint32> pixels;
    for (const uint8_t index : indices)
        pixels.push_back(palette[index]);
    return pixels;
}

/** A palette of `count` colours (up to 256), colour i opaque with red i, green 255 - i and blue i. */
std::vector<juce::uint32> Spectrum(unsigned count)
{
    std::vector<juce::uint32> colours;
    for (juce::uint32 i = 0; i < count; ++i)
        colours.push_back(0xFF000000u | i << 16 | (255u - i) << 8 | i);
    return colours;
}

INSTANTIATE_TEST_SUITE_P(
    Images, GifPictures,
    ::testing::Values(
        GifCase{"GlobalPalette",
                Gif(3, 2, cFourColours, {{3, 2, {0, 1, 2, 3, 2, 1}}}),
                {cRed, cGreen, cBlue, cWhite, cBlue, cGreen},
                3},
        GifCase{"LocalPalette",
                Gif(2, 1, {cRed, cGreen}, {{2, 1, {1, 0}, {0xFF102030, 0xFF405060}}}),
                {0xFF405060, 0xFF102030},
                2},
        GifCase{
            "WithoutAGlobalPalette", Gif(2, 1, {}, {{2, 1, {1, 0}, {cBlue, cWhite}}}), {cWhite, cBlue}, 2},
        GifCase{"Interlaced",
                Gif(1, 9, cFourColours, {{1, 9, {0, 1, 2, 3, 0, 1, 2, 3, 1}, {}, true}}),
                {cRed, cGreen, cBlue, cWhite, cRed, cGreen, cBlue, cWhite, cGreen},
                1},
        GifCase{"TransparentIndex", cTransparent, {cRed, cClear, cClear, cBlue}, 2},
        // The picture is the image alone, wherever it stands on the logical screen.
        GifCase{"PlacedOnTheScreen",
                Gif(4, 4, cFourColours, {{2, 1, {3, 2}, {}, false, -1, 2, 3}}),
                {cWhite, cBlue},
                2},
        // Some files give a logical screen of 0: the picture is the image's all the same.
        GifCase{"OnAnEmptyScreen", Gif(0, 0, cFourColours, {{1, 1, {0}}}), {cRed}, 1},
        GifCase{"TheFirstOfTwoImages",
                Gif(2, 1, cFourColours, {{2, 1, {2, 3}}, {2, 1, {0, 0}, {}, false, 1}}),
                {cBlue, cWhite},
                2},
        GifCase{"AsWideAsAllowed", Gif(8192, 1, cFourColours, {{8192, 1, std::vector<uint8_t>(8192, 1)}}),
                std::vector<juce::uint32>(8192, cGreen), 8192},
        // giflib ends the extension at its empty sub-block: the 1 x 1 image after it is the picture, and the
        // large image is not read.
        GifCase{"HiddenDescriptorThenALargeImage", HiddenDescriptor(), {cRed}, 1},
        GifCase{"TooWide", Gif(1, 1, cFourColours, {{8193, 1, {0}}})},
        GifCase{"TooHigh", Gif(1, 1, cFourColours, {{4, 8193, {0}}})},
        GifCase{"Huge", Gif(1, 1, cFourColours, {{65535, 65535, {0}}})},
        GifCase{"HugeScreenOverASmallImage", Gif(65535, 65535, cFourColours, {{1, 1, {0}}})},
        // Nothing after the first image is read: neither a later image too large nor one cut short, nor
        // 20000 images of 8192 x 8192 (the header and palette 25 bytes, the first image's description 10 and
        // its data 5).
        GifCase{"ALaterImageTooWide",
                Gif(2, 1, cFourColours, {{2, 1, {2, 3}}, {8193, 4, {0}}}),
                {cBlue, cWhite},
                2},
        GifCase{"CutInALaterImagesPixelData", // without the trailer, the terminator and a byte of data
                Gif(2, 1, cFourColours, {{2, 1, {2, 3}}, {2, 1, {0, 0}}}).substr(0, 53),
                {cBlue, cWhite},
                2},
        GifCase{"ManyImagesAfterTheFirst", [] { return ImagesAfterTheFirst(20000); }, {cRed}, 1, 40},
        GifCase{"EmptyImage", Gif(1, 1, cFourColours, {{0, 1, {}}})},
        GifCase{"NoImage", Gif(1, 1, cFourColours, {})}, GifCase{"CutInTheHeader", cTransparent.substr(0, 8)},
        GifCase{"CutInThePalette", cTransparent.substr(0, 19)},
        GifCase{"CutInAnExtension", cTransparent.substr(0, 29)},
        GifCase{"CutInTheDescriptor", cTransparent.substr(0, 38)},
        GifCase{"CutInThePixelData", cTransparent.substr(0, cTransparent.size() - 4)},
        // 600 pixels take two sub-blocks; the file ends after the first (screen, palette and descriptor 35
        // bytes, the code size 1, the sub-block 256).
        GifCase{"CutBetweenTheSubBlocksOfItsPixelData",
                Gif(600, 1, cFourColours, {{600, 1, std::vector<uint8_t>(600, 1)}}).substr(0, 292)},
        // A file that ends after its first image is whole draws it.
        GifCase{"WithoutItsTrailer",
                cTransparent.substr(0, cTransparent.size() - 1),
                {cRed, cClear, cClear, cBlue},
                2},
        GifCase{"WithoutItsBlockTerminatorAndTrailer",
                cTransparent.substr(0, cTransparent.size() - 2),
                {cRed, cClear, cClear, cBlue},
                2},
        // Indices past a short palette, and every index of a GIF without a palette, are opaque black.
        GifCase{"IndicesPastAShortPalette",
                Gif(4, 1, {cRed, cGreen}, {{4, 1, {0, 1, 2, 3}}}),
                {cRed, cGreen, 0xFF000000, 0xFF000000},
                4},
        GifCase{"WithoutAnyPalette", Gif(2, 1, {}, {{2, 1, {0, 3}}}), {0xFF000000, 0xFF000000}, 2},
        // The data may reset the code table once for every 64 pixels, or part of them, and 524288 times more:
        // 1 + 524288 = 524289 times for 1 pixel, 64 + 524288 = 524352 for 64 x 64 (the builder's own resets,
        // one every two pixels, and the rest before).
        GifCase{"ResettingItsCodeTableToTheLimit",
                [] { return Gif(1, 1, cFourColours, {{1, 1, {0}, {}, false, -1, 0, 0, 524288}}); },
                {cRed},
                1,
                0,
                524289},
        GifCase{"ResettingItsCodeTableOnceTooOften",
                [] { return Gif(1, 1, cFourColours, {{1, 1, {0}, {}, false, -1, 0, 0, 524289}}); },
                {},
                0,
                0,
                524290,
                "its image data would reset the decoder's code table more than 524289 times"},
        GifCase{"OfManyPixelsResettingItsCodeTableToTheLimit",
                []
                {
                    return Gif(64, 64, cFourColours,
                               {{64, 64, std::vector<uint8_t>(4096, 2), {}, false, -1, 0, 0, 524352 - 2048}});
                },
                std::vector<juce::uint32>(4096, cBlue), 64, 0, 524352},
        GifCase{"OfManyPixelsResettingItsCodeTableOnceTooOften",
                []
                {
                    return Gif(64, 64, cFourColours,
                               {{64, 64, std::vector<uint8_t>(4096, 2), {}, false, -1, 0, 0, 524353 - 2048}});
                },
                {},
                0,
                0,
                524353,
                "its image data would reset the decoder's code table more than 524352 times"},
        // At code size 8 (256 colours, literal codes of 9 bits, the clear code 256, the end code 257) the
        // resets count as at any other: 524289 for 1 pixel draw it (index 200: red 200, green 255 - 200 = 55,
        // blue 200), and 524290 are refused.
        GifCase{"OfCodeSize8ResettingItsCodeTableToTheLimit",
                [] { return Gif(1, 1, Spectrum(256), {{1, 1, {200}, {}, false, -1, 0, 0, 524288, 8}}); },
                {0xFFC837C8},
                1,
                0,
                524289},
        GifCase{"OfCodeSize8ResettingItsCodeTableOnceTooOften",
                [] { return Gif(1, 1, Spectrum(256), {{1, 1, {200}, {}, false, -1, 0, 0, 524289, 8}}); },
                {},
                0,
                0,
                524290,
                "its image data would reset the decoder's code table more than 524289 times"},
        // Uncompressed data, as netpbm's pamtogif -nolzw writes them: literal codes only, a clear code first
        // and again after every 2 pixels of 2 or 4 colours (code size 2), 14 of 16 (code size 4), 254 of 256
        // (code size 8), before the table's next code would widen the codes. 256 x 256 pixels of 4 colours
        // reset the table 1 + 65536 / 2 = 32769 times (the builder's clear before every 2 pixels and one
        // more), 32769 - 65536 / 64 = 31745 past their share, within the 1024 + 524288 allowed. 64 x 64
        // pixels of 16 colours, 4096 = 292 x 14 + 8: 1 + 292 = 293; of 256 colours, 4096 = 16 x 254 + 32:
        // 1 + 16 = 17.
        GifCase{
            "UncompressedOfFourColours",
            [] {
                return Gif(256, 256, cFourColours, {{256, 256, Cycling(65536, 4), {}, false, -1, 0, 0, 1}});
            },
            [] { return Painted(Cycling(65536, 4), cFourColours); }, 256, 0, 32769},
        GifCase{"UncompressedOfSixteenColours",
                Gif(64, 64, Spectrum(16), {{64, 64, Cycling(4096, 16), {}, false, -1, 0, 0, 0, 4}}),
                Painted(Cycling(4096, 16), Spectrum(16)), 64, 0, 293},
        GifCase{"UncompressedOf256Colours",
                Gif(64, 64, Spectrum(256), {{64, 64, Cycling(4096, 256), {}, false, -1, 0, 0, 0, 8}}),
                Painted(Cycling(4096, 256), Spectrum(256)), 64, 0, 17}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
/** A picture with detail in every row, so its compressed data spans more than a few bytes. */
juce::Image Gradient(int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y,
                             juce::Colour(static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5),
                                          static_cast<uint8_t>(x ^ y), static_cast<uint8_t>(255 - x)));
    return image;
}

std::string PngBytes(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat png;
    EXPECT_TRUE(png.writeImageToStream(image, out));
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

/** Byte i of a PNG's chunk data starts 8 bytes after the chunk's type name. */
size_t ChunkData(const std::string& png, const char* type)
{
    const size_t at = png.find(type);
    EXPECT_NE(at, std::string::npos) << type;
    return at + 4;
}

/** Writes the chunk CRC that the bytes of chunk `type` (length 13 for IHDR) carry now. */
void FixCrc(std::string& png, const char* type, size_t length)
{
    const size_t typeAt = png.find(type);
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = typeAt; i < typeAt + 4 + length; ++i)
    {
        crc ^= static_cast<uint8_t>(png[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int k = 0; k < 4; ++k)
        png[typeAt + 4 + length + static_cast<size_t>(k)] = static_cast<char>(crc >> (24 - 8 * k));
}

struct DamageCase
{
    const char* name;
    std::string (*damage)(std::string png);
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedPictures : public Images, public ::testing::WithParamInterface<DamageCase>
{
};

/** Writes `bytes` over the file's content (the same inode, truncated first) and gives it modification time
    `modified`. */
void RewriteInPlace(const std::string& path, const std::string& bytes, const timespec& modified)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {{0, UTIME_NOW}, modified};
    EXPECT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}
} // namespace

// A picture file that cannot be decoded is a missing picture, whatever its damage: nothing is drawn and
// nothing takes the process down (the tests run under the address sanitizer). A good file of the same name
// decodes.
TEST_P(DamagedPictures, AreMissingPictures)
{
    const std::string good = PngBytes(Gradient(40, 30));
    const std::string damaged = GetParam().damage(good);
    ASSERT_NE(damaged, good);
    const juce::File file = mTree.Resources().getChildFile("Images/knob_100.png");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithData(damaged.data(), damaged.size()));
    const int decodes = JEX_Image_Loader::decodes();
    const int reads = file.existsAsFile() ? 1 : 0; // JUCE deletes a file replaced with no bytes
    EXPECT_EQ(JEX_Image_Loader::LoadImage("knob_100.png"), nullptr);
    // Drawing the list's frame draws nothing, and asks again on every use, but the file is not decoded again
    // while it is unchanged.
    const auto e = juce::parseXML("<v><image id=\"knob\" src=\"knob_100.png\"/></v>");
    JEX_Image image;
    image.readAttributes(e.get(), "knob");
    EXPECT_EQ(image.getImage(), nullptr);
    juce::Image canvas(juce::Image::ARGB, 40, 30, true);
    juce::Graphics g(canvas);
    juce::Label component;
    component.setSize(40, 30);
    for (int paint = 0; paint < 20; ++paint)
        image.paint(g, &component);
    EXPECT_EQ(canvas.getPixelAt(5, 5).getAlpha(), 0);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, reads);

    // Rewritten in place, the same file (device and inode) is decoded again at the next use when its
    // modification time changed, and when its size did.
    int expected = reads;
    if (reads == 1)
    {
        const std::string path = file.getFullPathName().toStdString();
        struct stat before
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        timespec later = before.st_mtim;
        later.tv_sec += 1;
        RewriteInPlace(path, damaged, later);
        EXPECT_EQ(image.getImage(), nullptr);
        EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, ++expected);
        RewriteInPlace(path, damaged + '\0', later); // still damaged
        EXPECT_EQ(image.getImage(), nullptr);
        EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, ++expected);
        // Within the same second, with the same size: a microsecond apart is another version.
        later.tv_nsec = later.tv_nsec < 500000000 ? later.tv_nsec + 1000 : later.tv_nsec - 1000;
        RewriteInPlace(path, damaged + '\0', later);
        EXPECT_EQ(image.getImage(), nullptr);
        EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, ++expected);
        struct stat after
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mtim.tv_sec, later.tv_sec);
    }

    // Replaced, it is decoded at the next use.
    ASSERT_TRUE(file.replaceWithData(good.data(), good.size()));
    const juce::Image* decoded = image.getImage();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getWidth(), 40);
    EXPECT_EQ(decoded->getHeight(), 30);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, expected + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Images, DamagedPictures,
    ::testing::Values(DamageCase{"Truncated", [](std::string png) { return png.substr(0, png.size() / 2); }},
                      DamageCase{"TruncatedInTheHeader", [](std::string png) { return png.substr(0, 20); }},
                      DamageCase{"OneFlippedIdatByte",
                                 [](std::string png)
                                 {
                                     png[ChunkData(png, "IDAT") + 10] ^= 0x5A;
                                     return png;
                                 }},
                      DamageCase{"OneFlippedIdatByteWithItsCrcMended",
                                 [](std::string png)
                                 {
                                     const size_t typeAt = png.find("IDAT");
                                     const size_t length = (static_cast<uint8_t>(png[typeAt - 2]) << 8) |
                                                           static_cast<uint8_t>(png[typeAt - 1]);
                                     png[ChunkData(png, "IDAT") + 10] ^= 0x5A;
                                     FixCrc(png, "IDAT", length);
                                     return png;
                                 }},
                      DamageCase{"WrongImageDataChecksumWithItsCrcMended",
                                 [](std::string png)
                                 {
                                     const size_t typeAt = png.find("IDAT");
                                     const size_t length = (static_cast<uint8_t>(png[typeAt - 2]) << 8) |
                                                           static_cast<uint8_t>(png[typeAt - 1]);
                                     png[ChunkData(png, "IDAT") + length - 1] ^=
                                         0x01; // the checksum's last byte
                                     FixCrc(png, "IDAT", length);
                                     return png;
                                 }},
                      // libpng checks each IDAT chunk's CRC as it leaves it, but for the one the rows end in.
                      DamageCase{"BadCrcOfTheIdatChunkTheRowsEndIn",
                                 [](std::string png)
                                 {
                                     const size_t typeAt = png.rfind("IDAT");
                                     size_t length = 0;
                                     for (size_t i = typeAt - 4; i < typeAt; ++i)
                                         length = length << 8 | static_cast<uint8_t>(png[i]);
                                     png[typeAt + 4 + length] ^= 0x01; // the CRC's first byte
                                     return png;
                                 }},
                      DamageCase{"BadHeaderCrc",
                                 [](std::string png)
                                 {
                                     png[ChunkData(png, "IHDR") + 13] ^= 0x01;
                                     return png;
                                 }},
                      DamageCase{"HeaderClaimsAHugePicture",
                                 [](std::string png)
                                 {
                                     png[ChunkData(png, "IHDR") + 1] =
                                         static_cast<char>(0x7F); // width 0x007F0028
                                     FixCrc(png, "IHDR", 13);
                                     return png;
                                 }},
                      DamageCase{"ZeroLength", [](std::string) { return std::string(); }},
                      DamageCase{"NotAPng",
                                 [](std::string) { return std::string("GIF87a? no, plain text in a .png"); }},
                      DamageCase{"PngSignatureOnly", [](std::string png) { return png.substr(0, 8); }}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
/** How a case makes the picture "p.png" (in Images) unusable, or not. */
enum class Picture
{
    good,
    missing,
    empty,
    notAPicture,
    damagedPng,
    tooLarge,       ///< a GIF image of 8193 x 1
    tooLargeScreen, ///< a GIF image of 1 x 1 on a logical screen of 8193 x 1
    tooLargeFile,   ///< a sparse file of 65 MiB
    linkOut,
    imagesFolderLinkedOut,
    folder,
    folderInTheResources, ///< Resources/p.png, not Resources/Images/p.png
    frames0To9,           ///< knob_00.png ... knob_09.png
    frames1023To1024,     ///< knob_1023.png and knob_1024.png
    onlyFrame0,           ///< knob_00.png
    framesInAnImagesFolderLinkedOut,
    frames5To9InAnImagesFolderLinkedOut,
    cmykJpeg,
    jpegOfTooManyScans, ///< valid, every scan but the first refining one coefficient of one component
    jpegOf1000Scans,    ///< the first 1000 scans of the same script
    jpegOf1001Scans,
    progressive444Jpeg,    ///< 8192 x 8192, YCbCr 4:4:4, progressive
    jpegWithARepeatedScan, ///< 512 x 512, a scan repeated to make 1000 scans
    pastThePicturesTotal,  ///< 8192 x 8192 and 4096 x 4096 pictures decoded first
    gifPastThePicturesTotal,
    jpegPastThePicturesTotal,
    jpegWorkAtTheLimit,   ///< 16 x 16 in 4:4:4: scans covering 8 times its 12 blocks
    jpegWorkPastTheLimit, ///< the same with one more scan of one component (4 blocks)
    progressiveGreyJpeg,  ///< 64 x 64, libjpeg's simple progression, as its tools write progressive files
    progressive420Jpeg,
    progressiveSmall444Jpeg,
    progressiveRgbJpeg,       ///< three components stored as RGB
    progressiveOneMcu4x2Jpeg, ///< 8 x 8, the first component sampled 4 x 2: one block, padded to 8 in its MCU
    jpeg12Bit,                ///< a baseline header of precision 12
    losslessJpeg,             ///< a baseline file whose frame header says lossless
    ycckJpeg,
    /** 8192 x 8192 and 8192 x 2047 GIFs that fail after their first row, decoded first: 8192 pixels of the
        decode account are left; the picture has as many */
    decodeAccountSpentExactly,
    decodeAccountPassedByOnePixel, ///< the same, the picture 3 x 2731: 8193 pixels
    gifOfClearCodes,               ///< 1 x 1, a MiB of clear codes before its pixel
    arithmeticGreyJpeg,            ///< 64 x 64, arithmetic-coded, sequential
    arithmetic420Jpeg,
    arithmetic444Jpeg,
    arithmeticProgressiveGreyJpeg, ///< 64 x 64, arithmetic-coded, libjpeg's simple progression
    arithmeticProgressive420Jpeg,
    arithmeticProgressive444Jpeg,
    /** 16 x 16 in 4:4:4, arithmetic-coded: scans covering 6 times its 12 blocks */
    arithmeticJpegWorkAtTheLimit,
    arithmeticJpegWorkPastTheLimit, ///< the same with one more scan of one component (4 blocks)
    /** 8192 x 8192, progressive in 4:2:0 (as in AProgressiveJpegOfTheLargestSizeIn420Decodes), while a
        4096 x 4096 picture is kept */
    jpegPastTheHeldSum
};

/** How many blocks of the first component one MCU holds across and down (the others have one). */
struct LumaSampling
{
    int across = 2, down = 2; ///< 4:2:0; 1 and 1 is 4:4:4
};

/** A flat grey JPEG through libjpeg's compressor: 1 component (grey), 3 (YCbCr, 4:2:0 or as `luma` says) or 4
    (CMYK); progressive by libjpeg's own script, or by `scans` when given; arithmetic-coded when asked. */
std::string CompressedJpeg(int width, int height, int components, bool progressive,
                           const std::vector<jpeg_scan_info>& scans = {}, LumaSampling luma = {},
                           J_COLOR_SPACE stored = JCS_UNKNOWN, bool arithmetic = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&info, stored);
    info.comp_info[0].h_samp_factor = luma.across;
    info.comp_info[0].v_samp_factor = luma.down;
    info.arith_code = arithmetic ? TRUE : FALSE;
    if (!scans.empty())
    {
        info.scan_info = scans.data();
        info.num_scans = static_cast<int>(scans.size());
    }
    else if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width * components), 128);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string out(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return out;
}

/** A valid progressive script of 1135 scans for three components: the DC of all, then each AC coefficient of
    each component first at 5 bits less precision and refined bit by bit; or its first `count` scans, as
   valid. */
std::vector<jpeg_scan_info> ManyScans(size_t count = 1135)
{
    std::vector<jpeg_scan_info> scans{{3, {0, 1, 2, 0}, 0, 0, 0, 0}};
    for (int component = 0; component < 3; ++component)
        for (int k = 1; k < 64; ++k)
        {
            scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 5});
            for (int bit = 4; bit >= 0; --bit)
                scans.push_back({1, {component, 0, 0, 0}, k, k, bit + 1, bit});
        }
    EXPECT_EQ(scans.size(), 1135u);
    scans.resize(std::min(count, scans.size()));
    return scans;
}

/** A progressive script for three components: the DC of all (interleaved), then AC bands of one coefficient,
    `perComponent` for each component in turn, then `extra` more for the first component. */
std::vector<jpeg_scan_info> BandScans(int perComponent, int extra)
{
    std::vector<jpeg_scan_info> scans{{3, {0, 1, 2, 0}, 0, 0, 0, 0}};
    for (int component = 0; component < 3; ++component)
        for (int k = 1; k <= perComponent + (component == 0 ? extra : 0); ++k)
            scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 0});
    return scans;
}

/** A grey baseline JPEG whose frame header says precision `bits`. */
std::string JpegOfPrecision(int bits)
{
    std::string jpeg = CompressedJpeg(8, 8, 1, false);
    const size_t frame = jpeg.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    jpeg[frame + 4] = static_cast<char>(bits);
    return jpeg;
}

/** Where the entropy-coded data begins: after the start-of-scan marker's header. */
size_t ScanData(const std::string& jpeg)
{
    const size_t at = jpeg.find("\xFF\xDA");
    EXPECT_NE(at, std::string::npos);
    return at + 2 + ((static_cast<uint8_t>(jpeg[at + 2]) << 8) | static_cast<uint8_t>(jpeg[at + 3]));
}

/**
 * A flat grey progressive JPEG of `side` x `side` in YCbCr 4:2:0 or 4:4:4 (`fullChroma`) with one scan, the
 * DC of all components, made without compressing a picture that large: libjpeg compresses one of 16 x 16,
 * whose optimised DC tables give every block's difference of 0 one bit, a 0; the frame header then says
 * `side`, and the scan holds one 0 bit for each block. libjpeg keeps the coefficients of all blocks while it
 * decodes such a file, as for any of many scans.
 */
std::string LargeProgressiveJpeg(unsigned side, bool fullChroma)
{
    const jpeg_scan_info dc{3, {0, 1, 2, 0}, 0, 0, 0, 0};
    std::string jpeg =
        CompressedJpeg(16, 16, 3, true, {dc}, fullChroma ? LumaSampling{1, 1} : LumaSampling{});
    const size_t frame = jpeg.find("\xFF\xC2");
    EXPECT_NE(frame, std::string::npos);
    for (size_t at : {frame + 5, frame + 7}) // height, width
    {
        jpeg[at] = static_cast<char>(side >> 8);
        jpeg[at + 1] = static_cast<char>(side & 0xFF);
    }
    const size_t blocks = size_t{side / 8} * (side / 8) * (fullChroma ? 3 : 6) / (fullChroma ? 1 : 4);
    const size_t data = ScanData(jpeg);
    const size_t end = jpeg.rfind("\xFF\xD9");
    EXPECT_EQ(end, jpeg.size() - 2);
    EXPECT_EQ(static_cast<uint8_t>(jpeg[data]) >> (8 - (fullChroma ? 3 : 6)), 0)
        << "a block's DC is not one 0 bit";
    return jpeg.substr(0, data) + std::string((blocks + 7) / 8, '\0') + jpeg.substr(end);
}

/** The file with its scan number `scan` (its start-of-scan segment and data) repeated to make `total`
    scans. */
std::string WithAScanRepeated(const std::string& jpeg, int scan, int total)
{
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(jpeg[at]); };
    size_t at = 2;
    int scans = 0;
    std::string repeated;
    size_t insertAt = 0;
    while (at + 4 <= jpeg.size() && byte(at) == 0xFF && byte(at + 1) != 0xD9)
    {
        size_t end = at + 2 + ((byte(at + 2) << 8) | byte(at + 3));
        if (byte(at + 1) ==
            0xDA) // the scan's data run to the next marker that is not a stuffed byte or a restart
        {
            while (end + 1 < jpeg.size() && !(byte(end) == 0xFF && byte(end + 1) != 0 &&
                                              (byte(end + 1) < 0xD0 || byte(end + 1) > 0xD7)))
                ++end;
            if (scans++ == scan)
            {
                repeated = jpeg.substr(at, end - at);
                insertAt = end;
            }
        }
        at = end;
    }
    EXPECT_FALSE(repeated.empty());
    std::string copies;
    for (int i = scans; i < total; ++i)
        copies += repeated;
    return jpeg.substr(0, insertAt) + copies + jpeg.substr(insertAt);
}

struct UnusableCase
{
    const char* name;
    Picture picture;
    /** "image": an "image" element in the list names the picture (loaded as it is read); "image_list": the
        list's src does (a file looked for as it is read, loaded when drawn). */
    const char* element;
    std::string src;
    std::vector<std::string> trace; ///< the warning lines expected
    bool onlyInTheInclude = false;  ///< only the included file names the picture
    int jpegScans = 0;              ///< when not 0, the scans the JPEG decode read
    double jpegPasses = 0;          ///< when not 0, the passes over its blocks the JPEG's scans made
    int lookups = -1;               ///< the picture names the reading looks up, when not -1
    int elements = 1;               ///< the elements naming the picture in each file that names it
    friend void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }
};

/** Images whose warnings go to a host's trace. */
class ImagesTraced : public Images
{
  protected:
    void SetUp() override { QVR_CHostServices::Set(mHost->Unknown()); }
    void TearDown() override
    {
        QVR_CHostServices::Set(nullptr);
        mHost->Release();
    }
    /** The trace's lines so far. */
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> lines;
        for (const QVRHost::TraceLine& line : mHost->Log().TraceLines())
            lines.push_back(line.text);
        return lines;
    }
    QVRHost::HostObject* mHost = QVRHost::HostObject::Create();
};

class UnusablePictures : public ImagesTraced, public ::testing::WithParamInterface<UnusableCase>
{
};

const char* const cNoSuchFile = "no such file in the bundle's resources (searched \"<resources>\")";

std::string Trace(const std::string& src, const char* reason, const char* layout = "face/main.xml")
{
    return "editor picture \"" + src + "\" (named by \"" + layout + "\") cannot be used: " + reason;
}
} // namespace

// A picture a layout names that cannot be used is traced below error priority (the editor still opens), once
// for its name however often it is named or drawn, with the layout file that names it and why; a numbered
// list is traced only when it gives no picture at all (its end is no fault). Intact pictures trace nothing.
TEST_P(UnusablePictures, AreTracedOnceWithTheLayoutThatNamesThemAndWhy)
{
    const UnusableCase& c = GetParam();
    const juce::File outside = mTree.Resources().getSiblingFile("Outside");
    const std::string good = PngBytes(ResourceTree::Solid(4, 3, juce::Colours::red));
    switch (c.picture)
    {
    case Picture::good:
        mTree.WriteBytes("Images/p.png", good);
        break;
    case Picture::missing:
        break;
    case Picture::empty:
        mTree.WriteBytes("Images/p.png", "");
        break;
    case Picture::notAPicture:
        mTree.WriteBytes("Images/p.png", "<svg/>");
        break;
    case Picture::damagedPng:
        mTree.WriteBytes("Images/p.png", good.substr(0, good.size() / 2));
        break;
    case Picture::tooLarge:
        mTree.WriteBytes("Images/p.png", Gif(1, 1, cFourColours, {{8193, 1, {0}}}));
        break;
    case Picture::tooLargeScreen:
        mTree.WriteBytes("Images/p.png", Gif(8193, 1, cFourColours, {{1, 1, {0}}}));
        break;
    case Picture::tooLargeFile:
        mTree.WriteBytes("Images/p.png", good);
        ASSERT_EQ(::truncate(mTree.Resources().getChildFile("Images/p.png").getFullPathName().toRawUTF8(),
                             65 * 1024 * 1024),
                  0);
        break;
    case Picture::linkOut:
        ASSERT_TRUE(outside.createDirectory());
        ASSERT_TRUE(outside.getChildFile("p.png").replaceWithData(good.data(), good.size()));
        mTree.Resources().getChildFile("Images").createDirectory();
        ASSERT_TRUE(outside.getChildFile("p.png").createSymbolicLink(
            mTree.Resources().getChildFile("Images/p.png"), true));
        break;
    case Picture::imagesFolderLinkedOut:
        ASSERT_TRUE(outside.createDirectory());
        ASSERT_TRUE(outside.getChildFile("p.png").replaceWithData(good.data(), good.size()));
        ASSERT_TRUE(outside.createSymbolicLink(mTree.Resources().getChildFile("Images"), true));
        break;
    case Picture::folder:
        ASSERT_TRUE(mTree.Resources().getChildFile("Images/p.png").createDirectory());
        break;
    case Picture::folderInTheResources:
        ASSERT_TRUE(mTree.Resources().getChildFile("p.png").createDirectory());
        break;
    case Picture::frames0To9:
    case Picture::onlyFrame0:
        for (int i = 0; i < (c.picture == Picture::onlyFrame0 ? 1 : 10); ++i)
            mTree.WriteBytes(JEX_NumberedFiles("Images/knob_%02d.png").expand(i), good);
        break;
    case Picture::frames1023To1024:
        for (int i = 1023; i <= 1024; ++i)
            mTree.WriteBytes(JEX_NumberedFiles("Images/knob_%02d.png").expand(i), good);
        break;
    case Picture::framesInAnImagesFolderLinkedOut:
    case Picture::frames5To9InAnImagesFolderLinkedOut:
        ASSERT_TRUE(outside.createDirectory());
        for (int i = c.picture == Picture::framesInAnImagesFolderLinkedOut ? 0 : 5; i < 10; ++i)
            ASSERT_TRUE(outside.getChildFile(JEX_NumberedFiles("knob_%02d.png").expand(i))
                            .replaceWithData(good.data(), good.size()));
        ASSERT_TRUE(outside.createSymbolicLink(mTree.Resources().getChildFile("Images"), true));
        break;
    case Picture::cmykJpeg:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(8, 8, 4, false));
        break;
    case Picture::jpegOfTooManyScans:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(8, 8, 3, true, ManyScans()));
        break;
    case Picture::jpegOf1000Scans:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(8, 8, 3, true, ManyScans(1000)));
        break;
    case Picture::jpegOf1001Scans:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(8, 8, 3, true, ManyScans(1001)));
        break;
    case Picture::progressive444Jpeg:
        mTree.WriteBytes("Images/p.png", LargeProgressiveJpeg(8192, true));
        break;
    case Picture::jpegWithARepeatedScan:
        // libjpeg's simple progression for grey: the DC, then the first AC scan, which is repeated.
        mTree.WriteBytes("Images/p.png", WithAScanRepeated(CompressedJpeg(512, 512, 1, true), 1, 1000));
        break;
    case Picture::pastThePicturesTotal:
    case Picture::gifPastThePicturesTotal:
    case Picture::jpegPastThePicturesTotal:
    {
        // 256 MiB and 64 MiB of pixels: the pictures' total, reached but not passed. They are decoded for
        // another editor, whose account they spend.
        mTree.WriteBytes("Images/big.png", BlackPng(8192, 8192));
        mTree.WriteBytes("Images/mid.png", BlackPng(4096, 4096));
        mTree.WriteBytes("Images/p.png", c.picture == Picture::gifPastThePicturesTotal
                                             ? Gif(4, 3, cFourColours, {{4, 3, std::vector<uint8_t>(12, 0)}})
                                         : c.picture == Picture::jpegPastThePicturesTotal
                                             ? CompressedJpeg(4, 3, 3, false)
                                             : good);
        JEX_Decode_Account other;
        ASSERT_NE(JEX_Image_Loader::LoadImage("big.png", {}, &other), nullptr);
        ASSERT_NE(JEX_Image_Loader::LoadImage("mid.png", {}, &other), nullptr);
        break;
    }
    case Picture::jpegWorkAtTheLimit:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(16, 16, 3, true, BandScans(7, 0), {1, 1}));
        break;
    case Picture::jpegWorkPastTheLimit:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(16, 16, 3, true, BandScans(7, 1), {1, 1}));
        break;
    case Picture::progressiveGreyJpeg:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(64, 64, 1, true));
        break;
    case Picture::progressive420Jpeg:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(64, 64, 3, true));
        break;
    case Picture::progressiveSmall444Jpeg:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(64, 64, 3, true, {}, {1, 1}));
        break;
    case Picture::progressiveRgbJpeg:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(64, 64, 3, true, {}, {}, JCS_RGB));
        break;
    case Picture::progressiveOneMcu4x2Jpeg:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(8, 8, 3, true, {}, {4, 2}));
        break;
    case Picture::jpeg12Bit:
        mTree.WriteBytes("Images/p.png", JpegOfPrecision(12));
        break;
    case Picture::losslessJpeg:
    {
        std::string jpeg = CompressedJpeg(8, 8, 1, false);
        const size_t frame = jpeg.find("\xFF\xC0");
        ASSERT_NE(frame, std::string::npos);
        jpeg[frame + 1] = static_cast<char>(0xC3);
        mTree.WriteBytes("Images/p.png", jpeg);
        break;
    }
    case Picture::ycckJpeg:
        mTree.WriteBytes("Images/p.png", CompressedJpeg(8, 8, 4, false, {}, {}, JCS_YCCK));
        break;
    case Picture::decodeAccountSpentExactly:
    case Picture::decodeAccountPassedByOnePixel:
        // Their decodes spend 8192 x 8192 and 8192 x 2047 pixels of the 320 MiB, 4 bytes each, though
        // neither gives a picture; 8192 pixels are left.
        mTree.WriteBytes("Images/late1.gif", Gif(8192, 8192, cFourColours, {{8192, 8192, {0}}}));
        mTree.WriteBytes("Images/late2.gif", Gif(8192, 2047, cFourColours, {{8192, 2047, {0}}}));
        EXPECT_EQ(JEX_Image_Loader::LoadImage("late1.gif"), nullptr);
        EXPECT_EQ(JEX_Image_Loader::LoadImage("late2.gif"), nullptr);
        mTree.WriteBytes("Images/p.png", PngBytes(c.picture == Picture::decodeAccountSpentExactly
                                                      ? ResourceTree::Solid(128, 64, juce::Colours::red)
                                                      : ResourceTree::Solid(3, 2731, juce::Colours::red)));
        break;
    case Picture::gifOfClearCodes:
        mTree.WriteBytes("Images/p.png",
                         Gif(1, 1, cFourColours, {{1, 1, {0}, {}, false, -1, 0, 0, 1024 * 1024 * 8 / 3}}));
        break;
    case Picture::arithmeticGreyJpeg:
    case Picture::arithmeticProgressiveGreyJpeg:
        mTree.WriteBytes("Images/p.png",
                         CompressedJpeg(64, 64, 1, c.picture == Picture::arithmeticProgressiveGreyJpeg, {},
                                        {}, JCS_UNKNOWN, true));
        break;
    case Picture::arithmetic420Jpeg:
    case Picture::arithmeticProgressive420Jpeg:
        mTree.WriteBytes("Images/p.png",
                         CompressedJpeg(64, 64, 3, c.picture == Picture::arithmeticProgressive420Jpeg, {}, {},
                                        JCS_UNKNOWN, true));
        break;
    case Picture::arithmetic444Jpeg:
    case Picture::arithmeticProgressive444Jpeg:
        mTree.WriteBytes("Images/p.png",
                         CompressedJpeg(64, 64, 3, c.picture == Picture::arithmeticProgressive444Jpeg, {},
                                        {1, 1}, JCS_UNKNOWN, true));
        break;
    case Picture::arithmeticJpegWorkAtTheLimit:
        mTree.WriteBytes("Images/p.png",
                         CompressedJpeg(16, 16, 3, true, BandScans(5, 0), {1, 1}, JCS_UNKNOWN, true));
        break;
    case Picture::arithmeticJpegWorkPastTheLimit:
        mTree.WriteBytes("Images/p.png",
                         CompressedJpeg(16, 16, 3, true, BandScans(5, 1), {1, 1}, JCS_UNKNOWN, true));
        break;
    case Picture::jpegPastTheHeldSum:
    {
        mTree.WriteBytes("Images/mid.png", BlackPng(4096, 4096));
        mTree.WriteBytes("Images/p.png", LargeProgressiveJpeg(8192, false));
        JEX_Decode_Account other;
        ASSERT_NE(JEX_Image_Loader::LoadImage("mid.png", {}, &other), nullptr);
        break;
    }
    }
    std::string images;
    for (int i = 0; i < c.elements; ++i)
        images += "<image src=\"" + c.src + "\"/>";
    const std::string names = std::string(c.element) == "image"
                                  ? "<image_list id=\"background\">" + images + "</image_list>"
                                  : "<image_list id=\"background\" src=\"" + c.src + "\"/>";
    mTree.Write("face/main.xml", "<root><bounds width=\"10\" height=\"10\"/><view type=\"View\" "
                                 "id=\"a\"><bounds width=\"10\" height=\"10\"/>" +
                                     (c.onlyInTheInclude ? std::string() : names) +
                                     "</view><include src=\"./panel.xml\"/></root>");
    mTree.Write("face/panel.xml",
                "<view type=\"View\" id=\"b\"><bounds width=\"10\" height=\"10\"/>" + names + "</view>");

    JEX_View root;
    const int lookupsBefore = JEX_Image_Loader::lookups();
    ASSERT_TRUE(JEX_XML::readFromXML(&root, "face/main.xml", nullptr, true));
    if (c.lookups >= 0)
    {
        EXPECT_EQ(JEX_Image_Loader::lookups() - lookupsBefore, c.lookups);
    }
    // A picture is read at its first load (an image element's as the layout is read, a list's when first
    // drawn), and what came of it is kept: a picture, a failure, or the account's refusal. No later paint
    // reads its file again.
    const int decodesRead = JEX_Image_Loader::decodes();
    root.createComponentSnapshot(root.getLocalBounds());
    if (std::string(c.element) == "image")
    {
        EXPECT_EQ(JEX_Image_Loader::decodes(), decodesRead);
    }
    const int decodesPainted = JEX_Image_Loader::decodes();
    root.createComponentSnapshot(root.getLocalBounds());
    EXPECT_EQ(JEX_Image_Loader::decodes(), decodesPainted);
    // A JPEG whose scans repeat is not read to its end: the decode leaves at the first repeat, a few scans
    // in, instead of passing over the whole picture a thousand times.
    if (c.picture == Picture::jpegWithARepeatedScan)
    {
        EXPECT_LE(JEX_Image_Loader::jpegScansRead(), 8);
    }
    if (c.jpegScans != 0)
    {
        EXPECT_EQ(JEX_Image_Loader::jpegScansRead(), c.jpegScans);
    }
    if (c.jpegPasses != 0)
    {
        EXPECT_NEAR(JEX_Image_Loader::jpegPasses(), c.jpegPasses, 0.05);
    }
    std::vector<std::string> warnings;
    for (const QVRHost::TraceLine& line : mHost->Log().TraceLines())
    {
        EXPECT_EQ(line.priority, 0x02000000) << line.text;
        warnings.push_back(line.text);
    }
    std::vector<std::string> expected;
    for (const std::string& line : c.trace)
        expected.push_back(mTree.InResources(line));
    EXPECT_EQ(warnings, expected);
    outside.deleteRecursively();
}

INSTANTIATE_TEST_SUITE_P(
    Images, UnusablePictures,
    ::testing::Values(
        UnusableCase{"Intact", Picture::good, "image", "p.png", {}},
        UnusableCase{"IntactInAList", Picture::good, "image_list", "p.png", {}},
        UnusableCase{"NumberedListThatEnds", Picture::frames0To9, "image_list", "knob_%02d.png", {}},
        // Both files name the list: the reading looks each frame name up once, 11 to find the last frame and
        // frames 0 to 1022 for the first (1023 was found already).
        UnusableCase{"NumberedListFrom1023NamedTwice",
                     Picture::frames1023To1024,
                     "image_list",
                     "knob_%02d.png",
                     {},
                     false,
                     0,
                     0,
                     1034},
        UnusableCase{"Missing", Picture::missing, "image", "p.png", {Trace("p.png", cNoSuchFile)}},
        UnusableCase{
            "MissingInAList", Picture::missing, "image_list", "p.png", {Trace("p.png", cNoSuchFile)}},
        UnusableCase{"MissingNamedInAnInclude",
                     Picture::missing,
                     "image",
                     "p.png",
                     {Trace("p.png", cNoSuchFile, "face/panel.xml")},
                     true},
        UnusableCase{"Empty", Picture::empty, "image", "p.png", {Trace("p.png", "the file is empty")}},
        UnusableCase{"NotAPicture",
                     Picture::notAPicture,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file is not a PNG, JPEG or GIF picture")}},
        // Each element loads the picture as it is read: the name is looked up once, and each later element
        // takes its file from the reading's answer.
        UnusableCase{"DamagedNamedBy50ImageElements",
                     Picture::damagedPng,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file cannot be decoded as a PNG picture", "face/panel.xml")},
                     true,
                     0,
                     0,
                     1,
                     50},
        UnusableCase{"DamagedDrawnFromAList",
                     Picture::damagedPng,
                     "image_list",
                     "p.png",
                     {Trace("p.png", "the file cannot be decoded as a PNG picture")}},
        UnusableCase{"TooLarge",
                     Picture::tooLarge,
                     "image",
                     "p.png",
                     {Trace("p.png", "its size 8193 x 1 is larger than 8192 x 8192 pixels")}},
        UnusableCase{"TooLargeAScreen",
                     Picture::tooLargeScreen,
                     "image",
                     "p.png",
                     {Trace("p.png", "its logical screen 8193 x 1 is larger than 8192 x 8192 pixels")}},
        UnusableCase{"TooLargeAFile",
                     Picture::tooLargeFile,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file is larger than the 64 MiB a picture file may have")}},
        UnusableCase{"ALinkOut",
                     Picture::linkOut,
                     "image_list",
                     "p.png",
                     {Trace("p.png", "the file is a link that leads out of the bundle's resources")}},
        UnusableCase{"InAnImagesFolderLinkedOut",
                     Picture::imagesFolderLinkedOut,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file is a link that leads out of the bundle's resources")}},
        UnusableCase{"AFolder",
                     Picture::folder,
                     "image",
                     "p.png",
                     {Trace("p.png", "the name is a folder, not a file")}},
        UnusableCase{"AFolderInTheResources",
                     Picture::folderInTheResources,
                     "image_list",
                     "p.png",
                     {Trace("p.png", "the name is a folder, not a file")}},
        UnusableCase{"ACmykJpeg",
                     Picture::cmykJpeg,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file is a CMYK JPEG, which is not supported")}},
        // 8 x 8 in 4:2:0 has 3 blocks, padded to one MCU of 6: one pass is its interleaved DC scan's 6
        // blocks, every later scan covers 1; the 44th scan passes 8 times 6 blocks, and the decode leaves as
        // it begins.
        UnusableCase{"AJpegOfTooManyScans",
                     Picture::jpegOfTooManyScans,
                     "image",
                     "p.png",
                     {Trace("p.png", "its scans would pass over the picture more than 8 times")},
                     false,
                     44},
        // However many scans a file has, their work is refused before the thousandth.
        UnusableCase{"AJpegOf1000Scans",
                     Picture::jpegOf1000Scans,
                     "image",
                     "p.png",
                     {Trace("p.png", "its scans would pass over the picture more than 8 times")}},
        UnusableCase{"AJpegOf1001Scans",
                     Picture::jpegOf1001Scans,
                     "image",
                     "p.png",
                     {Trace("p.png", "its scans would pass over the picture more than 8 times")}},
        // 16 x 16 in 4:4:4: 12 blocks, the DC scan 12, each band of one component 4. 22 scans make 96 blocks,
        // 8 passes, and decode; a 23rd is refused.
        UnusableCase{"AJpegWhoseScansPassOverItEightTimes",
                     Picture::jpegWorkAtTheLimit,
                     "image",
                     "p.png",
                     {},
                     false,
                     22,
                     8},
        UnusableCase{"AJpegWhoseScansPassOverItMoreThanEightTimes",
                     Picture::jpegWorkPastTheLimit,
                     "image",
                     "p.png",
                     {Trace("p.png", "its scans would pass over the picture more than 8 times")},
                     false,
                     23,
                     8.33},
        // libjpeg's simple progression, what its tools write as progressive: about 6 passes in grey and for
        // three components other than YCbCr, 5.3 in YCbCr 4:2:0, 4.7 in 4:4:4.
        UnusableCase{
            "AnOrdinaryProgressiveGreyJpeg", Picture::progressiveGreyJpeg, "image", "p.png", {}, false, 6, 6},
        UnusableCase{"AnOrdinaryProgressive420Jpeg",
                     Picture::progressive420Jpeg,
                     "image",
                     "p.png",
                     {},
                     false,
                     10,
                     5.33},
        UnusableCase{"AnOrdinaryProgressive444Jpeg",
                     Picture::progressiveSmall444Jpeg,
                     "image",
                     "p.png",
                     {},
                     false,
                     10,
                     4.67},
        UnusableCase{
            "AnOrdinaryProgressiveRgbJpeg", Picture::progressiveRgbJpeg, "image", "p.png", {}, false, 14, 6},
        // A picture smaller than its MCU: an interleaved scan covers the MCU's 10 blocks, the components hold
        // 3; its DC scans (20 blocks) and AC scans (one block each, 8) make 2.8 passes over the 10.
        UnusableCase{"AnOrdinaryProgressiveJpegOfOneMcuSampled4x2",
                     Picture::progressiveOneMcu4x2Jpeg,
                     "image",
                     "p.png",
                     {},
                     false,
                     10,
                     2.8},
        UnusableCase{"A12BitJpeg",
                     Picture::jpeg12Bit,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file cannot be decoded as a JPEG picture: Unsupported JPEG data "
                                     "precision 12")}},
        UnusableCase{
            "ALosslessJpeg",
            Picture::losslessJpeg,
            "image",
            "p.png",
            {Trace("p.png", "the file cannot be decoded as a JPEG picture: Unsupported JPEG process: "
                            "SOF type 0xc3")}},
        UnusableCase{"AYcckJpeg",
                     Picture::ycckJpeg,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file is a CMYK JPEG, which is not supported")}},
        // libjpeg keeps every coefficient of a progressive picture, 2 bytes each: 384 MiB for 8192 x 8192 in
        // 4:4:4, past the 256 MiB it may take (the same picture in 4:2:0 decodes: see below).
        UnusableCase{"AProgressiveJpegOfTheLargestSizeIn444",
                     Picture::progressive444Jpeg,
                     "image",
                     "p.png",
                     {Trace("p.png", "decoding it would take more than 256 MiB of working memory")}},
        UnusableCase{"AJpegWithARepeatedScan",
                     Picture::jpegWithARepeatedScan,
                     "image",
                     "p.png",
                     {Trace("p.png", "the file cannot be decoded as a JPEG picture: Inconsistent "
                                     "progression sequence for component 0 coefficient 1")}},
        UnusableCase{"PastThePicturesTotal",
                     Picture::pastThePicturesTotal,
                     "image",
                     "p.png",
                     {Trace("p.png", "decoding it would take the editor's pictures past their 320 MiB")}},
        UnusableCase{"AGifPastThePicturesTotal",
                     Picture::gifPastThePicturesTotal,
                     "image",
                     "p.png",
                     {Trace("p.png", "decoding it would take the editor's pictures past their 320 MiB")}},
        UnusableCase{"AJpegPastThePicturesTotal",
                     Picture::jpegPastThePicturesTotal,
                     "image",
                     "p.png",
                     {Trace("p.png", "decoding it would take the editor's pictures past their 320 MiB")}},
        // Pictures that fail are charged to the decodes of their editor (here the loader's own account) as
        // those that do not: the last 8192 pixels decode, one more is refused.
        UnusableCase{
            "TheDecodeAccountSpentExactly",
            Picture::decodeAccountSpentExactly,
            "image",
            "p.png",
            {"editor picture \"late1.gif\" cannot be used: the file cannot be decoded as a GIF picture",
             "editor picture \"late2.gif\" cannot be used: the file cannot be decoded as a GIF "
             "picture"}},
        UnusableCase{
            "TheDecodeAccountPassedByOnePixel",
            Picture::decodeAccountPassedByOnePixel,
            "image",
            "p.png",
            {"editor picture \"late1.gif\" cannot be used: the file cannot be decoded as a GIF picture",
             "editor picture \"late2.gif\" cannot be used: the file cannot be decoded as a GIF "
             "picture",
             Trace("p.png", "decoding it would take the pictures its editor decodes past 320 MiB")}},
        // A MiB of clear codes (some 2.8 million) before the one pixel: refused once the data have reset the
        // table 524290 times, without the 11 billion table entries decoding would write.
        UnusableCase{
            "AGifOfClearCodes",
            Picture::gifOfClearCodes,
            "image",
            "p.png",
            {Trace("p.png", "its image data would reset the decoder's code table more than 524289 times")}},
        // Arithmetic-coded files decode, sequential and with libjpeg's simple progression (6 passes in grey,
        // 5.3 in 4:2:0, 4.7 in 4:4:4); their scans may pass over the picture 6 times: 16 scans of the 16 x 16
        // picture in 4:4:4 (the DC of its 12 blocks, then bands of 4) make 72 blocks and decode, a 17th is
        // refused.
        UnusableCase{
            "AnArithmeticCodedGreyJpeg", Picture::arithmeticGreyJpeg, "image", "p.png", {}, false, 1, 1},
        UnusableCase{
            "AnArithmeticCoded420Jpeg", Picture::arithmetic420Jpeg, "image", "p.png", {}, false, 1, 1},
        UnusableCase{
            "AnArithmeticCoded444Jpeg", Picture::arithmetic444Jpeg, "image", "p.png", {}, false, 1, 1},
        UnusableCase{"AnArithmeticCodedProgressiveGreyJpeg",
                     Picture::arithmeticProgressiveGreyJpeg,
                     "image",
                     "p.png",
                     {},
                     false,
                     6,
                     6},
        UnusableCase{"AnArithmeticCodedProgressive420Jpeg",
                     Picture::arithmeticProgressive420Jpeg,
                     "image",
                     "p.png",
                     {},
                     false,
                     10,
                     5.33},
        UnusableCase{"AnArithmeticCodedProgressive444Jpeg",
                     Picture::arithmeticProgressive444Jpeg,
                     "image",
                     "p.png",
                     {},
                     false,
                     10,
                     4.67},
        UnusableCase{"AnArithmeticCodedJpegWhoseScansPassOverItSixTimes",
                     Picture::arithmeticJpegWorkAtTheLimit,
                     "image",
                     "p.png",
                     {},
                     false,
                     16,
                     6},
        UnusableCase{
            "AnArithmeticCodedJpegWhoseScansPassOverItMoreThanSixTimes",
            Picture::arithmeticJpegWorkPastTheLimit,
            "image",
            "p.png",
            {Trace("p.png", "its arithmetic-coded scans would pass over the picture more than 6 times")},
            false,
            17,
            6.33},
        // The largest progressive picture in 4:2:0 decodes alone (below), but not while a 4096 x 4096 one is
        // kept: 64 MiB kept, 256 MiB of pixels and 192 MiB of coefficients pass the 512 MiB a decode may hold
        // at once with the kept pictures.
        UnusableCase{
            "AJpegPastWhatADecodeHoldsAtOnce",
            Picture::jpegPastTheHeldSum,
            "image",
            "p.png",
            {Trace("p.png", "decoding it would take what the pictures, the file and the decoder hold at "
                            "once past 512 MiB")}},
        UnusableCase{"NamedWithDotDot",
                     Picture::good,
                     "image",
                     "../Resources/Images/p.png",
                     {Trace("../Resources/Images/p.png", "the name is refused: it has a \"..\" element")}},
        UnusableCase{"NamedAbsolutely",
                     Picture::good,
                     "image_list",
                     "/Images/p.png",
                     {Trace("/Images/p.png", "the name is refused: it is an absolute path")}},
        UnusableCase{
            "NumberedListWithoutFrames",
            Picture::onlyFrame0,
            "image_list",
            "knob_%02d.png",
            {"editor picture list \"knob_%02d.png\" (named by \"face/main.xml\") cannot be used: fewer "
             "than two of its numbered files are in the bundle's resources"}},
        UnusableCase{
            "NumberedListInAnImagesFolderLinkedOut",
            Picture::framesInAnImagesFolderLinkedOut,
            "image_list",
            "knob_%02d.png",
            {"editor picture list \"knob_%02d.png\" (named by \"face/main.xml\") cannot be used: its "
             "numbered file \"knob_00.png\": the file is a link that leads out of the bundle's "
             "resources"}},
        // Both files name the list: its 11 frame names are looked up once, and the reason is told from
        // those answers without looking again.
        UnusableCase{
            "NumberedListOutOfReachLooksUpEachNameOnce",
            Picture::frames5To9InAnImagesFolderLinkedOut,
            "image_list",
            "knob_%02d.png",
            {"editor picture list \"knob_%02d.png\" (named by \"face/main.xml\") cannot be used: its "
             "numbered file \"knob_07.png\": the file is a link that leads out of the bundle's "
             "resources"},
            false,
            0,
            0,
            11},
        // The search looks for frames 1023, 511, ... 15, 7, 3, 1, 0: frame 7 is the first it finds out of
        // reach.
        UnusableCase{
            "NumberedListFrom5InAnImagesFolderLinkedOut",
            Picture::frames5To9InAnImagesFolderLinkedOut,
            "image_list",
            "knob_%02d.png",
            {"editor picture list \"knob_%02d.png\" (named by \"face/main.xml\") cannot be used: its "
             "numbered file \"knob_07.png\": the file is a link that leads out of the bundle's "
             "resources"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same picture in the usual 4:2:0 has 192 MiB of coefficients, within libjpeg's working memory: the
// largest progressive picture decodes. (Not a row of the table above: it takes seconds under the sanitizer.)
TEST_F(Images, AProgressiveJpegOfTheLargestSizeIn420Decodes)
{
    mTree.WriteBytes("Images/p.jpg", LargeProgressiveJpeg(8192, false));
    const juce::Image* picture = JEX_Image_Loader::LoadImage("p.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 8192);
    EXPECT_EQ(picture->getHeight(), 8192);
    for (const int at : {0, 4095, 8191})
        EXPECT_EQ(picture->getPixelAt(at, at).getARGB(), 0xFF808080) << at;
}

namespace
{
std::string JpegBytes(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat jpeg;
    EXPECT_TRUE(jpeg.writeImageToStream(image, out));
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}
} // namespace

// A JPEG's colours come back in their own order: red is drawn red, blue blue.
TEST_F(Images, AJpegDecodesInItsOwnColours)
{
    mTree.WriteBytes("Images/red.jpg", JpegBytes(ResourceTree::Solid(16, 16, juce::Colours::red)));
    mTree.WriteBytes("Images/blue.jpg", JpegBytes(ResourceTree::Solid(16, 16, juce::Colours::blue)));
    const juce::Image* red = JEX_Image_Loader::LoadImage("red.jpg");
    const juce::Image* blue = JEX_Image_Loader::LoadImage("blue.jpg");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(blue, nullptr);
    const juce::Colour r = red->getPixelAt(8, 8);
    const juce::Colour b = blue->getPixelAt(8, 8);
    EXPECT_GE(r.getRed(), 240);
    EXPECT_LE(r.getBlue(), 16);
    EXPECT_LE(b.getRed(), 16);
    EXPECT_GE(b.getBlue(), 240);
}

// A decode holds its file, its picture and its decoder's working memory at once, within what its allowance
// gives (the sum the loader allows less the pictures it keeps): a decoder of a few rows counts 1 MiB, so at
// the file's bytes, the picture's and 1 MiB a picture decodes in every format, and one byte less it is
// refused. libjpeg, which keeps every coefficient of a progressive picture, may take no more than is left
// after the file and the picture: the 6 MiB of coefficients of 1024 x 1024 in 4:4:4 do not fit beside
// libjpeg's own in 6 MiB, and do in 8 MiB.
TEST_F(Images, ADecodeHoldsItsFilePictureAndWorkingMemoryWithinItsAllowance)
{
    constexpr juce::int64 cMiB = 1024 * 1024;
    const juce::String reason =
        "decoding it would take what the pictures, the file and the decoder hold at once past 512 MiB";
    const auto decodes = [&](const std::string& file, juce::int64 held, juce::String& why)
    {
        const juce::MemoryBlock data(file.data(), file.size());
        JEX_Image_Decode::Allowance allowance;
        allowance.pictureBytes = 256 * cMiB;
        allowance.heldBytes = static_cast<juce::int64>(file.size()) + held;
        why = {};
        return JEX_Image_Decode::decode(data, allowance, why).isValid();
    };
    struct Case
    {
        const char* name;
        std::string file;
        juce::int64 pixels;
    };
    for (const Case& c : {Case{"PNG", PngBytes(Gradient(40, 30)), 40 * 30},
                          Case{"GIF", Gif(3, 2, cFourColours, {{3, 2, {0, 1, 2, 3, 2, 1}}}), 3 * 2},
                          Case{"JPEG", JpegBytes(Gradient(40, 30)), 40 * 30},
                          Case{"progressive JPEG", CompressedJpeg(64, 64, 3, true), 64 * 64}})
    {
        juce::String why;
        EXPECT_TRUE(decodes(c.file, c.pixels * 4 + cMiB, why)) << c.name << ": " << why;
        EXPECT_FALSE(decodes(c.file, c.pixels * 4 + cMiB - 1, why)) << c.name;
        EXPECT_EQ(why, reason) << c.name;
    }
    const std::string progressive = CompressedJpeg(1024, 1024, 3, true, {}, {1, 1});
    juce::String why;
    EXPECT_FALSE(decodes(progressive, 1024 * 1024 * 4 + 6 * cMiB, why));
    EXPECT_EQ(why, reason);
    EXPECT_TRUE(decodes(progressive, 1024 * 1024 * 4 + 8 * cMiB, why)) << why;
}

// An account of decode work is spent by every decode, by the picture's size from its header (4 bytes a pixel)
// or the file's bytes when they are more, whether the picture then decodes or fails; a cached picture and a
// remembered failure spend nothing. An image charges the account current when it is read or named, also when
// it is drawn later.
// The image an editor's window paints into is 4 bytes a pixel of its view: the kept pictures are held with it
// once it is shown, so it counts before; while it is shown a decode holds it too (a list's frame is decoded
// when it is first drawn).
TEST(ImagesInWindow, AShownWindowCountsInWhatADecodeHoldsAtOnce)
{
    if (!QVRHost::IsXDisplayAvailable())
        GTEST_SKIP() << "no X display";
    QVRHost::InstallTolerantXErrorHandler();
    juce::ScopedJuceInitialiser_GUI juceGui;
    JEX_Decode_Account account;
    EXPECT_EQ(account.windowBytes(), 0);
    EXPECT_FALSE(account.windowShown());
    {
        juce::Component view;
        view.setSize(300, 200);
        account.setView(&view);
        EXPECT_EQ(account.windowBytes(), 240000);
        EXPECT_FALSE(account.windowShown());
        view.setVisible(true);
        view.addToDesktop(0);
        EXPECT_EQ(account.windowBytes(), 240000);
        EXPECT_TRUE(account.windowShown());
        view.removeFromDesktop();
        EXPECT_FALSE(account.windowShown());
        view.addToDesktop(0);
    }
    // A view deleted is no window.
    EXPECT_EQ(account.windowBytes(), 0);
    EXPECT_FALSE(account.windowShown());

    // Through the loader: an editor of 8192 x 8192 (268435456 bytes) and a picture of as many, none kept,
    // make 536870912, the sum: the picture may be kept with the window, but while the window is shown its
    // decode, which holds the file and the decoder's 1 MiB too, would take them past it. Hidden, the same
    // picture is made and paid for; its rows end after the first (no 256 MiB of pixels are decoded here), so
    // it then fails.
    ResourceTree tree;
    const std::string picture = PngFile(8192, 8192, 1, 0, std::string(8192 / 8 + 1, '\0'));
    tree.WriteBytes("Images/shown.png", picture);
    tree.WriteBytes("Images/hidden.png", picture);
    QVRHost::HostObject* host = QVRHost::HostObject::Create();
    QVR_CHostServices::Set(host->Unknown());
    {
        JEX_ContentView editor(nullptr);
        editor.setSize(8192, 8192);
        const std::shared_ptr<JEX_Decode_Account> editorAccount = JEX_ContentView::decodeAccountOf(&editor);
        // Made visible once on the desktop: JUCE paints a visible component as it adds it, here into 256 MiB.
        editor.addToDesktop(0);
        editor.setVisible(true);
        EXPECT_TRUE(editorAccount->windowShown());
        EXPECT_EQ(JEX_Image_Loader::LoadImage("shown.png", {}, editorAccount.get()), nullptr);
        editor.removeFromDesktop();
        EXPECT_EQ(JEX_Image_Loader::LoadImage("hidden.png", {}, editorAccount.get()), nullptr);
        // The shown one's file was read, the hidden one's pixels paid for.
        EXPECT_EQ(editorAccount->spent(), static_cast<juce::int64>(picture.size()) + 268435456);
    }
    // At the edge: the window's 268435456 bytes, a picture of 8192 x 8159 (267354112), its file and the
    // decoder's 1048576 are the sum with a file of 32768 bytes: that picture is made (and paid for) while the
    // window is shown; with a file of a byte more it is not.
    const auto padded = [](size_t bytes)
    {
        const std::string row(8192 / 8 + 1, '\0');
        const std::string text = std::string("Comment", 8);
        const size_t base = PngFile(8192, 8159, 1, 0, row, PngChunk("tEXt", text)).size();
        return PngFile(8192, 8159, 1, 0, row, PngChunk("tEXt", text + std::string(bytes - base, 'a')));
    };
    tree.WriteBytes("Images/edge.png", padded(32768));
    tree.WriteBytes("Images/past.png", padded(32769));
    {
        JEX_ContentView editor(nullptr);
        editor.setSize(8192, 8192);
        const std::shared_ptr<JEX_Decode_Account> editorAccount = JEX_ContentView::decodeAccountOf(&editor);
        editor.addToDesktop(0);
        editor.setVisible(true);
        EXPECT_EQ(JEX_Image_Loader::LoadImage("edge.png", {}, editorAccount.get()), nullptr);
        EXPECT_EQ(editorAccount->spent(), 267354112);
        EXPECT_EQ(JEX_Image_Loader::LoadImage("past.png", {}, editorAccount.get()), nullptr);
        EXPECT_EQ(editorAccount->spent(), 267354112 + 32769);
    }
    std::vector<std::string> lines;
    for (const QVRHost::TraceLine& line : host->Log().TraceLines())
        lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "editor picture \"shown.png\" cannot be used: decoding it would take what the "
                         "pictures, the file and the decoder hold at once past 512 MiB",
                         "editor picture \"hidden.png\" cannot be used: the file cannot be decoded as a PNG "
                         "picture",
                         "editor picture \"edge.png\" cannot be used: the file cannot be decoded as a PNG "
                         "picture",
                         "editor picture \"past.png\" cannot be used: decoding it would take what the "
                         "pictures, the file and the decoder hold at once past 512 MiB"}));
    QVR_CHostServices::Set(nullptr);
    host->Release();
}

namespace
{
std::string EmptyBlocksPng(int emptyBlocks);
} // namespace

// A tiny picture whose decoder spends its constant work pays for it: the 4096 table resets of a 1 x 1 GIF,
// 4095 past its share of 1, cost 128 bytes each (524160 bytes); the 4098 deflate blocks of a 1 x 1 PNG of
// 4096 empty dynamic ones, 4097 past its row's share of 1: 4095 dynamic ones at 2 KiB, its stored block and
// its row's block of fixed codes (zlib's choice for 2 bytes) at 16 bytes (8386592 bytes); each on top of the
// file's bytes. So however many such pictures a layout names, its account stops them.
TEST_F(Images, TinyPicturesSpendingTheirDecodersConstantWorkPayForIt)
{
    const std::string gif = Gif(1, 1, cFourColours, {{1, 1, {0}, {}, false, -1, 0, 0, 4095}});
    const std::string png = EmptyBlocksPng(4096);
    for (const char* name : {"Images/r1.gif", "Images/r2.gif", "Images/r3.gif"})
        mTree.WriteBytes(name, gif);
    for (const char* name : {"Images/b1.png", "Images/b2.png"})
        mTree.WriteBytes(name, png);
    const juce::int64 gifCost = 4095 * 128 + static_cast<juce::int64>(gif.size());
    const juce::int64 pngCost = 4095 * 2048 + 2 * 16 + static_cast<juce::int64>(png.size());
    const auto account = std::make_shared<JEX_Decode_Account>(2 * gifCost + pngCost);
    const JEX_Decode_Account::Charging charging(account);
    EXPECT_NE(JEX_Image_Loader::LoadImage("r1.gif"), nullptr);
    EXPECT_EQ(account->spent(), gifCost);
    EXPECT_NE(JEX_Image_Loader::LoadImage("b1.png"), nullptr);
    EXPECT_EQ(account->spent(), gifCost + pngCost);
    EXPECT_NE(JEX_Image_Loader::LoadImage("r2.gif"), nullptr);
    EXPECT_EQ(account->spent(), account->total());
    EXPECT_EQ(JEX_Image_Loader::LoadImage("r3.gif"), nullptr);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("b2.png"), nullptr);
    EXPECT_EQ(account->spent(), account->total());
}

// A GIF's table resets past its pixels' share cost its account 128 bytes each after the picture's bytes. 16 x
// 16 pixels written uncompressed reset the table 256 / 2 = 128 times, 128 - 256 / 64 = 124 past their share:
// 124 x 128 = 15872 bytes after the picture's 16 x 16 x 4 = 1024 (more than the file's), 16896 in all. An
// account of 16896 draws it and is spent exactly. One of 16895 pays for 15871 / 128 = 123 resets past the
// share: the count stops at the 128th, past 4 + 123, and the picture is refused for want of room, the account
// spent to its end. That refusal is the account's own: another account decodes the file again and draws it.
TEST_F(ImagesTraced, AGifsResetsPastItsShareCostItsAccountToTheByte)
{
    const std::string gif = Gif(16, 16, cFourColours, {{16, 16, Cycling(256, 4)}});
    ASSERT_LT(gif.size(), 1024u);
    mTree.WriteBytes("Images/exact.gif", gif);
    mTree.WriteBytes("Images/short.gif", gif);
    const int decodes = JEX_Image_Loader::decodes();
    JEX_Decode_Account exactly(16896);
    const juce::Image* drawn = JEX_Image_Loader::LoadImage("exact.gif", {}, &exactly);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->getPixelAt(15, 15).getARGB(), cWhite); // index 255 % 4 = 3
    EXPECT_EQ(JEX_Image_Decode::gifResets(), 128);
    EXPECT_EQ(exactly.spent(), 16896);

    JEX_Decode_Account oneShort(16895);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("short.gif", {}, &oneShort), nullptr);
    EXPECT_EQ(JEX_Image_Decode::gifResets(), 128);
    EXPECT_EQ(oneShort.spent(), 16895);
    EXPECT_EQ(Warnings(),
              std::vector<std::string>{"editor picture \"short.gif\" cannot be used: decoding it "
                                       "would take the pictures its editor decodes past 16895 bytes"});
    const juce::Image* again = JEX_Image_Loader::LoadImage("short.gif");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPixelAt(15, 15).getARGB(), cWhite);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 3);
}

// A 1 x 1 GIF of 524290 table resets (a share of 1) passes the 1 + 524288 allowed: it is refused for itself
// and pays for its count, 524289 past its share x 128 = 67108992 bytes after its file's bytes (more than its
// pixel's 4), or what is left of an account when that is less (67108991), and it is remembered as failed: no
// account decodes it again. An account that cannot pay for 524288 past the share (67108863 = 524288 x 128 - 1
// left) stops the count at 1 + 524288 = 524289, within the ceiling, and refuses it for want of room.
TEST_F(ImagesTraced, AGifPastTheResetCeilingPaysForItsCount)
{
    const std::string gif = Gif(1, 1, cFourColours, {{1, 1, {0}, {}, false, -1, 0, 0, 524289}});
    const juce::int64 file = static_cast<juce::int64>(gif.size());
    ASSERT_GT(file, 4);
    for (const char* name : {"Images/room.gif", "Images/rest.gif", "Images/little.gif"})
        mTree.WriteBytes(name, gif);
    const int decodes = JEX_Image_Loader::decodes();
    JEX_Decode_Account room;
    EXPECT_EQ(JEX_Image_Loader::LoadImage("room.gif", {}, &room), nullptr);
    EXPECT_EQ(JEX_Image_Decode::gifResets(), 524290);
    EXPECT_EQ(room.spent(), file + 67108992);
    JEX_Decode_Account rest(file + 67108991);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("rest.gif", {}, &rest), nullptr);
    EXPECT_EQ(JEX_Image_Decode::gifResets(), 524290);
    EXPECT_EQ(rest.spent(), file + 67108991);
    JEX_Decode_Account little(file + 67108863);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("little.gif", {}, &little), nullptr);
    EXPECT_EQ(JEX_Image_Decode::gifResets(), 524289);
    EXPECT_EQ(little.spent(), file + 67108863);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 3);

    JEX_Decode_Account another;
    EXPECT_EQ(JEX_Image_Loader::LoadImage("room.gif", {}, &another), nullptr);
    EXPECT_EQ(another.spent(), 0);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 3);
    const std::string past = "its image data would reset the decoder's code table more than 524289 times";
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "editor picture \"room.gif\" cannot be used: " + past,
                              "editor picture \"rest.gif\" cannot be used: " + past,
                              "editor picture \"little.gif\" cannot be used: decoding it would take "
                              "the pictures its editor decodes past " +
                                  std::to_string(file + 67108863) + " bytes"}));
}

TEST_F(Images, ADecodeAccountIsSpentByEveryDecodeAndByNothingElse)
{
    EXPECT_EQ(JEX_Decode_Account().total(), juce::int64{335544320});
    JEX_Decode_Account small(10);
    EXPECT_FALSE(small.spend(11));
    EXPECT_TRUE(small.spend(10));
    EXPECT_FALSE(small.spend(1));
    EXPECT_EQ(small.spent(), 10);

    // Files smaller than their pixels.
    mTree.WritePng("Images/a.png", ResourceTree::Solid(16, 16, juce::Colours::red));
    // 16 x 16, its data ending after the first pixel: it fails once its picture is made.
    mTree.WriteBytes("Images/late.gif", Gif(16, 16, cFourColours, {{16, 16, {0}}}));
    mTree.WritePng("Images/c.png", ResourceTree::Solid(8, 8, juce::Colours::red));
    mTree.WritePng("Images/d.png", ResourceTree::Solid(8, 8, juce::Colours::red));
    const auto account = std::make_shared<JEX_Decode_Account>(1024 + 1024 + 256);
    const int decodes = JEX_Image_Loader::decodes();
    JEX_Image drawnLater;
    {
        const JEX_Decode_Account::Charging charging(account);
        EXPECT_NE(JEX_Image_Loader::LoadImage("a.png"), nullptr);
        EXPECT_EQ(account->spent(), 1024);
        EXPECT_NE(JEX_Image_Loader::LoadImage("a.png"), nullptr);
        EXPECT_EQ(JEX_Image_Loader::LoadImage("late.gif"), nullptr);
        EXPECT_EQ(JEX_Image_Loader::LoadImage("late.gif"), nullptr);
        EXPECT_EQ(account->spent(), 2048);
        EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 2);
        drawnLater.setImageName("c.png");
    }
    EXPECT_EQ(JEX_Decode_Account::current(), nullptr);
    // The account's last 256 bytes, charged when the image is drawn.
    ASSERT_NE(drawnLater.getImage(), nullptr);
    EXPECT_EQ(account->spent(), 2048 + 256);
    // Nothing is left: another file is not read.
    EXPECT_EQ(JEX_Image_Loader::LoadImage("d.png", {}, account.get()), nullptr);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("d.png", {}, account.get()), nullptr);
    EXPECT_EQ(account->spent(), 2048 + 256);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 3);
    // Another account pays for it.
    EXPECT_NE(JEX_Image_Loader::LoadImage("d.png"), nullptr);

    // Files that are no pictures spend their bytes: the last 400 of 1000 are read, 401 are not.
    mTree.WriteBytes("Images/x.png", std::string(600, 'x'));
    mTree.WriteBytes("Images/y.png", std::string(401, 'y'));
    mTree.WriteBytes("Images/z.png", std::string(400, 'z'));
    JEX_Decode_Account reads(1000);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("x.png", {}, &reads), nullptr);
    EXPECT_EQ(reads.spent(), 600);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 5);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("y.png", {}, &reads), nullptr);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 5);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("z.png", {}, &reads), nullptr);
    EXPECT_EQ(reads.spent(), 1000);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 6);

    // A picture whose file is larger than its pixels spends the file's bytes: one short is not read.
    mTree.WritePng("Images/one.png", ResourceTree::Solid(1, 1, juce::Colours::red));
    mTree.WritePng("Images/one_b.png", ResourceTree::Solid(1, 1, juce::Colours::red));
    const juce::int64 oneBytes = mTree.Resources().getChildFile("Images/one.png").getSize();
    ASSERT_GT(oneBytes, 4);
    JEX_Decode_Account oneShort(oneBytes - 1);
    EXPECT_EQ(JEX_Image_Loader::LoadImage("one_b.png", {}, &oneShort), nullptr);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 6);
    JEX_Decode_Account exactly(oneBytes);
    EXPECT_NE(JEX_Image_Loader::LoadImage("one.png", {}, &exactly), nullptr);
    EXPECT_EQ(exactly.spent(), oneBytes);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 7);
}

namespace
{
/** A face `width` x `height` whose background is `background` (none when empty) and whose one view, 4 x 3,
    names `sources`. */
void WriteFace(ResourceTree& tree, const juce::String& file, const std::string& background,
               const std::vector<std::string>& sources, int width = 4, int height = 3)
{
    std::string images;
    for (const std::string& src : sources)
        images += "<image src=\"" + src + "\"/>";
    tree.Write(file, "<root><bounds width=\"" + std::to_string(width) + "\" height=\"" +
                         std::to_string(height) + "\"/>" +
                         (background.empty() ? std::string()
                                             : "<image_list id=\"background\" src=\"" + background + "\"/>") +
                         "<view type=\"View\" id=\"a\"><bounds width=\"4\" height=\"3\"/>"
                         "<image_list id=\"background\">" +
                         images + "</image_list></view></root>");
}
} // namespace

// Each editor has its own account: one whose pictures fail after spending it all (8192 x 8192 and 8192 x 2048
// pixels, 4 bytes each, 320 MiB) decodes nothing more, not even its intact pictures, but an intact editor
// opened after it in the same process draws all its pictures.
TEST_F(Images, AnIntactEditorOpenedAfterADamagedOneDrawsAllItsPictures)
{
    mTree.WriteBytes("Images/late1.gif", Gif(8192, 8192, cFourColours, {{8192, 8192, {0}}}));
    mTree.WriteBytes("Images/late2.gif", Gif(8192, 2048, cFourColours, {{8192, 2048, {0}}}));
    mTree.WritePng("Images/q.png", ResourceTree::Solid(4, 3, juce::Colours::red));
    WriteFace(mTree, "damaged.xml", {}, {"late1.gif", "late2.gif", "q.png"});
    WriteFace(mTree, "intact.xml", "q.png", {});
    const int decodes = JEX_Image_Loader::decodes();
    {
        JEX_ContentView damaged(nullptr);
        ASSERT_TRUE(JEX_XML::readFromXML(&damaged, "damaged.xml", &damaged, true));
        for (int paint = 0; paint < 3; ++paint)
            damaged.createComponentSnapshot(damaged.getLocalBounds());
        // The first two were read once and spent it all; the last is not read.
        EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 2);
        EXPECT_FALSE(
            JEX_Image_Loader::LoadImageLater("q.png") &&
            JEX_Image_Loader::LoadImage("q.png", {}, JEX_ContentView::decodeAccountOf(&damaged).get()));
    }
    JEX_ContentView intact(nullptr);
    ASSERT_TRUE(JEX_XML::readFromXML(&intact, "intact.xml", &intact, true));
    EXPECT_EQ(intact.getWidth(), 4);
    EXPECT_EQ(intact.createComponentSnapshot(intact.getLocalBounds()).getPixelAt(1, 1), juce::Colours::red);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 3);
}

// The image an editor's window paints into, 4 bytes a pixel of its content view as its layout sizes it, is
// held with the pictures the loader keeps, also before the window is shown: the two at most 512 MiB =
// 536870912 bytes. A face of 8192 x 8192 (268435456 bytes) draws a picture of 8192 x 8192 (268435456 more:
// 536870912, the sum) and none after it. A face of 8192 x 8191 (268402688) beside that picture leaves
// 536870912 - 268435456 - 268402688 = 32768 bytes, 8192 pixels: a picture of 3 x 2731 (8193 pixels) is
// refused, one of 8192 x 1 is drawn. A refusal is traced once, at warning priority, with the layout that
// names it, and is the editor's: another editor, whose window leaves room, draws the picture.
TEST_F(ImagesTraced, AnEditorsWindowIsHeldWithTheKeptPicturesBeforeItIsShown)
{
    mTree.WriteBytes("Images/big.png", BlackPng(8192, 8192));
    mTree.WriteBytes("Images/dot.png", BlackPng(1, 1));
    mTree.WriteBytes("Images/odd.png", BlackPng(3, 2731));
    mTree.WriteBytes("Images/row.png", BlackPng(8192, 1));
    WriteFace(mTree, "square.xml", {}, {"big.png", "dot.png", "dot.png"}, 8192, 8192);
    WriteFace(mTree, "shorter.xml", {}, {"odd.png", "row.png"}, 8192, 8191);
    const int decodes = JEX_Image_Loader::decodes();
    {
        JEX_ContentView square(nullptr);
        ASSERT_TRUE(JEX_XML::readFromXML(&square, "square.xml", &square, true));
        EXPECT_EQ(square.getBounds(), juce::Rectangle<int>(0, 0, 8192, 8192));
        EXPECT_FALSE(square.isShowing());
        // The small picture is read once, however often it is named.
        EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 2);
    }
    JEX_ContentView shorter(nullptr);
    ASSERT_TRUE(JEX_XML::readFromXML(&shorter, "shorter.xml", &shorter, true));
    EXPECT_EQ(shorter.getBounds(), juce::Rectangle<int>(0, 0, 8192, 8191));
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 4);
    // The pictures drawn are kept: 268435456 + 32768 bytes.
    EXPECT_NE(JEX_Image_Loader::LoadImage("big.png"), nullptr);
    EXPECT_NE(JEX_Image_Loader::LoadImage("row.png"), nullptr);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 4);
    EXPECT_EQ(JEX_Image_Loader::keptBytes(), 268468224);
    const char* const reason =
        "keeping it would take what the pictures and the editor's window hold past 512 MiB";
    for (const QVRHost::TraceLine& line : mHost->Log().TraceLines())
        EXPECT_EQ(line.priority, QVR_CHostServices::cTracePriorityWarning) << line.text;
    EXPECT_EQ(Warnings(), (std::vector<std::string>{Trace("dot.png", reason, "square.xml"),
                                                    Trace("odd.png", reason, "shorter.xml")}));
    // Those refusals were their editors' windows', not their files': without a window both draw.
    JEX_Decode_Account windowless;
    EXPECT_NE(JEX_Image_Loader::LoadImage("dot.png", {}, &windowless), nullptr);
    EXPECT_NE(JEX_Image_Loader::LoadImage("odd.png", {}, &windowless), nullptr);
    EXPECT_EQ(JEX_Image_Loader::decodes() - decodes, 6);
}

// A layout re-applied to a view of an editor (as a display condition does) charges that editor's account.
TEST_F(Images, ALayoutReappliedToAViewChargesItsEditor)
{
    mTree.WritePng("Images/q.png", ResourceTree::Solid(16, 16, juce::Colours::red));
    JEX_ContentView editor(nullptr);
    auto* view = new JEX_View;
    editor.addAndMakeVisible(view);
    const auto layout = juce::parseXML("<view><image_list id=\"background\"><image src=\"q.png\"/>"
                                       "</image_list></view>");
    JEX_XML::readBaseXML(view, layout.get(), nullptr);
    EXPECT_EQ(JEX_ContentView::decodeAccountOf(&editor)->spent(), 16 * 16 * 4);
    EXPECT_EQ(JEX_ContentView::decodeAccountOf(view), JEX_ContentView::decodeAccountOf(&editor));
}

namespace
{
class DamagedJpegs : public Images, public ::testing::WithParamInterface<DamageCase>
{
};
} // namespace

// JPEGs too: a damaged one is a missing picture and never takes the process down; the good file decodes.
TEST_P(DamagedJpegs, AreMissingPictures)
{
    const std::string good = JpegBytes(Gradient(40, 30));
    const std::string damaged = GetParam().damage(good);
    ASSERT_NE(damaged, good);
    const juce::File file = mTree.Resources().getChildFile("Images/back.jpg");
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE(file.replaceWithData(damaged.data(), damaged.size()));
    EXPECT_EQ(JEX_Image_Loader::LoadImage("back.jpg"), nullptr);

    ASSERT_TRUE(file.replaceWithData(good.data(), good.size()));
    const juce::Image* decoded = JEX_Image_Loader::LoadImage("back.jpg");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getWidth(), 40);
    EXPECT_EQ(decoded->getHeight(), 30);
    EXPECT_EQ(decoded->getPixelAt(20, 15).getAlpha(), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Images, DamagedJpegs,
    ::testing::Values(DamageCase{"TruncatedInTheScan",
                                 [](std::string jpeg) { return jpeg.substr(0, ScanData(jpeg) + 40); }},
                      DamageCase{"TruncatedInTheHeader", [](std::string jpeg) { return jpeg.substr(0, 30); }},
                      DamageCase{"ScanBytesFlipped",
                                 [](std::string jpeg)
                                 {
                                     for (size_t i = ScanData(jpeg) + 5; i < jpeg.size() - 2; i += 7)
                                         jpeg[i] = static_cast<char>(jpeg[i] ^ 0x5A);
                                     return jpeg;
                                 }},
                      DamageCase{"MarkersOnly",
                                 [](std::string) { return std::string("\xFF\xD8\xFF\xD9", 4); }},
                      DamageCase{"HeaderClaimsAHugePicture",
                                 [](std::string jpeg)
                                 {
                                     const size_t frame = jpeg.find("\xFF\xC0");
                                     jpeg[frame + 5] = static_cast<char>(0x7F); // height 0x7F1E
                                     return jpeg;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pictures come back as JUCE keeps them: ARGB, premultiplied, so a translucent pixel reads back as written.
TEST_F(Images, TranslucentPixelsDecodeAsWritten)
{
    const juce::Colour translucent(static_cast<uint8_t>(200), static_cast<uint8_t>(100),
                                   static_cast<uint8_t>(50), static_cast<uint8_t>(128));
    mTree.WritePng("t.png", ResourceTree::Solid(3, 2, translucent));
    const juce::Image* picture = JEX_Image_Loader::LoadImage("t.png");
    ASSERT_NE(picture, nullptr);
    const juce::Colour read = picture->getPixelAt(2, 1);
    EXPECT_EQ(read.getAlpha(), 128);
    EXPECT_NEAR(read.getRed(), 200, 4); // two roundings of premultiplied values on the way
    EXPECT_NEAR(read.getGreen(), 100, 4);
    EXPECT_NEAR(read.getBlue(), 50, 4);
}

// The layouts applied to a content view's controls after its reading (a display condition's) spend one quota
// for the view's life: a picture name is looked up once, and its lists hold at most 65536 frames, however
// often layouts are applied.
TEST_F(Images, LayoutsAppliedAfterTheReadingLookUpEachNameOnceAndHoldTheirFramesWithinTheBudget)
{
    for (int i = 1023; i <= 1024; ++i)
        Touch("k_" + juce::String(i) + ".png");
    for (int i = 0; i <= 1024; ++i)
    {
        if (i <= 1023)
            Touch("a_" + juce::String(i) + ".png");
        Touch("b_" + juce::String(i) + ".png");
    }
    const auto layout = [](const char* src)
    {
        return juce::parseXML("<layout><image_list id=\"background\" src=\"" + juce::String(src) +
                              "\"/></layout>");
    };
    const auto from1023 = layout("k_%d.png");
    const auto frames1024 = layout("a_%d.png");
    const auto frames1025 = layout("b_%d.png");
    JEX_ContentView view(nullptr);
    std::vector<std::unique_ptr<TestControl>> controls;
    for (int i = 0; i < 64; ++i)
    {
        controls.push_back(std::make_unique<TestControl>());
        controls.back()->setName("c" + juce::String(i));
        view.addAndMakeVisible(*controls.back());
    }

    // 11 names to find the last frame, frames 0 to 1022 for the first; nothing the second time.
    const int before = JEX_Image_Loader::lookups();
    JEX_XML::readBaseXML(controls[0].get(), from1023.get(), nullptr);
    EXPECT_EQ(JEX_Image_Loader::lookups() - before, 1034);
    JEX_XML::readBaseXML(controls[0].get(), from1023.get(), nullptr);
    EXPECT_EQ(JEX_Image_Loader::lookups() - before, 1034);

    // 64 lists of 1024 frames: the budget, held; applied again, a list gives back the frames it held.
    for (auto& control : controls)
        JEX_XML::readBaseXML(control.get(), frames1024.get(), nullptr);
    for (int again = 0; again < 3; ++again)
        JEX_XML::readBaseXML(controls[0].get(), frames1024.get(), nullptr);
    EXPECT_EQ(view.layoutFaults().joinIntoString("\n").toStdString(), "");
    // One list of 1025 frames in place of one of 1024: one frame past.
    JEX_XML::readBaseXML(controls[63].get(), frames1025.get(), nullptr);
    EXPECT_EQ(
        view.layoutFaults().joinIntoString("\n").toStdString(),
        "editor layout applied to view \"c63\" cannot be read: it makes more than 65536 picture frames");
    // Past it the quota refuses every layout applied later, with no line more.
    JEX_XML::readBaseXML(controls[62].get(), frames1025.get(), nullptr);
    EXPECT_EQ(view.layoutFaults().size(), 1);
    for (auto& control : controls)
        view.removeChildComponent(control.get());
}

// A picture an image element names is looked up as a list's frames are: once, against the same lookups. 15
// lists from frame 1023 look up 1034 names each (11 for the last frame, 1023 for the first), 15510, and 874
// image elements naming missing pictures the rest of the 16384: held, and named again they look up nothing;
// one more name is refused.
TEST_F(Images, ImageElementsLookUpTheirNamesWithinTheLookups)
{
    std::vector<std::unique_ptr<TestControl>> controls;
    JEX_ContentView view(nullptr);
    for (int i = 0; i < 17; ++i)
    {
        if (i < 15)
            for (int frame = 1023; frame <= 1024; ++frame)
                Touch("k" + juce::String(i) + "_" + juce::String(frame) + ".png");
        controls.push_back(std::make_unique<TestControl>());
        controls.back()->setName("c" + juce::String(i));
        view.addAndMakeVisible(*controls.back());
    }
    const auto images = [](int from, int to)
    {
        juce::String xml = "<layout><image_list id=\"background\">";
        for (int i = from; i < to; ++i)
            xml << "<image src=\"m" << i << ".png\"/>";
        return juce::parseXML(xml + "</image_list></layout>");
    };
    const int before = JEX_Image_Loader::lookups();
    for (int i = 0; i < 15; ++i)
        JEX_XML::readBaseXML(controls[static_cast<size_t>(i)].get(),
                             juce::parseXML("<layout><image_list id=\"background\" src=\"k" +
                                            juce::String(i) + "_%d.png\"/></layout>")
                                 .get(),
                             nullptr);
    EXPECT_EQ(JEX_Image_Loader::lookups() - before, 15510);
    const auto held = images(0, 874);
    for (int again = 0; again < 2; ++again)
        JEX_XML::readBaseXML(controls[15].get(), held.get(), nullptr);
    EXPECT_EQ(JEX_Image_Loader::lookups() - before, 16384);
    EXPECT_EQ(view.layoutFaults().joinIntoString("\n").toStdString(), "");
    JEX_XML::readBaseXML(controls[16].get(), images(874, 875).get(), nullptr);
    EXPECT_EQ(JEX_Image_Loader::lookups() - before, 16384);
    EXPECT_EQ(
        view.layoutFaults().joinIntoString("\n").toStdString(),
        "editor layout applied to view \"c16\" cannot be read: it looks up more than 16384 picture names");
    for (auto& control : controls)
        view.removeChildComponent(control.get());
}

namespace
{
/** The bits of a zlib stream, least significant first within each byte, as deflate writes them. */
class DeflateBits
{
  public:
    void Put(unsigned value, int count)
    {
        for (int bit = 0; bit < count; ++bit)
        {
            if (mUsed == 0)
                mBytes += '\0';
            mBytes.back() = static_cast<char>(mBytes.back() | (((value >> bit) & 1u) << mUsed));
            mUsed = (mUsed + 1) % 8;
        }
    }
    /** A Huffman code, its most significant bit first. */
    void PutCode(unsigned code, int length)
    {
        for (int bit = length - 1; bit >= 0; --bit)
            Put((code >> bit) & 1u, 1);
    }
    std::string Bytes() const { return mBytes; }

  private:
    std::string mBytes;
    int mUsed = 0;
};

/**
 * A zlib stream of `emptyBlocks` empty dynamic-Huffman blocks of 92 bits, each with tables zlib builds
 * (literal/length codes: end-of-block alone, 1 bit; no distance code; the code-length code 18: 1 bit, 0 and
 * 1: 2 bits), then an empty stored block that ends on a byte, then `rows` deflated by zlib in one last block:
 * `emptyBlocks` + 2 blocks in all.
 */
std::string EmptyBlocksThenRows(int emptyBlocks, const std::string& rows)
{
    DeflateBits bits;
    for (int block = 0; block < emptyBlocks; ++block)
    {
        bits.Put(0, 1); // not the last block
        bits.Put(2, 2); // dynamic Huffman
        bits.Put(0, 5); // 257 literal/length codes
        bits.Put(0, 5); // 1 distance code
        bits.Put(14,
                 4); // 18 code-length code lengths, in the order 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
        for (const unsigned length : {0u, 0u, 1u, 2u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 2u})
            bits.Put(length, 3);
        // Codes: 18 is 0, 0 is 10, 1 is 11. 138 and 118 zeros (18 with 127 and 107 more), then 1 for code
        // 256, then 0 for the distance code; then the block's end-of-block, the one literal/length code: 0.
        bits.PutCode(0, 1);
        bits.Put(127, 7);
        bits.PutCode(0, 1);
        bits.Put(107, 7);
        bits.PutCode(3, 2);
        bits.PutCode(2, 2);
        bits.PutCode(0, 1);
    }
    bits.Put(0, 3); // a stored block, not the last; to the byte's end
    std::string stream = std::string("\x78\x01", 2) + bits.Bytes() + std::string("\0\0\xFF\xFF", 4);
    z_stream deflater{};
    EXPECT_EQ(deflateInit2(&deflater, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string raw(deflateBound(&deflater, rows.size()), '\0');
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.data()));
    deflater.avail_in = static_cast<uInt>(rows.size());
    deflater.next_out = reinterpret_cast<Bytef*>(raw.data());
    deflater.avail_out = static_cast<uInt>(raw.size());
    EXPECT_EQ(deflate(&deflater, Z_FINISH), Z_STREAM_END);
    raw.resize(deflater.total_out);
    deflateEnd(&deflater);
    const uLong check = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(rows.data()),
                                static_cast<uInt>(rows.size()));
    stream += raw;
    for (int shift : {24, 16, 8, 0})
        stream += static_cast<char>((check >> shift) & 0xFF);
    return stream;
}

/** A 1 x 1 grey PNG of 8 bits whose image data are `emptyBlocks` empty blocks before its row (128). */
std::string EmptyBlocksPng(int emptyBlocks)
{
    const std::string header("\0\0\0\1\0\0\0\1\x08\0\0\0\0", 13);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", EmptyBlocksThenRows(emptyBlocks, std::string("\0\x80", 2))) +
           PngChunk("IEND", "");
}

/** A PNG written by libpng's writer: `width` x `height` pixels of colour type `type`, samples of `depth` bits
    from `sample(x, y, channel)`, Adam7-interlaced or not, with a transparent colour `key` (every sample of
    it) when not negative, the writer set up by `configure` when given. */
std::string WrittenPng(png_uint_32 width, png_uint_32 height, int depth, int type, bool interlaced,
                       unsigned (*sample)(png_uint_32 x, png_uint_32 y, int channel), int key = -1,
                       void (*configure)(png_structp) = nullptr)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, width, height, depth, type, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (key >= 0)
    {
        png_color_16 colour{};
        colour.red = colour.green = colour.blue = colour.gray = static_cast<png_uint_16>(key);
        png_set_tRNS(png, info, nullptr, 0, &colour);
    }
    if (configure != nullptr)
        configure(png);
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    std::vector<std::vector<png_byte>> rows(height);
    std::vector<png_bytep> pointers;
    for (png_uint_32 y = 0; y < height; ++y)
    {
        for (png_uint_32 x = 0; x < width; ++x)
            for (int channel = 0; channel < channels; ++channel)
            {
                const unsigned value = sample(x, y, channel);
                if (depth == 16)
                    rows[y].push_back(static_cast<png_byte>(value >> 8));
                rows[y].push_back(static_cast<png_byte>(value & 0xFF));
            }
        pointers.push_back(rows[y].data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/** Noise: a sample of 8 bits hashed from its place and channel. */
unsigned Noise8(png_uint_32 x, png_uint_32 y, int channel)
{
    juce::uint32 hash = x * 73856093u ^ y * 19349663u ^ static_cast<juce::uint32>(channel) * 83492791u;
    hash ^= hash >> 13;
    hash *= 0x5BD1E995u;
    hash ^= hash >> 15;
    return hash & 0xFFu;
}

/** A grey ramp of 8 bits, across and down: sample (x + 4 y) mod 256. */
unsigned GreyRamp(png_uint_32 x, png_uint_32 y, int)
{
    return (x + 4u * y) & 0xFFu;
}

/** The pixels, ARGB row by row, of an opaque picture of 8-bit samples from `sample`: grey (`channels` 1) or
    red, green and blue (3). */
std::vector<juce::uint32> OpaquePixels(png_uint_32 width, png_uint_32 height,
                                       unsigned (*sample)(png_uint_32 x, png_uint_32 y, int channel),
                                       int channels)
{
    std::vector<juce::uint32> pixels;
    for (png_uint_32 y = 0; y < height; ++y)
        for (png_uint_32 x = 0; x < width; ++x)
        {
            juce::uint32 pixel = 0xFF000000u;
            for (int channel = 0; channel < 3; ++channel)
                pixel |= sample(x, y, channels == 1 ? 0 : channel) << (16 - 8 * channel);
            pixels.push_back(pixel);
        }
    return pixels;
}

/** The image data of a grey picture of 8 bits whose samples are GreyRamp's, each row its filter byte (0) and
    its samples: in order, or in Adam7's seven passes, whose pixels start at columns 0, 4, 0, 2, 0, 1, 0 and
    rows 0, 0, 4, 0, 2, 0, 1, a step of 8, 8, 4, 4, 2, 2, 1 across and 8, 8, 8, 4, 4, 2, 2 down (a pass of no
    columns has no rows). */
std::string GreyRampRows(unsigned width, unsigned height, bool interlaced)
{
    static const unsigned cLeft[] = {0, 4, 0, 2, 0, 1, 0}, cTop[] = {0, 0, 4, 0, 2, 0, 1};
    static const unsigned cAcross[] = {8, 8, 4, 4, 2, 2, 1}, cDown[] = {8, 8, 8, 4, 4, 2, 2};
    std::string rows;
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass)
    {
        const unsigned left = interlaced ? cLeft[pass] : 0, top = interlaced ? cTop[pass] : 0;
        const unsigned across = interlaced ? cAcross[pass] : 1, down = interlaced ? cDown[pass] : 1;
        for (unsigned y = top; left < width && y < height; y += down)
        {
            rows += '\0';
            for (unsigned x = left; x < width; x += across)
                rows += static_cast<char>(GreyRamp(x, y, 0));
        }
    }
    return rows;
}

/** A grey PNG of 8 bits, GreyRamp's, whose image data are `emptyBlocks` empty blocks before its rows
    (EmptyBlocksThenRows). */
std::string EmptyBlocksRampPng(unsigned width, unsigned height, bool interlaced, int emptyBlocks,
                               size_t chunkBytes = 0)
{
    std::string header;
    for (unsigned value : {width, height})
        for (int shift : {24, 16, 8, 0})
            header += static_cast<char>((value >> shift) & 0xFF);
    header += {'\x08', '\0', '\0', '\0', interlaced ? '\1' : '\0'};
    const std::string data = EmptyBlocksThenRows(emptyBlocks, GreyRampRows(width, height, interlaced));
    std::string chunks;
    for (size_t at = 0; at < data.size(); at += chunkBytes == 0 ? data.size() : chunkBytes)
        chunks += PngChunk("IDAT", data.substr(at, chunkBytes == 0 ? data.size() : chunkBytes));
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + chunks + PngChunk("IEND", "");
}

/**
 * A grey ramp of 16 x 16 deflated by zlib at level 0, so its samples are stored as they are, flushed after
 * each row, the last too, and then finished (libpng's writer finishes after its last row instead): each row
 * (1 + 16 bytes) a stored block and an empty one after it, then `moreEmpty` empty stored blocks (0, 0 0, FF
 * FF), the last, empty stored block (1, 0 0, FF FF) and the checksum. With `changed`, the last sample is
 * changed (4 x 15 + 15 = 75 to 74) and the IDAT chunk's CRC mended.
 */
std::string StoredRowsFlushedPng(bool changed, int moreEmpty = 0)
{
    const std::string rows = GreyRampRows(16, 16, false);
    z_stream deflater{};
    EXPECT_EQ(deflateInit(&deflater, 0), Z_OK);
    std::string data(2 * rows.size() + 256, '\0');
    deflater.next_out = reinterpret_cast<Bytef*>(data.data());
    deflater.avail_out = static_cast<uInt>(data.size());
    for (size_t at = 0; at < rows.size(); at += 17)
    {
        deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.data() + at));
        deflater.avail_in = 17;
        EXPECT_EQ(deflate(&deflater, Z_SYNC_FLUSH), Z_OK);
    }
    EXPECT_EQ(deflate(&deflater, Z_FINISH), Z_STREAM_END);
    data.resize(deflater.total_out);
    deflateEnd(&deflater);
    const size_t end = data.size() - 4; // the checksum's 4 bytes follow
    EXPECT_EQ(data.substr(end - 11, 11), std::string("\x4B\0\0\0\xFF\xFF\x01\0\0\xFF\xFF", 11));
    if (changed)
        data[end - 11] ^= 0x01;
    for (int i = 0; i < moreEmpty; ++i)
        data.insert(end - 5, std::string("\0\0\0\xFF\xFF", 5));
    // One chunk: its CRC is made for the data as they are.
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", std::string("\0\0\0\x10\0\0\0\x10\x08\0\0\0\0", 13)) + PngChunk("IDAT", data) +
           PngChunk("IEND", "");
}

/** A PNG of zlib's deflated `rows` (filter bytes included), the stream then going on with `after`: what the
    rows need and then damaged, or cut short (`cutAfter` bytes of the image data, no CRC or IEND after). */
std::string PngWithDataAfterTheRows(const std::string& header, const std::string& rows,
                                    const std::string& after, size_t cutAfter = 0)
{
    z_stream deflater{};
    EXPECT_EQ(deflateInit(&deflater, 9), Z_OK);
    std::string data(deflateBound(&deflater, rows.size()) + 16, '\0');
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(rows.data()));
    deflater.avail_in = static_cast<uInt>(rows.size());
    deflater.next_out = reinterpret_cast<Bytef*>(data.data());
    deflater.avail_out = static_cast<uInt>(data.size());
    EXPECT_EQ(deflate(&deflater, Z_SYNC_FLUSH), Z_OK); // the rows, then an empty stored block: on a byte
    data.resize(deflater.total_out);
    deflateEnd(&deflater);
    data += after;
    const std::string start = std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header);
    if (cutAfter > 0)
        return start + PngChunk("IDAT", data).substr(0, 8 + cutAfter);
    return start + PngChunk("IDAT", data) + PngChunk("IEND", "");
}

struct PngCase
{
    const char* name;
    MadeFile file;
    MadePixels pixels = {}; ///< the picture's, ARGB, row by row; empty: a missing picture
    int width = 1;
    /** Nothing libpng or zlib hold while decoding is larger than the file, nor more than some zlib windows:
        nothing is inflated but the image data. */
    bool storedBytesOnly = false;
    /** When not negative, the bytes inflated by every inflater. */
    juce::int64 inflated = -1;
    /** The pixels as the picture keeps them, premultiplied, not as getPixelAt gives them. */
    bool premultiplied = false;
    /** For a missing picture, when set, why. */
    const char* why = nullptr;
    /** When not negative, the deflate blocks counted. */
    juce::int64 blocks = -1;
    friend void PrintTo(const PngCase& c, std::ostream* out) { *out << c.name; }
};

class PngPictures : public Images, public ::testing::WithParamInterface<PngCase>
{
};
} // namespace

// PNGs give the pixels their image data make and nothing else costs more than its bytes in the file: text
// and other ancillary chunks are not inflated, nor image data past the last row: damaged or cut short there,
// the picture draws. Each of the two inflaters, the count of the deflate blocks and libpng's, inflates the
// rows' bytes; the count one more where the data go on (looking for the stream's end, whose checksum would
// show damaged rows), and libpng the rest of a match the rows end inside. 16-bit samples
// without gAMA or sRGB are drawn as stored, each the 8-bit level sample / 257 within one level; with gAMA or
// sRGB they go through that gamma to the display's. Image data of more deflate blocks than their bound,
// rows' bytes / 1024 rounded up + 2 a row + 65536 (65539 for one grey pixel; interlaced, the rows and bytes
// of all seven passes), are refused when the count passes it.
TEST_P(PngPictures, DecodeWhatMakesThePixels)
{
    const PngCase& c = GetParam();
    const std::string file = c.file();
    const std::vector<juce::uint32> pixels = c.pixels();
    mTree.WriteBytes("Images/p.png", file);
    QVRTest::AllocationCounter allocations;
    QVRTest::InflateCounter inflated;
    const juce::Image* picture = JEX_Image_Loader::LoadImage("p.png");
    if (c.storedBytesOnly) // JUCE reads the file into a block of one byte more
    {
        EXPECT_LE(allocations.Largest(), file.size() + 1);
        EXPECT_LE(JEX_Image_Png::lastWork().peakBytes, 64 * 1024);
    }
    if (c.inflated >= 0)
    {
        EXPECT_EQ(inflated.Bytes(), c.inflated);
    }
    if (c.blocks >= 0)
    {
        EXPECT_EQ(JEX_Image_Png::lastWork().deflateBlocks, c.blocks);
    }
    if (pixels.empty())
    {
        EXPECT_EQ(picture, nullptr);
        if (c.why != nullptr)
        {
            juce::String why;
            const JEX_Image_Decode::Allowance allowance{juce::int64{320} * 1024 * 1024};
            EXPECT_FALSE(JEX_Image_Decode::decode(juce::MemoryBlock(file.data(), file.size()), allowance, why)
                             .isValid());
            EXPECT_EQ(why.toStdString(), c.why);
        }
        return;
    }
    ASSERT_NE(picture, nullptr);
    if (!c.premultiplied)
    {
        ExpectPixels(*picture, pixels, c.width, 1);
        return;
    }
    const juce::Image::BitmapData kept(*picture, juce::Image::BitmapData::readOnly);
    ASSERT_EQ(kept.width * kept.height, static_cast<int>(pixels.size()));
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ(reinterpret_cast<const juce::PixelARGB*>(kept.getPixelPointer(static_cast<int>(i), 0))
                      ->getNativeARGB(),
                  pixels[i])
            << i;
}

INSTANTIATE_TEST_SUITE_P(
    Images, PngPictures,
    ::testing::Values(
        // 47031 = 183 x 257, 12850 = 50 x 257, 32896 = 128 x 257.
        PngCase{
            "SixteenBitRgbaWithoutGamma",
            PngFile(3, 1, 16, 6, Row16({47031, 12850, 257, 65535, 65535, 0, 32896, 65535, 0, 0, 0, 32896})),
            {0xFFB73201, 0xFFFF0080, 0x80000000},
            3},
        PngCase{"SixteenBitRgbaInIdatChunksOfOneByte",
                PngFile(3, 1, 16, 6,
                        Row16({47031, 12850, 257, 65535, 65535, 0, 32896, 65535, 0, 0, 0, 32896}), {}, false,
                        1),
                {0xFFB73201, 0xFFFF0080, 0x80000000},
                3,
                false,
                50},
        PngCase{"SixteenBitRgbWithoutGamma", PngFile(1, 1, 16, 2, Row16({47031, 12850, 257})), {0xFFB73201}},
        PngCase{"SixteenBitGreyWithoutGamma", PngFile(1, 1, 16, 0, Row16({47031})), {0xFFB7B7B7}},
        PngCase{"SixteenBitGreyAndAlphaWithoutGamma",
                PngFile(2, 1, 16, 4, Row16({47031, 65535, 0, 32896})),
                {0xFFB7B7B7, 0x80000000},
                2},
        // Kept premultiplied: 183, 50, 1 at alpha 128 are 91, 25, 0; 255, 128, 0 at alpha 192 (49344) are
        // 191, 96, 0 (JUCE rounds c x a + 127 down by 256).
        PngCase{"SixteenBitRgbaOfPartialAlpha",
                PngFile(2, 1, 16, 6, Row16({47031, 12850, 257, 32896, 65535, 32896, 0, 49344})),
                {0x805B1900, 0xC0BF6000},
                2,
                false,
                -1,
                true},
        // A gAMA of 1.0 says the samples are linear light, drawn 219, 121, 20; 1/2.2 and sRGB say they are
        // the display's.
        PngCase{"SixteenBitRgbaWithALinearGamma",
                PngFile(1, 1, 16, 6, Row16({47031, 12850, 257, 65535}), Gamma(100000)),
                {0xFFDB7914}},
        PngCase{"SixteenBitRgbaWithTheDisplaysGamma",
                PngFile(1, 1, 16, 6, Row16({47031, 12850, 257, 65535}), Gamma(45455)),
                {0xFFB73201}},
        PngCase{
            "SixteenBitRgbaWithSrgb",
            PngFile(1, 1, 16, 6, Row16({47031, 12850, 257, 65535}), PngChunk("sRGB", std::string(1, '\0'))),
            {0xFFB73201}},
        // Transparency from tRNS: a palette's alphas (0, 128 and none given: opaque), and a colour key, of an
        // 8-bit RGB picture and of a 16-bit grey one.
        PngCase{"PaletteWithTransparency",
                PngFile(3, 1, 8, 3, std::string("\0\0\1\2", 4),
                        PngChunk("PLTE", std::string("\xFF\0\0\0\xFF\0\0\0\xFF", 9)) +
                            PngChunk("tRNS", std::string("\0\x80", 2))),
                {0x00000000, 0x80007F00, 0xFF0000FF},
                3,
                false,
                -1,
                true},
        // A tRNS of four alphas for a palette of three colours is no palette's: libpng passes over it (a
        // benign error), and the picture draws opaque.
        PngCase{"PaletteWithATrnsLongerThanItsPalette",
                PngFile(3, 1, 8, 3, std::string("\0\0\1\2", 4),
                        PngChunk("PLTE", std::string("\xFF\0\0\0\xFF\0\0\0\xFF", 9)) +
                            PngChunk("tRNS", std::string("\0\x80\x40\x20", 4))),
                {cRed, cGreen, cBlue},
                3},
        PngCase{"RgbWithATransparentColour",
                PngFile(2, 1, 8, 2, std::string("\0\x10\x20\x30\x10\x20\x31", 7),
                        PngChunk("tRNS", std::string("\0\x10\0\x20\0\x30", 6))),
                {0x00000000, 0xFF102031},
                2,
                false,
                -1,
                true},
        PngCase{"SixteenBitGreyWithATransparentColour",
                PngFile(2, 1, 16, 0, Row16({47031, 47032}), PngChunk("tRNS", std::string("\xB7\xB7", 2))),
                {0x00000000, 0xFFB7B7B7},
                2,
                false,
                -1,
                true},
        PngCase{"EightBitWithCompressedTextChunks",
                [] { return PngFile(2, 1, 8, 6, std::string("\0\xC8\x64\x32\xFF\0\0\0\x80", 9), CompressedTextChunks()); },
                {0xFFC86432, 0x80000000},
                2,
                true,
                18},
        // A chunk whose length claims 2 GiB, the file ending a few bytes into it (after a text of 8 KiB):
        // passed over, it runs out there, and nothing of its claimed length is ever held.
        PngCase{"AChunkClaiming2GiB",
                PngFile(1, 1, 8, 0, std::string("\0\x80", 2),
                        PngChunk("tEXt", "Comment" + std::string(8192, 'a')) +
                            std::string("\x7F\xFF\xFF\xFFzTXtab\0\x78\x9C", 11)),
                {},
                1,
                true},
        // A grey pixel of 8 bits is 2 bytes of image data with its filter byte: data that go on are not
        // inflated past them (but for the count's one byte), one byte or 16 MiB; one byte short is too few.
        PngCase{"ImageDataOneByteShort", PngFile(1, 1, 8, 0, std::string(1, '\0')), {}, 1, false, 2},
        PngCase{"ImageDataToTheRowsEnd",
                PngFile(1, 1, 8, 0, std::string("\0\x80", 2)),
                {0xFF808080},
                1,
                false,
                4},
        PngCase{"ImageDataGoingOnAByte",
                PngFile(1, 1, 8, 0, std::string("\0\x80\0", 3)),
                {0xFF808080},
                1,
                false,
                5},
        PngCase{"ImageDataGoingOn16MiB",
                [] { return PngFile(1, 1, 8, 0, std::string("\0\x80", 2) + std::string(16 * 1024 * 1024, '\0')); },
                {0xFF808080},
                1,
                false,
                5},
        // Past the rows nothing is inflated: data that cannot be inflated (a block of the reserved type 3),
        // the file cut short in the data: drawn.
        PngCase{"ImageDataDamagedPastTheRows",
                PngWithDataAfterTheRows(std::string("\0\0\0\2\0\0\0\1\x08\0\0\0\0", 13),
                                        std::string("\0\x80\x40", 3), std::string("\x07\xFF\xFF\xFF", 4)),
                {0xFF808080, 0xFF404040},
                2,
                false,
                6},
        PngCase{"ImageDataCutShortPastTheRows",
                PngWithDataAfterTheRows(std::string("\0\0\0\2\0\0\0\1\x08\0\0\0\0", 13),
                                        std::string("\0\x80\x40", 3), Deflated(std::string(4096, '\0')), 20),
                {0xFF808080, 0xFF404040},
                2,
                false,
                6},
        // Interlaced, 5 x 3 grey pixels are 22 bytes of image data in the seven passes: filter byte and
        // samples 1 + 1, 1 + 1, none, 1 + 1, 1 + 3, two rows of 1 + 2, 1 + 5. zlib makes the 23 zeros a zero
        // and a match of 22, which libpng finishes.
        PngCase{"InterlacedImageDataOneByteShort",
                PngFile(5, 3, 8, 0, std::string(21, '\0'), {}, true),
                {},
                1,
                false,
                42},
        PngCase{"InterlacedImageDataGoingOnAByte", PngFile(5, 3, 8, 0, std::string(23, '\0'), {}, true),
                std::vector<juce::uint32>(15, 0xFF000000), 5, false, 46},
        // Deflate blocks: 65537 empty ones, a stored one and the row's are the bound of one grey pixel (its 2
        // bytes a share of 1 block, 2 for its row, 65536 a picture), drawn; one more is refused, and so are a
        // hundred thousand, counted no further than the bound.
        PngCase{"EmptyDeflateBlocksToTheBound",
                [] { return EmptyBlocksPng(65537); },
                {0xFF808080},
                1,
                false,
                4,
                false,
                nullptr,
                65539},
        PngCase{"EmptyDeflateBlocksOnePastTheBound",
                [] { return EmptyBlocksPng(65538); },
                {},
                1,
                false,
                0,
                false,
                "its image data hold more than 65539 deflate blocks",
                65540},
        PngCase{"AHundredThousandEmptyDeflateBlocks",
                [] { return EmptyBlocksPng(100000); },
                {},
                1,
                false,
                0,
                false,
                "its image data hold more than 65539 deflate blocks",
                65540},
        // Every part of the bound: 1024 x 64 grey at 8 bits is 64 rows of 1 + 1024 bytes, 65600, a share of
        // 65600 / 1024 = 64.06, rounded up 65 blocks, so 65 + 2 x 64 + 65536 = 65729 blocks: 65727 empty
        // ones, a stored one and the rows' one draw; one more is refused. Interlaced, its seven passes are
        // 8, 8, 8, 16, 16, 32 and 32 rows of 128, 128, 256, 256, 512, 512 and 1024 samples: 120 rows, and
        // 8 x 129 + 8 x 129 + 8 x 257 + 16 x 257 + 16 x 513 + 32 x 513 + 32 x 1025 = 1032 + 1032 + 2056 +
        // 4112 + 8208 + 16416 + 32800 = 65656 bytes, a share of 64.1, rounded up 65 blocks, so 65 + 2 x 120
        // + 65536 = 65841 blocks.
        PngCase{"AWideGreyPictureOfDeflateBlocksToTheBound", [] { return EmptyBlocksRampPng(1024, 64, false, 65727); },
                [] { return OpaquePixels(1024, 64, GreyRamp, 1); }, 1024, false, -1, false, nullptr, 65729},
        PngCase{"AWideGreyPictureOfDeflateBlocksOnePastTheBound",
                [] { return EmptyBlocksRampPng(1024, 64, false, 65728); },
                {},
                1024,
                false,
                -1,
                false,
                "its image data hold more than 65729 deflate blocks",
                65730},
        PngCase{"AnInterlacedWideGreyPictureOfDeflateBlocksToTheBound",
                [] { return EmptyBlocksRampPng(1024, 64, true, 65839); }, [] { return OpaquePixels(1024, 64, GreyRamp, 1); }, 1024, false,
                -1, false, nullptr, 65841},
        PngCase{"AnInterlacedWideGreyPictureOfDeflateBlocksOnePastTheBound",
                [] { return EmptyBlocksRampPng(1024, 64, true, 65840); },
                {},
                1024,
                false,
                -1,
                false,
                "its image data hold more than 65841 deflate blocks",
                65842},
        // zlib at memLevel 1 ends a block every 127 symbols: noise of 1200 x 900 in 8-bit RGB, 900 rows of 1
        // + 3600 bytes, 3240900 bytes, holds 25519 blocks, past the 3240900 / 1024 + 2 x 900 + 4096 = 3164 +
        // 1800 + 4096 = 9060 that a bound of 4096 a picture allowed, within its 3165 + 1800 + 65536 = 70501
        // (3240900 / 1024 = 3164.9, rounded up). Every pixel draws as written.
        PngCase{"NoiseDeflatedAtMemLevel1",
                [] { return WrittenPng(1200, 900, 8, PNG_COLOR_TYPE_RGB, false, Noise8, -1,
                           [](png_structp png) { png_set_compression_mem_level(png, 1); }); },
                [] { return OpaquePixels(1200, 900, Noise8, 3); }, 1200, false, -1, false, nullptr, 25519},
        // Stored rows of 16 x 16 grey flushed after each row: each row (1 + 16 bytes) in a block and an empty
        // one after it, 2 x 16 - 1 = 31 blocks up to the last row's last byte; then two block ends, the last
        // row's empty block's and the stream's last (empty) block's, before the stream's checksum. With a
        // sample changed (and the IDAT chunk's CRC right) only that checksum shows the damage: a missing
        // picture. It is looked for across 4 block ends at most: with 2 more empty blocks it is found, with 3
        // it is not, and the changed sample (74 for 75) draws.
        PngCase{"StoredRowsFlushedAfterEachRow", StoredRowsFlushedPng(false),
                OpaquePixels(16, 16, GreyRamp, 1), 16, false, -1, false, nullptr, 31},
        PngCase{"StoredRowsFlushedAfterEachRowWithASampleChanged",
                StoredRowsFlushedPng(true),
                {},
                16,
                false,
                -1,
                false,
                "the file cannot be decoded as a PNG picture",
                31},
        PngCase{"StoredRowsFlushedWith2MoreEmptyBlocksAndASampleChanged",
                StoredRowsFlushedPng(true, 2),
                {},
                16,
                false,
                -1,
                false,
                "the file cannot be decoded as a PNG picture",
                31},
        PngCase{"StoredRowsFlushedWith3MoreEmptyBlocksAndASampleChanged", StoredRowsFlushedPng(true, 3),
                []
                {
                    std::vector<juce::uint32> pixels = OpaquePixels(16, 16, GreyRamp, 1);
                    pixels.back() = 0xFF4A4A4A;
                    return pixels;
                }(),
                16, false, -1, false, nullptr, 31}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
/** Gradients down and across, one a channel, the last (alpha where there is one) partly transparent. */
unsigned Gradient16(png_uint_32 x, png_uint_32 y, int channel)
{
    return (65535u - 1000u * y - 700u * x - 9000u * static_cast<unsigned>(channel)) & 0xFFFFu;
}
unsigned GradientAndAlpha16(png_uint_32 x, png_uint_32 y, int channel)
{
    return channel == 1 || channel == 3 ? 10000u + 500u * x + 300u * y : Gradient16(x, y, channel);
}
unsigned Gradient8(png_uint_32 x, png_uint_32 y, int channel)
{
    return channel == 3 ? 255u - 3u * x : (x * 4u + y * 3u * static_cast<unsigned>(channel + 1)) & 0xFFu;
}

struct TwinCase
{
    const char* name;
    int depth;
    int type;
    unsigned (*sample)(png_uint_32 x, png_uint_32 y, int channel);
    int key = -1;
    png_uint_32 side = 64;
    friend void PrintTo(const TwinCase& c, std::ostream* out) { *out << c.name; }
};

class PngTwins : public Images, public ::testing::WithParamInterface<TwinCase>
{
};
} // namespace

// A picture (64 x 64 unless the case says) written Adam7-interlaced draws as its twin written in order,
// within one level of each premultiplied component: 16-bit samples scaled to 8 bits, a transparent colour
// made transparent.
TEST_P(PngTwins, AnInterlacedPictureDrawsAsItsTwinInOrder)
{
    const TwinCase& c = GetParam();
    mTree.WriteBytes("Images/plain.png", WrittenPng(c.side, c.side, c.depth, c.type, false, c.sample, c.key));
    mTree.WriteBytes("Images/interlaced.png",
                     WrittenPng(c.side, c.side, c.depth, c.type, true, c.sample, c.key));
    const juce::Image* plain = JEX_Image_Loader::LoadImage("plain.png");
    const juce::Image* interlaced = JEX_Image_Loader::LoadImage("interlaced.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(interlaced, nullptr);
    const juce::Image::BitmapData a(*plain, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b(*interlaced, juce::Image::BitmapData::readOnly);
    const int side = static_cast<int>(c.side);
    ASSERT_EQ(b.width, side);
    ASSERT_EQ(b.height, side);
    int transparent = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const juce::uint32 expected =
                reinterpret_cast<const juce::PixelARGB*>(a.getPixelPointer(x, y))->getNativeARGB();
            const juce::uint32 drawn =
                reinterpret_cast<const juce::PixelARGB*>(b.getPixelPointer(x, y))->getNativeARGB();
            transparent += expected >> 24 == 0 ? 1 : 0;
            for (int shift : {24, 16, 8, 0})
                ASSERT_NEAR(static_cast<int>((drawn >> shift) & 0xFF),
                            static_cast<int>((expected >> shift) & 0xFF), 1)
                    << x << "," << y << ": " << std::hex << drawn << " for " << expected;
        }
    EXPECT_EQ(transparent > 0, c.key >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Images, PngTwins,
    ::testing::Values(TwinCase{"SixteenBitRgb", 16, PNG_COLOR_TYPE_RGB, Gradient16},
                      TwinCase{"SixteenBitRgba", 16, PNG_COLOR_TYPE_RGBA, GradientAndAlpha16},
                      TwinCase{"SixteenBitGreyWithATransparentColour", 16, PNG_COLOR_TYPE_GRAY, Gradient16,
                               65535 - 1000 * 7 - 700 * 5},
                      TwinCase{"SixteenBitGreyAndAlpha", 16, PNG_COLOR_TYPE_GRAY_ALPHA, GradientAndAlpha16},
                      TwinCase{"SixteenBitRgbWithATransparentColour", 16, PNG_COLOR_TYPE_RGB,
                               [](png_uint_32 x, png_uint_32 y, int) { return Gradient16(x, y, 0); },
                               65535 - 1000 * 7 - 700 * 5},
                      TwinCase{"TwoBitGrey", 2, PNG_COLOR_TYPE_GRAY,
                               [](png_uint_32 x, png_uint_32 y, int) { return (x * 7u + y * 3u) & 0xFFu; }},
                      TwinCase{"EightBitRgba", 8, PNG_COLOR_TYPE_RGBA, Gradient8},
                      // libpng reads image data in pieces of 8 KiB: noise of 128 x 128 in RGBA (its alpha
                      // never 0) is 65807 bytes of them, nine pieces; its last pass, 64 rows of 1 + 512
                      // bytes, is the last half, read in pieces once that pass has begun.
                      TwinCase{"EightBitRgbaNoiseReadInPieces", 8, PNG_COLOR_TYPE_RGBA,
                               [](png_uint_32 x, png_uint_32 y, int channel)
                               { return Noise8(x, y, channel) | (channel == 3 ? 1u : 0u); },
                               -1, 128}),
    [](const auto& info) { return std::string(info.param.name); });

// The most deflate blocks an ordinary encoder writes for a picture's bytes and rows: zlib at memLevel 4 ends
// a block after 1023 symbols, and Huffman-only every byte is one; libpng flushing after each row ends the
// block there and adds an empty stored one. A row of 256 RGBA pixels, 1025 bytes with its filter byte, is
// three blocks; 64 rows are 191 blocks up to the last row's last byte, about the bound's 65600 / 1024 + 2 x
// 64, and the picture draws.
TEST_F(Images, AnOrdinaryPngOfTheMostBlocksDraws)
{
    mTree.WriteBytes("Images/p.png", WrittenPng(
                                         256, 64, 8, PNG_COLOR_TYPE_RGBA, false,
                                         [](png_uint_32 x, png_uint_32 y, int channel) {
                                             return ((x * 2654435761u) ^ (y * 40503u) ^
                                                     (static_cast<unsigned>(channel) * 977u)) >>
                                                        7 &
                                                    0xFFu;
                                         },
                                         -1,
                                         [](png_structp png)
                                         {
                                             png_set_compression_mem_level(png, 4);
                                             png_set_compression_strategy(png, Z_HUFFMAN_ONLY);
                                             png_set_flush(png, 1);
                                         }));
    EXPECT_NE(JEX_Image_Loader::LoadImage("p.png"), nullptr);
    EXPECT_EQ(JEX_Image_Png::lastWork().deflateBlocks, 191);
}

// Thin and tiny PNGs pay for every deflate block past their share (one a 1024 of their rows' bytes), 2048
// bytes a block of dynamic codes and 16 a stored block or one of fixed codes, on top of their pixels or file,
// drawn or refused. 1 x 8192 grey at 8 bits is 8192 rows of 2 bytes: 16384 bytes, a share of 16 blocks, a
// bound of 16 + 2 x 8192 + 65536 = 81936, 32768 bytes of pixels.
// - 1000 empty dynamic blocks, a stored one and the rows' one (dynamic, zlib's choice for their 16384 bytes):
//   1002 blocks, 32768 + (1000 - 16) x 2048 + 16 + 2048 = 2050064 bytes. An account of as many draws it and
//   is spent; one of a byte less is refused, and spent to its end. The same data in IDAT chunks of a byte
//   (each block's kind then read across chunks) cost the same past the file's bytes.
// - 81935 empty dynamic blocks, 81937 in all, one past the bound: refused, and the blocks the count found
//   past the share paid for, (81935 - 16) x 2048 + 16 + 2048 = 167772176 bytes on top of the file's; an
//   account of the file and 81920 dynamic blocks (167772160 bytes) pays its rest.
// - libpng flushing after every row but the last (each a block of fixed codes and an empty stored one): 2 x
//   8192 - 1 = 16383 blocks up to the last row's last byte, and one more where zlib, flushing, filled
//   libpng's 8 KiB output buffer (libpng flushes again with its next buffer, and zlib adds an empty block):
//   16384, none of dynamic codes, drawn within an editor's account, charged (16384 - 16) x 16 = 261888 bytes
//   on top of the file's.
TEST_F(ImagesTraced, ThinPngsPayForEveryDeflateBlockPastTheirShare)
{
    const std::string few = EmptyBlocksRampPng(1, 8192, false, 1000);
    const std::string fewInBytes = EmptyBlocksRampPng(1, 8192, false, 1000, 1);
    const std::string past = EmptyBlocksRampPng(1, 8192, false, 81935);
    const std::string flushed = WrittenPng(1, 8192, 8, PNG_COLOR_TYPE_GRAY, false, GreyRamp, -1,
                                           [](png_structp png) { png_set_flush(png, 1); });
    ASSERT_LT(few.size(), 32768u);
    ASSERT_GT(past.size(), 32768u);
    ASSERT_GT(flushed.size(), 32768u);
    const juce::int64 pastBytes = static_cast<juce::int64>(past.size());
    const juce::int64 fewInBytesBytes = static_cast<juce::int64>(fewInBytes.size());
    ASSERT_GT(fewInBytesBytes, 32768);
    const juce::int64 flushedBytes = static_cast<juce::int64>(flushed.size());
    struct Case
    {
        const char* name;
        const std::string& file;
        juce::int64 account;
        bool drawn;
        juce::int64 spent;
        juce::int64 blocks;
    };
    for (const Case& c :
         {Case{"few.png", few, 2050064, true, 2050064, 1002},
          Case{"few_short.png", few, 2050063, false, 2050063, 1002},
          Case{"few_in_bytes.png", fewInBytes, fewInBytesBytes + 2017296, true, fewInBytesBytes + 2017296,
               1002},
          Case{"past.png", past, 335544320, false, pastBytes + 167772176, 81937},
          Case{"past_short.png", past, pastBytes + 167772160, false, pastBytes + 167772160, 81937},
          Case{"flushed.png", flushed, 335544320, true, flushedBytes + 261888, 16384}})
    {
        mTree.WriteBytes(juce::String("Images/") + c.name, c.file);
        JEX_Decode_Account account(c.account);
        const juce::Image* picture = JEX_Image_Loader::LoadImage(c.name, {}, &account);
        EXPECT_EQ(picture != nullptr, c.drawn) << c.name;
        EXPECT_EQ(account.spent(), c.spent) << c.name;
        EXPECT_EQ(JEX_Image_Png::lastWork().deflateBlocks, c.blocks) << c.name;
        // The last row's sample: 4 x 8191 mod 256 = 252.
        if (picture != nullptr)
        {
            EXPECT_EQ(picture->getPixelAt(0, 8191).getARGB(), 0xFFFCFCFC) << c.name;
        }
    }
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "editor picture \"few_short.png\" cannot be used: decoding it would take the pictures "
                  "its editor decodes past 2050063 bytes",
                  "editor picture \"past.png\" cannot be used: its image data hold more than 81936 "
                  "deflate blocks",
                  "editor picture \"past_short.png\" cannot be used: its image data hold more than 81936 "
                  "deflate blocks"}));
}

TEST_F(Images, ListsChooseImagesByStateAndFrame)
{
    mTree.WritePng("s0.png", ResourceTree::Solid(1, 1, juce::Colours::red));
    mTree.WritePng("s1.png", ResourceTree::Solid(1, 1, juce::Colours::green));
    mTree.WritePng("s0b.png", ResourceTree::Solid(1, 1, juce::Colours::blue));
    const auto e = juce::parseXML("<v><IMAGE_LIST id=\"state\" type=\"t\" x=\"3\">"
                                  "<image id=\"1\" src=\"s1.png\"/><image id=\"0\" src=\"s0.png\"/>"
                                  "<image id=\"0\" src=\"s0b.png\"/></IMAGE_LIST>"
                                  "<image_list id=\"other\" alpha=\"128\"/></v>");
    JEX_Image_List list;
    EXPECT_EQ(list.alpha, 255);
    list.readAttributes(e.get(), "state");
    EXPECT_EQ(list.alpha, 0);
    EXPECT_EQ(list.x, 3);
    EXPECT_EQ(list.type, "t");
    list.currentStateID = "2"; // absent: the first state in ID order
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.getImage()->getPixelAt(0, 0), juce::Colours::red);
    list.frameIndex = 1;
    EXPECT_EQ(list.getImage()->getPixelAt(0, 0), juce::Colours::blue);
    list.frameIndex = 2;
    EXPECT_EQ(list.getImage(), nullptr);
    list.frameIndex = -1;
    EXPECT_EQ(list.getImage(), nullptr);
    list.currentStateID = "1";
    EXPECT_EQ(list.getImageAt(0)->getPixelAt(0, 0), juce::Colours::green);
    EXPECT_EQ(list.getImageWithID(""), nullptr);
    EXPECT_EQ(list.getImageWithID("0")->getPixelAt(0, 0), juce::Colours::red);
    EXPECT_FALSE(list.highlightSupport);

    // A list without a matching element keeps its content.
    list.readAttributes(e.get(), "missing");
    EXPECT_EQ(list.images.size(), 2u);
    list.readAttributes(e.get(), "other");
    EXPECT_EQ(list.alpha, 128);
    EXPECT_EQ(list.size(), 0);
}

TEST_F(Images, AnImageElementServesAsAListAndHighlightStatesSwitch)
{
    mTree.WritePng("bg.png", ResourceTree::Solid(1, 1, juce::Colours::red));
    mTree.WritePng("bg_y.png", ResourceTree::Solid(1, 1, juce::Colours::yellow));
    const auto e = juce::parseXML("<v><image id=\"background\" src=\"bg.png\">"
                                  "<image id=\"yellow\" src=\"bg_y.png\"/></image></v>");
    JEX_Image_List list;
    list.readAttributes(e.get(), "background");
    EXPECT_TRUE(list.highlightSupport);
    EXPECT_EQ(list.getImage()->getPixelAt(0, 0), juce::Colours::red);
    list.setHighlightInfo(true, eHighlightColor_Yellow);
    EXPECT_EQ(list.getImage()->getPixelAt(0, 0), juce::Colours::yellow);
    list.setHighlightInfo(true, static_cast<JEX_EHighlightColor>(7));
    EXPECT_EQ(list.getImage()->getPixelAt(0, 0), juce::Colours::red);
    list.setHighlightInfo(false, eHighlightColor_Yellow);
    EXPECT_EQ(list.getImage()->getPixelAt(0, 0), juce::Colours::red);
}

namespace
{
/** A 30x30 picture of nine 10x10 cells, each its own colour: cell (c, r) is 0xFF0000RC-ish. */
juce::Colour CellColour(int column, int row)
{
    return juce::Colour(static_cast<juce::uint8>(40 + 80 * column), static_cast<juce::uint8>(40 + 80 * row),
                        static_cast<juce::uint8>(200), static_cast<juce::uint8>(255));
}

juce::Image NineCells()
{
    juce::Image image(juce::Image::ARGB, 30, 30, true);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            image.clear({column * 10, row * 10, 10, 10}, CellColour(column, row));
    return image;
}

juce::Image Stretched(int w, int h)
{
    const juce::Image cells = NineCells();
    juce::Image out(juce::Image::ARGB, w, h, true);
    juce::Graphics g(out);
    JEX_Image_Utils::drawImage9PartStretch(g, &cells, 0, 0, w, h);
    return out;
}

struct StretchPoint
{
    int x, y, column, row;
};
} // namespace

TEST(ImageNinePartStretch, KeepsCornersAndStretchesEdgesAndCentre)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    const juce::Image wide = Stretched(100, 40);
    // Columns 0..9, 10..89, 90..99; rows 0..9, 10..29, 30..39.
    for (const StretchPoint& p : {StretchPoint{0, 0, 0, 0},
                                  {9, 9, 0, 0},
                                  {10, 5, 1, 0},
                                  {89, 5, 1, 0},
                                  {90, 9, 2, 0},
                                  {99, 0, 2, 0},
                                  {5, 10, 0, 1},
                                  {50, 20, 1, 1},
                                  {95, 29, 2, 1},
                                  {5, 30, 0, 2},
                                  {50, 39, 1, 2},
                                  {99, 39, 2, 2}})
        EXPECT_EQ(wide.getPixelAt(p.x, p.y), CellColour(p.column, p.row)) << p.x << "," << p.y;

    // Smaller than two corners: halves, the odd pixel to the left column and the top row.
    const juce::Image small = Stretched(15, 15);
    for (const StretchPoint& p :
         {StretchPoint{0, 0, 0, 0}, {7, 7, 0, 0}, {8, 7, 2, 0}, {7, 8, 0, 2}, {8, 8, 2, 2}, {14, 14, 2, 2}})
        EXPECT_EQ(small.getPixelAt(p.x, p.y), CellColour(p.column, p.row)) << p.x << "," << p.y;
}

TEST(ImageNinePartStretch, DrawsNothingWithoutAPicture)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    juce::Image out(juce::Image::ARGB, 4, 4, true);
    juce::Graphics g(out);
    JEX_Image_Utils::drawImage9PartStretch(g, nullptr, 0, 0, 4, 4);
    const juce::Image empty;
    JEX_Image_Utils::drawImage9PartStretch(g, &empty, 0, 0, 4, 4);
    EXPECT_EQ(out.getPixelAt(1, 1).getAlpha(), 0);
}
