// The knob: frame choice from its strip, the prototype drawing, hover writes, and drags clamped to its
// range; the static text and the view as the layout configures them.
#include "EditorTestSupport.h"
#include "JEX_Knob.h"
#include "JEX_StaticText.h"
#include "JEX_View.h"
#include "JEX_Utils.h"
#include "JEX_XML.h"

#include <algorithm>
#include <cmath>

using namespace JEXTest;

namespace
{
class KnobTest : public EditorTest
{
  protected:
    /** A knob configured from a view element's children. */
    std::unique_ptr<JEX_Knob> MakeKnob(const juce::String& inner, int width = 40, int height = 40)
    {
        auto knob = std::make_unique<JEX_Knob>();
        juce::String version;
        knob->init(version);
        knob->setName("k");
        knob->setBounds(0, 0, width, height);
        knob->setContext(&mContext);
        const auto e = juce::parseXML("<view>" + inner + "</view>");
        JEX_XML::readBaseXML(knob.get(), e.get(), nullptr);
        return knob;
    }
    static juce::Image Paint(juce::Component& c)
    {
        juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g(image);
        c.paintEntireComponent(g, true);
        return image;
    }

    RecordingContext mContext;
};

juce::MouseEvent At(juce::Component& c, juce::Point<int> p, int ms)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &c, &c, juce::Time(1000000 + ms), {20.0f, 20.0f}, juce::Time(1000000),
                            1, true);
}
} // namespace

TEST(KnobFrame, RoundsTheProportionToTheNearestFrame)
{
    EXPECT_EQ(JEX_Knob::frameIndex(0.0f, 101), 0);
    EXPECT_EQ(JEX_Knob::frameIndex(0.57f, 101), 57);
    EXPECT_EQ(JEX_Knob::frameIndex(1.0f, 101), 100);
    EXPECT_EQ(JEX_Knob::frameIndex(0.9f, 1), 0);
    EXPECT_EQ(JEX_Knob::frameIndex(0.49f, 2), 0);
    EXPECT_EQ(JEX_Knob::frameIndex(0.5f, 2), 1);
    EXPECT_EQ(JEX_Knob::frameIndex(std::nanf(""), 101), 0);
}

TEST_F(KnobTest, ADisabledKnobWithoutDisabledFramesShowsItsFrames)
{
    mTree.WritePng("k_0.png", ResourceTree::Solid(40, 40, juce::Colours::red));
    mTree.WritePng("k_1.png", ResourceTree::Solid(40, 40, juce::Colours::green));
    mTree.WritePng("d_0.png", ResourceTree::Solid(40, 40, juce::Colours::grey));
    mTree.WritePng("d_1.png", ResourceTree::Solid(40, 40, juce::Colours::grey));
    auto knob = MakeKnob("<image_list id=\"knob\" src=\"k_%d.png\"/>");
    knob->setValue(0.6, juce::dontSendNotification);
    EXPECT_EQ(Paint(*knob).getPixelAt(5, 5), juce::Colours::green);
    knob->setEnabled(false);
    EXPECT_EQ(Paint(*knob).getPixelAt(5, 5), juce::Colours::green);
    auto withDisabled = MakeKnob("<image_list id=\"knob\" src=\"k_%d.png\"/>"
                                 "<image_list id=\"knob_disabled\" src=\"d_%d.png\"/>");
    withDisabled->setEnabled(false);
    EXPECT_EQ(Paint(*withDisabled).getPixelAt(5, 5), juce::Colours::grey);
}

namespace
{
struct PrototypeCase
{
    const char* name;
    int width;
    int height;
    const char* caption;
    double value;
    std::vector<std::pair<juce::Point<int>, char>> pixels; // 'm' marker colour, 't' top colour, '0' nothing
    friend void PrintTo(const PrototypeCase& c, std::ostream* out) { *out << c.name; }
};

class KnobPrototype : public KnobTest, public ::testing::WithParamInterface<PrototypeCase>
{
};
} // namespace

// Ring in the marker colour, disc in the top colour, and a marker line from the centre toward the top,
// turned -0.8 pi at the minimum and +0.8 pi at the maximum.
TEST_P(KnobPrototype, DrawsRingDiscAndMarker)
{
    const PrototypeCase& c = GetParam();
    auto knob =
        MakeKnob(juce::String("<color id=\"knobtop\" red=\"0\" green=\"0\" blue=\"255\" alpha=\"255\"/>"
                              "<color id=\"knobmarker\" red=\"255\" green=\"0\" blue=\"0\" alpha=\"255\"/>") +
                     (*c.caption ? "<text string=\"" + juce::String(c.caption) + "\"/>" : juce::String()),
                 c.width, c.height);
    knob->mPrototype = 1;
    knob->setValue(c.value, juce::dontSendNotification);
    const juce::Image image = Paint(*knob);
    for (const auto& [p, what] : c.pixels)
    {
        const juce::Colour colour = image.getPixelAt(p.x, p.y);
        if (what == 'm')
            EXPECT_EQ(colour, juce::Colours::red) << p.x << "," << p.y;
        else if (what == 't')
            EXPECT_EQ(colour, juce::Colour(0xff0000ffu)) << p.x << "," << p.y;
        else
            EXPECT_EQ(colour.getAlpha(), 0) << p.x << "," << p.y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Knob, KnobPrototype,
    ::testing::Values(
        // 100 x 100, r = 10: ring from 1, disc from 10; the marker 10 wide toward the top at the middle.
        PrototypeCase{
            "Middle", 100, 100, "", 0.5, {{{50, 15}, 'm'}, {{50, 85}, 't'}, {{5, 50}, 'm'}, {{0, 0}, '0'}}},
        // At the minimum the marker points up and to the left (-0.8 pi from straight up): it crosses the disc
        // below the centre's left, at 45 degrees past the horizontal.
        PrototypeCase{"Minimum", 100, 100, "", 0.0, {{{50, 15}, 't'}, {{32, 74}, 'm'}, {{68, 74}, 't'}}},
        PrototypeCase{"Maximum", 100, 100, "", 1.0, {{{50, 15}, 't'}, {{68, 74}, 'm'}, {{32, 74}, 't'}}},
        // A caption moves the circles 6 right and 12 down and shrinks them by 12: 88 x 88 at (6, 12).
        PrototypeCase{"NoCaption", 100, 100, "", 0.5, {{{4, 56}, 'm'}, {{12, 56}, 't'}, {{50, 92}, 'm'}}},
        PrototypeCase{
            "CaptionOffsets", 100, 100, "Drive", 0.5, {{{4, 56}, '0'}, {{12, 56}, 'm'}, {{50, 92}, 'm'}}},
        // Narrower than 10 pixels r is 0: the disc covers the ring and the marker has no width.
        PrototypeCase{"Narrow", 9, 9, "", 0.5, {{{4, 2}, 't'}, {{4, 6}, 't'}, {{4, 4}, 't'}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KnobTest, HoverWritesTheHilightParameterWithoutTouching)
{
    auto knob = MakeKnob("<hilight_parm value=\"Focus\" onenter=\"0.75\" onexit=\"0.25\"/>");
    knob->mouseEnter(At(*knob, {5, 5}, 0));
    knob->mouseExit(At(*knob, {50, 5}, 5));
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"set Focus 0.750000", "set Focus 0.250000"}));
    auto silent = MakeKnob("<hilight_parm value=\"\" onenter=\"0.75\"/>");
    mContext.mCalls.clear();
    silent->mouseEnter(At(*silent, {5, 5}, 0));
    EXPECT_TRUE(mContext.mCalls.empty());
}

// Travel beyond the end is dead travel: the value stays at the maximum until the pointer comes back.
TEST_F(KnobTest, DraggingPastTheMaximumKeepsWritingTheMaximum)
{
    auto knob = MakeKnob("<parameter id=\"Gain\"/><tracking coarse=\"10\"/>");
    knob->setValue(0.9, juce::dontSendNotification);
    mContext.mCalls.clear();
    knob->mouseDown(At(*knob, {20, 20}, 0));
    knob->mouseDrag(At(*knob, {20, 10}, 5));  // +7 steps of 0.1: clamped to 1
    knob->mouseDrag(At(*knob, {20, 17}, 10)); // +2 steps from 0.9: still 1 after clamping
    knob->mouseDrag(At(*knob, {20, 23}, 15)); // -1 step: 0.8
    knob->mouseUp(At(*knob, {20, 23}, 20));
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"touch k", "set Gain 1.000000", "set Gain 1.000000",
                                                         "set Gain 0.800000", "release k"}));
}

TEST_F(KnobTest, StaticTextAndViewReadTheirAttributes)
{
    JEX_StaticText text;
    juce::String version;
    text.init(version);
    const auto e =
        juce::parseXML("<view><text string=\"Hello\"/><color id=\"text\" red=\"1\" green=\"2\" blue=\"3\" "
                       "alpha=\"255\"/><justification horizontal=\"left\" vertical=\"top\"/>"
                       "<font typeface=\"DejaVu Sans\" height=\"17\"/></view>");
    JEX_XML::readBaseXML(&text, e.get(), nullptr);
    EXPECT_EQ(text.getText(), "Hello");
    EXPECT_EQ(text.findColour(juce::Label::textColourId),
              juce::Colour(juce::uint8(1), juce::uint8(2), juce::uint8(3)));
    EXPECT_EQ(text.getJustificationType().getFlags(), juce::Justification::left | juce::Justification::top);
    EXPECT_EQ(text.getFont().getHeight(), 17.0f);
    EXPECT_FALSE(text.isEditableOnSingleClick());

    JEX_View view;
    view.init(version);
    view.setBounds(0, 0, 10, 10);
    const auto v =
        juce::parseXML("<view><listener/><color id=\"background\" red=\"9\" alpha=\"255\"/></view>");
    JEX_XML::readBaseXML(&view, v.get(), nullptr);
    EXPECT_TRUE(view.mListenerID.isEmpty());
    // Outside prototype mode the background colour is not drawn.
    EXPECT_EQ(Paint(view).getPixelAt(5, 5).getAlpha(), 0);
    view.mPrototype = 1;
    EXPECT_EQ(Paint(view).getPixelAt(5, 5), juce::Colour(juce::uint8(9), juce::uint8(0), juce::uint8(0)));
}

TEST_F(KnobTest, AViewListensThroughTheComponentItsListenerIDNames)
{
    mTree.Write("a.xml", "<root><view type=\"View\" id=\"zone\"><listener id=\"target\"/>"
                         "<view type=\"View\" id=\"inner\"/></view><view type=\"View\" id=\"none\">"
                         "<listener id=\"\"/></view><view type=\"View\" id=\"target\"/></root>");
    JEX_View root;
    ASSERT_TRUE(JEX_XML::readFromXML(&root, "a.xml", nullptr, true));
    auto* zone = dynamic_cast<JEX_View*>(JEX_Utils::findChild(&root, "zone"));
    auto* none = dynamic_cast<JEX_View*>(JEX_Utils::findChild(&root, "none"));
    ASSERT_TRUE(zone && none);
    EXPECT_EQ(zone->getListener(), JEX_Utils::findChild(&root, "target"));
    EXPECT_EQ(none->getListener(), nullptr);
}

// Only in prototype mode the group box draws: a panel with corners of 8 in its background colour, the title
// centred in the top 22 rows in its text colour, and a rule at y 20 in the background made darker; without a
// title, neither text nor rule.
TEST_F(KnobTest, AGroupBoxDrawsItsPanelTitleAndRuleInPrototypeMode)
{
    const juce::Colour background(juce::uint8(40), juce::uint8(80), juce::uint8(160));
    const auto draw = [](const char* attributes, const char* inner)
    {
        JEX_GroupBox box;
        juce::String version;
        box.init(version);
        box.setBounds(0, 0, 100, 60);
        const auto e = juce::parseXML(juce::String("<view ") + attributes +
                                      "><color id=\"background\" red=\"40\" green=\"80\" blue=\"160\" "
                                      "alpha=\"255\"/><color id=\"text\" red=\"255\" green=\"255\" "
                                      "blue=\"255\" alpha=\"255\"/>" +
                                      inner + "</view>");
        JEX_XML::readBaseXML(&box, e.get(), nullptr);
        return Paint(box);
    };
    /** The box around the title's white pixels. */
    const auto title = [](const juce::Image& image)
    {
        juce::Rectangle<int> box;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getBrightness() > 0.9f)
                    box = box.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                        : box.getUnion(juce::Rectangle<int>(x, y, 1, 1));
        return box;
    };

    const juce::Image titled = draw("prototype=\"1\"", "<text string=\"Group\"/>");
    EXPECT_EQ(titled.getPixelAt(50, 45), background);
    EXPECT_EQ(titled.getPixelAt(0, 0).getAlpha(), 0); // outside the rounded corner
    EXPECT_EQ(titled.getPixelAt(99, 59).getAlpha(), 0);
    EXPECT_EQ(titled.getPixelAt(8, 0), background); // past the corner
    const juce::Rectangle<int> text = title(titled);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.getCentreX(), 50, 3);
    EXPECT_NEAR(text.getCentreY(), 11, 3);
    EXPECT_LE(text.getBottom(), 22);
    EXPECT_GT(text.getWidth(), 20);
    // The rule of width 1 on y 20 shades the rows it straddles.
    const float rule =
        std::min(titled.getPixelAt(3, 19).getBrightness(), titled.getPixelAt(3, 20).getBrightness());
    EXPECT_LT(rule, background.getBrightness() - 0.01f);
    EXPECT_EQ(titled.getPixelAt(3, 22), background);
    EXPECT_EQ(titled.getPixelAt(3, 17), background);

    const juce::Image plain = draw("prototype=\"1\"", "");
    EXPECT_TRUE(title(plain).isEmpty());
    EXPECT_EQ(plain.getPixelAt(3, 20), background);

    const juce::Image skinned = draw("", "<text string=\"Group\"/>");
    for (auto [x, y] : {std::pair{50, 45}, std::pair{50, 10}, std::pair{3, 20}})
        EXPECT_EQ(skinned.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}
