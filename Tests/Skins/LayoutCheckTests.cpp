// The layout check: every layout a built bundle can choose, for every channel configuration it registers, read
// from the bundle itself and held against what the bundle tells the stand-in host (its parameters, byte for byte,
// and its meters) and against the family's skin rules.
#include "HidingEditText.h"
#include "JEX_XML_ObjectList.h"
#include "JEX_Xml.h"
#include "QVRHost_ParameterAccess.h"
#include "SkinnedBundles.h"
#include "Skin_Layout.h"

#include <map>

namespace
{
using namespace SkinTest;

/** A four-character code as its text. */
std::string FourCC(uint32_t id)
{
    return {static_cast<char>(id >> 24), static_cast<char>(id >> 16), static_cast<char>(id >> 8), static_cast<char>(id)};
}

void Elements(juce::XmlElement* element, std::vector<juce::XmlElement*>& out)
{
    for (auto* child : element->getChildIterator())
    {
        out.push_back(child);
        Elements(child, out);
    }
}

/** One layout of one bundle, read and held against the bundle. */
class LayoutCheck
{
  public:
    LayoutCheck(const juce::File& resources, const juce::String& file, const QVRHost::EffectRecord& effect,
                const std::vector<QVRHost::ParameterInfo>& parameters, bool stereoOutput)
        : mResources(resources), mFile(file), mEffect(effect), mParameters(parameters), mStereo(stereoOutput)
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
        MetersAreTheDescribedOnes();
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

    /** The framework's types; and "HidingEditText" for the editors with paired controls, whose editor objects make
        the edit texts' manager before reading their layouts. The others (the wah, the multi-type reverb) make none,
        so their layouts may use the framework's types only. */
    void ViewTypesAreRegistered(const SkinnedBundle& bundle) const
    {
        // The framework's types, and the family's as the category views register them before reading a layout.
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
            EXPECT_NE(Parameter(id), nullptr) << mFile << ": \"" << id << "\" is not one of the bundle's parameters";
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
                EXPECT_EQ(JEX_Xml::getString(tooltip, "string").toStdString(), parameter->name) << Where(view);
            }
        }
        for (const auto& p : mParameters)
        {
            if (p.id != "MasterBypassID")
            {
                EXPECT_EQ(shown.count(p.id), 1u) << mFile << ": \"" << p.id << "\" (" << p.name << ") is not shown";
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
            // A hot zone whose parameter the model lacks (the delay's wow/flutter on the bucket brigade) is left out.
            if (hotZone && control == mViews.end())
                continue;
            ASSERT_NE(control, mViews.end()) << mFile << ": no control \"" << entry.name << "\"";
            EXPECT_EQ(JEX_Xml::getString(control->second, "type"), juce::String(Ferrow::ViewTypeOf(entry.controlClass)))
                << Where(control->second);
            const juce::String bound = BoundID(control->second);
            EXPECT_TRUE(bound.isNotEmpty()) << Where(control->second) << ": not bound";
            const auto edit = mViews.find(entry.editText);
            ASSERT_NE(edit, mViews.end()) << mFile << ": no edit text \"" << entry.editText << "\"";
            EXPECT_EQ(JEX_Xml::getString(edit->second, "type"), "HidingEditText") << Where(edit->second);
            EXPECT_EQ(BoundID(edit->second), bound) << Where(edit->second) << ": bound apart from " << entry.name;
        }
        if (Parameter("Sync") != nullptr)
        {
            const auto sync = mViews.find("Sync");
            ASSERT_NE(sync, mViews.end()) << mFile << ": no Sync popup";
            EXPECT_EQ(JEX_Xml::getString(sync->second, "type"), juce::String(bundle.syncPopupType));
            EXPECT_EQ(BoundID(sync->second), "Sync");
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
                const bool described = std::any_of(mEffect.meters.begin(), mEffect.meters.end(), [&](const auto& m) {
                    return FourCC(m.id) == id.toStdString();
                });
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

    void FormRules() const
    {
        for (const juce::XmlElement* e : mAll)
        {
            const juce::String op = JEX_Xml::getString(e, "operator");
            EXPECT_TRUE(op != "<=" && op != ">=") << mFile << ": operator " << op << " never holds for equal values";
            if (JEX_Xml::isNamed(e, "color"))
            {
                EXPECT_TRUE(JEX_Xml::hasAttribute(e, "alpha")) << mFile << ": a colour without alpha is invisible";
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
                EXPECT_EQ(background.getBounds(), job.face->size) << mFile << ": the background sets the size";
            }
        }
    }

    juce::File mResources;
    juce::String mFile;
    const QVRHost::EffectRecord& mEffect;
    const std::vector<QVRHost::ParameterInfo>& mParameters;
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
    ASSERT_TRUE(hosted->OpenInstance(*ComponentOf(effect, configurations.front()), 48000.0, 120.0, error)) << error;
    const auto parameters = QVRHost::ListParameters(*hosted->Instance()->Parameters(), error);
    ASSERT_TRUE(error.empty()) << error;
    const juce::File resources = juce::File(path).getChildFile("Contents/Resources");
    for (const auto& configuration : configurations)
    {
        SCOPED_TRACE(ConfigurationName(configuration));
        const juce::String file = bundle.layoutFile(configuration.second, configuration.first);
        ASSERT_TRUE(file.isNotEmpty()) << "a registered configuration without a layout";
        LayoutCheck(resources, file, effect, parameters, configuration.second == QVR_eStemFormat_Stereo).Run(bundle);
    }
    juce::DeletedAtShutdown::deleteAll();
}

INSTANTIATE_TEST_SUITE_P(Bundles, LayoutCheckTest, ::testing::ValuesIn(SkinnedBundles()),
                         [](const ::testing::TestParamInfo<SkinnedBundle>& info) { return std::string(info.param.name); });
} // namespace
