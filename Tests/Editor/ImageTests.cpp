// Images: numbered strips and their search, src patterns, the loader cache and its file lookup, image
// lists by state, and the nine-part stretch on pixels.
#include "EditorTestSupport.h"
#include "JEX_Image_List.h"
#include "JEX_Image_Loader.h"
#include "JEX_Image_Utils.h"
#include "JEX_NumberedFiles.h"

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
    const JEX_Image_List list = ReadList("knob_%02d.png");
    const auto names = FrameNames(list);
    ASSERT_EQ(names.size(), c.frames);
    if (c.frames > 0)
    {
        EXPECT_EQ(names.front(), c.firstName);
        EXPECT_EQ(names.back(), JEX_NumberedFiles("knob_%02d.png").expand(c.first + int(c.frames) - 1));
    }
    EXPECT_EQ(list.src, "knob_%02d.png");
}

INSTANTIATE_TEST_SUITE_P(Images, ImageStrips,
                         ::testing::Values(StripCase{"Frames0To63", 0, 63, 64, "knob_00.png"},
                                           StripCase{"Frames5To63", 5, 63, 59, "knob_05.png"},
                                           StripCase{"OnlyFrame0", 0, 0, 0, ""},
                                           StripCase{"NoFile", 0, -1, 0, ""},
                                           // The search reaches no further than frame 2046.
                                           StripCase{"Frames0To2999", 0, 2999, 2047, "knob_00.png"}),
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
/** A GIF: header, screen with the given palette flags (and a two-colour palette when they ask for one), the
   blocks given, then a picture of `width` x `height` with one byte of data and the trailer. */
std::string Gif(unsigned width, unsigned height, const std::string& blocks = "", unsigned char flags = 0x80)
{
    std::string gif("GIF89a\x01\x00\x01\x00", 10);
    gif += static_cast<char>(flags);
    gif += std::string("\0\0", 2);
    if ((flags & 0x80) != 0)
        gif += std::string(3u * (2u << (flags & 7)), '\xff');
    gif += blocks;
    gif += std::string(",\0\0\0\0", 5);
    for (unsigned side : {width, height})
    {
        gif += static_cast<char>(side & 0xFF);
        gif += static_cast<char>(side >> 8);
    }
    gif += std::string("\0\x02\x02\x44\x01\0;", 7);
    return gif;
}

/** A graphic-control extension (transparency) and a comment in two sub-blocks. */
const std::string cExtensions = std::string("!\xf9\x04\x01\0\0\0\0", 8) + std::string("!\xfe\x03"
                                                                                      "abc\x02"
                                                                                      "de\0",
                                                                                      10);

struct GifCase
{
    const char* name;
    std::string file;
    bool fits;
    friend void PrintTo(const GifCase& c, std::ostream* out) { *out << c.name; }
};

class GifSizes : public ::testing::TestWithParam<GifCase>
{
};
} // namespace

// JUCE's GIF reader makes a picture of the size a GIF's first image descriptor claims before it reads a
// pixel: a GIF whose picture is larger than 8192 pixels a side is refused, found past the palette and any
// extensions. (A well-formed GIF is not decoded here: JUCE's GIF reader indexes its buffer before the start,
// which the sanitizer stops.)
TEST_P(GifSizes, ThePictureMustFitTheLargestPicture)
{
    const std::string& file = GetParam().file;
    EXPECT_EQ(JEX_Image_Loader::GifPictureFits(file.data(), file.size()), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Images, GifSizes,
    ::testing::Values(GifCase{"AsLargeAsAllowed", Gif(8192, 8192), true},
                      GifCase{"TooWide", Gif(8193, 1), false}, GifCase{"TooHigh", Gif(1, 8193), false},
                      GifCase{"Huge", Gif(65535, 65535), false},
                      GifCase{"TooWideAfterExtensions", Gif(8193, 1, cExtensions), false},
                      GifCase{"SmallAfterExtensions", Gif(1, 1, cExtensions), true},
                      GifCase{"TooWideAfterALargePalette", Gif(8193, 1, "", 0x87), false},
                      GifCase{"TooWideWithoutAPalette", Gif(8193, 1, "", 0x07), false},
                      GifCase{"EndsInsideAnExtension",
                              Gif(1, 1).substr(0, 19) + "!\xfe\x05"
                                                        "ab",
                              false},
                      GifCase{"EndsInsideTheDescriptor", Gif(1, 1).substr(0, 24), false},
                      GifCase{"OnlyTheTrailer", std::string("GIF89a\x01\x00\x01\x00\x00\0\0;", 14), true}),
    [](const auto& info) { return std::string(info.param.name); });

// Such a GIF in the resources is a missing picture, and nothing is made of its size.
TEST_F(Images, AGifClaimingAHugePictureIsAMissingPicture)
{
    const std::string huge = Gif(65535, 65535);
    ASSERT_TRUE(mTree.Resources().getChildFile("huge.gif").replaceWithData(huge.data(), huge.size()));
    EXPECT_EQ(JEX_Image_Loader::LoadImage("huge.gif"), nullptr);
}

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
    EXPECT_EQ(JEX_Image_Loader::LoadImage("knob_100.png"), nullptr);
    // Drawing the list's frame draws nothing, and asks again on the next use.
    const auto e = juce::parseXML("<v><image id=\"knob\" src=\"knob_100.png\"/></v>");
    JEX_Image image;
    image.readAttributes(e.get(), "knob");
    EXPECT_EQ(image.getImage(), nullptr);
    juce::Image canvas(juce::Image::ARGB, 40, 30, true);
    juce::Graphics g(canvas);
    juce::Label component;
    component.setSize(40, 30);
    image.paint(g, &component);
    EXPECT_EQ(canvas.getPixelAt(5, 5).getAlpha(), 0);

    ASSERT_TRUE(file.replaceWithData(good.data(), good.size()));
    const juce::Image* decoded = image.getImage();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->getWidth(), 40);
    EXPECT_EQ(decoded->getHeight(), 30);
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
std::string JpegBytes(const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::JPEGImageFormat jpeg;
    EXPECT_TRUE(jpeg.writeImageToStream(image, out));
    return std::string(static_cast<const char*>(out.getData()), out.getDataSize());
}

/** Where the entropy-coded data begins: after the start-of-scan marker's header. */
size_t ScanData(const std::string& jpeg)
{
    const size_t at = jpeg.find("\xFF\xDA");
    EXPECT_NE(at, std::string::npos);
    return at + 2 + ((static_cast<uint8_t>(jpeg[at + 2]) << 8) | static_cast<uint8_t>(jpeg[at + 3]));
}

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
