// Colours of the layout, the host highlight drawn as a frame or an image under or over a control, and
// the drag-and-drop highlight's colour.
#include "EditorTestSupport.h"
#include "JEX_Color.h"
#include "JEX_XML.h"

using namespace JEXTest;

namespace
{
/** Paints the shared layers around its own drawing: an opaque blue fill inset by one pixel. */
class PaintingControl final : public TestControl
{
  public:
    // Runs prePaint before its own fill and postPaint after it. The one-pixel inset leaves the
    // outer ring to whatever those layers draw.
    void paint(juce::Graphics& g) override
    {
        prePaint(g);
        g.setColour(csOwn);
        g.fillRect(getLocalBounds().reduced(1));
        postPaint(g);
    }
    static inline const juce::Colour csOwn{0xff0000ffu};
};

// Paints the component and its children into a transparent image of the same size, so pixels
// nobody draws read back with alpha 0.
juce::Image Snapshot(juce::Component& c)
{
    juce::Image image(juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g(image);
    c.paintEntireComponent(g, true);
    return image;
}

// The colour expected for the green highlight when the layout gives no colour of its own.
const juce::Colour cGreen(juce::uint8(0), juce::uint8(221), juce::uint8(0), juce::uint8(255));

class Highlight : public EditorTest
{
  protected:
    void Configure(const juce::String& inner)
    {
        const auto e = juce::parseXML("<view>" + inner + "</view>");
        mControl.setBounds(0, 0, 20, 10);
        JEX_XML::readBaseXML(&mControl, e.get(), nullptr);
    }
    PaintingControl mControl;
};
} // namespace

TEST(LayoutColour, ReadsBytesStopsAndADefaultAlphaOfZero)
{
    const auto e =
        juce::parseXML("<v><other id=\"c\" red=\"1\"/><COLOR id=\"c\" red=\"300\" green=\"2\" blue=\"3\">"
                       "<color red=\"4\" green=\"5\" blue=\"6\" x=\"7\" y=\"8\"/><color red=\"9\"/>"
                       "</COLOR><color id=\"o\" red=\"1\" alpha=\"255\"/></v>");
    JEX_Color colour(10, 20, 30, 40);
    // A failed lookup returns false and leaves the colour from the constructor untouched.
    EXPECT_FALSE(colour.readAttributes(e.get(), "missing"));
    EXPECT_EQ(colour.colour,
              juce::Colour(juce::uint8(10), juce::uint8(20), juce::uint8(30), juce::uint8(40)));
    EXPECT_FALSE(colour.readAttributes(e.get(), ""));
    // The match is the COLOR element with id c, not the other element that shares the id. Red 300
    // is kept as a byte, 300 - 256 = 44, and the missing alpha reads as 0.
    ASSERT_TRUE(colour.readAttributes(e.get(), "c"));
    EXPECT_EQ(colour.colour.getRed(), 44);
    EXPECT_EQ(colour.colour.getAlpha(), 0);
    // Of the two child colours, only one becomes a stop, at x 7 with blue 6.
    ASSERT_EQ(colour.stops.size(), 1u);
    EXPECT_EQ(colour.stops[0].x, 7);
    EXPECT_EQ(colour.stops[0].colour.getBlue(), 6);
    ASSERT_TRUE(colour.readAttributes(e.get(), "c"));
    EXPECT_EQ(colour.stops.size(), 2u); // stops accumulate
    EXPECT_EQ(JEX_Color().colour.getARGB(), 0u);
}

TEST_F(Highlight, AFrameUnderTheControlShowsOnlyWhereItsOwnDrawingLeavesRoom)
{
    // The frame sits under the control. At (0, 0), outside the fill, it shows green, while at (1,
    // 1) the fill covers the frame's inner ring.
    Configure("<highlight overlay=\"false\" thickness=\"2\"/>");
    mControl.setHighlightInfo(true, eHighlightColor_Green);
    juce::Image image = Snapshot(mControl);
    EXPECT_EQ(image.getPixelAt(0, 0), cGreen);
    EXPECT_EQ(image.getPixelAt(1, 1), PaintingControl::csOwn);

    // With the highlight off, the border ring is left transparent.
    mControl.setHighlightInfo(false, eHighlightColor_Green);
    image = Snapshot(mControl);
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);
}

TEST_F(Highlight, AnOverlayFrameIsDrawnOverTheControlInItsLayoutColour)
{
    // With no overlay attribute the frame is drawn over the fill, in the colour of the element
    // with id red. Its thickness of 2 covers (1, 1) but not (2, 2).
    Configure(
        "<highlight thickness=\"2\"><color id=\"red\" red=\"10\" green=\"20\" blue=\"30\" alpha=\"255\"/>"
        "</highlight>");
    mControl.setHighlightInfo(true, eHighlightColor_Red);
    const juce::Image image = Snapshot(mControl);
    const juce::Colour layoutRed(juce::uint8(10), juce::uint8(20), juce::uint8(30), juce::uint8(255));
    EXPECT_EQ(image.getPixelAt(1, 1), layoutRed);
    EXPECT_EQ(image.getPixelAt(2, 2), PaintingControl::csOwn);
}

// The host passes its colour number unchanged: numbers outside 0..3 draw no frame and no image.
TEST_F(Highlight, ColoursOutsideTheFourDrawNothing)
{
    mTree.WritePng("h.png", ResourceTree::Solid(20, 10, juce::Colours::yellow));
    // An image is listed under an empty id, yet an out-of-range number still finds no name and so
    // no image. The border stays clear and the fill untouched.
    Configure("<highlight overlay=\"true\" thickness=\"2\"/><image_list id=\"highlight\">"
              "<image id=\"red\" src=\"h.png\"/><image id=\"\" src=\"h.png\"/></image_list>");
    for (uint32_t number : {4u, 255u, 0xFFFFFFFFu})
    {
        const auto colour = static_cast<JEX_EHighlightColor>(number);
        mControl.setHighlightInfo(true, colour);
        EXPECT_EQ(JEX_HighlightInfo::getHighlightString(colour), "");
        EXPECT_EQ(mControl.getHighlightImage(mControl.highlightImages), nullptr);
        const juce::Image image = Snapshot(mControl);
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << number;
        EXPECT_EQ(image.getPixelAt(1, 1), PaintingControl::csOwn) << number;
    }
}

TEST_F(Highlight, AHighlightImageShowsOnlyForItsColour)
{
    mTree.WritePng("hy.png", ResourceTree::Solid(20, 10, juce::Colours::yellow));
    Configure("<image_list id=\"highlight\"><image id=\"yellow\" src=\"hy.png\"/></image_list>");
    // The yellow image covers the middle only while the highlight is yellow. For red there is no
    // red image and no frame element, so the control's own fill shows.
    mControl.setHighlightInfo(true, eHighlightColor_Yellow);
    EXPECT_EQ(Snapshot(mControl).getPixelAt(5, 5), juce::Colours::yellow);
    mControl.setHighlightInfo(true, eHighlightColor_Red);
    EXPECT_EQ(Snapshot(mControl).getPixelAt(5, 5), PaintingControl::csOwn);
}

TEST(DragAndDropHighlight, TakesTheDefaultColourOnlyFromItsElement)
{
    JEX_DragAndDropHighlight withElement;
    const auto e = juce::parseXML("<v><Drag_N_Drop thickness=\"1\"/></v>");
    // The Drag_N_Drop element has no colour in it, so the colour falls back to opaque 223, 116, 1.
    // Without the element the colour stays all zero.
    withElement.readAttributes(e.get());
    EXPECT_EQ(withElement.colour,
              juce::Colour(juce::uint8(223), juce::uint8(116), juce::uint8(1), juce::uint8(255)));
    EXPECT_EQ(withElement.thickness, 1);

    JEX_DragAndDropHighlight without;
    const auto none = juce::parseXML("<v/>");
    without.readAttributes(none.get());
    EXPECT_EQ(without.colour.getARGB(), 0u);
}
