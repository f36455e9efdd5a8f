// The content view in process, with the skinned test editor's real parameter object and the stand-in
// host: the road of a value from a knob drag through the host and back, host changes, the view's
// operations on parameters, modifiers, meters, highlights, display conditions and channel formats.
#include "EditorTestSupport.h"
#include "SkinFixture.h"
#include "JEX_ParameterView.h"
#include "JEX_XML.h"

using namespace JEXTest;
using namespace SkinEditor;

namespace
{
// The time is ms after a fixed base time, and the drag flag is set whenever p differs from the
// press point.
juce::MouseEvent Event(juce::Component& c, juce::Point<int> p, int ms, juce::ModifierKeys mods,
                       juce::Point<int> down)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(), mods, 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f, &c, &c, juce::Time(1000000 + ms), down.toFloat(),
                            juce::Time(1000000), 1, p != down);
}

/** A drag on the knob straight up by `pixels` in quick steps, with the given modifiers held. */
void DragKnob(JEX_Knob& knob, int pixels, juce::ModifierKeys mods = {})
{
    const juce::Point<int> down{32, 32};
    const juce::ModifierKeys held = mods.withFlags(juce::ModifierKeys::leftButtonModifier);
    // The global modifier state is set as well as each event's modifiers, and it is cleared before
    // the release, whose event carries no modifiers.
    juce::ModifierKeys::currentModifiers = held;
    knob.mouseDown(Event(knob, down, 0, held, down));
    // Two moves, halfway and then the full distance: for 10 pixels, y is 27 and then 22, at 5 and
    // 10 ms.
    for (int step = 1; step <= 2; ++step)
        knob.mouseDrag(Event(knob, down - juce::Point<int>(0, pixels * step / 2), step * 5, held, down));
    juce::ModifierKeys::currentModifiers = {};
    knob.mouseUp(Event(knob, down - juce::Point<int>(0, pixels), 20, {}, down));
}
} // namespace

TEST_F(SkinEditorInProcess, AKnobDragTouchesSetsAndReleasesThroughTheHost)
{
    PushAll();
    mHost.Calls().Clear();
    DragKnob(*mKnob, 10);
    // Keeps only the host calls for the gain parameter, so other parameters' traffic does not
    // affect the order checks.
    const std::vector<std::string> calls = HostCallsFor(cGainID);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), "PostTouchRequest");
    EXPECT_EQ(calls.back(), "PostReleaseRequest");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PostSetValueRequest"), calls.end());
}

// The knob never moves its own value: it shows the value only once the host has delivered it.
TEST_F(SkinEditorInProcess, TheKnobShowsADraggedValueOnlyAfterTheHostDeliversIt)
{
    PushAll();
    // The frame is the normalized value times 100, rounded, so 0.5 shows frame 50.
    EXPECT_EQ(KnobFrameOnScreen(), 50);
    DragKnob(*mKnob, 10); // 7 coarse steps of 0.01
    // The drag leaves the knob's own value and frame unchanged until delivery.
    EXPECT_EQ(mKnob->getValue(), 0.5);
    EXPECT_EQ(KnobFrameOnScreen(), 50);
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 0.5);
    // Deliver returns how many queued changes it handed over, and at least one is expected.
    EXPECT_GT(Deliver(), 0u);
    // 0.5 + 7 × 0.01 = 0.57, which shows as frame 57.
    EXPECT_NEAR(Normalized(cGainID), 0.57, 1e-6);
    EXPECT_EQ(KnobFrameOnScreen(), 57);
}

TEST_F(SkinEditorInProcess, AHostChangeRepaintsTheKnobAndTheValueText)
{
    PushAll();
    EXPECT_EQ(mText->getText(), "0.50");
    for (double p : {0.0, 0.25, 0.333, 1.0})
    {
        HostSets(cGainID, p);
        // For example, 0.333 rounds to frame 33 and 0.25 to frame 25.
        EXPECT_EQ(KnobFrameOnScreen(), static_cast<int>(std::lround(p * 100))) << p;
        // The text keeps two decimals, so 0.333 shows as "0.33".
        EXPECT_EQ(mText->getText(), juce::String(p, 2)) << p;
    }
}

TEST_F(SkinEditorInProcess, OptionClickSetsTheDefaultAndTheDragAfterItChangesNothing)
{
    PushAll();
    // Starting at 0.8 makes the return to the default value 0.5 visible.
    HostSets(cGainID, 0.8);
    mHost.Calls().Clear();
    // With alt held, the press sets the default; the 30-pixel drag after it must add nothing to
    // that value.
    DragKnob(*mKnob, 30, juce::ModifierKeys(juce::ModifierKeys::altModifier));
    const std::vector<std::string> calls = HostCallsFor(cGainID);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "PostTouchRequest");
    EXPECT_EQ(calls.back(), "PostReleaseRequest");
    Deliver();
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 0.5);
}

TEST_F(SkinEditorInProcess, AViewContainerThatTakesThePressLeavesTheKnobIdle)
{
    PushAll();
    FakeViewContainer container;
    container.mTakesMouse = true;
    mView->SetViewContainer(&container);
    mHost.Calls().Clear();
    DragKnob(*mKnob, 30);
    EXPECT_TRUE(HostCallsFor(cGainID).empty());
    ASSERT_FALSE(container.mEvents.empty());
    // The container records the press as "down", the control name and a value of 0.
    EXPECT_EQ(container.mEvents.front(), "down Gain 0");
    mView->SetViewContainer(nullptr);
}

TEST_F(SkinEditorInProcess, ModifiersComeFromTheHostWhenItGivesThem)
{
    using juce::ModifierKeys;
    const ModifierKeys ctrl(ModifierKeys::ctrlModifier);
    // Without a container, ctrl maps to 8 and alt with the right button maps to 20.
    EXPECT_EQ(mView->getJEXModifiers(ctrl), 8u);
    EXPECT_EQ(
        mView->getJEXModifiers(ModifierKeys(ModifierKeys::altModifier | ModifierKeys::rightButtonModifier)),
        20u);
    FakeViewContainer container;
    mView->SetViewContainer(&container);
    // The container's default modifier answer is not success, so the view keeps the keyboard
    // mapping.
    EXPECT_EQ(mView->getJEXModifiers(ctrl), 8u); // the host does not answer
    container.mModifiersAnswer = QVR_SUCCESS;
    container.mModifiers = 2;
    EXPECT_EQ(mView->getJEXModifiers(ctrl), 2u);
    // With the host answering 2, the right button gives 18: the button's 16 is kept, while the
    // keyboard bits come from the host.
    EXPECT_EQ(mView->getJEXModifiers(ModifierKeys(ModifierKeys::rightButtonModifier)), 18u);
    mView->SetViewContainer(nullptr);
}

TEST_F(SkinEditorInProcess, TypedWritesAndStepsFollowTheParametersTypes)
{
    // Writes are delivered at once, so each read sees the new value without a call to Deliver().
    mHost.Automation().SetImmediateDelivery(true);
    EXPECT_TRUE(mView->setDoubleValue(cGainID, 0.25)); // the float fallback
    EXPECT_NEAR(Normalized(cGainID), 0.25, 1e-6);
    // Show is a bool, so a double write fails; Gain refuses an int write, and an unknown id
    // refuses a bool write.
    EXPECT_FALSE(mView->setDoubleValue(cShowID, 1.0));
    EXPECT_FALSE(mView->setIntValue(cGainID, 1));
    EXPECT_FALSE(mView->setBoolValue("Missing", true));
    EXPECT_TRUE(mView->setBoolValue(cShowID, true));
    bool on = false;
    EXPECT_TRUE(mView->getBoolValue(cShowID, on));
    EXPECT_TRUE(on);
    // Stepping past either end keeps the value at that end and still returns true.
    EXPECT_TRUE(mView->incValue(cShowID)); // already at the last step
    EXPECT_TRUE(mView->getBoolValue(cShowID, on) && on);
    EXPECT_TRUE(mView->decValue(cShowID));
    EXPECT_TRUE(mView->getBoolValue(cShowID, on) && !on);
    EXPECT_TRUE(mView->decValue(cShowID)); // already at step 0
    EXPECT_TRUE(mView->getBoolValue(cShowID, on) && !on);
    EXPECT_FALSE(mView->incValue(""));
    double normalized = -1.0;
    // An unknown id leaves the output untouched, still -1.
    mView->getNormalizeValue("Missing", normalized);
    EXPECT_EQ(normalized, -1.0);
    mView->setStringValue(cGainID, "0.75");
    EXPECT_NEAR(Normalized(cGainID), 0.75, 1e-6);
    // The default is 0.5, and the call returns false for an unknown id.
    EXPECT_TRUE(mView->setDefaultValue(juce::String(cGainID)));
    EXPECT_NEAR(Normalized(cGainID), 0.5, 1e-6);
    EXPECT_FALSE(mView->setDefaultValue(juce::String("Missing")));
}

struct StemCase
{
    const char* name;
    QVR_EStemFormat input;
    QVR_EStemFormat output;
    bool answers;
    JEX_EStemFormat expectedIn;
    JEX_EStemFormat expectedOut;
    friend void PrintTo(const StemCase& c, std::ostream* out) { *out << c.name; }
};

class SkinEditorStems : public SkinEditorInProcess, public ::testing::WithParamInterface<StemCase>
{
};

TEST_P(SkinEditorStems, MapTheHostsCodes)
{
    const StemCase& c = GetParam();
    mHost.Controller().SetStemFormats(c.input, c.output);
    // When the controller should fail, every host call is forced to return unimplemented.
    if (!c.answers)
        mHost.Calls().SetForcedResult(QVR_ERROR_UNIMPLEMENTED);
    // Both outputs start at 7_1_DTS, so a failing call shows that it leaves them untouched.
    JEX_EStemFormat in = eStemFormat_7_1_DTS, out = eStemFormat_7_1_DTS;
    EXPECT_EQ(mView->getStemFormats(&in, &out), c.answers);
    EXPECT_EQ(in, c.expectedIn);
    EXPECT_EQ(out, c.expectedOut);
    // Clears the forced result so that later host calls in the test answer normally.
    mHost.Calls().SetForcedResult(std::nullopt);
}

// The mono and stereo codes map to their own formats, the codes 0x10003 and 7 both map to None,
// and a failing controller returns false and leaves the starting values.
INSTANTIATE_TEST_SUITE_P(
    ContentView, SkinEditorStems,
    ::testing::Values(StemCase{"MonoStereo", QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo, true,
                               eStemFormat_Mono, eStemFormat_Stereo},
                      StemCase{"UnknownCodes", static_cast<QVR_EStemFormat>(0x10003),
                               static_cast<QVR_EStemFormat>(7), true, eStemFormat_None, eStemFormat_None},
                      StemCase{"FailingController", QVR_eStemFormat_Mono, QVR_eStemFormat_Mono, false,
                               eStemFormat_7_1_DTS, eStemFormat_7_1_DTS}),
    [](const auto& info) { return std::string(info.param.name); });

namespace
{
/** Records the meter values it is given. */
class MeterControl final : public TestControl
{
  public:
    void updateMeter(const juce::String& id, float level, float, bool clipped) override
    {
        // std::to_string prints six decimals, and the empty id leaves a leading space, as in "
        // 0.500000".
        mUpdates.push_back(id.toStdString() + " " + std::to_string(level) + (clipped ? " clipped" : ""));
    }
    std::vector<std::string> mUpdates;
};
} // namespace

TEST_F(SkinEditorInProcess, EachHostMeterIsReadOncePerWakeupForAllItsControls)
{
    mHost.Controller().SetMeterCount(1);
    mHost.Controller().SetMeterValue(0, 0.5f);
    MeterControl a, b, refused;
    juce::String first; // key 0: the stand-in host's meter 0
    juce::String shortID = "ab";
    mView->registerMeter(&a, first);
    mView->registerMeter(&b, first);
    // "ab" is a short key that the view refuses when it reads meters.
    mView->registerMeter(&refused, shortID);
    mHost.Calls().Clear();
    // One wakeup reads key 0 once and gives that value to both a and b.
    mView->timerWakeup();
    // Key 0 once, the refused key once, and the layout's own meter once.
    EXPECT_EQ(mHost.Calls().Count("GetCurrentMeterValue"), 3u);
    EXPECT_EQ(a.mUpdates, (std::vector<std::string>{" 0.500000"}));
    EXPECT_EQ(b.mUpdates, a.mUpdates);
    // The refused key is read, but it sends nothing to its control.
    EXPECT_TRUE(refused.mUpdates.empty());

    mView->unregisterMeter(&b, first);
    mView->clearAllMeters();
    // Clearing resets the clip state once per read key, matching the three reads of the wakeup.
    EXPECT_EQ(mHost.Calls().Count("ClearMeterClipped"), 3u);
    mView->timerWakeup();
    // After b is unregistered, only a receives the second update.
    EXPECT_EQ(a.mUpdates.size(), 2u);
    EXPECT_EQ(b.mUpdates.size(), 1u);
    mView->unregisterMeter(&a, first);
    mView->unregisterMeter(&refused, shortID);
}

TEST_F(SkinEditorInProcess, HighlightsReachTheControlsOfTheirParameterAndAreCleared)
{
    // Knob and text are both bound to Gain, so both are lit; the zone is not bound to Gain.
    EXPECT_EQ(mEditor->SetControlHighlightInfo(cGainID, 1, QVR_eHighlightColor_Blue), QVR_SUCCESS);
    EXPECT_TRUE(mKnob->highlightOn);
    EXPECT_TRUE(mText->highlightOn);
    EXPECT_EQ(mKnob->highlightColour, eHighlightColor_Blue);
    EXPECT_FALSE(mZone->highlightOn);
    // A highlight for an unknown parameter changes no control's colour.
    mEditor->SetControlHighlightInfo("Nobody", 1, QVR_eHighlightColor_Red);
    EXPECT_EQ(mKnob->highlightColour, eHighlightColor_Blue);
    mView->clearControlHighlightInfo();
    EXPECT_FALSE(mKnob->highlightOn);
    // After clearing, the highlight is off and the stored colour is red.
    EXPECT_EQ(mKnob->highlightColour, eHighlightColor_Red);
}

// "Show" is bound by no control; the zone's condition follows it all the same.
TEST_F(SkinEditorInProcess, DisplayConditionsFollowRealParameterUpdates)
{
    PushAll();
    // Show starts at 0, so the zone is hidden.
    EXPECT_FALSE(mZone->isVisible());
    HostSets(cShowID, 1.0);
    EXPECT_TRUE(mZone->isVisible());
    // A pixel inside the zone shows the zone colour while the zone is visible and the background
    // colour while it is hidden.
    EXPECT_EQ(Rgb(Snapshot(), cZoneX + 5, cZoneY + 5), cZoneColour);
    HostSets(cShowID, 0.0);
    EXPECT_FALSE(mZone->isVisible());
    EXPECT_EQ(Rgb(Snapshot(), cZoneX + 5, cZoneY + 5), cBackground);
}

TEST_F(SkinEditorInProcess, TheLayoutSetsTheViewsSizeAndBindsBothGainControls)
{
    EXPECT_EQ(mView->getWidth(), cWidth);
    EXPECT_EQ(mView->getHeight(), cHeight);
    // Gain is bound by the knob and the text; Show is bound by no control.
    EXPECT_EQ(mView->countParameterViews(cGainID), 2);
    EXPECT_EQ(mView->countParameterViews(cShowID), 0);
    EXPECT_EQ(mKnob->mKnobImages.size(), cFrames);
}

TEST_F(SkinEditorInProcess, AControlsDestructionUnbindsIt)
{
    mView->removeChildComponent(mText);
    delete mText;
    // The destructor of the deleted text unbinds it, so one view remains and PushAll must not
    // reach the deleted control.
    EXPECT_EQ(mView->countParameterViews(cGainID), 1);
    PushAll();
}

TEST_F(SkinEditorInProcess, AStereoControlBindsOnlyWhereTheHostsFormatFits)
{
    mHost.Controller().SetStemFormats(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
    const auto e = juce::parseXML("<root><view type=\"StaticText\" id=\"s\"><stem_format input=\"Stereo\"/>"
                                  "<parameter id=\"Gain\"/></view></root>");
    juce::String none;
    auto* text = JEX_XML_ObjectList::findObjectByName("StaticText")->create(none);
    mView->addAndMakeVisible(text);
    text->setName("s");
    dynamic_cast<JEX_Base*>(text)->setContext(mView);
    dynamic_cast<JEX_Base*>(text)->readBaseAttributes(e->getChildElement(0));
    // With mono input, the control that needs stereo input does not bind, so the count stays at 2.
    EXPECT_EQ(mView->countParameterViews(cGainID), 2);
    // With the input code set to 0, reading the same attributes again binds the control, and the
    // count rises to 3.
    mHost.Controller().SetStemFormats(static_cast<QVR_EStemFormat>(0), QVR_eStemFormat_Mono);
    dynamic_cast<JEX_Base*>(text)->readBaseAttributes(e->getChildElement(0));
    EXPECT_EQ(mView->countParameterViews(cGainID), 3);
}

// A layout a condition applies again on every update of its parameter binds its control once and adds the
// lists it holds once, however often it is applied.
TEST_F(SkinEditorInProcess, ALayoutAppliedAgainBindsAndAddsListsOnce)
{
    const auto e =
        juce::parseXML("<root><view type=\"StaticText\" id=\"s\">"
                       "<layout_if parameter=\"Show\" operator=\"=\" value=\"0\"><parameter id=\"Gain\"/>"
                       "<layout_if><show_if parameter=\"Fold\" operator=\"=\" value=\"0\"/></layout_if>"
                       "</layout_if></view></root>");
    juce::String none;
    auto* text = JEX_XML_ObjectList::findObjectByName("StaticText")->create(none);
    mView->addAndMakeVisible(text);
    text->setName("s");
    auto* base = dynamic_cast<JEX_Base*>(text);
    base->setContext(mView);
    base->readBaseAttributes(e->getChildElement(0));
    // The first read leaves one display condition and binds nothing new.
    ASSERT_EQ(base->mDisplayConditions.size(), 1u);
    EXPECT_EQ(mView->countParameterViews(cGainID), 2);
    for (int update = 1; update <= 4; ++update)
    {
        // Each update applies the layout_if again; the first binds the text and adds the nested
        // condition.
        mEditor->ParameterUpdated(cShowID);
        // The counts stay at 3 and 2 through four updates, so applying the layout again adds no
        // duplicate binding or condition.
        EXPECT_EQ(mView->countParameterViews(cGainID), 3) << update;
        EXPECT_EQ(base->mDisplayConditions.size(), 2u) << update;
    }
}

TEST_F(SkinEditorInProcess, ATypedTextIsParsedAndARefusedOneRestoredFromTheParameter)
{
    PushAll();
    mHost.Automation().SetImmediateDelivery(true);
    // setText sends no notification, so labelTextChanged is called directly.
    mText->setText("0.3", juce::dontSendNotification);
    mView->labelTextChanged(mText);
    EXPECT_NEAR(Normalized(cGainID), 0.3, 1e-6);
    // The parsed 0.3 is written back and shown as "0.30".
    EXPECT_EQ(mText->getText(), "0.30");
    mText->setText("loud", juce::dontSendNotification);
    mView->labelTextChanged(mText);
    // "loud" does not parse, so the text is restored from the parameter.
    EXPECT_EQ(mText->getText(), "0.30");
}

TEST_F(SkinEditorInProcess, SizeRequestsGoToTheHostHeightFirst)
{
    // Without a container there is no host to ask, so the resize fails.
    EXPECT_FALSE(mView->dynamicResize(300, 200));
    FakeViewContainer container;
    mView->SetViewContainer(&container);
    EXPECT_TRUE(mView->dynamicResize(300, 200));
    ASSERT_EQ(container.mSizes.size(), 1u);
    // The request carries the height 200 as v and the width 300 as h.
    EXPECT_EQ(container.mSizes[0].v, 200.0f);
    EXPECT_EQ(container.mSizes[0].h, 300.0f);
    container.mSizeAnswer = QVR_ERROR_INVALID_VIEW_SIZE;
    // A container that refuses the size makes the resize fail.
    EXPECT_FALSE(mView->dynamicResize(300, 200));
    mView->SetViewContainer(nullptr);
    double rate = 0.0;
    mHost.Controller().SetSampleRate(96000.0f);
    EXPECT_TRUE(mView->getSampleRate(&rate));
    EXPECT_EQ(rate, 96000.0);
}
