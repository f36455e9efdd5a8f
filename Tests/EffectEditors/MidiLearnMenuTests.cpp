// The family's content view with Marrowbay's real parameter object on the stand-in host. The MIDI-learn
// menu: its items, each choice read back from the parameter object, the shortcut, offline instances, and a
// learned controller driving a knob through the host. The self-hiding edit text bound through its manager.
#include "QVRHost_EditorHostObject.h"
#include "Ferrow_ViewComponentMIDI.h"
#include "HidingEditText.h"
#include "JEX_CEffectGUI.h"
#include "JEX_Knob.h"
#include "JEX_PopupMenu.h"
#include "JEX_XML_ObjectList.h"
#include "Omdrel_Parameters.h"
#include "QVRHost_EffectInstance.h"
#include "QVRHost_XWindow.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
// These are selectors for GetCustomData and SetCustomData on the parameter object: the 128-entry
// controller map, the armed learn target, and a controller-to-parameter assignment.
constexpr uint32_t cControllerMap = 0x6D644368; // 'mdCh'
constexpr uint32_t cLearnTarget = 0x6D644C6E;   // 'mdLn'
constexpr uint32_t cAssign = 0x6D644143;        // 'mdAC'
// 5 fixed items (the name, the status, Learn, Forget, Assign) plus 128 controllers, one per CC at
// ID 5 + cc, make 133. Separators are counted apart and are not items.
constexpr int cMenuItems = 133;                 // IDs 0..132, with two separators

using juce::ModifierKeys;

/** An editor whose root view is the family's content view. */
class LearnEditor final : public JEX_CEffectGUI
{
  protected:
    // The content view becomes the editor's root view, which the fixture fetches and downcasts
    // after Initialize.
    void CreateViewContents() override { SetRootView(new Ferrow_ViewComponentMIDI(this)); }
};

// One captured menu entry. Its id is normalised so 0 always means the name item.
struct Item
{
    int id;
    std::string text;
    bool enabled;
    bool ticked;
};

class MidiLearnMenu : public ::testing::Test
{
  protected:
    void SetUp() override { Open(false); }
    // The order matters. XML view types are registered before any knob is created by name. The
    // instance is opened before the editor host is built on its parameters. The sink is added
    // after Initialize so that host updates reach the editor.
    void Open(bool offline)
    {
        JEX_XML_Register_Init();
        mInstance = std::make_unique<QVRHost::EffectInstance>(
            reinterpret_cast<void*>(&Omdrel::Omdrel_Parameters::Create), nullptr);
        mInstance->Host().Controller().SetOffline(offline);
        ASSERT_EQ(mInstance->Open(), QVR_SUCCESS);
        mEditorHost =
            std::make_unique<QVRHost::EditorHostObject>(mInstance->Parameters(), &mInstance->Host());
        mEditor = new LearnEditor;
        // AddRef is paired with the Release in TearDown.
        mEditor->AddRef();
        ASSERT_EQ(mEditor->Initialize(mEditorHost.get()), QVR_SUCCESS);
        mInstance->Host().Automation().AddEditor(&mSink);
        mView = dynamic_cast<Ferrow_ViewComponentMIDI*>(mEditor->GetRootView());
        ASSERT_NE(mView, nullptr);
        mKnob = AddKnob("feedback", Omdrel::ID::cFeedback);
        // Replaces the real popup with a capture that counts shows, records items and separators,
        // and returns mChoose as if the user picked it.
        JEX_PopupMenu::setMenuRunner(
            [this](juce::PopupMenu& menu, const juce::PopupMenu::Options&)
            {
                ++mShows;
                mItems.clear();
                for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
                {
                    const auto& item = it.getItem();
                    if (!item.isSeparator)
                        mItems.push_back({item.itemID == JEX_PopupMenu::csZeroItemID ? 0 : item.itemID,
                                          item.text.toStdString(), item.isEnabled, item.isTicked});
                    else
                        ++mSeparators;
                }
                return mChoose; // the JUCE item ID, 0 when dismissed
            });
    }
    // The runner is cleared first because its lambda captures this fixture. The sink is removed
    // before the editor is uninitialised, and the instance is released last.
    void TearDown() override
    {
        JEX_PopupMenu::setMenuRunner({});
        if (mEditor != nullptr)
        {
            mInstance->Host().Automation().RemoveEditor(&mSink);
            mEditor->Uninitialize();
            mEditor->Release();
        }
        mInstance.reset();
    }

    /** A knob in the view bound to the parameter. */
    JEX_Knob* AddKnob(const juce::String& name, const char* id)
    {
        juce::String version;
        // Creates the control through the registry entry named "Knob". The version string is only
        // an out argument.
        auto* knob = dynamic_cast<JEX_Knob*>(JEX_XML_ObjectList::findObjectByName("Knob")->create(version));
        knob->setName(name);
        knob->setBounds(0, 0, 40, 40);
        mView->addAndMakeVisible(knob);
        // The knob is placed in the view and given it as context before its parameter element is
        // read and bound.
        knob->setContext(mView);
        const auto element = juce::parseXML(juce::String("<view><parameter id=\"") + id + "\"/></view>");
        knob->readBaseAttributes(element.get());
        return knob;
    }

    juce::MouseEvent Event(juce::Component& c, ModifierKeys mods)
    {
        // A single click at (5,5), inside the 40×40 knob, carrying the given modifiers.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, mods, 0.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time(), {5.0f, 5.0f}, juce::Time(), 1,
                                false);
    }
    /** A press and release with the modifiers; chooses item `choose` (0 .. 132, or -1 for nothing). */
    void Click(JEX_Knob& knob, ModifierKeys mods, int choose = -1)
    {
        // Maps the test's item number to the ID the runner returns. -1 becomes 0 (dismissed), 0
        // becomes csZeroItemID, and others pass through; for example, 3 picks Forget.
        mChoose = choose < 0 ? 0 : (choose == 0 ? JEX_PopupMenu::csZeroItemID : choose);
        mItems.clear();
        // Both press and release are sent, since the menu and the host touch depend on the pair.
        knob.mouseDown(Event(knob, mods));
        knob.mouseUp(Event(knob, mods));
    }
    void RightClick(int choose = -1)
    {
        Click(*mKnob, ModifierKeys(ModifierKeys::rightButtonModifier), choose);
    }

    int32_t Index(const char* id)
    {
        int32_t index = -1;
        // Leaves -1 when the lookup fails, and records the failure.
        EXPECT_EQ(mInstance->Parameters()->GetParameterIndex(id, &index), QVR_SUCCESS);
        return index;
    }
    std::string Name(const char* id)
    {
        QVR_CString name;
        mInstance->Parameters()->GetParameterName(id, &name);
        return name.CString();
    }
    std::array<int32_t, 128> Map()
    {
        // Zero-initialised and sized for 128 controllers. Each entry holds a parameter index, or
        // -1 when unassigned, as the tests expect.
        std::array<int32_t, 128> map{};
        uint32_t written = 0;
        EXPECT_EQ(mInstance->Parameters()->GetCustomData(cControllerMap, sizeof map, map.data(), &written),
                  0);
        return map;
    }
    int32_t LearnTarget()
    {
        // Reads one 32-bit word. The tests treat -2 as nothing armed.
        int32_t target = 0;
        uint32_t written = 0;
        EXPECT_EQ(mInstance->Parameters()->GetCustomData(cLearnTarget, 4, &target, &written), 0);
        return target;
    }
    void Assign(int32_t controller, const char* id)
    {
        // An assignment is two words, the controller then the parameter index, written directly
        // without the menu.
        const int32_t words[2] = {controller, Index(id)};
        ASSERT_EQ(mInstance->Parameters()->SetCustomData(cAssign, sizeof words, words), QVR_SUCCESS);
    }
    void Arm(const char* id)
    {
        // Arms learn for the parameter directly, as the menu's Learn item would.
        const int32_t index = Index(id);
        ASSERT_EQ(mInstance->Parameters()->SetCustomData(cLearnTarget, 4, &index), QVR_SUCCESS);
    }
    const Item& ItemWithID(int id)
    {
        for (const Item& item : mItems)
            if (item.id == id)
                return item;
        // A static sentinel with id -1, so a missing item fails comparisons instead of dangling.
        static const Item cNone{-1, "(none)", false, false};
        return cNone;
    }
    std::vector<int> Ticked() const
    {
        // IDs of ticked items, in menu order.
        std::vector<int> ticked;
        for (const Item& item : mItems)
            if (item.ticked)
                ticked.push_back(item.id);
        return ticked;
    }
    size_t HostCalls(const std::string& prefix)
    {
        size_t n = 0;
        for (const std::string& call : mInstance->Host().Calls().Calls())
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    struct Sink final : QVRHost::EditorUpdateSink
    {
        explicit Sink(MidiLearnMenu& t) : test(t) {}
        // Forwards host parameter updates to the editor, which refreshes the views bound to that
        // id.
        int32_t ParameterUpdated(const char* id) override { return test.mEditor->ParameterUpdated(id); }
        MidiLearnMenu& test;
    };

    std::unique_ptr<QVRHost::EffectInstance> mInstance;
    std::unique_ptr<QVRHost::EditorHostObject> mEditorHost;
    LearnEditor* mEditor = nullptr;
    // Initialised after mEditor in declaration order. It only holds the reference and reads
    // mEditor when an update arrives.
    Sink mSink{*this};
    Ferrow_ViewComponentMIDI* mView = nullptr;
    JEX_Knob* mKnob = nullptr;
    int mChoose = 0;
    int mShows = 0;
    int mSeparators = 0;
    std::vector<Item> mItems;
};
} // namespace

TEST_F(MidiLearnMenu, AnUnassignedParameterShowsItsNameLearnAndEveryController)
{
    RightClick();
    ASSERT_EQ(mShows, 1);
    ASSERT_EQ(static_cast<int>(mItems.size()), cMenuItems);
    EXPECT_EQ(mSeparators, 2);
    for (int i = 0; i < cMenuItems; ++i)
        EXPECT_EQ(mItems[static_cast<size_t>(i)].id, i);
    EXPECT_EQ(mItems[0].text, Name(Omdrel::ID::cFeedback));
    EXPECT_FALSE(mItems[0].enabled);
    EXPECT_EQ(mItems[1].text, "not assigned");
    EXPECT_FALSE(mItems[1].enabled);
    EXPECT_EQ(mItems[2].text, "Learn");
    EXPECT_TRUE(mItems[2].enabled);
    EXPECT_EQ(mItems[3].text, "Forget");
    EXPECT_FALSE(mItems[3].enabled);
    EXPECT_EQ(mItems[4].text, "Assign");
    EXPECT_FALSE(mItems[4].enabled);
    EXPECT_EQ(ItemWithID(5).text, "CC0");
    EXPECT_EQ(ItemWithID(6).text, "CC1 Mod Wheel");
    EXPECT_EQ(ItemWithID(11).text, "CC6 RPN Data Entry");
    EXPECT_EQ(ItemWithID(12).text, "CC7 Volume");
    EXPECT_EQ(ItemWithID(69).text, "CC64 Sustain Pedal");
    EXPECT_EQ(ItemWithID(128).text, "CC123 All Notes Off");
    EXPECT_EQ(ItemWithID(132).text, "CC127");
    for (int cc = 0; cc < 128; ++cc)
    {
        // These six controllers are listed but disabled, so they cannot be assigned from the menu.
        const bool reserved = cc == 6 || cc == 100 || cc == 101 || cc == 120 || cc == 121 || cc == 123;
        EXPECT_EQ(ItemWithID(5 + cc).enabled, !reserved) << cc;
    }
    EXPECT_TRUE(Ticked().empty());
}

TEST_F(MidiLearnMenu, AParameterOnControllerSevenShowsItAssignedAndTicked)
{
    Assign(7, Omdrel::ID::cFeedback);
    Assign(1, Omdrel::ID::cMix);
    RightClick();
    // The status names the controller, and Forget becomes enabled.
    EXPECT_EQ(ItemWithID(1).text, "assigned to CC7");
    EXPECT_TRUE(ItemWithID(3).enabled);
    EXPECT_EQ(ItemWithID(12).text, "CC7 " + Name(Omdrel::ID::cFeedback));
    // A controller of another parameter carries that parameter's name but no tick. Ticks mark only
    // the clicked parameter's controllers.
    EXPECT_EQ(ItemWithID(6).text, "CC1 " + Name(Omdrel::ID::cMix)); // drives another parameter, not ticked
    EXPECT_EQ(Ticked(), (std::vector<int>{12}));
}

TEST_F(MidiLearnMenu, AParameterOnTwoControllersNamesTheLowerAndForgetFreesOnlyIt)
{
    Assign(9, Omdrel::ID::cFeedback);
    Assign(3, Omdrel::ID::cFeedback);
    RightClick(3); // Forget
    EXPECT_EQ(ItemWithID(1).text, "assigned to CC3");
    // The items are captured before Forget runs. They tick 8 and 14 (5 + 3 and 5 + 9), and the
    // status names the lower controller, CC3.
    EXPECT_EQ(Ticked(), (std::vector<int>{8, 14}));
    const auto map = Map();
    // Forget frees only the named controller; CC9 keeps the parameter.
    EXPECT_EQ(map[3], -1);
    EXPECT_EQ(map[9], Index(Omdrel::ID::cFeedback));
}

struct ChoiceCase
{
    const char* name;
    int item;
    /** Controllers of the feedback parameter afterwards, and the learn target (-2 none, -3 the feedback,
        -4 the mix). */
    std::vector<int> controllers;
    // -2 is used as-is. -3 and -4 are turned into real parameter indices by the test.
    int32_t learnTarget;
    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class MidiLearnChoice : public MidiLearnMenu, public ::testing::WithParamInterface<ChoiceCase>
{
};

// Before each choice: feedback on CC7, the mix on CC30, and a learn armed for the mix.
TEST_P(MidiLearnChoice, ChangesTheParameterObjectsMap)
{
    const ChoiceCase& c = GetParam();
    Assign(7, Omdrel::ID::cFeedback);
    Assign(30, Omdrel::ID::cMix);
    Arm(Omdrel::ID::cMix);
    RightClick(c.item);
    const auto map = Map();
    std::vector<int> controllers;
    for (int cc = 0; cc < 128; ++cc)
        if (map[static_cast<size_t>(cc)] == Index(Omdrel::ID::cFeedback))
            controllers.push_back(cc);
    EXPECT_EQ(controllers, c.controllers);
    // Resolves the case's code: -3 gives the feedback index, -4 gives the mix index, and any other
    // value is compared as it stands.
    const int32_t target = c.learnTarget == -3   ? Index(Omdrel::ID::cFeedback)
                           : c.learnTarget == -4 ? Index(Omdrel::ID::cMix)
                                                 : c.learnTarget;
    EXPECT_EQ(LearnTarget(), target);
    // Only picking CC30 (item 35) takes that controller from the mix and moves it to the feedback.
    const bool mixKeepsThirty = c.item != 5 + 30;
    EXPECT_EQ(map[30] == Index(Omdrel::ID::cMix), mixKeepsThirty);
}

INSTANTIATE_TEST_SUITE_P(MidiLearn, MidiLearnChoice,
                         ::testing::Values(ChoiceCase{"Learn", 2, {}, -3}, ChoiceCase{"Forget", 3, {}, -2},
                                           ChoiceCase{"AFreeController", 5 + 20, {20}, -2},
                                           ChoiceCase{"TheTickedController", 5 + 7, {7}, -2},
                                           ChoiceCase{"AnotherParametersController", 5 + 30, {30}, -2},
                                           ChoiceCase{"TheNameDoesNothing", 0, {7}, -4},
                                           ChoiceCase{"Dismissed", -1, {7}, -4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortcutCase
{
    const char* name;
    int mods;
    bool keyHeld;
    bool opens;
    friend void PrintTo(const ShortcutCase& c, std::ostream* out) { *out << c.name; }
};

class MidiLearnShortcut : public MidiLearnMenu, public ::testing::WithParamInterface<ShortcutCase>
{
};

// The shortcut's press never reaches the host: no touch. Any other press touches the parameter.
TEST_P(MidiLearnShortcut, OpensTheMenuOnlyForTheRightButtonAlone)
{
    const ShortcutCase& c = GetParam();
    if (c.keyHeld)
        mView->keyPressed(juce::KeyPress('a'), mView);
    mInstance->Host().Calls().Clear();
    Click(*mKnob, ModifierKeys(c.mods));
    EXPECT_EQ(mShows, c.opens ? 1 : 0);
    // An opened menu posts no touch. Every other press posts exactly one.
    EXPECT_EQ(HostCalls("PostTouchRequest"), c.opens ? 0u : 1u);
    if (c.keyHeld)
    {
        // After the key goes up, a plain right click opens the menu again.
        mView->keyStateChanged(false, mView); // the key goes up
        Click(*mKnob, ModifierKeys(ModifierKeys::rightButtonModifier));
        EXPECT_EQ(mShows, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    MidiLearn, MidiLearnShortcut,
    ::testing::Values(
        ShortcutCase{"Right", ModifierKeys::rightButtonModifier, false, true},
        ShortcutCase{"RightShift", ModifierKeys::rightButtonModifier | ModifierKeys::shiftModifier, false,
                     false},
        ShortcutCase{"RightCtrl", ModifierKeys::rightButtonModifier | ModifierKeys::ctrlModifier, false,
                     false},
        ShortcutCase{"RightAlt", ModifierKeys::rightButtonModifier | ModifierKeys::altModifier, false, false},
        ShortcutCase{"RightWithAKeyHeld", ModifierKeys::rightButtonModifier, true, false},
        ShortcutCase{"CtrlLeft", ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier, false, false},
        ShortcutCase{"Left", ModifierKeys::leftButtonModifier, false, false},
        ShortcutCase{"RightAndLeft", ModifierKeys::rightButtonModifier | ModifierKeys::leftButtonModifier,
                     false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MidiLearnMenu, AControlOnAnIDTheParameterObjectDoesNotKnowGetsNoMenu)
{
    // "Nope" is an id the parameter object does not know.
    JEX_Knob* stray = AddKnob("stray", "Nope");
    // Even with item 5 queued, no menu appears, so the map stays all -1 and nothing is armed.
    Click(*stray, ModifierKeys(ModifierKeys::rightButtonModifier), 5);
    EXPECT_EQ(mShows, 0);
    for (int32_t entry : Map())
        EXPECT_EQ(entry, -1);
    EXPECT_EQ(LearnTarget(), -2);
}

class MidiLearnOffline : public MidiLearnMenu
{
  protected:
    // Opens with the host controller set offline before the instance opens.
    void SetUp() override { Open(true); }
};

TEST_F(MidiLearnOffline, SwallowsTheShortcutsPressAndShowsNoMenu)
{
    EXPECT_FALSE(mView->isLearnEnabled());
    mInstance->Host().Calls().Clear();
    // The queued Learn never runs: there is no menu, no touch, and no learn target.
    RightClick(2);
    EXPECT_EQ(mShows, 0);
    EXPECT_EQ(HostCalls("PostTouchRequest"), 0u);
    EXPECT_EQ(LearnTarget(), -2);
}

// Learn arms the parameter object; the next controller through the host is bound and moves the parameter,
// and the knob shows the value once the host reports it.
TEST_F(MidiLearnMenu, ALearnedControllerDrivesTheKnobThroughTheHost)
{
    // Pushes the current value into the knob so it can be compared later.
    mEditor->ParameterUpdated(Omdrel::ID::cFeedback);
    const double before = mKnob->getValue();
    RightClick(2);
    EXPECT_EQ(LearnTarget(), Index(Omdrel::ID::cFeedback));
    // 0xB0 is a MIDI control change on channel 1. This first one, on controller 21, is taken by
    // the armed learn.
    ASSERT_EQ(mInstance->PushMidi(0, {0xB0, 21, 127}), QVR_SUCCESS);
    EXPECT_EQ(Map()[21], Index(Omdrel::ID::cFeedback));
    EXPECT_EQ(LearnTarget(), -2);
    // Once bound, controller 21 at 100 sets the parameter to 100 / 127 ≈ 0.787.
    ASSERT_EQ(mInstance->PushMidi(0, {0xB0, 21, 100}), QVR_SUCCESS);
    EXPECT_EQ(mKnob->getValue(), before); // requested, not yet delivered
    // The knob changes only when the main loop delivers the update through the sink.
    mInstance->RunMainLoop();
    double normalized = -1.0;
    mInstance->Parameters()->GetParameterNormalizedValue(Omdrel::ID::cFeedback, &normalized);
    EXPECT_NEAR(normalized, 100.0 / 127.0, 1e-6); // a float parameter
    EXPECT_NEAR(mKnob->getValue(), normalized, 1e-9);
}

// The self-hiding edit text on the same view, bound through its manager to the feedback parameter.
namespace
{
class HidingEditTextInWindow : public MidiLearnMenu
{
  protected:
    void SetUp() override
    {
        MidiLearnMenu::SetUp();
        // The manager joins the view before the edit text is created from its registered view
        // type.
        mView->addExtraViewMgr(&mManager);
        juce::String version;
        JEX_XML_Object* entry = JEX_XML_ObjectList::findObjectByName(HidingEditText::cViewType);
        ASSERT_NE(entry, nullptr);
        mText = dynamic_cast<HidingEditText*>(entry->create(version));
        ASSERT_NE(mText, nullptr);
        mText->setBounds(0, 50, 60, 20);
        mView->addAndMakeVisible(mText);
        mText->setContext(mView);
        const auto element =
            juce::parseXML(juce::String("<view><parameter id=\"") + Omdrel::ID::cFeedback + "\"/></view>");
        mText->readBaseAttributes(element.get());
        // Seeds the edit text and the knob with the current value.
        mEditor->ParameterUpdated(Omdrel::ID::cFeedback);
        // A text editor takes the keyboard focus, which needs the view on the desktop: far off the screen, so
        // it hides no other test's window.
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        // The desktop calls below can raise X errors, which this handler tolerates.
        QVRHost::InstallTolerantXErrorHandler();
        mView->setTopLeftPosition(-4000, -4000);
        mView->addToDesktop(0);
        mView->setVisible(true);
    }
    void TearDown() override
    {
        // The view leaves the desktop before the base TearDown releases the editor that owns it.
        if (mView != nullptr)
            mView->removeFromDesktop();
        MidiLearnMenu::TearDown();
    }
    /** The text editor's return and escape reach the label through JUCE's message queue: one host wake-up
        runs it. */
    void Press(juce::TextEditor& editor, int key)
    {
        editor.keyPressed(juce::KeyPress(key));
        // TimerWakeup drains the queued return or escape handling.
        mEditor->TimerWakeup();
    }
    /** Shows the edit text with its editor open and something typed in it. */
    juce::TextEditor* Type(const juce::String& text)
    {
        // The field is made visible before its editor opens. Null comes back if no editor opened.
        mText->setVisible(true);
        mText->showEditor();
        juce::TextEditor* editor = mText->getCurrentTextEditor();
        if (editor != nullptr)
            editor->setText(text, false);
        return editor;
    }
    std::string ValueText()
    {
        QVR_CString text;
        // Reads the parameter's display text, up to 64 characters.
        mInstance->Parameters()->GetParameterValueString(Omdrel::ID::cFeedback, &text, 64);
        return text.CString();
    }

    HidingEditText_Mgr mManager;
    HidingEditText* mText = nullptr;
};
} // namespace

TEST_F(HidingEditTextInWindow, AValueArrivingWhileTypingDropsTheTextAndHidesTheField)
{
    // Both controls bound to the feedback id are counted.
    EXPECT_EQ(mView->countParameterViews(Omdrel::ID::cFeedback), 2); // the knob and the edit text
    ASSERT_NE(Type("123"), nullptr);
    // A value set on the parameter side while the editor is open closes it. The field then shows
    // the new value's text.
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(Omdrel::ID::cFeedback, 0.75), QVR_SUCCESS);
    mInstance->RunMainLoop();
    EXPECT_EQ(mText->getCurrentTextEditor(), nullptr);
    EXPECT_FALSE(mText->isVisible());
    EXPECT_EQ(mText->getText().toStdString(), ValueText());
    double normalized = -1.0;
    mInstance->Parameters()->GetParameterNormalizedValue(Omdrel::ID::cFeedback, &normalized);
    EXPECT_NEAR(normalized, 0.75, 1e-6); // what was typed is dropped
}

TEST_F(HidingEditTextInWindow, ReturnAppliesTheTextAndHidesAndEscapeOnlyHides)
{
    juce::TextEditor* editor = Type("1.0");
    ASSERT_NE(editor, nullptr);
    // Escape closes and hides without applying "1.0".
    Press(*editor, juce::KeyPress::escapeKey);
    EXPECT_EQ(mText->getCurrentTextEditor(), nullptr);
    EXPECT_FALSE(mText->isVisible());
    // The text of another value, typed and entered with return.
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(Omdrel::ID::cFeedback, 0.25), QVR_SUCCESS);
    mInstance->RunMainLoop();
    // The display text of 0.25 is captured so it can be typed back once the value has moved to
    // 0.75.
    const std::string quarter = ValueText();
    ASSERT_EQ(mInstance->Parameters()->SetParameterNormalizedValue(Omdrel::ID::cFeedback, 0.75), QVR_SUCCESS);
    mInstance->RunMainLoop();
    // Clearing the calls makes the count below cover only what return posts.
    mInstance->Host().Calls().Clear();
    editor = Type(juce::String(quarter));
    ASSERT_NE(editor, nullptr);
    Press(*editor, juce::KeyPress::returnKey);
    EXPECT_EQ(mText->getCurrentTextEditor(), nullptr);
    EXPECT_FALSE(mText->isVisible());
    EXPECT_GT(HostCalls("PostSetValueRequest"), 0u); // the entered text goes to the parameter
    mInstance->RunMainLoop();
    // The main loop applies the request, so the value reads back as the typed text.
    EXPECT_EQ(ValueText(), quarter);
}

TEST_F(HidingEditTextInWindow, ManagersRegisterTheViewTypeOnce)
{
    const int before = JEX_XML_ObjectList::size();
    HidingEditText_Mgr second;
    HidingEditText_Mgr third;
    // The registry is the same size after two more managers, so the view type was registered once.
    EXPECT_EQ(JEX_XML_ObjectList::size(), before);
    EXPECT_STREQ(second.getViewType(), "HidingEditText");
    // A control of another class gets a view that does nothing.
    std::unique_ptr<JEX_ParameterView> stray(second.createParameterView(mKnob));
    EXPECT_EQ(stray->getComponent(), nullptr);
    QVR_IParameter* parameter = nullptr;
    mInstance->Parameters()->GetParameter(Omdrel::ID::cFeedback, &parameter);
    // updateParameter is still called on it with the real parameter.
    stray->updateParameter(parameter);
}
