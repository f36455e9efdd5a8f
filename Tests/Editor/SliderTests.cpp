// The slider: orientation by shape, range and interval, the taper road, the grab test, drags clamped to
// the range, the highlight cap's travel, and ranges a layout gets wrong.
#include "EditorTestSupport.h"
#include "JEX_ParameterView.h"
#include "JEX_Slider.h"
#include "JEX_XML.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"

#include <cmath>

using namespace JEXTest;

namespace
{
juce::MouseEvent At(juce::Component& c, juce::Point<int> p, juce::Point<int> down)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &c, &c, juce::Time(1000000), down.toFloat(), juce::Time(1000000), 1,
                            p != down);
}

class SliderTest : public EditorTest
{
  protected:
    std::unique_ptr<JEX_Slider> Make(const juce::String& inner, int width, int height)
    {
        auto slider = std::make_unique<JEX_Slider>();
        juce::String version;
        slider->init(version);
        slider->setName("s");
        slider->setBounds(0, 0, width, height);
        slider->setContext(&mContext);
        const auto e = juce::parseXML("<view><parameter id=\"P\"/>" + inner + "</view>");
        JEX_XML::readBaseXML(slider.get(), e.get(), nullptr);
        mContext.mCalls.clear();
        return slider;
    }
    /** A drag from `down` through `moves`, then a release. */
    void Drag(JEX_Slider& s, juce::Point<int> down, std::vector<juce::Point<int>> moves)
    {
        s.mouseDown(At(s, down, down));
        for (auto p : moves)
            s.mouseDrag(At(s, p, down));
        s.mouseUp(At(s, moves.empty() ? down : moves.back(), down));
    }
    /** The written values ("set P v", "int P v", "double P v"). */
    std::vector<std::string> Writes() const
    {
        std::vector<std::string> writes;
        for (const auto& call : mContext.mCalls)
            if (call.find(" P ") != std::string::npos && call.rfind("bind", 0) != 0)
                writes.push_back(call);
        return writes;
    }

    RecordingContext mContext;
};
} // namespace

TEST_F(SliderTest, IsOrientedByItsShape)
{
    EXPECT_TRUE(Make("", 40, 40)->isHorizontal());
    EXPECT_TRUE(Make("", 80, 20)->isHorizontal());
    EXPECT_FALSE(Make("", 20, 80)->isHorizontal());
}

// Without a range the slider runs 0..10: a whole travel writes a whole range, as v / 10 normalized.
TEST_F(SliderTest, WithoutARangeWritesTheNormalizedPositionOfZeroToTen)
{
    auto slider = Make("<wholehandle value=\"1\"/>", 115, 20); // prototype cap 17 wide: travel 98
    EXPECT_EQ(slider->getMaximum(), 10.0);
    Drag(*slider, {10, 10}, {{59, 10}});
    EXPECT_EQ(Writes(), (std::vector<std::string>{"set P 0.500000"}));
}

TEST_F(SliderTest, IntervalOneWritesIntegers)
{
    auto slider = Make("<range min=\"0\" max=\"10\" interval=\"1\"/><wholehandle value=\"1\"/>", 115, 20);
    Drag(*slider, {10, 10}, {{40, 10}});
    EXPECT_EQ(Writes(), (std::vector<std::string>{"int P 3"}));
}

TEST_F(SliderTest, ATaperMakesItWorkInPositionsAndExchangeRealValues)
{
    auto slider =
        Make("<range min=\"0\" max=\"50\"/><taper_delegate id=\"slider\"><taper input=\"20\" output=\"0\"/>"
             "<taper input=\"20000\" output=\"1\"/></taper_delegate><wholehandle value=\"1\"/>",
             115, 20);
    EXPECT_EQ(slider->getMinimum(), 0.0);
    EXPECT_EQ(slider->getMaximum(), 1.0);
    Drag(*slider, {10, 10}, {{59, 10}});
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0], "double P 10010.000000");
    // A pushed value is taken through the taper; without a taper the slider declines it.
    EXPECT_TRUE(slider->setDoubleValue("P", 5015.0));
    EXPECT_NEAR(slider->getValue(), 0.25, 1e-9);
    EXPECT_FALSE(Make("", 115, 20)->setDoubleValue("P", 5.0));
}

TEST_F(SliderTest, TheParameterViewOffersTheRealValueToTheTaperFirst)
{
    auto slider = Make("<taper_delegate id=\"slider\"><taper input=\"0\" output=\"0\"/><taper input=\"100\" "
                       "output=\"1\"/></taper_delegate>",
                       20, 100);
    QVR_CParameter<float> p("P", QVR_CString("P"), 25.0f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 200.0f),
                            QVR_CNumberDisplayDelegate<float, 1, 0>(), true);
    JEX_ParameterView_Slider view(slider.get());
    view.updateParameter(&p);
    EXPECT_NEAR(slider->getValue(), 0.25, 1e-6); // through the taper, not the normalized 0.125
    auto plain = Make("", 20, 100);
    JEX_ParameterView_Slider plainView(plain.get());
    plainView.updateParameter(&p);
    EXPECT_NEAR(plain->getValue(), 1.25, 1e-6); // 0..10 x normalized
}

struct GrabCase
{
    const char* name;
    const char* xml;
    juce::Point<int> press;
    bool grabs;
    friend void PrintTo(const GrabCase& c, std::ostream* out) { *out << c.name; }
};

class SliderGrab : public SliderTest, public ::testing::WithParamInterface<GrabCase>
{
};

// A vertical 20 x 100 slider at its minimum: the prototype cap is 20 x 15 at the bottom (y 85..100).
TEST_P(SliderGrab, TakesOnlyPressesOnTheCapEdgesIncluded)
{
    auto slider = Make(GetParam().xml, 20, 100);
    slider->mouseDown(At(*slider, GetParam().press, GetParam().press));
    EXPECT_EQ(slider->isGrabbed(), GetParam().grabs);
    slider->mouseUp(At(*slider, GetParam().press, GetParam().press));
    EXPECT_FALSE(slider->isGrabbed());
}

INSTANTIATE_TEST_SUITE_P(
    Slider, SliderGrab,
    ::testing::Values(GrabCase{"Inside", "", {10, 90}, true}, GrabCase{"TopEdge", "", {10, 85}, true},
                      GrabCase{"BottomEdge", "", {20, 100}, true}, GrabCase{"Beside", "", {10, 84}, false},
                      GrabCase{"WholeHandle", "<wholehandle value=\"yes\"/>", {10, 5}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SliderTest, DraggingPastAnEndStaysThere)
{
    auto slider = Make("<range min=\"0\" max=\"1\"/>", 20, 115); // cap 17 high, travel 98
    slider->setValue(0.9, juce::dontSendNotification);
    const int capTop = slider->travelPosition();
    Drag(*slider, {10, capTop + 2}, {{10, capTop - 60}, {10, capTop - 30}, {10, capTop + 2 - 49}});
    EXPECT_EQ(Writes(), (std::vector<std::string>{"set P 1.000000", "set P 1.000000", "set P 1.000000"}));
}

TEST_F(SliderTest, ALargerHighlightCapShortensTheTravelOnlyWhileHighlighted)
{
    mTree.WritePng("cap.png", ResourceTree::Solid(20, 10, juce::Colours::white));
    mTree.WritePng("cap_red.png", ResourceTree::Solid(20, 30, juce::Colours::red));
    auto slider = Make("<image_list id=\"cap\" src=\"cap.png\"/><image_list id=\"cap_highlight\">"
                       "<image id=\"red\" src=\"cap_red.png\"/></image_list>",
                       20, 110);
    EXPECT_EQ(slider->capLength(), 10);
    EXPECT_EQ(slider->travelPosition(), 100);
    slider->setHighlightInfo(true, eHighlightColor_Red);
    EXPECT_EQ(slider->capLength(), 30);
    EXPECT_EQ(slider->travelPosition(), 80);
    slider->setHighlightInfo(true, eHighlightColor_Blue);
    EXPECT_EQ(slider->capLength(), 10);
    slider->setHighlightInfo(false, eHighlightColor_Red);
    EXPECT_EQ(slider->capLength(), 10);
}

// Ranges with max not above min, values that are not finite or a negative interval are ignored: the
// slider keeps its range, JUCE asserts nothing and no write carries a value that is not finite.
TEST_F(SliderTest, ARangeALayoutGetsWrongLeavesTheRangeAlone)
{
    for (const char* range :
         {"<range min=\"5\"/>", "<range min=\"5\" max=\"5\"/>", "<range min=\"7\" max=\"2\"/>",
          "<range min=\"0\" max=\"nan\"/>", "<range min=\"0\" max=\"inf\"/>",
          "<range min=\"0\" max=\"1\" interval=\"-1\"/>"})
    {
        auto slider = Make(juce::String(range) + "<wholehandle value=\"1\"/>", 115, 20);
        EXPECT_EQ(slider->getMinimum(), 0.0) << range;
        EXPECT_EQ(slider->getMaximum(), 10.0) << range;
        Drag(*slider, {10, 10}, {{40, 10}});
        for (const auto& write : Writes())
            EXPECT_EQ(write.find("nan"), std::string::npos) << range;
    }
}
