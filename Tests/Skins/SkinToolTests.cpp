// The skin tool: what it reads from layouts, what it refuses, and that its pictures are the same every run.
#include "Skin_FamilyLook.h"

#include <gtest/gtest.h>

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

const char* const cKnob = "<view type=\"Knob\" id=\"k\"><bounds x=\"10\" y=\"20\" width=\"40\" height=\"40\"/>"
                          "<image_list id=\"knob\" src=\"k_%03d.png\"/><skin caption=\"GAIN\"/></view>";

TEST_F(SkinFolder, ReadsEveryPictureAtItsBoundsThroughIncludes)
{
    Root("a.xml", "<include src=\"sub/face.xml\"/>");
    Write("sub/face.xml", "<view type=\"View\" id=\"face\"><bounds x=\"5\" y=\"5\" width=\"190\" height=\"90\"/>"
                          "<include src=\"./knob.xml\"/></view>");
    Write("sub/knob.xml", cKnob);
    ASSERT_TRUE(Read({"a.xml"})) << mError;
    ASSERT_EQ(mPlan.jobs.size(), 102u); // the background and 101 knob frames
    const Job* background = Find("bg.png");
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->painter, Painter::Panel);
    EXPECT_EQ(background->width, 200);
    ASSERT_EQ(background->face->controls.size(), 2u);
    EXPECT_EQ(background->face->controls[1].bounds, juce::Rectangle<int>(15, 25, 40, 40)); // in root coordinates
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
        {"two sizes", juce::String(cKnob) +
                          "<view type=\"Knob\" id=\"j\"><bounds x=\"0\" y=\"0\" width=\"30\" height=\"30\"/>"
                          "<image_list id=\"knob\" src=\"k_%03d.png\"/></view>",
         "referenced at 40x40 and at 30x30"},
        {"no painter", "<view type=\"Knob\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob_disabled\" "
                       "src=\"d.png\"/></view>",
         "no painter"},
        {"unknown view type", "<view type=\"Dial\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob\" "
                              "src=\"d.png\"/></view>",
         "no painter"},
        {"strip without numbers", "<view type=\"Knob\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob\" "
                                  "src=\"d.png\"/></view>",
         "needs a numbered name"},
        {"not a division", "<view type=\"Delay_Popup\" id=\"Sync\"><bounds width=\"9\" height=\"9\"/>"
                           "<image_list id=\"activeItems\"><image id=\"1/5\" src=\"s.png\"/></image_list></view>",
         "not a Sync division"},
        {"outside the folder", "<view type=\"Knob\" id=\"k\"><bounds width=\"9\" height=\"9\"/><image id=\"knob\" "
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
    Write("stereo.xml", "<editor><bounds width=\"200\" height=\"100\"/><image_list id=\"background\" src=\"bg2.png\"/>" +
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

// A caption of style "group" names the controls it stands over: a rule runs from each side of its text to the
// edges of its box, at the box's middle row; a plain caption has none.
TEST_F(SkinFolder, AGroupCaptionIsRuledOutToTheEdgesOfItsBox)
{
    const auto panel = [&](const char* style)
    {
        Root("a.xml",
             juce::String(
                 "<view type=\"View\" id=\"g\"><bounds x=\"20\" y=\"40\" width=\"160\" height=\"14\"/>"
                 "<skin caption=\"VIBRATO\" style=\"") +
                 style + "\"/></view>");
        Fonts fonts;
        EXPECT_TRUE(Read({"a.xml"}) && LoadFonts(juce::File(FERROW_SKIN_FONTS), fonts, mError)) << mError;
        const Job* background = Find("bg.png");
        return background != nullptr ? Paint(*background, fonts) : juce::Image();
    };
    const juce::Image group = panel("group"), plain = panel("");
    ASSERT_TRUE(group.isValid() && plain.isValid());
    const juce::Colour ink(0xfff0e6cc);    // the family's caption colour
    for (const int x : {21, 40, 160, 178}) // near both edges and well inside both rules
    {
        EXPECT_EQ(group.getPixelAt(x, 47), ink) << x;
        EXPECT_NE(plain.getPixelAt(x, 47), ink) << x;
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

/** The delay layouts as committed: the tool accepts them, paints them twice to the same bytes, and the pictures
    are not blank. */
TEST(SkinLook, DelayLayoutsPaintTheSameBytesEveryRun)
{
    Plan plan;
    juce::String error;
    ASSERT_TRUE(ReadPlan(juce::File(FERROW_DELAY_RESOURCES),
                         {"OmdrelGUIMono.xml", "OmdrelGUIStereo.xml", "SarnocGUIMono.xml", "SarnocGUIStereo.xml"}, plan,
                         error))
        << error;
    Fonts fonts;
    ASSERT_TRUE(LoadFonts(juce::File(FERROW_SKIN_FONTS), fonts, error)) << error;
    int sync = 0;
    for (const Job& job : plan.jobs)
        sync += job.file.startsWith("Sync/") ? 1 : 0;
    EXPECT_EQ(sync, 42);
    for (const juce::String file : {"OmdrelMono.png", "OmdrelStereo.png", "Knob64/knob_050.png", "Sync/8thTriplet_sel.png",
                                    "Meter/bar150.png", "Switch/switch_1.png"})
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
    const auto paintOf = [&](const char* file) {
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
