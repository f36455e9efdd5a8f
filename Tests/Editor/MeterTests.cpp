// The meter: levels to positions, steps and offsets, the largest level between paints, clip images and
// clearing, peak hold, the knee, the needle's animation, the simple variant, and repaints; with colour-coded
// bar and clip pictures read back from the meter's own drawing.
#include "EditorTestSupport.h"
#include "JEX_Meter.h"
#include "JEX_Utils.h"
#include "JEX_XML_Base.h"
#include "SkinFixture.h"

#include <cmath>
#include <memory>

using namespace JEXTest;

namespace
{
// Each test picture gets its own colour, so a pixel read back from a paint tells which picture was
// drawn there; the reads mask alpha off before comparing with these values.
constexpr uint32_t cBar = 0x20C040;
constexpr uint32_t cClipEarlier = 0xE0E000;
constexpr uint32_t cClipNow = 0xFF0000;
constexpr uint32_t cKnee = 0x4040FF;

juce::Colour Opaque(uint32_t rgb)
{
    // Forcing full alpha keeps the written PNGs opaque, so their pixels read back as exactly these
    // RGB values once alpha is masked.
    return juce::Colour(0xff000000u | rgb);
}

/** Counts its repaints. */
class CountingMeter final : public JEX_Meter
{
  public:
    // The meter's repaint requests land here instead of repainting, so tests can count whole
    // repaints and partial ones separately and check which kind an update asks for.
    void repaintComponent() override { ++mRepaints; }
    void repaintArea(const juce::Rectangle<int>&) override { ++mAreaRepaints; }
    int mRepaints = 0;
    int mAreaRepaints = 0;
};

/** Records meter registrations and clip clearing. */
class MeterContext final : public NullContext
{
  public:
    // Each override records one "verb id" string in call order, so tests compare the exact
    // sequence of registrations, bindings and clears the meter makes.
    void registerMeter(JEX_Base*, juce::String& id) override { mCalls.push_back("register " + id); }
    void unregisterMeter(JEX_Base*, juce::String& id) override { mCalls.push_back("unregister " + id); }
    void clearMeter(juce::String& id) override { mCalls.push_back("clear " + id); }
    void clearAllMeters() override { mCalls.push_back("clear all"); }
    void registerViewForParameterUpdates(juce::Component*, const juce::String& id) override
    {
        mCalls.push_back("bind " + id);
    }
    void unregisterViewForParameterUpdates(juce::Component*, const juce::String& id) override
    {
        mCalls.push_back("unbind " + id);
    }
    std::vector<juce::String> mCalls;
};

// Builds meters from inline XML over pictures written in SetUp, paints them into images and reads
// pixels back to check what was drawn.
class MeterTest : public EditorTest
{
  protected:
    void SetUp() override
    {
        // The bar picture is 10 x 100, the same size as the default meter bounds in Make, so one
        // picture row maps to one meter row; hbar.png serves the 100 x 10 horizontal meter.
        mTree.WritePng("bar.png", ResourceTree::Solid(10, 100, Opaque(cBar)));
        mTree.WritePng("hbar.png", ResourceTree::Solid(100, 10, Opaque(cBar)));
        mTree.WritePng("knee.png", ResourceTree::Solid(10, 100, Opaque(cKnee)));
        // The clip pictures are 10 x 4 and sit at the top of the meter, which is why the clip
        // tests sample pixel (5, 1).
        mTree.WritePng("clip0.png", ResourceTree::Solid(10, 4, Opaque(cClipEarlier)));
        mTree.WritePng("clip1.png", ResourceTree::Solid(10, 4, Opaque(cClipNow)));
        // Frame i of the 50 needle frames is painted with RGB value i, so reading a pixel of a
        // painted needle gives its frame index directly.
        for (int i = 0; i < 50; ++i)
            mTree.WritePng(juce::String::formatted("needle_%02d.png", i),
                           ResourceTree::Solid(10, 10, Opaque(i)));
    }

    /** A meter read from the view element's inner XML, 10 x 100 unless the XML gives bounds. */
    std::unique_ptr<CountingMeter> Make(const juce::String& inner, const juce::String& version = {},
                                        JEX_Context* context = nullptr)
    {
        auto element = juce::parseXML("<view type=\"Meter\">" + inner + "</view>");
        EXPECT_NE(element, nullptr);
        auto meter = std::make_unique<CountingMeter>();
        // init takes a non-const reference, so the version is handed over as a local copy; an
        // empty version selects the implementation V0 reads and "dev" the one Dev reads.
        juce::String v = version;
        meter->init(v);
        // The context is set before the attributes are read because reading the meter element
        // registers the meter id with it, as the registration test expects right after Make.
        meter->setContext(context);
        // Bounds are set before reading so that a <bounds> element in the XML, as in the
        // horizontal and prototype tests, overrides the default 10 x 100.
        meter->setBounds(0, 0, 10, 100);
        JEX_XML_Base::readComponentAttributes(meter.get(), element.get());
        meter->readBaseAttributes(element.get());
        meter->readAttributes(element.get());
        return meter;
    }
    // These reach the implementation object behind the meter so tests can read its internal
    // fields; V0 fits meters made with the default version, Dev those made with "dev".
    static JEX_Meter_v0& V0(JEX_Meter& m) { return *dynamic_cast<JEX_Meter_v0*>(m.getImplementation()); }
    static JEX_Meter_dev& Dev(JEX_Meter& m) { return *dynamic_cast<JEX_Meter_dev*>(m.getImplementation()); }

    static juce::Image Paint(JEX_Meter& m)
    {
        // The image is created cleared to black, so any pixel the meter does not draw reads as 0,
        // which the peak test relies on.
        juce::Image image(juce::Image::RGB, m.getWidth(), m.getHeight(), true);
        juce::Graphics g(image);
        m.paint(g);
        return image;
    }
    static uint32_t At(const juce::Image& image, int x, int y)
    {
        // Alpha is masked off so comparisons use plain RGB values such as cBar.
        return image.getPixelAt(x, y).getARGB() & 0xFFFFFF;
    }
    /** Rows (vertical) or columns (horizontal) of the image's first line that show the colour. */
    static int Count(const juce::Image& image, uint32_t rgb, bool vertical = true)
    {
        int n = 0;
        // Only the first column (vertical) or first row (horizontal) is scanned, so a bar's drawn
        // length equals the count of matching pixels.
        const int length = vertical ? image.getHeight() : image.getWidth();
        for (int i = 0; i < length; ++i)
            n += At(image, vertical ? 0 : i, vertical ? i : 0) == rgb ? 1 : 0;
        return n;
    }

    // The smallest bar meter: key mtLO, a full-on bar drawn from bar.png, with no steps, clip
    // picture, peak or knee.
    static constexpr const char* cBarMeter =
        "<meter id=\"mtLO\" type=\"full_on\"/><image id=\"meter\" src=\"bar.png\"/>";
};
} // namespace

TEST_F(MeterTest, LevelsAreReadInDecibelsAndAReversedMeterStartsAtZeroDecibels)
{
    auto plain = Make(cBarMeter);
    // Level 0 has no finite decibel value, so the meter holds -144 dB as its floor; updating with
    // 0 again keeps it there.
    EXPECT_EQ(V0(*plain).mLastLevelDB, -144.0f); // the first update, at level 0
    plain->updateMeter("mtLO", 0.0f, 0.0f, false);
    EXPECT_EQ(V0(*plain).mLastLevelDB, -144.0f);
    plain->updateMeter("mtLO", 0.5f, 0.5f, false);
    // 0.5 linear is 20 x log10(0.5) = -6.0206 dB.
    EXPECT_NEAR(V0(*plain).mLastLevelDB, -6.0206f, 1e-3);
    auto reversed = Make(juce::String(cBarMeter) + "<reversed value=\"1\"/>");
    // A reversed meter starts at 0 dB with its position at the far end, all 100 pixels.
    EXPECT_EQ(V0(*reversed).mLastLevelDB, 0.0f);
    EXPECT_FLOAT_EQ(V0(*reversed).mLevelPosition, 100.0f);
}

// One level to feed the stepped meter and the bar rows its paint must show.
struct StepCase
{
    float level;
    int pixels;
};

class MeterSteps : public MeterTest, public ::testing::WithParamInterface<StepCase>
{
};

// 10 steps on a 100-pixel bar with offsets 5 and 5: 10 pixels per step; a level is a step of 0..9.
TEST_P(MeterSteps, ShowWholeStepsBetweenTheOffsets)
{
    auto meter =
        Make(juce::String(cBarMeter) + "<steps num_steps=\"10\" start_offset=\"5\" end_offset=\"5\"/>");
    // The 90 pixels left after the two 5-pixel offsets are split over 9 step intervals between 10
    // steps: 90 / 9 = 10.
    EXPECT_EQ(V0(*meter).mPixelsPerStep, 10.0);
    meter->updateMeter("mtLO", GetParam().level, 0.0f, false);
    EXPECT_EQ(Count(Paint(*meter), cBar), GetParam().pixels);
}

// 0.05 is below the first whole step, so no row shows; 1.0 fills all 100 rows, offsets included;
// the middle case shows 45 rows.
INSTANTIATE_TEST_SUITE_P(Meter, MeterSteps,
                         ::testing::Values(StepCase{0.05f, 0}, StepCase{4.5f / 9.0f, 45},
                                           StepCase{1.0f, 100}));

TEST_F(MeterTest, WithoutIgnoreMaxTheBarShowsTheLargestLevelSinceTheLastPaint)
{
    auto plain = Make(cBarMeter);
    // Two updates before any paint: the bar keeps the larger 0.8, so the first paint shows 80
    // rows.
    plain->updateMeter("mtLO", 0.8f, 0.0f, false);
    plain->updateMeter("mtLO", 0.2f, 0.0f, false);
    EXPECT_NEAR(Count(Paint(*plain), cBar), 80, 1);
    // Painting takes the held maximum as shown and drops it, so the next paint shows the latest
    // level, 0.2, as 20 rows.
    EXPECT_NEAR(Count(Paint(*plain), cBar), 20, 1); // the paint took the level as shown

    auto following =
        Make("<meter id=\"mtLO\" type=\"full_on\" ignore_max=\"1\"/><image id=\"meter\" src=\"bar.png\"/>");
    following->updateMeter("mtLO", 0.8f, 0.0f, false);
    following->updateMeter("mtLO", 0.2f, 0.0f, false);
    EXPECT_NEAR(Count(Paint(*following), cBar), 20, 1);
}

TEST_F(MeterTest, TheClipImageTellsClippingNowFromClippedEarlierAndAClickClears)
{
    MeterContext context;
    auto meter = Make(
        juce::String(cBarMeter) +
            "<image_list id=\"clip_meter\"><image src=\"clip0.png\"/><image src=\"clip1.png\"/></image_list>",
        {}, &context);
    // Full level with the clip flag set shows the second clip frame, the one coloured for clipping
    // now.
    meter->updateMeter("mtLO", 1.0f, 1.0f, true);
    EXPECT_EQ(At(Paint(*meter), 5, 1), cClipNow);
    // The clip flag is still set but the level has dropped to 0.5, so the first frame, clipped
    // earlier, shows.
    meter->updateMeter("mtLO", 0.5f, 1.0f, true);
    EXPECT_EQ(At(Paint(*meter), 5, 1), cClipEarlier);
    meter->updateMeter("mtLO", 0.5f, 1.0f, false);
    // Once an update comes without the clip flag, the clipped-earlier frame is gone from the top
    // of the meter.
    EXPECT_NE(At(Paint(*meter), 5, 1), cClipEarlier);

    // The press is at (5, 5), within the meter, with the meter as both event component and
    // originator; only the modifiers vary.
    const auto click = [&](juce::ModifierKeys mods)
    {
        meter->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f},
                                          mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, meter.get(), meter.get(),
                                          juce::Time(), {5.0f, 5.0f}, juce::Time(), 1, false));
    };
    // Registrations made while building the meter are dropped so only the clicks' clears are
    // compared.
    context.mCalls.clear();
    click(juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    click(juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    // A plain click clears only this meter's key, while Alt-click asks the context to clear every
    // meter.
    EXPECT_EQ(context.mCalls, (std::vector<juce::String>{"clear mtLO", "clear all"}));

    // Without a clip image a click clears nothing.
    auto bare = Make(cBarMeter, {}, &context);
    context.mCalls.clear();
    bare->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, {},
                                     0.0f, 0.0f, 0.0f, 0.0f, 0.0f, bare.get(), bare.get(), juce::Time(),
                                     {5.0f, 5.0f}, juce::Time(), 1, false));
    EXPECT_TRUE(context.mCalls.empty());
}

TEST_F(MeterTest, TheMeterKeyMovesBetweenRegistrationsAndALoneMeterRegistersNothing)
{
    MeterContext context;
    {
        // Reading the XML registers mtLO; changing the id unregisters the old key before
        // registering the new one.
        auto meter = Make(cBarMeter, {}, &context);
        meter->setMeterID("mtLI");
        EXPECT_EQ(context.mCalls,
                  (std::vector<juce::String>{"register mtLO", "unregister mtLO", "register mtLI"}));
        context.mCalls.clear();
    }
    // Leaving the scope destroys the meter, which unregisters the key it holds at that moment.
    EXPECT_EQ(context.mCalls, (std::vector<juce::String>{"unregister mtLI"}));
    auto alone = Make(cBarMeter); // no context: neither registering nor unregistering reaches one
    alone->setMeterID("mtLI");
    // Without a context the new id is still stored in the implementation.
    EXPECT_EQ(V0(*alone).mMeterID, "mtLI");
}

// The peak marker: a 2-pixel slice of the bar at the peak, above a low bar.
TEST_F(MeterTest, ANegativeHoldTimeKeepsTheLargestPeakAndZeroShowsNone)
{
    // peak="2" sets the marker's height in pixels; ignore_max keeps the bar at the latest level so
    // only the marker varies.
    const juce::String xml = "<meter id=\"mtLO\" type=\"full_on\" peak=\"2\" ignore_max=\"1\"/>"
                             "<image id=\"meter\" src=\"bar.png\"/>";
    auto held = Make(xml);
    // A negative hold time keeps the largest peak seen instead of letting it expire.
    held->setPeakHoldTime(-1);
    held->updateMeter("mtLO", 0.1f, 0.8f, false);
    // A 10-row bar for level 0.1 plus the 2 marker rows at peak 0.8.
    EXPECT_NEAR(Count(Paint(*held), cBar), 10 + 2, 1);
    EXPECT_EQ(At(Paint(*held), 0, 21), cBar); // rows 100 - 80 and the one below
    held->updateMeter("mtLO", 0.1f, 0.3f, false);
    const juce::Image later = Paint(*held);
    EXPECT_EQ(At(later, 0, 21), cBar); // still at the largest peak
    // Row 71 is where a 0.3 peak would sit (rows 70 and 71), and it stays black because the larger
    // 0.8 peak is held.
    EXPECT_EQ(At(later, 0, 71), 0u);

    auto timed = Make(xml);
    timed->updateMeter("mtLO", 0.1f, 0.3f, false);
    // A fresh meter keeps its default hold time, which shows the current 0.3 peak at rows 70 and
    // 71 and starts the timer that later releases it.
    EXPECT_EQ(At(Paint(*timed), 0, 71), cBar); // a positive hold time shows the current peak
    EXPECT_TRUE(V0(*timed).isTimerRunning());

    auto none = Make(xml);
    // A hold time of 0 draws no marker at all, leaving only the 10 bar rows.
    none->setPeakHoldTime(0);
    none->updateMeter("mtLO", 0.1f, 0.8f, false);
    EXPECT_NEAR(Count(Paint(*none), cBar), 10, 1);
}

struct KneeCase
{
    // The case name is used both when gtest prints a case and for the generated test name.
    const char* name;
    const char* fields;
    bool shown;
    friend void PrintTo(const KneeCase& c, std::ostream* out) { *out << c.name; }
};

class MeterKnee : public MeterTest, public ::testing::WithParamInterface<KneeCase>
{
};

TEST_P(MeterKnee, IsShownOnlyWithBothIDsOfOneSide)
{
    MeterContext context;
    // A reversed gain-reduction meter with a knee picture; the fields added by each case decide
    // whether the knee is shown.
    auto meter =
        Make(juce::String("<meter id=\"mtGR\" type=\"full_on\" reversed=\"1\"/>"
                          "<image id=\"meter\" src=\"bar.png\"/><image id=\"knee\" src=\"knee.png\"/>") +
                 GetParam().fields,
             {}, &context);
    EXPECT_EQ(V0(*meter).mKneeShown, GetParam().shown);
}

// The knee shows only when the ratio and knee fields share one prefix, "cmp" or "exp"; a lone knee
// field, or a ratio under an unknown field id, leaves it hidden.
INSTANTIATE_TEST_SUITE_P(
    Meter, MeterKnee,
    ::testing::Values(
        KneeCase{"Compressor",
                 "<field id=\"cmp ratio\" parameter=\"Ratio\"/><field id=\"cmp knee\" parameter=\"Knee\"/>",
                 true},
        KneeCase{"Expander",
                 "<field id=\"exp ratio\" parameter=\"ERatio\"/><field id=\"exp knee\" parameter=\"EKnee\"/>",
                 true},
        KneeCase{"OnlyExpKnee", "<field id=\"exp knee\" parameter=\"EKnee\"/>", false},
        KneeCase{"UnknownField",
                 "<field id=\"cmp gain\" parameter=\"Ratio\"/><field id=\"cmp knee\" parameter=\"Knee\"/>",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Ratio 0 would divide by zero and convert an infinite position to an int: clean under UBSan, and the knee
// bar still drawn from a finite position.
TEST_F(MeterTest, TheKneeFollowsItsParametersAndARatioOfZeroIsHarmless)
{
    MeterContext context;
    auto meter =
        Make("<meter id=\"mtGR\" type=\"full_on\" reversed=\"1\"/>"
             "<image id=\"meter\" src=\"bar.png\"/><image id=\"knee\" src=\"knee.png\"/>"
             "<field id=\"cmp in/out\" parameter=\"On\"/>"
             "<field id=\"cmp ratio\" parameter=\"Ratio\"/><field id=\"cmp knee\" parameter=\"Knee\"/>",
             {}, &context);
    // Building the meter registers its key first and then binds each field's parameter in the
    // order the fields appear.
    EXPECT_EQ(context.mCalls,
              (std::vector<juce::String>{"register mtGR", "bind On", "bind Ratio", "bind Knee"}));
    // The meter takes On as a bool, but refuses Ratio as a bool and only takes it as a double; an
    // unknown id is refused too.
    EXPECT_TRUE(meter->setBoolValue("On", true));
    EXPECT_FALSE(meter->setBoolValue("Ratio", true));
    EXPECT_TRUE(meter->setDoubleValue("Knee", 12.0));
    EXPECT_TRUE(meter->setDoubleValue("Ratio", 2.0));
    EXPECT_FALSE(meter->setDoubleValue("Other", 2.0));
    // The knee position is computed during paint, so each change of Ratio is followed by a paint
    // before the position is read.
    meter->updateMeter("mtGR", 0.1f, 0.1f, false);
    Paint(*meter);
    // c = -(6 - 3) = -3 dB: the knee at 10^(-3/20) of 100 pixels.
    EXPECT_NEAR(V0(*meter).mKneePosition, 100.0 * std::pow(10.0, -3.0 / 20.0), 1e-3);
    // With ratio 0 the knee settles at -6 dB, 10^(-6/20) of 100 pixels, and the knee picture is
    // still drawn.
    meter->setDoubleValue("Ratio", 0.0);
    const juce::Image image = Paint(*meter);
    EXPECT_TRUE(std::isfinite(V0(*meter).mKneePosition));
    EXPECT_NEAR(V0(*meter).mKneePosition, 100.0 * std::pow(10.0, -6.0 / 20.0), 1e-3);
    EXPECT_GT(Count(image, cKnee), 0);
    // An infinite ratio must also leave a finite knee position.
    meter->setDoubleValue("Ratio", std::numeric_limits<double>::infinity());
    Paint(*meter);
    EXPECT_TRUE(std::isfinite(V0(*meter).mKneePosition));
    context.mCalls.clear();
    meter.reset();
    // Destruction unbinds the parameters in binding order, then unregisters the meter key last.
    EXPECT_EQ(context.mCalls,
              (std::vector<juce::String>{"unbind On", "unbind Ratio", "unbind Knee", "unregister mtGR"}));
}

TEST_F(MeterTest, TheNeedleStepsTowardsItsTargetWithoutOvershoot)
{
    auto meter =
        Make("<meter id=\"mtLO\" type=\"needle\"/><image_list id=\"meter\" src=\"needle_%02d.png\"/>");
    auto& v0 = V0(*meter);
    meter->updateMeter("mtLO", 1.0f, 1.0f, false);
    // Full level maps to the last of the 50 frames, index 49.
    EXPECT_FLOAT_EQ(v0.mLevelPosition, 49.0f);
    double last = v0.mNeedlePosition;
    int steps = 0;
    // Each pass does by hand what a paint does: take the level as displayed, step the needle once,
    // note the frame painted; the cap of 100 passes keeps a needle that never arrives from looping
    // forever.
    while (v0.mNeedlePosition != 49.0 && steps < 100)
    {
        v0.mDisplayedPosition = v0.mLevelPosition;
        v0.updateImageIndex();
        v0.mLastPaintedNeedle = v0.mNeedlePosition;
        EXPECT_GT(v0.mNeedlePosition, last);
        // Every step moves forward by at most 15 frames and never beyond the target, and reaching
        // 49 takes more than 3 steps.
        EXPECT_LE(v0.mNeedlePosition - last, 15.0);
        EXPECT_LE(v0.mNeedlePosition, 49.0);
        last = v0.mNeedlePosition;
        ++steps;
    }
    EXPECT_EQ(v0.mNeedlePosition, 49.0);
    EXPECT_GT(steps, 3);
    // Settled: nothing changes, so the animation stops asking for frames.
    EXPECT_FALSE(v0.updateImageIndex());
    // Painting shows the needle's frame (frame i has colour i).
    EXPECT_EQ(At(Paint(*meter), 5, 5), 49u);
}

TEST_F(MeterTest, AnUnchangedUpdateRepaintsNothingAndTheNeedleRepaintsItsFrameOnly)
{
    auto bar = Make(cBarMeter);
    // Counting starts after Make so repaints caused by building the meter are excluded.
    const int before = bar->mRepaints;
    bar->updateMeter("mtLO", 0.5f, 0.5f, false);
    bar->updateMeter("mtLO", 0.5f, 0.5f, false);
    // The second identical update changes nothing, so only the first asks for a repaint.
    EXPECT_EQ(bar->mRepaints, before + 1);

    auto needle =
        Make("<meter id=\"mtLO\" type=\"needle\"/><image_list id=\"meter\" src=\"needle_%02d.png\"/>");
    const int wholeBefore = needle->mRepaints;
    const int areasBefore = needle->mAreaRepaints;
    needle->updateMeter("mtLO", 0.5f, 0.5f, false);
    needle->updateMeter("mtLO", 0.5f, 0.5f, false);
    // The needle only ever asks to repaint an area, once for the first update, and never the whole
    // component.
    EXPECT_EQ(needle->mAreaRepaints, areasBefore + 1);
    EXPECT_EQ(needle->mRepaints, wholeBefore);
}

TEST_F(MeterTest, TheSimpleVariantTakesPlainLevels)
{
    auto needle =
        Make("<meter id=\"mtLO\" type=\"needle\"/><image_list id=\"meter\" src=\"needle_%02d.png\"/>", "dev");
    auto& dev = Dev(*needle);
    EXPECT_EQ(dev.needleFrame(0.5), 25); // trunc(49 x 0.5 + 0.5)
    needle->updateMeter("mtLO", 2.0f, 0.0f, true);
    // A level above 1 is clamped to 1; with the clip flag set at full level the clip state becomes
    // 1.
    EXPECT_EQ(dev.mLevel, 1.0f);
    EXPECT_EQ(dev.mClipState, 1);
    needle->updateMeter("mtLO", 0.5f, 0.0f, true);
    // The clip flag is still set but the level is below full, so the clip state moves to 2.
    EXPECT_EQ(dev.mClipState, 2);
    EXPECT_EQ(dev.mDisplayed, 1.0f); // the largest level since the last paint
    EXPECT_FALSE(needle->setDoubleValue("x", 1.0));

    auto bar = Make("<meter id=\"mtLO\" type=\"full_on\"/><image id=\"meter\" src=\"bar.png\"/>"
                    "<steps num_steps=\"10\" start_offset=\"5\" end_offset=\"5\"/>",
                    "dev");
    for (const auto& [level, pixels] : {std::pair{0.1f, 0}, std::pair{0.5f, 45}, std::pair{0.995f, 100}})
    {
        bar->updateMeter("mtLO", level, 0.0f, false);
        // barPosition reads the displayed level, which otherwise holds the largest level since the
        // last paint, so each loop pass sets it to the level under test.
        Dev(*bar).mDisplayed = level;
        // Same steps and offsets as the v0 step test: 0.1 shows no step, 0.5 shows 45 pixels and
        // 0.995 fills all 100.
        EXPECT_EQ(Dev(*bar).barPosition(), pixels) << level;
    }
    auto plain = Make("<meter id=\"mtLO\" type=\"full_on\"/><image id=\"meter\" src=\"bar.png\"/>", "dev");
    plain->updateMeter("mtLO", 0.25f, 0.0f, false);
    EXPECT_EQ(Count(Paint(*plain), cBar), 25);
    auto dot = Make("<meter id=\"mtLO\" type=\"dot\"/>", "dev");
    // The dev variant does not know the dot type and leaves the meter's type as none.
    EXPECT_EQ(Dev(*dot).mType, eMeterType_None);
}

TEST_F(MeterTest, PrototypeAndHorizontalBarsDrawFromTheNearEnd)
{
    auto horizontal =
        Make("<bounds x=\"0\" y=\"0\" width=\"100\" height=\"10\"/>"
             "<meter id=\"mtLO\" type=\"full_on\" ignore_max=\"1\"/><image id=\"meter\" src=\"hbar.png\"/>");
    horizontal->updateMeter("mtLO", 0.3f, 0.0f, false);
    const juce::Image h = Paint(*horizontal);
    EXPECT_NEAR(Count(h, cBar, false), 30, 1);
    // 0.3 fills 30 columns starting from the left edge, x = 0.
    EXPECT_EQ(At(h, 0, 0), cBar);

    auto proto = Make("<bounds x=\"0\" y=\"0\" width=\"100\" height=\"10\"/>"
                      "<meter id=\"mtLO\" type=\"full_on\" ignore_max=\"1\"/>"
                      "<color id=\"meterwell\" red=\"0\" green=\"0\" blue=\"80\" alpha=\"255\"/>"
                      "<color id=\"meterfill\" red=\"0\" green=\"200\" blue=\"0\" alpha=\"255\"/>");
    // In prototype mode the meter paints with the meterfill and meterwell colours instead of
    // pictures.
    proto->mPrototype = 1;
    proto->updateMeter("mtLO", 0.5f, 0.0f, false);
    const juce::Image p = Paint(*proto);
    // At level 0.5 the left half shows the fill colour, green 200 (0xC8), and the right half the
    // well colour, blue 80 (0x50).
    EXPECT_EQ(At(p, 25, 5), 0x00C800u);
    EXPECT_EQ(At(p, 75, 5), 0x000050u);
}

// The layout's meter on the stand-in host, which answers by the meter keys the component registered.
namespace
{
class SkinMeter : public SkinEditorInProcess
{
  protected:
    void SetUp() override
    {
        SkinEditorInProcess::SetUp();
        // The fixture's layout holds a meter with id "meter"; the host's controller is told which
        // meter keys exist so it answers readings for them.
        mMeter = dynamic_cast<JEX_Meter*>(JEX_Utils::findChild(mView, "meter"));
        ASSERT_NE(mMeter, nullptr);
        mHost.Controller().SetMeterIDs({JEX_MeterKey::fromString("mtLI"), JEX_MeterKey::fromString("mtLO")});
    }
    /** Rows of the meter's column that show the bar. */
    int BarRows()
    {
        using namespace SkinEditor;
        // Only the middle column of the meter's rectangle is sampled in the editor snapshot.
        const juce::Image image = Snapshot();
        int rows = 0;
        for (int y = cMeterY; y < cMeterY + cMeterHeight; ++y)
            rows += Rgb(image, cMeterX + cMeterWidth / 2, y) == cMeterColour ? 1 : 0;
        return rows;
    }
    void Click(JEX_Meter& meter, juce::ModifierKeys mods)
    {
        meter.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f},
                                         mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &meter, &meter, juce::Time(),
                                         {2.0f, 2.0f}, juce::Time(), 1, false));
    }

    JEX_Meter* mMeter = nullptr;
};
} // namespace

TEST_F(SkinMeter, HostReadingsByKeyMoveTheBarAndAlternateClickClearsEveryClip)
{
    using namespace SkinEditor;
    // Before any reading arrives the meter's column shows no bar.
    EXPECT_EQ(BarRows(), 0);
    mHost.Controller().SetMeterValueByID(JEX_MeterKey::fromString(cMeterKey), 0.5f);
    // A reading reaches the meter only when the view's timer wakes up.
    mView->timerWakeup();
    EXPECT_NEAR(BarRows(), cMeterHeight / 2, 1);
    // A reading above 1 clips, so the clip picture's colour appears in the meter's top corner.
    mHost.Controller().SetMeterValueByID(JEX_MeterKey::fromString(cMeterKey), 1.5f);
    mView->timerWakeup();
    EXPECT_EQ(Rgb(Snapshot(), cMeterX + 1, cMeterY + 1), cMeterClipColour);

    // A second meter on the other key, with a clip image too: Alt-click on either clears both on the host.
    auto element = juce::parseXML("<view type=\"Meter\"><meter id=\"mtLI\" type=\"full_on\"/>"
                                  "<image id=\"clip_meter\" src=\"meter_clip.png\"/></view>");
    juce::String version;
    // The second meter is made through the layout registry with an empty version, and its context
    // is the editor's view, so reading its XML registers mtLI with the view.
    std::unique_ptr<juce::Component> other(JEX_XML_ObjectList::findObjectByName("Meter")->create(version));
    auto* second = dynamic_cast<JEX_Meter*>(other.get());
    second->setContext(mView);
    second->readAttributes(element.get());
    mHost.Calls().Clear();
    Click(*mMeter,
          juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier));
    // Alt-click on the first meter asks the host to clear the clip of each of the two registered
    // meters.
    EXPECT_EQ(mHost.Calls().Count("ClearMeterClipped"), 2u);
    mHost.Controller().SetMeterValueByID(JEX_MeterKey::fromString(cMeterKey), 0.25f);
    mView->timerWakeup();
    const juce::Image image = Snapshot();
    // A later reading of 0.25 no longer shows the clip colour, so the Alt-click also cleared the
    // first meter's clip.
    EXPECT_NE(Rgb(image, cMeterX + 1, cMeterY + 1), cMeterClipColour);
    mHost.Calls().Clear();
    Click(*second, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    // A plain click on the second meter clears only its own key, a single host call.
    EXPECT_EQ(mHost.Calls().Calls(), (std::vector<std::string>{"ClearMeterClipped"}));
}
