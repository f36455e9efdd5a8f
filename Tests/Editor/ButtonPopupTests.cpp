// Buttons (segments, ranges, radio groups, toggles, images) and popups (the content view's integer menu).
#include "EditorTestSupport.h"
#include "JEX_Button.h"
#include "JEX_ParameterView.h"
#include "JEX_Popup.h"
#include "JEX_XML.h"
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CBinaryTaperDelegate.h"
#include "QVR_CParameter.h"
#include "SkinFixture.h"

using namespace JEXTest;

namespace
{
// Builds a left-button event at p on c with a fixed time, a click count of 1 and the drag flag
// off, so a mouseDown and a mouseUp at the same point act as a single click.
juce::MouseEvent Click(juce::Component& c, juce::Point<int> p)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &c, &c, juce::Time(1000000), p.toFloat(), juce::Time(1000000), 1,
                            false);
}

/** A button read from a view element's children, bound to "P" with the recording context. */
class ButtonTest : public EditorTest
{
  protected:
    // Makes a button, 100 by 20 by default, named "b", visible and bound to the recording context.
    // The XML wraps inner in a view element with parameter "P", so readBaseXML both binds the
    // button and configures it.
    std::unique_ptr<JEX_Button> Make(const juce::String& inner, int width = 100, int height = 20)
    {
        auto button = std::make_unique<JEX_Button>();
        button->setName("b");
        button->setBounds(0, 0, width, height);
        button->setVisible(true);
        button->setContext(&mContext);
        const auto e = juce::parseXML("<view><parameter id=\"P\"/>" + inner + "</view>");
        JEX_XML::readBaseXML(button.get(), e.get(), nullptr);
        return button;
    }
    void ClickAt(JEX_Button& b, int x)
    {
        // Presses and releases at height 5, inside the 20-pixel-high button.
        b.mouseDown(Click(b, {x, 5}));
        b.mouseUp(Click(b, {x, 5}));
    }
    /** The parameter writes recorded ("int P v" or "bool P v"). */
    std::vector<std::string> Writes() const
    {
        // Keeps only the recorded int and bool writes and drops other recorded calls; rfind with
        // position 0 works as a prefix test.
        std::vector<std::string> writes;
        for (const auto& call : mContext.mCalls)
            if (call.rfind("int ", 0) == 0 || call.rfind("bool ", 0) == 0)
                writes.push_back(call);
        return writes;
    }

    RecordingContext mContext;
};

struct SegmentCase
{
    const char* name;
    const char* xml;
    int minimum, maximum, count;
    std::vector<int> clicks; // x positions on a 100 x 20 button
    std::vector<int> values; // the value after each click
    friend void PrintTo(const SegmentCase& c, std::ostream* out) { *out << c.name; }
};

class ButtonSegments : public ButtonTest, public ::testing::WithParamInterface<SegmentCase>
{
};
} // namespace

TEST_P(ButtonSegments, PickTheValueFromTheClickPosition)
{
    const SegmentCase& c = GetParam();
    // The context reports an integer parameter, so the button records "int" writes.
    mContext.mIntParameter = true;
    auto button = Make(c.xml);
    EXPECT_EQ(button->mMinimum, c.minimum);
    EXPECT_EQ(button->mMaximum, c.maximum);
    EXPECT_EQ(button->mSegmentCount, c.count);
    std::vector<int> values;
    for (int x : c.clicks)
    {
        ClickAt(*button, x);
        values.push_back(button->getButtonValue());
    }
    EXPECT_EQ(values, c.values);
    // Each click records one write, even when the value does not change, as in the second click of
    // SecondClickWithoutDisabledStays.
    ASSERT_EQ(Writes().size(), c.clicks.size());
    EXPECT_EQ(Writes().back(), "int P " + std::to_string(c.values.back()));
}

// Worked values on a 100-pixel button: three segments are about 33 pixels each, so x 10, 40 and 90
// give 0, 1 and 2. RangeFive uses 20-pixel segments, so 5, 25 and 99 give 0, 1 and 4. MinTwoMaxSix
// adds its minimum 2, so x 45 gives 4. With a disabled entry, a second click on the same segment
// moves to 3; without one, the value stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Button, ButtonSegments,
    ::testing::Values(
        SegmentCase{"ThreeSegments",
                    "<segments><segment/><segment/><segment/></segments>",
                    0,
                    2,
                    3,
                    {10, 40, 90},
                    {0, 1, 2}},
        // The disabled entry is a list entry too (of size 0): four entries, 0..3.
        SegmentCase{"ThreeAndDisabled",
                    "<segments><segment size=\"33\"/><segment size=\"33\"/><segment size=\"34\"/>"
                    "<disabled value=\"3\"/></segments>",
                    0,
                    3,
                    4,
                    {40, 40, 10, 90},
                    {1, 3, 0, 2}},
        SegmentCase{"SecondClickWithoutDisabledStays",
                    "<segments><segment/><segment/><segment/></segments>",
                    0,
                    2,
                    3,
                    {40, 40},
                    {1, 1}},
        SegmentCase{"RangeFive", "<segments range=\"5\"/>", 0, 4, 5, {5, 25, 99}, {0, 1, 4}},
        SegmentCase{
            "MinTwoMaxSix", "<range min=\"2\" max=\"6\" segments=\"5\"/>", 2, 6, 5, {45, 0, 99}, {4, 2, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// A button shorter than its segment count has no segment width: a click leaves the value (no division).
TEST_F(ButtonTest, AButtonShorterThanItsSegmentCountKeepsItsValue)
{
    mContext.mIntParameter = true;
    // A button 5 pixels wide holds 10 segments, so the integer segment width is 0 and the click
    // must not divide by it.
    auto button = Make("<range min=\"0\" max=\"9\" segments=\"10\"/>", 5, 2);
    ClickAt(*button, 3);
    EXPECT_EQ(button->getButtonValue(), 0);
}

// A segment range of the lowest integer has no maximum below it: the button keeps it and clicks leave the
// value.
TEST_F(ButtonTest, ASegmentRangeOfTheLowestIntegerHasNoSegments)
{
    mContext.mIntParameter = true;
    auto button = Make("<segments range=\"-2147483648\"/>");
    EXPECT_EQ(button->mMinimum, 0);
    // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    // The maximum here equals the range value itself rather than one below it.
    EXPECT_EQ(button->mMaximum, -2147483647 - 1);
    const int before = button->getButtonValue();
    ClickAt(*button, 50);
    EXPECT_EQ(button->getButtonValue(), before);
}

TEST_F(ButtonTest, ARadioMemberWritesItsGroupValueOnEveryClick)
{
    mContext.mIntParameter = true;
    auto button = Make("<group id=\"modes\" value=\"3\"/>");
    ClickAt(*button, 10);
    ClickAt(*button, 10);
    // Both clicks write the group value 3; a radio member does not toggle the way a toggle button
    // does.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"int P 3", "int P 3"}));
    // A non-zero group id means the group name was entered in the shared numbering.
    EXPECT_NE(button->getRadioGroupId(), 0);
}

TEST_F(ButtonTest, AToggleWritesItsStateAndFollowsItsParameterSilently)
{
    auto button = Make("<toggles value=\"true\"/>");
    ClickAt(*button, 10);
    ClickAt(*button, 10);
    // With no integer flag set, the writes are bool, and the state flips on each click: first 1,
    // then 0.
    EXPECT_EQ(Writes(), (std::vector<std::string>{"bool P 1", "bool P 0"}));

    // Counts click notifications, so the check below can show that the parameter push sends none.
    struct Listener final : juce::Button::Listener
    {
        void buttonClicked(juce::Button*) override { ++clicks; }
        void buttonStateChanged(juce::Button*) override {}
        int clicks = 0;
    } listener;
    button->addListener(&listener);
    // The parameter view's push: no notification.
    JEX_ParameterView_Button view(button.get());
    // A bool parameter "P" whose value is true, shown as "Off" and "On".
    QVR_CParameter<bool> on("P", QVR_CString("P"), true, QVR_CBinaryTaperDelegate<bool>(),
                            QVR_CBinaryDisplayDelegate<bool>("Off", "On"), true);
    // The push sets the toggle state without a click notification, so updating from the parameter
    // does not start another write.
    view.updateParameter(&on);
    EXPECT_TRUE(button->getToggleState());
    EXPECT_EQ(listener.clicks, 0);
    button->removeListener(&listener);
}

// The numbering lives as long as JUCE's GUI layer: shared by every editor meanwhile, from 1 again after.
TEST(ButtonGroups, AreSharedAndNumberedAnewAfterGuiShutdown)
{
    // Each button reads only its group element with value 2; it has no context and no bounds.
    auto make = [](const char* group)
    {
        auto button = std::make_unique<JEX_Button>();
        const auto e = juce::parseXML(juce::String("<view><group id=\"") + group + "\" value=\"2\"/></view>");
        button->readAttributes(e.get());
        return button;
    };
    {
        // The group numbering lives only as long as this initialiser's scope.
        juce::ScopedJuceInitialiser_GUI juceGui;
        auto a = make("alpha");
        auto b = make("beta");
        auto c = make("alpha");
        // The first new name gets 1 and the next gets 2; "alpha" again reuses 1.
        EXPECT_EQ(a->getRadioGroupId(), 1);
        EXPECT_EQ(b->getRadioGroupId(), 2);
        EXPECT_EQ(c->getRadioGroupId(), 1);
        // setGroupValue searches the parent's children, so only b and c can be reached.
        juce::Component parent;
        parent.addChildComponent(b.get());
        parent.addChildComponent(c.get());
        // Only c is turned on: b has value 2 too, but it belongs to group "beta".
        JEX_Button::setGroupValue(&parent, "alpha", 2);
        EXPECT_TRUE(c->getToggleState());
        EXPECT_FALSE(b->getToggleState());
        JEX_Button::setGroupValue(&parent, "gamma", 2); // unknown: nothing, and nothing made
        EXPECT_EQ(JEX_GroupIDs::get().findGroupID("gamma"), 0);
        parent.removeAllChildren();
    }
    // Leaving the initialiser's scope has destroyed the numbering.
    EXPECT_FALSE(JEX_GroupIDs::exists());
    juce::ScopedJuceInitialiser_GUI juceGui;
    // A new initialiser numbers from 1 again, so "beta" now gets 1 instead of the 2 it had before.
    EXPECT_EQ(make("beta")->getRadioGroupId(), 1);
}

TEST_F(ButtonTest, ImagesFollowTheValueAndTheDisabledOverlay)
{
    // The state images s0..s2 are solid red, green and blue, so the sampled pixel shows which
    // index was painted.
    const juce::Colour colours[] = {juce::Colours::red, juce::Colours::green, juce::Colours::blue};
    for (int i = 0; i < 3; ++i)
        mTree.WritePng("s" + juce::String(i) + ".png", ResourceTree::Solid(100, 20, colours[i]));
    // Every disabled image is black; with alpha 255 the overlay fully covers the state image.
    for (int i = 0; i < 3; ++i)
        mTree.WritePng("off" + juce::String(i) + ".png", ResourceTree::Solid(100, 20, juce::Colours::black));
    auto button = Make("<segments range=\"3\"/><image_list id=\"state\" src=\"s%d.png\"/>"
                       "<image_list id=\"disabled\" src=\"off%d.png\" alpha=\"255\"/>");
    // Paints the whole button into a fresh, cleared ARGB image and samples the pixel at (2, 2).
    auto pixel = [&]
    {
        juce::Image image(juce::Image::ARGB, 100, 20, true);
        juce::Graphics g(image);
        button->paintEntireComponent(g, true);
        return image.getPixelAt(2, 2);
    };
    for (int value = 0; value < 3; ++value)
    {
        // Value v paints s<v>.png, so the pixel equals colours[v].
        button->setButtonValue(value);
        EXPECT_EQ(pixel(), colours[value]) << value;
    }
    button->setEnabled(false);
    EXPECT_EQ(pixel(), juce::Colours::black);
}

namespace
{
/** A menu runner that records the items and answers the item at `choose` (-1: dismissed). */
struct MenuRecorder
{
    // Replaces the real menu with a recording runner. The destructor installs an empty runner
    // again, so this replacement lasts only as long as the recorder.
    MenuRecorder()
    {
        JEX_PopupMenu::setMenuRunner(
            [this](juce::PopupMenu& menu, const juce::PopupMenu::Options&)
            {
                ++shows;
                items.clear();
                ids.clear();
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                {
                    items.push_back(it.getItem().text.toStdString() + (it.getItem().isTicked ? "*" : ""));
                    ids.push_back(it.getItem().itemID);
                }
                // choose indexes the items recorded in this show and the runner answers that
                // item's id; 0 stands for a dismissed menu. ids.at throws if choose is past the
                // last item.
                return choose < 0 ? 0 : ids.at(static_cast<size_t>(choose));
            });
    }
    ~MenuRecorder() { JEX_PopupMenu::setMenuRunner({}); }

    int shows = 0;
    int choose = -1;
    std::vector<std::string> items;
    std::vector<int> ids;
};
} // namespace

TEST_F(SkinEditorInProcess, APopupBoundToAnIntegerListsItsStepsAndWritesTheChoice)
{
    PushAll();
    auto* popup = dynamic_cast<JEX_Popup*>(JEX_Utils::findChild(mView, "mode"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getPopupDelegate(), static_cast<JEX_Popup_Delegate*>(mView));
    // 5/11 on an integer range of 12 steps, 0 to 11, reads as step 5.
    HostSets(SkinEditor::cModeID, 5.0 / 11.0);
    EXPECT_EQ(popup->getButtonText(), "5");
    MenuRecorder menu;
    menu.choose = 0;
    mHost.Calls().Clear();
    popup->mouseDown(Click(*popup, {5, 5}));
    popup->mouseUp(Click(*popup, {5, 5}));
    // Twelve items for steps 0 to 11, with the current step marked by "*".
    ASSERT_EQ(menu.items.size(), 12u);
    EXPECT_EQ(menu.items[5], "5*");
    // Item 0 has its own id, because the runner's answer 0 already means the menu was dismissed.
    EXPECT_EQ(menu.ids[0], JEX_PopupMenu::csZeroItemID);
    const std::vector<std::string> calls = HostCallsFor(SkinEditor::cModeID);
    ASSERT_FALSE(calls.empty());
    // The chosen value is written between a touch request and a release request, as a knob drag
    // is.
    EXPECT_EQ(calls.front(), "PostTouchRequest");
    EXPECT_EQ(calls.back(), "PostReleaseRequest");
    // The view's value and the button text change only after the host's queued writes are
    // delivered.
    Deliver();
    int mode = -1;
    EXPECT_TRUE(mView->getIntValue(SkinEditor::cModeID, mode));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(popup->getButtonText(), "0");
}

TEST_F(SkinEditorInProcess, ThePopupMenuNeedsStepsThatDivideTheRange)
{
    auto* popup = dynamic_cast<JEX_Popup*>(JEX_Utils::findChild(mView, "mode"));
    ASSERT_NE(popup, nullptr);
    JEX_PopupMenu menu;
    mView->buildMenu(popup, &menu);
    EXPECT_EQ(menu.getMenu().getNumItems(), 12);
    auto* uneven = dynamic_cast<JEX_Popup*>(JEX_Utils::findChild(mView, "uneven"));
    ASSERT_NE(uneven, nullptr);
    JEX_PopupMenu none;
    // "uneven" has steps that do not divide its range evenly, so buildMenu adds no items at all.
    mView->buildMenu(uneven, &none);
    EXPECT_EQ(none.getMenu().getNumItems(), 0);
}

TEST_F(ButtonTest, APopupWithoutADelegateOpensNothing)
{
    MenuRecorder menu;
    JEX_Popup popup;
    popup.setBounds(0, 0, 50, 20);
    popup.setContext(&mContext);
    popup.mouseDown(Click(popup, {5, 5}));
    popup.mouseUp(Click(popup, {5, 5}));
    // With no delegate, the click never reaches the menu runner.
    EXPECT_EQ(menu.shows, 0);
}
