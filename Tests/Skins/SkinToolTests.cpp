// The skin tool: what it reads from layouts, what it refuses, and that its pictures are the same every run.
#include "Skin_FamilyLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace
{
using namespace Ferrow::Skin;

/** A resource folder of layouts written by the test. */
class SkinFolder : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        mDir = juce::File::createTempFile("skin");
        ASSERT_TRUE(mDir.createDirectory());
    }
    void TearDown() override { mDir.deleteRecursively(); }

    void Write(const juce::String& name, const juce::String& text)
    {
        const juce::File file = mDir.getChildFile(name);
        ASSERT_TRUE(file.getParentDirectory().createDirectory());
        ASSERT_TRUE(file.replaceWithText(text));
    }
    /** A root layout of 200x100 around `body`. */
    void Root(const juce::String& name, const juce::String& body)
    {
        Write(name, "<editor><bounds x=\"0\" y=\"0\" width=\"200\" height=\"100\"/>"
                    "<skin title=\"TEST\" panel=\"405060\"/><image_list id=\"background\" src=\"bg.png\"/>" +
                        body + "</editor>");
    }
    bool Read(const juce::StringArray& layouts)
    {
        mError = {};
        return ReadPlan(mDir, layouts, mPlan, mError);
    }
    const Job* Find(const juce::String& file) const
    {
        for (const Job& job : mPlan.jobs)
            if (job.file == file)
                return &job;
        return nullptr;
    }

    juce::File mDir;
    Plan mPlan;
    juce::String mError;
};

const char* const cKnob =
    "<view type=\"Knob\" id=\"k\"><bounds x=\"10\" y=\"20\" width=\"40\" height=\"40\"/>"
    "<image_list id=\"knob\" src=\"k_%03d.png\"/><skin caption=\"GAIN\"/></view>";

TEST_F(SkinFolder, ReadsEveryPictureAtItsBoundsThroughIncludes)
{
    Root("a.xml", "<include src=\"sub/face.xml\"/>");
    Write("sub/face.xml",
          "<view type=\"View\" id=\"face\"><bounds x=\"5\" y=\"5\" width=\"190\" height=\"90\"/>"
          "<include src=\"./knob.xml\"/></view>");
    Write("sub/knob.xml", cKnob);
    ASSERT_TRUE(Read({"a.xml"})) << mError;
    ASSERT_EQ(mPlan.jobs.size(), 102u); // the background and 101 knob frames
    const Job* background = Find("bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->painter, Painter::Panel);
    EXPECT_EQ(background->width, 200);
    ASSERT_EQ(background->face->controls.size(), 2u);
    EXPECT_EQ(background->face->controls[1].bounds,
              juce::Rectangle<int>(15, 25, 40, 40)); // in root coordinates
    const Job* last = Find("k_100.png");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->frame, 100);
    EXPECT_EQ(last->width, 40);
}

TEST_F(SkinFolder, RefusesWhatItCannotPaintAlike)
{
    struct Case
    {
        const char* what;
        juce::String body;
        const char* message;
    };
    const Case cases[] = {
        {"two sizes",
         juce::String(cKnob) +
             "<view type=\"Knob\" id=\"j\"><bounds x=\"0\" y=\"0\" width=\"30\" height=\"30\"/>"
             "<image_list id=\"knob\" src=\"k_%03d.png\"/></view>",
         "referenced at 40x40 and at 30x30"},
        {"no painter",
         "<view type=\"Knob\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob_disabled\" "
         "src=\"d.png\"/></view>",
         "no painter"},
        {"unknown view type",
         "<view type=\"Dial\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob\" "
         "src=\"d.png\"/></view>",
         "no painter"},
        {"strip without numbers",
         "<view type=\"Knob\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob\" "
         "src=\"d.png\"/></view>",
         "needs a numbered name"},
        {"not a division",
         "<view type=\"Delay_Popup\" id=\"Sync\"><bounds width=\"9\" height=\"9\"/>"
         "<image_list id=\"activeItems\"><image id=\"1/5\" src=\"s.png\"/></image_list></view>",
         "not a Sync division"},
        {"outside the folder",
         "<view type=\"Knob\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob\" "
         "src=\"../k_%03d.png\"/></view>",
         "outside the resource folder"},
        {"missing include", "<include src=\"none.xml\"/>", "no such layout"},
        {"include cycle", "<include src=\"self.xml\"/>", "included within itself"},
    };
    Write("self.xml", "<view type=\"View\" id=\"v\"><include src=\"self.xml\"/></view>");
    for (const Case& c : cases)
    {
        Root("a.xml", c.body);
        EXPECT_FALSE(Read({"a.xml"})) << c.what;
        EXPECT_TRUE(mError.contains(c.message)) << c.what << ": " << mError;
    }
}

TEST_F(SkinFolder, TwoRootsShareTheirPicturesAndKeepTheirOwnBackgrounds)
{
    Root("mono.xml", cKnob);
    Write("stereo.xml",
          "<editor><bounds width=\"200\" height=\"100\"/><image_list id=\"background\" src=\"bg2.png\"/>" +
              juce::String(cKnob) + "</editor>");
    ASSERT_TRUE(Read({"mono.xml", "stereo.xml"})) << mError;
    EXPECT_EQ(mPlan.jobs.size(), 103u);
    ASSERT_NE(Find("bg2.png"), nullptr);
    EXPECT_TRUE(Find("bg2.png")->face->title.isEmpty());
    EXPECT_EQ(Find("bg.png")->face->title, "TEST");
}

TEST_F(SkinFolder, AnIconNameOnTheRootPaintsThePlainAndTheSelectedIcon)
{
    Write("a.xml", "<editor><bounds width=\"200\" height=\"100\"/><skin title=\"TEST\" icon=\"Test\"/>"
                   "<image_list id=\"background\" src=\"bg.png\"/></editor>");
    ASSERT_TRUE(Read({"a.xml"})) << mError;
    const Job* plain = Find("Test.png");
    const Job* selected = Find("Test_sel.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(plain->painter, Painter::Icon);
    EXPECT_EQ(selected->painter, Painter::IconSelected);
    Fonts fonts;
    ASSERT_TRUE(LoadFonts(juce::File(FERROW_SKIN_FONTS), fonts, mError)) << mError;
    const juce::Image a = Paint(*plain, fonts), b = Paint(*selected, fonts);
    ASSERT_EQ(a.getBounds(), b.getBounds());
    EXPECT_EQ(a.getPixelAt(1, 1), Paint(*plain, fonts).getPixelAt(1, 1));
    EXPECT_NE(a.getPixelAt(1, 1), b.getPixelAt(1, 1)); // the selected one has its accent frame
    juce::DeletedAtShutdown::deleteAll();
}

/** The ink of a group caption on a face: the face painted with the caption against the same face without
    it (so the panel's grain is no ink), each pixel taken as its share of the caption colour over what lies
    beneath. Rules: the ink along the box's middle row from each edge inward, up to the first gap. Between the
    rules, the height: per row the most ink of any one pixel, summed over the rows; the width: from the first
    to the last column with ink, each end column counted for the most ink of any one of its pixels. */
struct CaptionInk
{
    juce::Rectangle<int> box; ///< the caption's box on the face
    float leftRule = 0.0f;
    float rightRule = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
};

CaptionInk MeasureCaption(const Face& face, const juce::String& id, const Fonts& fonts)
{
    CaptionInk ink;
    Face without = face;
    const auto control = std::find_if(without.controls.begin(), without.controls.end(),
                                      [&](const Control& c) { return c.id == id; });
    if (control == without.controls.end())
    {
        ADD_FAILURE() << "no " << id << " on the face";
        return ink;
    }
    ink.box = control->bounds;
    control->hints.caption = {};
    Job job;
    job.painter = Painter::Panel;
    job.width = face.size.getWidth();
    job.height = face.size.getHeight();
    job.face = std::make_shared<Face>(face);
    const juce::Image with = Paint(job, fonts);
    job.face = std::make_shared<Face>(without);
    const juce::Image beneath = Paint(job, fonts);
    const juce::Colour caption(0xfff0e6cc); // the family's caption colour
    const auto share = [&](int x, int y)
    {
        const juce::Colour p = with.getPixelAt(x, y), b = beneath.getPixelAt(x, y);
        float along = 0.0f, length = 0.0f;
        for (const auto channel : {&juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue})
        {
            const auto base = static_cast<float>((b.*channel)());
            along += (static_cast<float>((p.*channel)()) - base) *
                     (static_cast<float>((caption.*channel)()) - base);
            length += (static_cast<float>((caption.*channel)()) - base) *
                      (static_cast<float>((caption.*channel)()) - base);
        }
        return length > 0.0f ? juce::jlimit(0.0f, 1.0f, along / length) : 0.0f;
    };
    constexpr float cNone = 0.02f;
    const juce::Rectangle<int> box = ink.box;
    const int row = box.getY() + box.getHeight() / 2;
    int left = box.getX(), right = box.getRight();
    for (; left < box.getCentreX() && share(left, row) > cNone; ++left)
        ink.leftRule += share(left, row);
    for (; right > box.getCentreX() && share(right - 1, row) > cNone; --right)
        ink.rightRule += share(right - 1, row);
    const auto most = [&](juce::Rectangle<int> area)
    {
        float m = 0.0f;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                m = std::max(m, share(x, y));
        return m;
    };
    for (int y = box.getY(); y < box.getBottom(); ++y)
        ink.height += most({left, y, right - left, 1});
    float first = -1.0f, last = -1.0f;
    for (int x = left; x < right; ++x)
        if (const float m = most({x, box.getY(), 1, box.getHeight()}); m > cNone)
        {
            first = first < 0.0f ? static_cast<float>(x + 1) - m : first;
            last = static_cast<float>(x) + m;
        }
    ink.width = first < 0.0f ? 0.0f : last - first;
    return ink;
}

// A caption of style "group" names the controls it stands over: its text centred in its box, 3 px smaller
// than the box is high (11 px at most), and a rule from each side of it to the edges of its box, at the box's
// middle row, stopping 4 px clear of the text's advance; a plain caption has none. On a wide box and on the
// narrow IN and OUT boxes under the stereo delays' meters at their widths in the layout (12 px high: 9 px
// captions). Worked by hand from the bold face's metrics: 2048 units an em, 1901 above the baseline and 483
// below, so a font h px high draws 2384 units over h px; capitals 1493 units tall, 1493 h / 2384 px, 5.64 at
// 9 and 6.89 at 11, which the renderer sets on whole pixels: 6 and 7 (a round letter overshoots by a tenth).
// Advances I 762, N 1714, O 1741, U 1663, T 1397, V 1585, B 1561, R 1577, A 1585, the pair AT kerned by -159;
// the ink from the first letter's left edge to the last one's right: I from 188, N to 1526, O from 102, T to
// 1386, V from 10, O to 1638. So "IN" advances 2476 units, 9.347 px at 9, its ink 2100 units wide, 7.928 px;
// "OUT" 4801 and 4688 units, 18.125 and 17.698 px at 9; "VIBRATO" 10049 and 9936 units, 46.367 and 45.846 px
// at 11. Each rule is (box width - advance) / 2 - 4 px long: 7.33 in the IN box (32 px) and 4.94 in the OUT
// box (36 px).
TEST_F(SkinFolder, AGroupCaptionIsRuledOutToTheEdgesOfItsBox)
{
    Fonts fonts;
    ASSERT_TRUE(LoadFonts(juce::File(FERROW_SKIN_FONTS), fonts, mError)) << mError;
    const auto face = [&](const char* style)
    {
        Root("a.xml",
             juce::String(
                 "<view type=\"View\" id=\"g\"><bounds x=\"20\" y=\"40\" width=\"160\" height=\"14\"/>"
                 "<skin caption=\"VIBRATO\" style=\"") +
                 style + "\"/></view>");
        EXPECT_TRUE(Read({"a.xml"})) << mError;
        const Job* background = Find("bg.png");
        return background != nullptr ? background->face : nullptr;
    };
    const auto wide = face("group");
    ASSERT_NE(face(""), nullptr);
    const juce::Image plain = Paint(*Find("bg.png"), fonts);
    for (const int x : {21, 40, 160, 178}) // a plain caption: no rule near the edges or inside
        EXPECT_NE(plain.getPixelAt(x, 47), juce::Colour(0xfff0e6cc)) << x;

    Plan stereo;
    ASSERT_TRUE(ReadPlan(juce::File(FERROW_DELAY_RESOURCES), {"OmdrelGUIStereo.xml"}, stereo, mError))
        << mError;
    std::shared_ptr<const Face> meters;
    for (const Job& job : stereo.jobs)
        if (job.painter == Painter::Panel)
            meters = job.face;
    ASSERT_TRUE(wide != nullptr && meters != nullptr);

    struct Case
    {
        const Face& face;
        const char* id;
        float advance; ///< of the caption at its height, px
        float ink;     ///< the width of its ink, px
        float height;  ///< of its capitals as drawn, px
    };
    const Case cases[] = {{*wide, "g", 46.367f, 45.846f, 7.0f},
                          {*meters, "captionIn", 9.347f, 7.928f, 6.0f},
                          {*meters, "captionOut", 18.125f, 17.698f, 6.0f}};
    for (const Case& c : cases)
    {
        const CaptionInk measured = MeasureCaption(c.face, c.id, fonts);
        const float rule = (static_cast<float>(measured.box.getWidth()) - c.advance) / 2.0f - 4.0f;
        EXPECT_NEAR(measured.leftRule, rule, 0.2f) << c.id << ": the rule left of the caption";
        EXPECT_NEAR(measured.rightRule, rule, 0.2f) << c.id << ": the rule right of the caption";
        EXPECT_NEAR(measured.width, c.ink, 0.4f) << c.id << ": the caption's width";
        EXPECT_NEAR(measured.height, c.height, 0.3f) << c.id << ": the caption's height";
    }
    juce::DeletedAtShutdown::deleteAll();
}

TEST(SkinLook, SyncLabelsCoverTheFourteenDivisions)
{
    EXPECT_EQ(SyncLabel("Quarter Note"), "1/4");
    EXPECT_EQ(SyncLabel("8th Triplet"), "1/8T");
    EXPECT_EQ(SyncLabel("Dotted Quarter"), "1/4.");
    EXPECT_EQ(SyncLabel("Off"), "OFF");
    EXPECT_TRUE(SyncLabel("Quarter").isEmpty());
}

/** The delay layouts as committed: the tool accepts them, paints them twice to the same bytes, and the
   pictures are not blank. */
TEST(SkinLook, DelayLayoutsPaintTheSameBytesEveryRun)
{
    Plan plan;
    juce::String error;
    ASSERT_TRUE(
        ReadPlan(juce::File(FERROW_DELAY_RESOURCES),
                 {"OmdrelGUIMono.xml", "OmdrelGUIStereo.xml", "SarnocGUIMono.xml", "SarnocGUIStereo.xml"},
                 plan, error))
        << error;
    Fonts fonts;
    ASSERT_TRUE(LoadFonts(juce::File(FERROW_SKIN_FONTS), fonts, error)) << error;
    int sync = 0;
    for (const Job& job : plan.jobs)
        sync += job.file.startsWith("Sync/") ? 1 : 0;
    EXPECT_EQ(sync, 42);
    for (const juce::String file : {"OmdrelMono.png", "OmdrelStereo.png", "Knob64/knob_050.png",
                                    "Sync/8thTriplet_sel.png", "Meter/bar150.png", "Switch/switch_1.png"})
    {
        const Job* job = nullptr;
        for (const Job& j : plan.jobs)
            if (j.file == file)
                job = &j;
        ASSERT_NE(job, nullptr) << file;
        juce::MemoryOutputStream first, second;
        juce::PNGImageFormat png;
        const juce::Image image = Paint(*job, fonts);
        ASSERT_TRUE(png.writeImageToStream(image, first));
        ASSERT_TRUE(png.writeImageToStream(Paint(*job, fonts), second));
        EXPECT_TRUE(first.getMemoryBlock() == second.getMemoryBlock()) << file;
        std::set<uint32_t> colours;
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                colours.insert(image.getPixelAt(x, y).getARGB());
        EXPECT_GE(colours.size(), job->painter == Painter::Panel ? 100u : 3u) << file;
    }
    // Mono and stereo faces differ (the stereo one meters both sides).
    const auto paintOf = [&](const char* file)
    {
        for (const Job& j : plan.jobs)
            if (j.file == file)
                return Paint(j, fonts);
        return juce::Image();
    };
    const juce::Image mono = paintOf("OmdrelMono.png"), stereo = paintOf("OmdrelStereo.png");
    int differing = 0;
    for (int y = 0; y < mono.getHeight(); ++y)
        for (int x = 0; x < mono.getWidth(); ++x)
            differing += mono.getPixelAt(x, y) != stereo.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(differing, 500);
    juce::DeletedAtShutdown::deleteAll();
}
} // namespace
