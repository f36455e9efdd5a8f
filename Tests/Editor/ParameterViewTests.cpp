// Parameter views and the controls they drive, in process with the skinned test editor's real parameter
// object on the stand-in host: the generic view and product view managers, the edit text's typed values,
// the folding panel whose resizes reach the stand-in host's own window, tabs driven by bool and integer
// parameters, a view's listener hearing the nested controls, sliders with bad ranges, and radio groups
// shared by two editors.
#include "EditorTestSupport.h"
#include "SkinFixture.h"
#include "QVRHost_HostViewContainer.h"
#include "QVRHost_HostObject.h"
#include "QVR_CHostServices.h"
#include "JEX_Button.h"
#include "JEX_EditText.h"
#include "JEX_ParameterView.h"
#include "JEX_Reveal.h"
#include "JEX_Slider.h"
#include "JEX_Tab.h"
#include "JEX_XML.h"
#include "QVR_IParameter.h"
#include "QVRHost_XWindow.h"

#include <algorithm>
#include <cmath>

using namespace JEXTest;
using namespace SkinEditor;

namespace
{
/** The size the X server gives a window (defined at the end: Xlib's macros clash with JUCE's names). */
juce::Point<int> XWindowSize(unsigned long window);

/** Reads one layout element into the view and runs its postCreate, as the layout reader does. */
template <class T> T* Add(JEX_ContentView& view, const juce::String& xml)
{
    const auto element = JEX_XML::parse(xml);
    if (element == nullptr)
        return nullptr;
    JEX_XML::readComponent(&view, element.get(), &view);
    juce::Component* control = JEX_Utils::findChild(&view, element->getStringAttribute("id"));
    if (control != nullptr)
        JEX_XML::postCreate(control);
    return dynamic_cast<T*>(control);
}

juce::MouseEvent At(juce::Component& c, juce::Point<int> p)
{
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p.toFloat(),
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &c, &c, juce::Time(1000000), p.toFloat(), juce::Time(1000000), 1,
                            false);
}

void Click(juce::Component& c)
{
    c.mouseDown(At(c, {2, 2}));
    c.mouseUp(At(c, {2, 2}));
}

/** A control of no framework kind: records the typed values its generic view hands it. */
class ValueControl : public JEX_Base_Template<juce::Component>
{
  public:
    static constexpr const char* cViewType = "ValueControl";
    virtual const char* getViewType() { return cViewType; }
    virtual void init(juce::String&) {}
    bool setBoolValue(const juce::String& id, bool v) override
    {
        return Record("bool", id, juce::String(int(v)));
    }
    bool setIntValue(const juce::String& id, int v) override { return Record("int", id, juce::String(v)); }
    bool setDoubleValue(const juce::String& id, double v) override
    {
        return Record("double", id, juce::String(v, 2));
    }
    bool setStringValue(const juce::String& id, const juce::String& text) override
    {
        return Record("string", id, text);
    }
    bool Record(const char* what, const juce::String& id, const juce::String& value)
    {
        mCalls.push_back(std::string(what) + " " + id.toStdString() + " " + value.toStdString());
        return mTakes;
    }

    std::vector<std::string> mCalls;
    bool mTakes = true;
};

/** A product's control type, served by view managers. */
class ProductControl final : public ValueControl
{
  public:
    static constexpr const char* cViewType = "ProductControl";
    const char* getViewType() override { return cViewType; }
};

/** A product's view: tells which manager made it. */
class ProductView final : public JEX_ParameterView
{
  public:
    ProductView(juce::Component* control, std::string tag) : mControl(control), mTag(std::move(tag)) {}
    void updateParameter(QVR_IParameter* parameter) override
    {
        dynamic_cast<ValueControl*>(mControl)->mCalls.push_back(mTag + " " + parameter->Identifier());
    }
    juce::Component* getComponent() const override { return mControl; }

  private:
    juce::Component* mControl;
    std::string mTag;
};

class ProductManager final : public JEX_View_Mgr
{
  public:
    ProductManager(const char* type, std::string tag) : mType(type), mTag(std::move(tag)) {}
    const char* getViewType() override { return mType; }
    JEX_ParameterView* createParameterView(juce::Component* control) override
    {
        return new ProductView(control, mTag);
    }

  private:
    const char* mType;
    std::string mTag;
};

juce::String Bound(const char* type, const char* id, const char* parameter, const char* inner = "")
{
    return juce::String("<view type=\"") + type + "\" id=\"" + id +
           "\"><bounds x=\"120\" y=\"135\" width=\"60\" height=\"16\"/><parameter id=\"" + parameter +
           "\"/>" + inner + "</view>";
}

class ParameterViews : public SkinEditorInProcess
{
  protected:
    void SetUp() override
    {
        JEX_XML_ObjectList::addObject(new JEX_XML_Register<ValueControl>);
        JEX_XML_ObjectList::addObject(new JEX_XML_Register<ProductControl>);
        SkinEditorInProcess::SetUp();
    }

    // The product owns its managers; they outlive the view here.
    ProductManager mOther{"SomethingElse", "other"};
    ProductManager mFirst{ProductControl::cViewType, "first"};
    ProductManager mSecond{ProductControl::cViewType, "second"};
};
} // namespace

struct GenericCase
{
    const char* name;
    const char* parameter;
    double normalized;
    bool takes;
    std::vector<std::string> calls;
    friend void PrintTo(const GenericCase& c, std::ostream* out) { *out << c.name; }
};

class GenericViews : public ParameterViews, public ::testing::WithParamInterface<GenericCase>
{
};

// A control of no known kind gets the parameter through the typed setter of the parameter's type, and its
// value text when it does not take that.
TEST_P(GenericViews, HandTheParametersTypedValueAndTheTextWhenRefused)
{
    const GenericCase& c = GetParam();
    auto* control = Add<ValueControl>(*mView, Bound(ValueControl::cViewType, "generic", c.parameter));
    ASSERT_NE(control, nullptr);
    control->mTakes = c.takes;
    HostSets(c.parameter, c.normalized);
    EXPECT_EQ(control->mCalls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    ContentView, GenericViews,
    ::testing::Values(GenericCase{"Bool", cShowID, 1.0, true, {"bool Show 1"}},
                      GenericCase{"Int", cModeID, 3.0 / 11.0, true, {"int Mode 3"}},
                      GenericCase{"Float", cGainID, 0.25, true, {"double Gain 0.25"}},
                      GenericCase{
                          "RefusedFloat", cGainID, 0.25, false, {"double Gain 0.25", "string Gain 0.25"}},
                      GenericCase{"RefusedBool", cShowID, 1.0, false, {"bool Show 1", "string Show On"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first manager of the control's type makes its view; a type without manager gets the generic view, and
// both stay bound beside the layout's own controls.
TEST_F(ParameterViews, TheFirstManagerOfAControlsTypeMakesItsView)
{
    mView->addExtraViewMgr(&mOther);
    mView->addExtraViewMgr(&mFirst);
    mView->addExtraViewMgr(&mSecond);
    auto* product = Add<ProductControl>(*mView, Bound(ProductControl::cViewType, "product", cGainID));
    auto* plain = Add<ValueControl>(*mView, Bound(ValueControl::cViewType, "plain", cGainID));
    ASSERT_TRUE(product && plain);
    EXPECT_EQ(mView->countParameterViews(cGainID), 4);
    HostSets(cGainID, 0.75);
    EXPECT_EQ(product->mCalls, (std::vector<std::string>{"first Gain"}));
    EXPECT_EQ(plain->mCalls, (std::vector<std::string>{"double Gain 0.75"}));
    EXPECT_EQ(mText->getText(), "0.75");
}

// A toggle tab follows a bool parameter, tabs of a group follow an integer one; a click writes the parameter
// and the display view changes only when the host delivers the value.
TEST_F(ParameterViews, TabsShowTheirViewsAsTheirParametersSay)
{
    for (const char* view : {"shown", "three", "seven"})
        Add<JEX_View>(*mView, juce::String("<view type=\"View\" id=\"") + view + "\"/>");
    auto* toggle =
        Add<JEX_Tab>(*mView, Bound("Tab", "toggleTab", cShowID, "<tab_view id=\"shown\" type=\"toggle\"/>"));
    auto* three =
        Add<JEX_Tab>(*mView, Bound("Tab", "threeTab", cModeID,
                                   "<tab_view id=\"three\" type=\"tab\"/><group id=\"modes\" value=\"3\"/>"));
    auto* seven =
        Add<JEX_Tab>(*mView, Bound("Tab", "sevenTab", cModeID,
                                   "<tab_view id=\"seven\" type=\"tab\"/><group id=\"modes\" value=\"7\"/>"));
    ASSERT_TRUE(toggle && three && seven);
    const auto shown = [&](const char* name) { return JEX_Utils::findChild(mView, name)->isVisible(); };
    PushAll();
    EXPECT_FALSE(shown("shown"));
    EXPECT_TRUE(shown("three")); // the group's first tab, Mode 0 selects none

    HostSets(cShowID, 1.0);
    EXPECT_TRUE(shown("shown"));
    HostSets(cModeID, 7.0 / 11.0);
    EXPECT_TRUE(shown("seven"));
    EXPECT_FALSE(shown("three"));
    HostSets(cModeID, 5.0 / 11.0); // no tab of that value
    EXPECT_TRUE(shown("seven"));

    Click(*toggle);
    Click(*three);
    EXPECT_TRUE(shown("shown"));
    EXPECT_TRUE(shown("seven"));
    Deliver();
    EXPECT_FALSE(shown("shown"));
    EXPECT_TRUE(shown("three"));
    EXPECT_FALSE(shown("seven"));
    EXPECT_DOUBLE_EQ(Normalized(cShowID), 0.0);
    EXPECT_NEAR(Normalized(cModeID), 3.0 / 11.0, 1e-9);
}

// Faulty ranges reach the host as nothing but finite values.
TEST_F(ParameterViews, ASliderWithARangeALayoutGetsWrongSendsTheHostOnlyFiniteValues)
{
    PushAll();
    int made = 0;
    for (const char* range :
         {"<range min=\"5\"/>", "<range min=\"5\" max=\"5\"/>", "<range min=\"7\" max=\"2\"/>",
          "<range min=\"0\" max=\"nan\"/>", "<range min=\"0\" max=\"inf\"/>",
          "<range min=\"-inf\" max=\"0\"/>", "<range min=\"0\" max=\"1\" interval=\"-1\"/>"})
    {
        const juce::String id = "slider" + juce::String(made++);
        auto* slider =
            Add<JEX_Slider>(*mView, "<view type=\"Slider\" id=\"" + id +
                                        "\"><bounds x=\"0\" y=\"0\" width=\"115\" height=\"20\"/>" + range +
                                        "<wholehandle value=\"1\"/><parameter id=\"Gain\"/></view>");
        ASSERT_NE(slider, nullptr) << range;
        mHost.Calls().Clear();
        slider->mouseDown(At(*slider, {10, 10}));
        slider->mouseDrag(At(*slider, {40, 10}));
        slider->mouseDrag(At(*slider, {200, 10}));
        slider->mouseUp(At(*slider, {200, 10}));
        Deliver();
        const std::vector<std::string>& calls = mHost.Calls().Calls();
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [](const std::string& call)
                                { return call.rfind("PostSetValueRequest(Gain", 0) == 0; }))
            << range;
        for (const std::string& call : calls)
        {
            EXPECT_EQ(call.find("nan"), std::string::npos) << range << ": " << call;
            EXPECT_EQ(call.find("inf"), std::string::npos) << range << ": " << call;
        }
        EXPECT_TRUE(std::isfinite(Normalized(cGainID))) << range;
    }
}

// Radio group identifiers are process-wide: the same name in two open editors gives one identifier, and it
// stays while an editor remains open.
TEST_F(ParameterViews, TwoEditorsOpenAtOnceShareARadioGroupsIdentifier)
{
    const juce::String radio =
        "<view type=\"Button\" id=\"radio\"><group id=\"shared radio\" value=\"1\"/></view>";
    auto* first = Add<JEX_Button>(*mView, radio);
    ASSERT_NE(first, nullptr);
    // Another editor of the process reads a radio group of its own first, then the shared one.
    const auto other = [&]
    {
        CSkinEditor* editor = new CSkinEditor;
        editor->AddRef();
        int id = -1;
        if (editor->Initialize(&mEditorHost) == QVR_SUCCESS)
            if (auto* view = dynamic_cast<JEX_ContentView*>(editor->GetRootView()))
            {
                Add<JEX_Button>(*view, "<view type=\"Button\" id=\"x\"><group id=\"own radio\"/></view>");
                if (auto* button = Add<JEX_Button>(*view, radio))
                    id = button->getRadioGroupId();
            }
        editor->Uninitialize();
        editor->Release();
        return id;
    };
    EXPECT_EQ(other(), first->getRadioGroupId());
    EXPECT_EQ(other(), first->getRadioGroupId());
    EXPECT_NE(first->getRadioGroupId(), 0);
}

namespace
{
/** The editor in process, attached to a window of the stand-in host's own view container. */
class ParameterViewsInWindow : public ParameterViews
{
  protected:
    void SetUp() override
    {
        if (!QVRHost::IsXDisplayAvailable())
            GTEST_SKIP() << "no X display";
        ASSERT_NO_FATAL_FAILURE(ParameterViews::SetUp());
        std::string error;
        mContainer = QVRHost::HostViewContainer::OpenWindow(cWidth, cHeight, &error);
        ASSERT_NE(mContainer, nullptr) << error;
        ASSERT_EQ(mEditor->SetViewContainer(mContainer.get()), QVR_SUCCESS);
        ASSERT_NE(mView->getPeer(), nullptr);
        PushAll();
    }
    void TearDown() override
    {
        if (mContainer)
            mEditor->SetViewContainer(nullptr);
        ParameterViews::TearDown();
        mContainer.reset();
    }
    /** The window's size as the X server has it. */
    juce::Point<int> WindowSize() const
    {
        mContainer->Window()->Sync();
        return XWindowSize(mContainer->Window()->GetId());
    }
    template <class T> T* Find(const char* name)
    {
        return dynamic_cast<T*>(JEX_Utils::findChild(mView, name));
    }
    /** Detaches the editor, makes the view 8192 x 8192 and adds four views that take that size through a
        display condition when "Show" is `show`. */
    void DetachWithFullSizeLayers(int show)
    {
        ASSERT_EQ(mEditor->SetViewContainer(nullptr), QVR_SUCCESS);
        mView->setSize(8192, 8192);
        for (const char* id : {"l0", "l1", "l2", "l3"})
            ASSERT_NE(
                Add<JEX_View>(*mView, juce::String("<view type=\"View\" id=\"") + id +
                                          "\"><layout_if parameter=\"Show\" operator=\"=\" value=\"" +
                                          juce::String(show) +
                                          "\"><bounds width=\"8192\" height=\"8192\"/></layout_if></view>"),
                nullptr);
    }

    std::unique_ptr<QVRHost::HostViewContainer> mContainer;
};
} // namespace

// The folding panel of the layout is bound to "Fold": a click on its button asks the host, and when the value
// comes back the panel closes, what lies below moves up, the column and the view shrink, and the host's
// window shrinks by the same 20 pixels; a second click opens it again.
TEST_F(ParameterViewsInWindow, AFoldResizesTheHostsWindowWhenItsParameterComesBack)
{
    auto* fold = Find<JEX_Reveal>("fold");
    auto* button = Find<JEX_Button>("foldButton");
    auto* below = Find<JEX_View>("foldBelow");
    auto* column = Find<JEX_View>("column");
    ASSERT_TRUE(fold && button && below && column);
    ASSERT_EQ(WindowSize(), juce::Point<int>(cWidth, cHeight));
    const int dy = cFoldHeight - cFoldClosedHeight;

    Click(*button);
    EXPECT_EQ(fold->getHeight(), cFoldHeight); // requested, not yet delivered
    Deliver();
    EXPECT_NEAR(Normalized(cFoldID), 1.0, 1e-9);
    EXPECT_EQ(fold->getHeight(), cFoldClosedHeight);
    EXPECT_EQ(below->getY(), cFoldClosedHeight);
    EXPECT_EQ(column->getHeight(), 50 - dy);
    EXPECT_EQ(mView->getHeight(), cHeight - dy);
    EXPECT_EQ(WindowSize(), juce::Point<int>(cWidth, cHeight - dy));
    EXPECT_TRUE(button->getToggleState());
    EXPECT_EQ(Rgb(Snapshot(), cColumnX + 20, cColumnY + cFoldClosedHeight + 5), cFoldBelowColour);

    Click(*button);
    Deliver();
    EXPECT_NEAR(Normalized(cFoldID), 0.0, 1e-9);
    EXPECT_EQ(fold->getHeight(), cFoldHeight);
    EXPECT_EQ(below->getY(), cFoldHeight);
    EXPECT_EQ(mView->getHeight(), cHeight);
    EXPECT_EQ(WindowSize(), juce::Point<int>(cWidth, cHeight));
    EXPECT_FALSE(button->getToggleState());
}

// A face that the first push of the parameters makes cover more than four times 8192 x 8192 pixels (four
// views taking that size through a display condition, over a view of that size) is taken off the window
// before it paints, and refused from then on.
TEST_F(ParameterViewsInWindow, AFaceTheFirstPushMakesCoverTooMuchIsTakenOffAgain)
{
    ASSERT_NO_FATAL_FAILURE(DetachWithFullSizeLayers(0));
    QVR_Point size{0.0f, 0.0f};
    EXPECT_EQ(mEditor->GetViewSize(&size), QVR_SUCCESS);
    EXPECT_EQ(mEditor->SetViewContainer(mContainer.get()), QVR_ERROR_INVALID_PATH);
    EXPECT_EQ(mView->getPeer(), nullptr);
    EXPECT_EQ(mView->getWidth(), 8192);
    EXPECT_EQ(mEditor->GetViewSize(&size), QVR_ERROR_INVALID_PATH);
    EXPECT_EQ(mEditor->SetViewContainer(mContainer.get()), QVR_ERROR_INVALID_PATH);
}

// A face that a later update makes cover too much (the same four views, their layout applied when "Show"
// comes on) is hidden before it paints again, and its editor is refused from then on.
TEST_F(ParameterViewsInWindow, AFaceALaterUpdateMakesCoverTooMuchIsHidden)
{
    ASSERT_NO_FATAL_FAILURE(DetachWithFullSizeLayers(1));
    ASSERT_EQ(mEditor->SetViewContainer(mContainer.get()), QVR_SUCCESS);
    EXPECT_TRUE(mView->isVisible());
    HostSets(cShowID, 1.0);
    EXPECT_FALSE(mView->isVisible());
    QVR_Point size{0.0f, 0.0f};
    EXPECT_EQ(mEditor->GetViewSize(&size), QVR_ERROR_INVALID_PATH);
}

// A host that refuses the new size: every component stays where it was, and the parameter is written back to
// the open state the panel still shows.
TEST_F(ParameterViewsInWindow, ARefusedResizeRollsBackAndWritesTheStateBack)
{
    auto* fold = Find<JEX_Reveal>("fold");
    auto* button = Find<JEX_Button>("foldButton");
    auto* below = Find<JEX_View>("foldBelow");
    ASSERT_TRUE(fold && button && below);
    mContainer->RefuseSizeRequests(true);
    mHost.Calls().Clear();
    Click(*button);
    Deliver(); // "Fold" on arrives; the host refuses the size, and the view asks for "Fold" off
    Deliver();
    EXPECT_EQ(mContainer->SizeRequests().size(), 1u);
    std::vector<std::string> sets;
    for (const std::string& call : mHost.Calls().Calls())
        if (call.rfind("PostSetValueRequest(Fold", 0) == 0)
            sets.push_back(call);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_NE(sets[0], sets[1]);
    EXPECT_NEAR(Normalized(cFoldID), 0.0, 1e-9);
    EXPECT_EQ(fold->getHeight(), cFoldHeight);
    EXPECT_EQ(below->getY(), cFoldHeight);
    EXPECT_EQ(mView->getHeight(), cHeight);
    EXPECT_EQ(WindowSize(), juce::Point<int>(cWidth, cHeight));
    EXPECT_FALSE(button->getToggleState());
}

// A panel bound to "Show" that would grow from 10 to 8000 high over 150 layers of 240 x 8000 pixels, each
// clipped to it (288000000 pixels together, past 4 x 8192 x 8192 = 268435456), is refused as a host's refusal
// is, before the host is asked: the panel stays as it is, the parameter is written back, the refusal is
// traced once however often the button is clicked, and the face still works.
TEST_F(ParameterViewsInWindow, APanelThatWouldMakeTheViewsCoverTooMuchWritesItsStateBack)
{
    juce::String layers;
    for (int i = 0; i < 150; ++i)
        layers << "<view type=\"View\" id=\"layer" << i
               << "\"><bounds width=\"240\" height=\"8000\"/></view>";
    auto* panel = Add<JEX_Reveal>(
        *mView, "<view type=\"Reveal\" id=\"tall\"><bounds x=\"0\" y=\"150\" width=\"240\" height=\"10\"/>"
                "<reveal id=\"tallButton\" width=\"240\" height=\"8000\"/><parameter id=\"Show\"/>"
                "<view type=\"Button\" id=\"tallButton\"><bounds width=\"10\" height=\"10\"/>"
                "<toggles value=\"1\"/></view>" +
                    layers + "</view>");
    auto* button = Find<JEX_Button>("tallButton");
    auto* fold = Find<JEX_Reveal>("fold");
    auto* foldButton = Find<JEX_Button>("foldButton");
    ASSERT_TRUE(panel && button && fold && foldButton);
    QVRHost::HostObject* traces = QVRHost::HostObject::Create();
    QVR_CHostServices::Set(traces->Unknown());
    for (int click = 0; click < 2; ++click)
    {
        Click(*button);
        Deliver(); // "Show" on arrives; the panel stays as it is, and its view asks for "Show" off
        Deliver();
        EXPECT_NEAR(Normalized(cShowID), 0.0, 1e-9);
        EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 150, 240, 10));
        EXPECT_EQ(mView->getHeight(), cHeight);
        EXPECT_FALSE(button->getToggleState());
    }
    EXPECT_TRUE(mContainer->SizeRequests().empty());
    std::vector<std::string> lines;
    for (const QVRHost::TraceLine& line : traces->Log().TraceLines())
    {
        EXPECT_EQ(line.priority, 0x08000000);
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines,
              std::vector<std::string>{"editor reveal \"tall\" stays as it is: the editor's views would "
                                       "cover more than 268435456 pixels (four times 8192 x 8192)"});
    QVR_CHostServices::Set(nullptr);
    traces->Release();
    // The editor is not refused: the other panel still folds, and the host's window follows.
    QVR_Point size{0.0f, 0.0f};
    EXPECT_EQ(mEditor->GetViewSize(&size), QVR_SUCCESS);
    EXPECT_TRUE(mView->isVisible());
    Click(*foldButton);
    Deliver();
    EXPECT_EQ(fold->getHeight(), cFoldClosedHeight);
    EXPECT_EQ(WindowSize(), juce::Point<int>(cWidth, cHeight - (cFoldHeight - cFoldClosedHeight)));
}

// The road of a typed value: Return commits the text, the parameter asks the host, and the delivered value
// comes back as the parameter's own text; a text the parameter refuses is replaced by its text.
TEST_F(ParameterViewsInWindow, ATypedValueReachesTheParameterThroughTheHostAndARefusedOneIsRestored)
{
    auto* field = Add<JEX_EditText>(*mView, Bound("EditText", "field", cGainID));
    ASSERT_NE(field, nullptr);
    PushAll();
    ASSERT_EQ(field->getText(), "0.50");
    const auto type = [&](const char* text)
    {
        field->showEditor();
        juce::TextEditor* editor = field->getCurrentTextEditor();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        for (const char* p = text; *p != 0; ++p)
            editor->keyPressed(juce::KeyPress(*p, {}, static_cast<juce::juce_wchar>(*p)));
        ASSERT_EQ(editor->getText(), text);
        EXPECT_TRUE(editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey)));
        // The text editor reports Return through a message; the host's wake-ups run JUCE's messages.
        for (int wakeup = 0; wakeup < 100 && field->isBeingEdited(); ++wakeup)
            mEditor->TimerWakeup();
        EXPECT_FALSE(field->isBeingEdited());
    };

    mHost.Calls().Clear();
    type("0.3");
    EXPECT_EQ(HostCallsFor(cGainID),
              (std::vector<std::string>{"PostTouchRequest", "PostSetValueRequest", "PostReleaseRequest"}));
    EXPECT_DOUBLE_EQ(Normalized(cGainID), 0.5); // requested, not yet delivered
    Deliver();
    EXPECT_NEAR(Normalized(cGainID), 0.3, 1e-6);
    EXPECT_EQ(field->getText(), "0.30");
    EXPECT_EQ(mText->getText(), "0.30");

    mHost.Calls().Clear();
    type("loud");
    Deliver();
    EXPECT_TRUE(HostCallsFor(cGainID).empty());
    EXPECT_NEAR(Normalized(cGainID), 0.3, 1e-6);
    EXPECT_EQ(field->getText(), "0.30");
}

// A value delivered while the user types replaces the text and leaves the field editing, showing it.
TEST_F(ParameterViewsInWindow, AnEditTextBeingEditedReopensItsEditorWithTheDeliveredText)
{
    auto* field = Add<JEX_EditText>(*mView, Bound("EditText", "field", cGainID));
    ASSERT_NE(field, nullptr);
    PushAll();
    field->showEditor();
    ASSERT_NE(field->getCurrentTextEditor(), nullptr);
    field->getCurrentTextEditor()->setText("0.9", juce::dontSendNotification);
    HostSets(cGainID, 0.25);
    EXPECT_EQ(field->getText(), "0.25");
    ASSERT_TRUE(field->isBeingEdited());
    EXPECT_EQ(field->getCurrentTextEditor()->getText(), "0.25");
    field->hideEditor(true);
}

namespace
{
/** Records the mouse presses it hears: "down <component the event is for>". */
class Ear final : public juce::Component
{
  public:
    void mouseDown(const juce::MouseEvent& e) override { mHeard.push_back("down " + Name(e)); }
    void mouseUp(const juce::MouseEvent& e) override { mHeard.push_back("up " + Name(e)); }
    static std::string Name(const juce::MouseEvent& e)
    {
        return e.eventComponent != nullptr ? e.eventComponent->getName().toStdString() : "-";
    }
    std::vector<std::string> mHeard;
};
} // namespace

// JUCE routes a real press to the component under the pointer; the view's listener hears the presses on the
// view and on the controls nested in it, and nothing else.
TEST_F(ParameterViewsInWindow, AViewsListenerHearsItsNestedControls)
{
    Ear ear;
    ear.setName("ear");
    mView->addChildComponent(ear);
    auto* hot =
        Add<JEX_View>(*mView, "<view type=\"View\" id=\"hot\"><bounds x=\"120\" y=\"135\" width=\"60\" "
                              "height=\"20\"/><listener id=\"ear\"/><view type=\"StaticText\" id=\"inner\">"
                              "<bounds x=\"20\" y=\"5\" width=\"20\" height=\"10\"/></view></view>");
    ASSERT_NE(hot, nullptr);
    ASSERT_EQ(hot->getListener(), &ear);
    juce::ComponentPeer* peer = mView->getPeer();
    int64_t time = juce::Time::currentTimeMillis();
    const auto press = [&](int x, int y)
    {
        const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {float(x), float(y)}, {}, 0.0f,
                               0.0f, time += 10);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {float(x), float(y)}, left,
                               0.0f, 0.0f, time += 10);
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, {float(x), float(y)}, {}, 0.0f,
                               0.0f, time += 10);
    };
    press(145, 145); // inner
    press(125, 140); // the view itself
    press(30, 50);   // the knob, outside the view
    EXPECT_EQ(ear.mHeard, (std::vector<std::string>{"down inner", "up inner", "down hot", "up hot"}));
    mView->removeChildComponent(&ear);
}

#include <X11/Xlib.h>

namespace
{
juce::Point<int> XWindowSize(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return {};
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    XCloseDisplay(display);
    return {static_cast<int>(width), static_cast<int>(height)};
}
} // namespace
