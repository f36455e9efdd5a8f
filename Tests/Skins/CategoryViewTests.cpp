// The category views' tables: which layout each chooses for the model type and the host's channel formats,
// and which named controls each looks up per model type, on a tree of the framework's real controls.
#include "Delay_ViewComponent.h"
#include "GUI/Distortion_ViewComponent.h"
#include "Dorrick_ViewComponent.h"
#include "EditorTestSupport.h"
#include "JEX_Knob.h"
#include "JEX_Tab.h"
#include "JEX_Tab_Manager.h"
#include "JEX_Utils.h"
#include "JEX_Slider.h"
#include "JEX_View.h"
#include "JEX_XML_ObjectList.h"
#include "GUI/Modulation_ViewComponent.h"
#include "QVRRuntimeTypes.h"
#include "GUI/Reverb_ViewComponents.h"
#include "HidingEditText.h"
#include "JEX_EditText.h"
#include "JEX_ParameterView.h"
#include "JEX_StaticText.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"
#include "QVR_CString.h"
#include "QVR_CLinearTaperDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
constexpr uint32_t cMono = QVR_eStemFormat_Mono;
constexpr uint32_t cStereo = QVR_eStemFormat_Stereo;

TEST(CategoryViews, DelayLayoutByModelTypeAndChannelFormats)
{
    struct Case
    {
        int32_t model;
        uint32_t output, input;
        const char* file;
    };
    const Case cases[] = {
        {1, cMono, cMono, "OmdrelGUIMono.xml"},
        {1, cMono, cStereo, "OmdrelGUIMono.xml"}, // a mono output chooses the mono layout whatever the input
        {1, cStereo, cMono, ""},                  // the echo registers no mono-to-stereo configuration
        {1, cStereo, cStereo, "OmdrelGUIStereo.xml"},
        {1, 0, 0, "OmdrelGUIStereo.xml"}, // anything else: the stereo table
        {2, cMono, cMono, "SarnocGUIMono.xml"},
        {2, cStereo, cMono, ""},
        {2, cStereo, cStereo, "SarnocGUIStereo.xml"},
        {0, cMono, cMono, "SwellbyGUIMono.xml"},
        {0, cStereo, cMono, "SwellbyGUIMonoStereo.xml"},
        {0, cStereo, cStereo, "SwellbyGUIStereo.xml"},
        {3, cMono, cMono, ""},
        {-1, cMono, cMono, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Delay::Delay_ViewComponent::LayoutFile(c.model, c.output, c.input), c.file)
            << "model " << c.model << ", output " << c.output << ", input " << c.input;
}

TEST(CategoryViews, ModulationLayoutFollowsTheInput)
{
    struct Case
    {
        int32_t model;
        uint32_t input, output;
        const char* file;
    };
    const Case cases[] = {
        {5, cMono, cMono, "TornvelGUIMono.xml"},
        {5, cMono, cStereo, "TornvelGUIMonoStereo.xml"},
        {5, cStereo, cStereo, "TornvelGUIStereo.xml"},
        {5, cStereo, cMono,
         "TornvelGUIStereo.xml"},              // a stereo input chooses the stereo layout whatever the output
        {5, 0, cStereo, "TornvelGUIMono.xml"}, // any other input: the mono table
        {3, cMono, cStereo, ""},               // the photocell phaser has no mono-to-stereo layout
        {3, cStereo, cStereo, "UndalisGUIStereo.xml"},
        {0, cMono, cStereo, "VantorGUIMonoStereo.xml"},
        {4, cMono, cMono, "MorvexGUIMono.xml"},
        {2, cMono, cStereo, ""},
        {6, cMono, cMono, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Modulation::Modulation_ViewComponent::LayoutFile(c.model, c.input, c.output), c.file)
            << "model " << c.model << ", input " << c.input << ", output " << c.output;
}

TEST(CategoryViews, DistortionReverbAndCompressorLayouts)
{
    EXPECT_STREQ(Distortion::Distortion_ViewComponent::LayoutFile(0), "MorvainstGUI.xml");
    EXPECT_STREQ(Distortion::Distortion_ViewComponent::LayoutFile(4), "GorsewickGUI.xml");
    EXPECT_STREQ(Distortion::Distortion_ViewComponent::LayoutFile(5), "");
    EXPECT_STREQ(Reverb::Lumbrane_ViewComponent::LayoutFile(cStereo, cMono), "LumbraneMono_GUI.xml");
    EXPECT_STREQ(Reverb::Lumbrane_ViewComponent::LayoutFile(cMono, cStereo), "LumbraneMonoStereo_GUI.xml");
    EXPECT_STREQ(Reverb::Lumbrane_ViewComponent::LayoutFile(cStereo, cStereo), "LumbraneStereo_GUI.xml");
    EXPECT_STREQ(Reverb::Brettle_ViewComponent::LayoutFile(cStereo), "BrettleStereo_GUI.xml");
    EXPECT_STREQ(Reverb::Brettle_ViewComponent::LayoutFile(cMono), "BrettleMono_GUI.xml");
    EXPECT_STREQ(Dorrick::Dorrick_ViewComponent::csXmlGUIFile, "DorrickGUI.xml");
}

/** A view tree holding one real control of its table's class for every name of a table, nested one level. */
class FakeViewTree
{
  public:
    explicit FakeViewTree(const std::vector<Ferrow::SNamedControl>& controls)
    {
        JEX_XML_Register_Init();
        auto* group = new juce::Component("group");
        mRoot.addAndMakeVisible(group);
        for (const Ferrow::SNamedControl& entry : controls)
        {
            juce::Component* control = Make(entry.controlClass);
            control->setName(entry.name);
            group->addAndMakeVisible(control);
        }
    }
    ~FakeViewTree()
    {
        for (auto* child : mRoot.getChildren())
            child->deleteAllChildren();
        mRoot.deleteAllChildren();
    }
    juce::Component* Root() { return &mRoot; }
    /** Replaces the control of that name by one of another class. */
    void Swap(const char* name, Ferrow::EControlClass controlClass)
    {
        juce::Component* group = mRoot.getChildComponent(0);
        for (auto* child : group->getChildren())
            if (child->getName() == name)
            {
                group->removeChildComponent(child);
                delete child;
                break;
            }
        juce::Component* control = Make(controlClass);
        control->setName(name);
        group->addAndMakeVisible(control);
    }

  private:
    static juce::Component* Make(Ferrow::EControlClass controlClass)
    {
        switch (controlClass)
        {
        case Ferrow::EControlClass::Knob:
            return new JEX_Knob;
        case Ferrow::EControlClass::Slider:
            return new JEX_Slider;
        default:
            return new JEX_View;
        }
    }
    juce::Component mRoot;
};

class PairedLookups : public ::testing::Test
{
  protected:
    juce::ScopedJuceInitialiser_GUI mJuce;
};

TEST_F(PairedLookups, EachModelTypeFindsItsOwnKnobsAndSlidersAndEveryHotZone)
{
    struct Category
    {
        const char* name;
        const std::vector<const char*>& editTexts;
        const std::vector<Ferrow::SNamedControl>& controls;
        std::vector<int32_t> models;
    };
    // clang-format off
    const Category categories[] = {
        {"delay", Delay::Delay_ViewComponent::csEditTexts, Delay::Delay_ViewComponent::csControls, {0, 1, 2}},
        {"modulation", Modulation::Modulation_ViewComponent::csEditTexts, Modulation::Modulation_ViewComponent::csControls,
         {0, 1, 2, 3, 4, 5}},
        {"distortion", Distortion::Distortion_ViewComponent::csEditTexts,
         Distortion::Distortion_ViewComponent::csControls, {0, 1, 2, 3, 4, 5}},
        {"spring reverb", Reverb::Brettle_ViewComponent::csEditTexts, Reverb::Brettle_ViewComponent::csControls, {0}},
        {"compressor", Dorrick::Dorrick_ViewComponent::csEditTexts, Dorrick::Dorrick_ViewComponent::csControls, {0}},
        // clang-format on
    };
    for (const Category& category : categories)
        for (int32_t model : category.models)
        {
            FakeViewTree tree(category.controls);
            Ferrow::Ferrow_PairedControls paired;
            paired.find(tree.Root(), category.editTexts, category.controls, model);
            for (const Ferrow::SNamedControl& entry : category.controls)
            {
                const bool expected = (entry.modelTypes & (1u << model)) != 0;
                EXPECT_EQ(paired.found(entry.name) != nullptr, expected)
                    << category.name << " model " << model << ": " << entry.name;
            }
        }
    // The distortion's unlisted model types (above 4) look up no knobs; their hot zones still work.
    FakeViewTree tree(Distortion::Distortion_ViewComponent::csControls);
    Ferrow::Ferrow_PairedControls paired;
    paired.find(tree.Root(), {}, Distortion::Distortion_ViewComponent::csControls, 5);
    EXPECT_NE(paired.found("gainHotzone"), nullptr);
    EXPECT_EQ(paired.found("distKnob"), nullptr);
}

TEST_F(PairedLookups, AControlOfAnotherClassLeavesItsSlotEmpty)
{
    FakeViewTree tree(Delay::Delay_ViewComponent::csControls);
    tree.Swap("headTilt", Ferrow::EControlClass::Knob); // a slider slot filled by a knob
    tree.Swap("mixKnob", Ferrow::EControlClass::HotZone);
    Ferrow::Ferrow_PairedControls paired;
    paired.find(tree.Root(), Delay::Delay_ViewComponent::csEditTexts, Delay::Delay_ViewComponent::csControls,
                1);
    EXPECT_EQ(paired.found("headTilt"), nullptr);
    EXPECT_EQ(paired.found("mixKnob"), nullptr);
    EXPECT_NE(paired.found("sustKnob"), nullptr);
    EXPECT_NE(paired.found("wowFlutter"), nullptr);
    // Pressing a control whose edit text is missing shows nothing and changes nothing.
    paired.setRelatedEditTextVisible(paired.found("sustKnob"), true);
}
} // namespace

namespace
{
/** The delay view reading a layout with a tab group whose popup display view is open when the view goes: its
    destructor deletes the children first, then the content view its tab manager, which owns no view. Clean
   under AddressSanitizer. */
TEST_F(PairedLookups, AViewWithAnOpenTabDisplayIsDeletedChildrenFirst)
{
    JEXTest::ResourceTree tree;
    const auto tab = [](const char* id, const char* view, const char* type, const char* extra)
    {
        return juce::String("<view type=\"Tab\" id=\"") + id +
               "\"><bounds x=\"0\" y=\"0\" width=\"20\" height=\"10\"/>" + "<tab_view id=\"" + view +
               "\" type=\"" + type + "\"/>" + extra + "</view>";
    };
    // Stem codes the view cannot read (no controller) choose the stereo table.
    tree.Write(
        "OmdrelGUIStereo.xml",
        "<editor><bounds x=\"0\" y=\"0\" width=\"200\" height=\"120\"/>" +
            tab("t1", "inner", "tab", "<group id=\"g\" value=\"1\"/>") +
            tab("t2", "v2", "tab", "<group id=\"g\" value=\"2\"/>") + tab("p", "pop", "popup", "") +
            "<view type=\"View\" id=\"outer\"><bounds x=\"0\" y=\"50\" width=\"100\" height=\"50\"/>"
            "<view type=\"View\" id=\"inner\"/></view>"
            "<view type=\"View\" id=\"v2\"><bounds x=\"0\" y=\"50\" width=\"100\" height=\"50\"/></view>"
            "<view type=\"View\" id=\"pop\"><bounds x=\"0\" y=\"50\" width=\"100\" height=\"50\"/>"
            "<view type=\"Knob\" id=\"mixKnob\"/></view></editor>");
    auto* view = new Delay::Delay_ViewComponent(nullptr, Delay::eDelayModelType_Marrowbay);
    view->init();
    ASSERT_TRUE(view->isVisible());
    auto* popupTab = dynamic_cast<JEX_Tab*>(JEX_Utils::findChild(view, "p"));
    ASSERT_NE(popupTab, nullptr);
    popupTab->showTab(true);
    EXPECT_NE(view->getTabManager()->getOpenPopupView(), nullptr);
    EXPECT_NE(view->found("mixKnob"), nullptr);
    delete view;
}
} // namespace

namespace
{
/** Writes "47:53" where the host asks for a length-limited text, "46.50" as the whole string (as the rotary
    speaker's balance does). */
class ShortFormDisplay final : public QVR_CNumberDisplayDelegate<float, 2, 0>
{
  public:
    QVR_IDisplayDelegate<float>* Clone() const override { return new ShortFormDisplay(*this); }
    using QVR_CNumberDisplayDelegate<float, 2, 0>::ValueToString;
    bool ValueToString(float, int32_t, QVR_CString* text) const override
    {
        text->Set("47:53");
        return true;
    }
};
/** An edit text whose editor the test makes as the label would. */
struct OpenableEditText final : JEX_EditText
{
    using JEX_EditText::createEditorComponent;
};
} // namespace

// The value texts on a face are the ones the host shows (the length-limited string): the framework's static
// text and edit text and the family's self-hiding edit text alike.
TEST(ValueTexts, AreTheTextTheHostShows)
{
    juce::ScopedJuceInitialiser_GUI juce;
    QVR_CParameter<float> balance("Blnc", QVR_CString("Balance"), 46.5f,
                                  QVR_CLinearTaperDelegate<float, 0>(0.0f, 100.0f), ShortFormDisplay(), true);
    QVR_CString whole;
    ASSERT_TRUE(balance.GetValueString(&whole));
    ASSERT_STREQ(whole.CString(), "46.50");
    JEX_StaticText staticText;
    JEX_EditText editText;
    HidingEditText hidingText;
    JEX_ParameterView_StaticText(&staticText).updateParameter(&balance);
    JEX_ParameterView_EditText(&editText).updateParameter(&balance);
    HidingEditText_ParameterView(&hidingText).updateParameter(&balance);
    EXPECT_EQ(staticText.getText(), "47:53");
    EXPECT_EQ(editText.getText(), "47:53");
    EXPECT_EQ(hidingText.getText(), "47:53");
}

// The opened edit field is a white box: its text, and the pre-selected text on its selection colour, are dark
// on light or dark on amber, never light on light.
TEST(ValueTexts, TheOpenEditFieldIsLegible)
{
    juce::ScopedJuceInitialiser_GUI juce;
    OpenableEditText field;
    juce::String version;
    field.init(version);
    field.setColour(juce::Label::textColourId, juce::Colour(232, 163, 60));
    field.setColour(juce::Label::backgroundColourId, juce::Colour(20, 18, 16));
    std::unique_ptr<juce::TextEditor> editor(field.createEditorComponent());
    ASSERT_NE(editor, nullptr);
    // Relative luminance contrast, as for readable text.
    const auto contrast = [](juce::Colour a, juce::Colour b)
    {
        const auto luminance = [](juce::Colour c)
        {
            const auto channel = [](float v)
            { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
            return 0.2126f * channel(c.getFloatRed()) + 0.7152f * channel(c.getFloatGreen()) +
                   0.0722f * channel(c.getFloatBlue());
        };
        const float la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
    };
    const juce::Colour box = juce::Colours::white; // the look's box under the editor
    const juce::Colour background =
        editor->findColour(juce::TextEditor::backgroundColourId).overlaidWith(box);
    const juce::Colour highlight =
        editor->findColour(juce::TextEditor::highlightColourId).overlaidWith(background);
    EXPECT_GE(contrast(editor->findColour(juce::TextEditor::textColourId), background), 4.5f);
    EXPECT_GE(contrast(editor->findColour(juce::TextEditor::highlightedTextColourId), highlight), 4.5f);
}
