// The root view: what it caches from its editor, its size from a background image, and what it paints.
#include "GuiTestSupport.h"

using namespace QVRGuiTest;

namespace
{
constexpr uint32_t cMarker = 0xff102030;

/** Paints the view into a canvas of the given size that starts filled with the marker colour. */
juce::Image PaintInto(QVR_JuceContentView& view, int width, int height)
{
    juce::Image canvas(juce::Image::ARGB, width, height, true);
    canvas.clear(canvas.getBounds(), juce::Colour(cMarker));
    juce::Graphics g(canvas);
    view.paint(g);
    return canvas;
}

uint32_t At(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}
} // namespace

class ContentView : public ::testing::Test
{
  protected:
    ContentView() : mEditor(new CRecordingEditor) {}

    InstanceFixture mInstance;      // outlives the editor, which holds its parameter object
    Held<CRecordingEditor> mEditor; // keeps JUCE alive while views are made
};

TEST_F(ContentView, CachesItsEditorsControllerAndParametersOrNothingWithoutEditor)
{
    ASSERT_EQ(mEditor->Initialize(mInstance.EditorHost()), QVR_SUCCESS);
    QVR_JuceContentView withEditor(juce::Colours::red, mEditor.Get());
    EXPECT_EQ(withEditor.GetEffectGUI(), mEditor.Get());
    EXPECT_EQ(withEditor.GetController(), mEditor->GetController());
    EXPECT_EQ(withEditor.GetParameters(), mEditor->GetEffectParameters());
    EXPECT_EQ(withEditor.GetViewContainer(), nullptr);
    EXPECT_EQ(withEditor.findColour(QVR_JuceContentView::csBackgroundColourId), juce::Colours::red);

    QVR_JuceContentView alone(juce::Colours::red, nullptr);
    EXPECT_EQ(alone.GetEffectGUI(), nullptr);
    EXPECT_EQ(alone.GetController(), nullptr);
    EXPECT_EQ(alone.GetParameters(), nullptr);
}

TEST_F(ContentView, FillsWithTheBackgroundColourWithoutImage)
{
    QVR_JuceContentView view(juce::Colour(0xff336699), nullptr);
    view.setSize(40, 20);
    const juce::Image canvas = PaintInto(view, 40, 20);
    EXPECT_EQ(At(canvas, 0, 0), 0xff336699u);
    EXPECT_EQ(At(canvas, 39, 19), 0xff336699u);
}

TEST_F(ContentView, PaintsNothingWhenItHasNoArea)
{
    QVR_JuceContentView view(juce::Colour(0xff336699), nullptr);
    view.setSize(40, 0);
    const juce::Image canvas = PaintInto(view, 40, 20);
    EXPECT_EQ(At(canvas, 0, 0), cMarker);
    EXPECT_EQ(At(canvas, 20, 10), cMarker);
}

TEST_F(ContentView, StretchesTheBackgroundImageOverTheWholeView)
{
    // Two pixels, red then blue: stretched to 100 wide, the left quarter is red and the right quarter blue.
    juce::Image image(juce::Image::ARGB, 2, 1, true);
    image.setPixelAt(0, 0, juce::Colours::red);
    image.setPixelAt(1, 0, juce::Colours::blue);
    QVR_JuceContentView view(juce::Colours::green, nullptr);
    view.setSize(100, 50);
    view.setBackgroundImage(&image, false);
    EXPECT_EQ(view.getWidth(), 100);

    const juce::Image canvas = PaintInto(view, 100, 50);
    for (int y : {0, 25, 49})
    {
        EXPECT_EQ(At(canvas, 2, y), juce::Colours::red.getARGB());
        EXPECT_EQ(At(canvas, 20, y), juce::Colours::red.getARGB());
        EXPECT_EQ(At(canvas, 80, y), juce::Colours::blue.getARGB());
        EXPECT_EQ(At(canvas, 97, y), juce::Colours::blue.getARGB());
    }

    view.setBackgroundImage(nullptr, true);
    EXPECT_EQ(At(PaintInto(view, 100, 50), 20, 10), juce::Colours::green.getARGB());
}

TEST_F(ContentView, TakesTheSizeOfItsBackgroundImageWhenAsked)
{
    juce::Image image(juce::Image::RGB, 64, 48, true);
    QVR_JuceContentView view(juce::Colours::green, nullptr);
    view.setSize(10, 10);
    view.setBackgroundImage(&image, true);
    EXPECT_EQ(view.getWidth(), 64);
    EXPECT_EQ(view.getHeight(), 48);

    juce::Image empty;
    view.setBackgroundImage(&empty, true);
    EXPECT_EQ(view.getWidth(), 0);
    EXPECT_EQ(view.getHeight(), 0);
}
