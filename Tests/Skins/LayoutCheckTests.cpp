// The layout check: every layout a built bundle can choose, for every channel configuration it registers,
// read from the bundle itself and held against what the bundle tells the stand-in host (its parameters, byte
// for byte, and its meters) and against the family's skin rules.
#include "HidingEditText.h"
#include "JEX_Taper_Delegate.h"
#include "JEX_XML_ObjectList.h"
#include "JEX_Xml.h"
#include "QVRHost_ParameterAccess.h"
#include "QVR_CString.h"
#include "QVR_Results.h"
#include "SkinnedBundles.h"
#include "Skin_Layout.h"

#include <cmath>
#include <map>

namespace
{
using namespace SkinTest;

/** The family's level taper, in the resources of every bundle with level bars. */
constexpr const char* cLevelTaper = "LevelMeterTaper.xml";
/** Meter kinds in a description: input and output levels (gain reduction is 2). */
constexpr int32_t cInputMeter = 0;
constexpr int32_t cOutputMeter = 1;

/** A four-character code as its text. */
std::string FourCC(uint32_t id)
{
    return {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8),
            static_cast<char>(id)};
}

void Elements(juce::XmlElement* element, std::vector<juce::XmlElement*>& out)
{
    for (auto* child : element->getChildIterator())
    {
        out.push_back(child);
        Elements(child, out);
    }
}

/** A parameter's ends in its own text. */
struct Range
{
    std::string lowest, highest;
};

/** One layout of one bundle, read and held against the bundle. */
class LayoutCheck
{
  public:
    LayoutCheck(const juce::File& resources, const juce::String& file, const QVRHost::EffectRecord& effect,
                const std::vector<QVRHost::ParameterInfo>& parameters,
                const std::map<std::string, Range>& ranges, bool stereoOutput)
        : mResources(resources), mFile(file), mEffect(effect), mParameters(parameters), mRanges(ranges),
          mStereo(stereoOutput)
    {
        juce::String error;
        mRoot = Ferrow::Skin::ExpandLayout(resources, file, error);
        EXPECT_NE(mRoot, nullptr) << error;
        if (mRoot == nullptr)
            return;
        Elements(mRoot.get(), mAll);
        for (juce::XmlElement* e : mAll)
            if (e->hasTagName("view"))
                mViews[JEX_Xml::getString(e, "id")] = e;
    }

    void Run(const SkinnedBundle& bundle)
    {
        if (mRoot == nullptr)
            return;
        ViewTypesAreRegistered(bundle);
        EveryIdentifierIsTheBundles();
        EveryUserParameterIsShownWithItsName();
        NamedControlsAreBoundAndPaired(bundle);
        EveryContinuousValueIsReadable(bundle);
        NumericEndLabelsAreTheParametersRange();
        ModeSwitchesShowVibratoUp();
        MetersAreTheDescribedOnes();
        LevelBarsReadTheFamilysLevelTaper();
        FormRules();
        PicturesResolve();
    }

  private:
    std::string Where(const juce::XmlElement* view) const
    {
        return (mFile + ", view \"" + JEX_Xml::getString(view, "id") + "\"").toStdString();
    }
    const QVRHost::ParameterInfo* Parameter(const juce::String& id) const
    {
        for (const auto& p : mParameters)
            if (p.id == id.toStdString())
                return &p;
        return nullptr;
    }
    static juce::String BoundID(const juce::XmlElement* view)
    {
        const juce::XmlElement* parameter = JEX_Xml::findChild(view, "parameter");
        return parameter != nullptr ? JEX_Xml::getString(parameter, "id") : juce::String();
    }

    /** The framework's types; and "HidingEditText" for the editors with paired controls, whose editor objects
       make the edit texts' manager before reading their layouts. The others (the wah, the multi-type reverb)
       make none, so their layouts may use the framework's types only. */
    void ViewTypesAreRegistered(const SkinnedBundle& bundle) const
    {
        // The framework's types, and the family's as the category views register them before reading a
        // layout.
        JEX_XML_Register_Init();
        const bool editTexts = bundle.controls != &NoNamedControls();
        if (editTexts)
            HidingEditText_Mgr manager;
        Delay::Delay_Popup::Register();
        Modulation::Modulation_Popup::Register();
        for (const juce::XmlElement* e : mAll)
        {
            if (!e->hasTagName("view"))
                continue;
            const juce::String type = JEX_Xml::getString(e, "type");
            const bool registered = JEX_XML_ObjectList::findObjectByName(type) != nullptr &&
                                    (editTexts || type != HidingEditText::cViewType);
            EXPECT_TRUE(registered) << Where(e) << ": view type " << type;
        }
    }

    void EveryIdentifierIsTheBundles() const
    {
        for (const juce::XmlElement* e : mAll)
        {
            juce::String id;
            if (e->hasTagName("parameter"))
                id = JEX_Xml::getString(e, "id");
            else if (e->hasTagName("show_if") || JEX_Xml::isNamed(e, "field"))
                id = JEX_Xml::getString(e, "parameter");
            else if (JEX_Xml::isNamed(e, "hilight_parm"))
                id = JEX_Xml::getString(e, "value");
            else
                continue;
            EXPECT_NE(Parameter(id), nullptr)
                << mFile << ": \"" << id << "\" is not one of the bundle's parameters";
        }
    }

    void EveryUserParameterIsShownWithItsName() const
    {
        std::set<std::string> shown;
        for (const auto& [id, view] : mViews)
        {
            const juce::String bound = BoundID(view);
            if (bound.isEmpty())
                continue;
            shown.insert(bound.toStdString());
            const juce::XmlElement* tooltip = JEX_Xml::findChild(view, "tooltip");
            const QVRHost::ParameterInfo* parameter = Parameter(bound);
            ASSERT_NE(tooltip, nullptr) << Where(view) << ": no tooltip";
            if (parameter != nullptr)
            {
                EXPECT_EQ(JEX_Xml::getString(tooltip, "string").toStdString(), parameter->name)
                    << Where(view);
            }
        }
        for (const auto& p : mParameters)
        {
            if (p.id != "MasterBypassID")
            {
                EXPECT_EQ(shown.count(p.id), 1u)
                    << mFile << ": \"" << p.id << "\" (" << p.name << ") is not shown";
            }
        }
    }

    void NamedControlsAreBoundAndPaired(const SkinnedBundle& bundle) const
    {
        for (const Ferrow::SNamedControl& entry : *bundle.controls)
        {
            if ((entry.modelTypes & bundle.modelBit) == 0)
                continue;
            const auto control = mViews.find(entry.name);
            const bool hotZone = entry.controlClass == Ferrow::EControlClass::HotZone;
            // A hot zone whose parameter the model lacks (the delay's wow/flutter on the bucket brigade) is
            // left out.
            if (hotZone && control == mViews.end())
                continue;
            ASSERT_NE(control, mViews.end()) << mFile << ": no control \"" << entry.name << "\"";
            EXPECT_EQ(JEX_Xml::getString(control->second, "type"),
                      juce::String(Ferrow::ViewTypeOf(entry.controlClass)))
                << Where(control->second);
            const juce::String bound = BoundID(control->second);
            EXPECT_TRUE(bound.isNotEmpty()) << Where(control->second) << ": not bound";
            const auto edit = mViews.find(entry.editText);
            ASSERT_NE(edit, mViews.end()) << mFile << ": no edit text \"" << entry.editText << "\"";
            EXPECT_EQ(JEX_Xml::getString(edit->second, "type"), "HidingEditText") << Where(edit->second);
            EXPECT_EQ(BoundID(edit->second), bound)
                << Where(edit->second) << ": bound apart from " << entry.name;
        }
        if (Parameter("Sync") != nullptr)
        {
            const auto sync = mViews.find("Sync");
            ASSERT_NE(sync, mViews.end()) << mFile << ": no Sync popup";
            EXPECT_EQ(JEX_Xml::getString(sync->second, "type"), juce::String(bundle.syncPopupType));
            EXPECT_EQ(BoundID(sync->second), "Sync");
        }
    }

    /** Every parameter a knob or slider works shows its value on the face: a static text or framework edit
       text bound to it, a popup showing it, or the self-hiding edit text the view pairs with that knob or
       slider for this model (shown while it is held). Two-state switches show their state themselves. */
    void EveryContinuousValueIsReadable(const SkinnedBundle& bundle) const
    {
        std::set<juce::String> paired;
        for (const Ferrow::SNamedControl& entry : *bundle.controls)
            if ((entry.modelTypes & bundle.modelBit) != 0 &&
                entry.controlClass != Ferrow::EControlClass::HotZone)
            {
                const auto control = mViews.find(entry.name);
                const auto edit = mViews.find(entry.editText);
                if (control != mViews.end() && edit != mViews.end() &&
                    BoundID(edit->second) == BoundID(control->second))
                    paired.insert(control->first);
            }
        std::set<juce::String> readable;
        for (const auto& [id, view] : mViews)
        {
            const juce::String type = JEX_Xml::getString(view, "type");
            if (type == "StaticText" || type == "EditText" || type.endsWith("Popup") || paired.count(id) != 0)
                readable.insert(BoundID(view));
        }
        for (const auto& [id, view] : mViews)
        {
            const juce::String type = JEX_Xml::getString(view, "type");
            const juce::String bound = BoundID(view);
            if ((type == "Knob" || type == "Slider") && bound.isNotEmpty())
            {
                EXPECT_EQ(readable.count(bound), 1u) << Where(view) << ": \"" << bound << "\" shows no value";
            }
        }
    }

    /** The numbers printed at the ends of a knob's or slider's scale are the parameter's own ends. Word
       labels (DRY, WET) are not numbers and are left alone. */
    void NumericEndLabelsAreTheParametersRange() const
    {
        for (const auto& [id, view] : mViews)
        {
            const juce::String type = JEX_Xml::getString(view, "type");
            const juce::XmlElement* skin = JEX_Xml::findChild(view, "skin");
            if ((type != "Knob" && type != "Slider") || skin == nullptr)
                continue;
            const juce::StringArray labels =
                juce::StringArray::fromTokens(JEX_Xml::getString(skin, "labels"), ",", "");
            const auto range = mRanges.find(BoundID(view).toStdString());
            if (labels.size() < 2 || range == mRanges.end())
                continue;
            const auto check = [&](const juce::String& label, const std::string& end, const char* which)
            {
                if (!label.containsOnly("-+.0123456789") || label.isEmpty())
                    return;
                const juce::String number = juce::String(end).initialSectionContainingOnly("-+.0123456789");
                EXPECT_TRUE(number.isNotEmpty() &&
                            std::abs(label.getDoubleValue() - number.getDoubleValue()) <= 1e-9)
                    << Where(view) << ": the " << which << " label \"" << label << "\" for a parameter whose "
                    << which << " is \"" << end << "\"";
            };
            check(labels[0], range->second.lowest, "lowest");
            check(labels[labels.size() - 1], range->second.highest, "highest");
        }
    }

    /** Every two-state Mode switch of the family points the same way: vibrato up, chorus down. */
    void ModeSwitchesShowVibratoUp() const
    {
        for (const auto& [id, view] : mViews)
        {
            const juce::XmlElement* skin = JEX_Xml::findChild(view, "skin");
            if (JEX_Xml::getString(view, "type") != "Button" || skin == nullptr ||
                JEX_Xml::getString(skin, "caption") != "MODE")
                continue;
            const juce::StringArray labels =
                juce::StringArray::fromTokens(JEX_Xml::getString(skin, "labels"), ",", "");
            ASSERT_EQ(labels.size(), 2) << Where(view);
            // The switch painter prints the second label at the top.
            EXPECT_EQ(labels[1], "VIB") << Where(view) << ": the Mode switch's upper position";
            EXPECT_EQ(labels[0], "CHO") << Where(view);
        }
    }

    void MetersAreTheDescribedOnes() const
    {
        std::set<std::string> shown;
        for (const juce::XmlElement* e : mAll)
            if (e->hasTagName("meter"))
            {
                const juce::String id = JEX_Xml::getString(e, "id");
                shown.insert(id.toStdString());
                const bool described =
                    std::any_of(mEffect.meters.begin(), mEffect.meters.end(),
                                [&](const auto& m) { return FourCC(m.id) == id.toStdString(); });
                EXPECT_TRUE(described) << mFile << ": meter '" << id << "' is not described";
            }
        for (const auto& meter : mEffect.meters)
        {
            if (mStereo || meter.name.find("Right") == std::string::npos)
            {
                EXPECT_EQ(shown.count(FourCC(meter.id)), 1u)
                    << mFile << ": meter '" << FourCC(meter.id) << "' (" << meter.name << ") not shown";
            }
        }
    }

    /** Every level bar (a bar of a meter the effect describes as an input or an output level) reads in dB
        through the family's one level taper file, named and not copied, which the bundle carries and whose
        ends fit the bar: silence dark, full scale its last step. */
    void LevelBarsReadTheFamilysLevelTaper() const
    {
        const auto isLevel = [&](const juce::String& key)
        {
            return std::any_of(mEffect.meters.begin(), mEffect.meters.end(),
                               [&](const auto& m)
                               {
                                   const auto type = m.properties.Integer(QVR_eProperty_MeterType);
                                   return FourCC(m.id) == key.toStdString() && type &&
                                          (*type == cInputMeter || *type == cOutputMeter);
                               });
        };
        for (const juce::XmlElement* view : mAll)
        {
            const juce::XmlElement* meter = JEX_Xml::findChild(view, "meter");
            if (!view->hasTagName("view") || JEX_Xml::getString(view, "type") != "Meter" ||
                meter == nullptr || JEX_Xml::getString(meter, "type") != "full_on" ||
                !isLevel(JEX_Xml::getString(meter, "id")))
                continue;
            const juce::XmlElement* taper = JEX_Xml::findChildWithID(view, "taper_delegate", "meter");
            ASSERT_NE(taper, nullptr) << Where(view) << ": a level bar without the level taper";
            EXPECT_EQ(JEX_Xml::getString(taper, "src"), cLevelTaper) << Where(view);
            EXPECT_EQ(taper->getNumChildElements(), 0) << Where(view) << ": points of its own";
            const std::unique_ptr<juce::XmlElement> points =
                juce::XmlDocument::parse(mResources.getChildFile(cLevelTaper));
            ASSERT_NE(points, nullptr) << mFile << ": the bundle carries no " << cLevelTaper;
            JEX_Taper_Delegate levels;
            levels.readTaperAttributes(points.get());
            const juce::XmlElement* steps = JEX_Xml::findChild(view, "steps");
            ASSERT_TRUE(levels.isValid() && steps != nullptr) << Where(view);
            EXPECT_EQ(levels.taperValue(-144.0), 0.0) << Where(view) << ": silence lights the bar";
            EXPECT_EQ(levels.taperValue(0.0), JEX_Xml::getInt(steps, "num_steps") - 1.0)
                << Where(view) << ": full scale does not fill the bar";
        }
    }

    void FormRules() const
    {
        for (const juce::XmlElement* e : mAll)
        {
            const juce::String op = JEX_Xml::getString(e, "operator");
            EXPECT_TRUE(op != "<=" && op != ">=")
                << mFile << ": operator " << op << " never holds for equal values";
            if (JEX_Xml::isNamed(e, "color"))
            {
                EXPECT_TRUE(JEX_Xml::hasAttribute(e, "alpha"))
                    << mFile << ": a colour without alpha is invisible";
            }
            if (e->hasTagName("layout") || e->hasTagName("layout_if"))
            {
                std::vector<juce::XmlElement*> inside;
                Elements(const_cast<juce::XmlElement*>(e), inside);
                for (const juce::XmlElement* i : inside)
                    EXPECT_FALSE(i->hasTagName("parameter")) << mFile << ": a parameter inside a layout";
            }
        }
    }

    void PicturesResolve() const
    {
        Ferrow::Skin::Plan plan;
        juce::String error;
        ASSERT_TRUE(Ferrow::Skin::ReadPlan(mResources, {mFile}, plan, error)) << error;
        const juce::File images = mResources.getChildFile("Images");
        for (const Ferrow::Skin::Job& job : plan.jobs)
        {
            const juce::File file = images.getChildFile(job.file);
            ASSERT_TRUE(file.existsAsFile()) << mFile << ": " << job.file << " was not painted";
            if (job.painter == Ferrow::Skin::Painter::Panel)
            {
                const juce::Image background = juce::ImageFileFormat::loadFrom(file);
                EXPECT_EQ(background.getBounds(), job.face->size)
                    << mFile << ": the background sets the size";
            }
        }
    }

    juce::File mResources;
    juce::String mFile;
    const QVRHost::EffectRecord& mEffect;
    const std::vector<QVRHost::ParameterInfo>& mParameters;
    const std::map<std::string, Range>& mRanges;
    bool mStereo;
    std::unique_ptr<juce::XmlElement> mRoot;
    std::vector<juce::XmlElement*> mAll;
    std::map<juce::String, juce::XmlElement*> mViews;
};

class LayoutCheckTest : public ::testing::TestWithParam<SkinnedBundle>
{
};

TEST_P(LayoutCheckTest, EveryLayoutTheBundleCanChoose)
{
    const SkinnedBundle& bundle = GetParam();
    const std::string path = BundlePath(bundle.name);
    if (!juce::File(path).isDirectory())
        GTEST_SKIP() << bundle.name << " is not built";
    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(path, {}, error);
    ASSERT_NE(hosted, nullptr) << error;
    const QVRHost::EffectRecord& effect = hosted->Effect();
    const auto configurations = Configurations(effect);
    ASSERT_FALSE(configurations.empty());
    ASSERT_TRUE(hosted->OpenInstance(*ComponentOf(effect, configurations.front()), 48000.0, 120.0, error))
        << error;
    const auto parameters = QVRHost::ListParameters(*hosted->Instance()->Parameters(), error);
    ASSERT_TRUE(error.empty()) << error;
    std::map<std::string, Range> ranges;
    for (const auto& p : parameters)
    {
        QVR_CString lowest, highest;
        auto& object = *hosted->Instance()->Parameters();
        if (object.GetParameterStringFromValue(p.id.c_str(), 0.0, &lowest, 31) == QVR_SUCCESS &&
            object.GetParameterStringFromValue(p.id.c_str(), 1.0, &highest, 31) == QVR_SUCCESS)
            ranges[p.id] = {lowest.CString(), highest.CString()};
    }
    const juce::File resources = juce::File(path).getChildFile("Contents/Resources");
    for (const auto& configuration : configurations)
    {
        SCOPED_TRACE(ConfigurationName(configuration));
        const juce::String file = bundle.layoutFile(configuration.second, configuration.first);
        ASSERT_TRUE(file.isNotEmpty()) << "a registered configuration without a layout";
        LayoutCheck(resources, file, effect, parameters, ranges,
                    configuration.second == QVR_eStemFormat_Stereo)
            .Run(bundle);
    }
    juce::DeletedAtShutdown::deleteAll();
}

INSTANTIATE_TEST_SUITE_P(Bundles, LayoutCheckTest, ::testing::ValuesIn(SkinnedBundles()),
                         [](const ::testing::TestParamInfo<SkinnedBundle>& info)
                         { return std::string(info.param.name); });
} // namespace

namespace
{
// Plumbrin's gain-reduction bar (26 steps, step 25 the whole bar) reads the reduction in dB through its
// layout's meter taper: the compressor reports the fraction m of the gain taken away, the meter hands its
// taper 20 log10(m), and a reduction of r dB is m = 1 - 10^(-r/20). Every dB of everyday reduction, 1 to 12
// dB, lights at least one more step, 12 dB does not yet fill the bar and 20 dB does.
TEST(PlumbrinReductionBar, SpreadsEverydayReductionOverTheBar)
{
    const std::string path = BundlePath("Plumbrin");
    if (!juce::File(path).isDirectory())
        GTEST_SKIP() << "Plumbrin is not built";
    juce::String error;
    const auto root = Ferrow::Skin::ExpandLayout(juce::File(path).getChildFile("Contents/Resources"),
                                                 Dorrick::Dorrick_ViewComponent::csXmlGUIFile, error);
    ASSERT_NE(root, nullptr) << error;
    std::vector<juce::XmlElement*> all;
    Elements(root.get(), all);
    juce::XmlElement* bar = nullptr;
    for (juce::XmlElement* e : all)
        if (e->hasTagName("view") && JEX_Xml::getString(e, "id") == "meterReduction")
            bar = e;
    ASSERT_NE(bar, nullptr);
    JEX_Taper_Delegate taper;
    taper.readAttributes(bar, "meter");
    ASSERT_TRUE(taper.isValid());
    const auto stepsLit = [&](double reductionDB)
    {
        const double m = 1.0 - std::pow(10.0, -reductionDB / 20.0);
        return static_cast<int>(taper.taperValue(20.0 * std::log10(m)));
    };
    EXPECT_EQ(static_cast<int>(taper.taperValue(-144.0)), 0);
    EXPECT_GE(stepsLit(1.0), 2);
    for (int dB = 2; dB <= 12; ++dB)
        EXPECT_GT(stepsLit(dB), stepsLit(dB - 1)) << dB << " dB";
    EXPECT_LT(stepsLit(12.0), 25);
    EXPECT_GE(stepsLit(12.0), 16);
    EXPECT_EQ(stepsLit(20.0), 25);
    EXPECT_EQ(stepsLit(40.0), 25);
}
} // namespace
