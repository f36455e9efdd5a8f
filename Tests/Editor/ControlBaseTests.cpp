// The control base: drag arithmetic with its coarse and fine steps and re-anchoring, and the mouse protocol
// (touch, release, default on option-click, presses the host takes), driven by synthetic mouse events.
#include "EditorTestSupport.h"
#include "JEX_XML.h"

#include <cstdlib>

using namespace JEXTest;

namespace
{
/** Mouse events at chosen positions, times and modifiers for one component. */
class Mouse
{
  public:
    explicit Mouse(juce::Component& c) : mComponent(c) {}

    // Builds an event whose press position is the point of the last Down and whose press time is
    // Time(0). The control can then measure distance and elapsed time from the press. The dragged
    // flag is set only once the pointer has left the press point.
    juce::MouseEvent At(juce::Point<int> p, int ms, juce::ModifierKeys mods = {}) const
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods, 0.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &mComponent, &mComponent, Time(ms), mDown.toFloat(),
                                Time(0), 1, p != mDown);
    }
    // Stores the press point for later events. It also writes the modifiers, with the left button
    // added, into JUCE's current modifiers, because Drag reads them from there.
    void Down(juce::Point<int> p, juce::ModifierKeys mods = {})
    {
        mDown = p;
        juce::ModifierKeys::currentModifiers = mods.withFlags(juce::ModifierKeys::leftButtonModifier);
        mComponent.mouseDown(At(p, 0, mods.withFlags(juce::ModifierKeys::leftButtonModifier)));
    }
    // Reading the current modifiers lets a test change them between two drags, as releasing Ctrl
    // mid-drag does.
    void Drag(juce::Point<int> p, int ms)
    {
        mComponent.mouseDrag(At(p, ms, juce::ModifierKeys::currentModifiers));
    }
    // Releases with no modifiers, then clears the current ones so the next press starts without
    // any.
    void Up(juce::Point<int> p, int ms)
    {
        mComponent.mouseUp(At(p, ms));
        juce::ModifierKeys::currentModifiers = {};
    }
    // Every event time sits on one fixed base in milliseconds, so only the difference from the
    // press at 0 matters.
    static juce::Time Time(int ms) { return juce::Time(1000000 + ms); }

  private:
    juce::Component& mComponent;
    juce::Point<int> mDown;
};

/** A control that keeps a value and changes it by drags, as the knob does. */
class DragControl final : public TestControl
{
  public:
    // Start and last value are captured only when the base class leaves the press to the control.
    // A press the base class handles keeps the old anchors.
    void mouseDown(const juce::MouseEvent& e) override
    {
        if (!handleMouseDown(e))
            mStart = mLast = mValue;
    }
    // The fixed mStart and the previous mLast both go into getValueChange, and its result becomes
    // the new mLast.
    void mouseDrag(const juce::MouseEvent& e) override
    {
        if (!handleMouseDrag(e))
            mLast = getValueChange(e, mStart, mLast, false, false);
    }

    // Every drag case starts from 0.3.
    double mValue = 0.3;
    double mStart = 0.0;
    double mLast = 0.0;
};

struct DragStep
{
    int dx, dy, ms; // position relative to the press, time since the press
};

struct DragCase
{
    const char* name;
    const char* tracking; // attributes of the tracking element
    bool ctrl;            // Ctrl held from the press on
    std::vector<DragStep> steps;
    double expected;
    friend void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }
};

class ControlDrag : public ::testing::TestWithParam<DragCase>
{
  protected:
    juce::ScopedJuceInitialiser_GUI mJuce;
};
} // namespace

TEST_P(ControlDrag, CountsWholeStepsFromTheDragStart)
{
    const DragCase& c = GetParam();
    DragControl control;
    control.setBounds(0, 0, 100, 100);
    // Each case supplies only the attributes of the tracking element. Cases with no attributes run
    // on the defaults.
    const auto e = juce::parseXML(juce::String("<view><tracking ") + c.tracking + "/></view>");
    JEX_XML::readBaseXML(&control, e.get(), nullptr);
    Mouse mouse(control);
    const juce::Point<int> press{50, 50};
    // Ctrl is set at the press and stays in the current modifiers for every drag that follows.
    mouse.Down(press, c.ctrl ? juce::ModifierKeys(juce::ModifierKeys::ctrlModifier) : juce::ModifierKeys());
    for (const DragStep& step : c.steps)
        mouse.Drag(press + juce::Point<int>(step.dx, step.dy), step.ms);
    EXPECT_NEAR(control.mLast, c.expected, 1e-12);
    mouse.Up(press, 1000);
}

// From 0.3 with coarse 100, ten pixels up reach 0.37, which is seven steps of 0.01. Ctrl makes the
// same seven steps a quarter as large, reaching 0.3175, and fine 1000 makes them 0.001 each,
// reaching 0.307. In ShortPauseStaysCoarse the gap is 19 ms, under the 20 ms threshold, so the
// drag stays coarse and reaches 0.40. In PauseReanchorsFine the gap is 25 ms, so the last four
// pixels count from 0.37 as three fine steps, reaching 0.3775.
INSTANTIATE_TEST_SUITE_P(
    Control, ControlDrag,
    ::testing::Values(
        DragCase{"TenUpCoarse", "coarse=\"100\"", false, {{0, -5, 5}, {0, -10, 10}}, 0.37},
        DragCase{"TenUpFineWithCtrl", "coarse=\"100\"", true, {{0, -5, 5}, {0, -10, 10}}, 0.3175},
        DragCase{"FineAttribute", "coarse=\"100\" fine=\"1000\"", true, {{0, -10, 5}}, 0.307},
        DragCase{"PixelsFourThreeRight", "coarse=\"100\" pixels=\"4\"", false, {{3, 0, 5}}, 0.31},
        DragCase{"OneUpIsOneStep", "", false, {{0, -1, 5}}, 0.31},
        DragCase{"OneDownIsNone", "", false, {{0, 1, 5}}, 0.3},
        DragCase{"TwoDownIsNone", "", false, {{0, 2, 5}}, 0.3},
        DragCase{"ThreeDownIsOneStepDown", "", false, {{0, 3, 5}}, 0.29},
        DragCase{"DiagonalCountsRootTwo", "coarse=\"100\"", false, {{5, -5, 5}}, 0.37},
        // A pause of 20 ms switches to fine steps, re-anchored where the value is.
        DragCase{"PauseReanchorsFine", "coarse=\"100\"", false, {{0, -10, 5}, {0, -14, 30}}, 0.3775},
        DragCase{"ShortPauseStaysCoarse", "coarse=\"100\"", false, {{0, -10, 5}, {0, -14, 24}}, 0.40}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlDragModifiers, ReleasingCtrlReanchorsWithoutAJump)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    DragControl control;
    control.setBounds(0, 0, 100, 100);
    const auto e = juce::parseXML("<view><tracking coarse=\"100\"/></view>");
    JEX_XML::readBaseXML(&control, e.get(), nullptr);
    Mouse mouse(control);
    mouse.Down({50, 50}, juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
    mouse.Drag({50, 40}, 5);
    EXPECT_NEAR(control.mLast, 0.3175, 1e-12);
    // Ctrl is dropped while the left button stays down. The next drag at the same point must keep
    // 0.3175.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    mouse.Drag({50, 40}, 10); // the same place: no jump
    EXPECT_NEAR(control.mLast, 0.3175, 1e-12);
    // The four further pixels count as three coarse steps of 0.01 from the re-anchored value,
    // reaching 0.3475.
    mouse.Drag({50, 36}, 15);
    EXPECT_NEAR(control.mLast, 0.3475, 1e-12);
    mouse.Up({50, 36}, 20);
}

TEST(ControlDragModifiers, TheTarvoHostWaitsSixtyMillisecondsBeforeFineSteps)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    ::setenv("JEX_HOST_TYPE", "tarvo", 1);
    // The host type is read from the environment while the control is built. Setting it around the
    // constructor alone is therefore enough to give a 60 ms fine threshold.
    DragControl control;
    ::unsetenv("JEX_HOST_TYPE");
    EXPECT_EQ(control.mFineThreshold, 60);
    const auto e = juce::parseXML("<view><tracking coarse=\"100\"/></view>");
    JEX_XML::readBaseXML(&control, e.get(), nullptr);
    Mouse mouse(control);
    mouse.Down({50, 50});
    mouse.Drag({50, 40}, 5);
    mouse.Drag({50, 36}, 50); // 45 ms: still coarse
    // The drag is still coarse from the start, so fourteen pixels up reach 0.40.
    EXPECT_NEAR(control.mLast, 0.40, 1e-12);
    mouse.Drag({50, 32}, 120); // 70 ms: fine, re-anchored
    EXPECT_NEAR(control.mLast, 0.4075, 1e-12);
    mouse.Up({50, 32}, 130);
    // Once the variable is cleared, a newly built control falls back to 20 ms.
    EXPECT_EQ(DragControl().mFineThreshold, 20);
}

namespace
{
class ControlMouse : public EditorTest
{
  protected:
    // The name "c" is what the recorded calls carry. The parameter element binds the control so
    // that its presses reach the context. The log is cleared afterwards so each test sees only its
    // mouse calls.
    void SetUp() override
    {
        mControl.setName("c");
        mControl.setBounds(0, 0, 100, 100);
        mControl.setContext(&mContext);
        const auto e = juce::parseXML("<view><parameter id=\"Gain\"/><tracking coarse=\"100\"/></view>");
        JEX_XML::readBaseXML(&mControl, e.get(), nullptr);
        mContext.mCalls.clear();
    }

    RecordingContext mContext;
    DragControl mControl;
    Mouse mMouse{mControl};
};
} // namespace

// A plain press sends one touch on the way down and one release on the way up. The drag in between
// moves the value as in the coarse case, to 0.37.
TEST_F(ControlMouse, APlainPressTouchesAndItsReleaseReleases)
{
    mMouse.Down({50, 50});
    mMouse.Drag({50, 40}, 5);
    mMouse.Up({50, 40}, 10);
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"touch c", "release c"}));
    EXPECT_NEAR(mControl.mLast, 0.37, 1e-12);
}

TEST_F(ControlMouse, OptionClickSetsTheDefaultAndTheFollowingDragChangesNothing)
{
    // The Alt press asks the context to set the default. The context answers true unless a test
    // says otherwise, so the control enters the default-set state.
    mMouse.Down({50, 50}, juce::ModifierKeys(juce::ModifierKeys::altModifier));
    EXPECT_EQ(mControl.getMouseState(), JEX_Base::eMouseState_DefaultSet);
    mControl.mLast = 0.5;
    // Drags in the default-set state leave the value alone, so mLast keeps the 0.5 written by
    // hand.
    mMouse.Drag({50, 20}, 5);
    EXPECT_EQ(mControl.mLast, 0.5);
    mMouse.Up({50, 20}, 10);
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"touch c", "default c", "release c"}));
}

TEST_F(ControlMouse, AnOptionClickWithoutADefaultGoesOnAsAPlainPress)
{
    // When the context reports that no default was set, the control stays in its ordinary state
    // and the same press goes on as a drag. The default request is still logged.
    mContext.mDefaultAnswer = false;
    mMouse.Down({50, 50}, juce::ModifierKeys(juce::ModifierKeys::altModifier));
    EXPECT_EQ(mControl.getMouseState(), JEX_Base::eMouseState_None);
    mMouse.Drag({50, 40}, 5);
    mMouse.Up({50, 40}, 10);
    EXPECT_NEAR(mControl.mLast, 0.37, 1e-12);
    EXPECT_EQ(mContext.mCalls, (std::vector<std::string>{"touch c", "default c", "release c"}));
}

// A press the host takes is the host's: no touch, no drag and no release without a touch.
TEST_F(ControlMouse, APressTheHostTakesLeavesTheControlIdle)
{
    // The context claims the press, so the control enters the host state and ignores the drags
    // that follow.
    mContext.mHostTakes = true;
    mControl.mLast = 0.5;
    mMouse.Down({50, 50});
    EXPECT_EQ(mControl.getMouseState(), JEX_Base::eMouseState_Host);
    mMouse.Drag({50, 20}, 5);
    mMouse.Up({50, 20}, 10);
    EXPECT_EQ(mControl.mLast, 0.5);
    EXPECT_TRUE(mContext.mCalls.empty());
}

TEST_F(ControlMouse, AnUnboundControlNeverReachesTheContext)
{
    // Without a parameter element the control is not bound, so neither a touch nor a release
    // reaches the context.
    DragControl unbound;
    unbound.setContext(&mContext);
    Mouse mouse(unbound);
    mouse.Down({5, 5});
    mouse.Drag({5, 0}, 5);
    mouse.Up({5, 0}, 10);
    EXPECT_TRUE(mContext.mCalls.empty());
}

TEST_F(ControlMouse, AHitAreaLimitsClicksToItsOpaquePixels)
{
    // The mask is 10 by 10 and opaque only in its left five columns, and it is placed at x 10.
    // Point 12 falls on mask column 2, which is opaque. Point 17 falls on column 7, which is
    // clear. x 5 lies left of the picture and y 50 lies below it.
    juce::Image mask(juce::Image::ARGB, 10, 10, true);
    mask.clear({0, 0, 5, 10}, juce::Colours::black);
    mTree.WritePng("mask.png", mask);
    const auto e = juce::parseXML("<view><image id=\"hit_area\" src=\"mask.png\" x=\"10\" y=\"0\"/></view>");
    JEX_XML::readBaseXML(&mControl, e.get(), nullptr);
    EXPECT_TRUE(mControl.hitTest(12, 5));
    EXPECT_FALSE(mControl.hitTest(17, 5)); // transparent
    EXPECT_FALSE(mControl.hitTest(5, 5));  // outside the picture
    EXPECT_FALSE(mControl.hitTest(12, 50));
}

TEST_F(ControlMouse, ADisabledControlPaintsItsInactiveBackground)
{
    // With both image lists read, pixel (1, 1) shows on.png while the control is enabled and
    // off.png once it is disabled.
    mTree.WritePng("on.png", ResourceTree::Solid(4, 4, juce::Colours::green));
    mTree.WritePng("off.png", ResourceTree::Solid(4, 4, juce::Colours::grey));
    const auto both = juce::parseXML("<view><image_list id=\"background\" src=\"on.png\"/>"
                                     "<image_list id=\"inactive_background\" src=\"off.png\"/></view>");
    JEX_XML::readBaseXML(&mControl, both.get(), nullptr);
    auto paintedAt = [this]
    {
        juce::Image image(juce::Image::ARGB, 100, 100, true);
        juce::Graphics g(image);
        mControl.prePaint(g);
        return image.getPixelAt(1, 1);
    };
    EXPECT_EQ(paintedAt(), juce::Colours::green);
    mControl.setEnabled(false);
    EXPECT_EQ(paintedAt(), juce::Colours::grey);

    // Without an inactive background, a disabled control keeps painting its normal background.
    DragControl plain;
    plain.setBounds(0, 0, 10, 10);
    const auto one = juce::parseXML("<view><image_list id=\"background\" src=\"on.png\"/></view>");
    JEX_XML::readBaseXML(&plain, one.get(), nullptr);
    plain.setEnabled(false);
    juce::Image image(juce::Image::ARGB, 10, 10, true);
    juce::Graphics g(image);
    plain.prePaint(g);
    EXPECT_EQ(image.getPixelAt(1, 1), juce::Colours::green);
}

TEST_F(ControlMouse, LayoutsStartInTheFirstIDInStringOrder)
{
    DragControl control;
    // Only the two lower-case layout elements are read, so the capitalised Layout does not replace
    // a's x of 1. The current layout is a, the smaller ID in string order, even though it comes
    // second.
    const auto e =
        juce::parseXML("<view><layout id=\"b\"><bounds x=\"2\"/></layout><layout id=\"a\"><bounds x=\"1\"/>"
                       "</layout><Layout id=\"a\"><bounds x=\"9\"/></Layout></view>");
    control.readLayoutAttributes(e.get());
    EXPECT_EQ(control.mCurrentLayoutID, "a");
    EXPECT_EQ(control.mLayouts.size(), 2u);
    EXPECT_EQ(control.mLayouts["a"]->getChildByName("bounds")->getIntAttribute("x"), 1);
}
