// The console icons: every provider answers by its arguments only (two layers for any kind, kind 0 supported,
// layer 1 the selected picture and every other layer the plain one), made directly and through its bundle's
// create procedure 2; and each provider's two pictures, asked through the stand-in host, are PNG files in the
// bundle's picture folder (Contents/Resources/Images, where the skin tool paints them), of one size, and the
// selected picture is not the plain one.
#include "QVRHost_CreatedObject.h"
#include "Dorrick_GUI_Icon.h"
#include "GUI/Brettle_GUI_Icon.h"
#include "GUI/Lumbrane_GUI_Icon.h"
#include "GUI/Modulation_GUI_Icon.h"
#include "QVRHost_HostIcon.h"
#include "QVRHost_EffectInstance.h"
#include "SkinnedBundles.h"

namespace
{
using namespace SkinTest;

/** Each icon provider: its bundle, its create procedure and the base name of its pictures. */
struct ProviderCase
{
    const char* bundle;
    IYCBUnknown* (*create)();
    const char* baseName;
};

void PrintTo(const ProviderCase& c, std::ostream* out)
{
    *out << c.bundle;
}

const ProviderCase cProviders[] = {
    {"Halvering", &Reverb::Lumbrane_GUI_Icon::Create, "Lumbrane"},
    {"Wendalor", &Modulation::Modulation_GUI_Icon<Modulation::eModulationModelType_Tornvel>::Create,
     "Skellion"},
    {"Pellory", &Modulation::Modulation_GUI_Icon<Modulation::eModulationModelType_Morvex>::Create, "Morvex"},
    {"Plumbrin", &Dorrick::Dorrick_GUI_Icon::Create, "Plumbrinn"},
    {"Tindral", &Reverb::Brettle_GUI_Icon::Create, "Brettle"},
};

/** The provider a create procedure makes, with the one reference its query took; null when it makes none. */
QVR_IYCBEffectGUI_Icon* MakeIcon(void* createProc, std::string& error)
{
    return static_cast<QVR_IYCBEffectGUI_Icon*>(
        QVRHost::QueryCreatedObject(createProc, IID_IQVREffectGUI_IconV1,
                                    {"no create procedure", "nothing made", "no icon provider"}, &error));
}

/** The answers for kinds 0 and 1 and layers -1 to 2: only the arguments count, and only layer 1 is the
   selected picture. The names are constant texts that outlive the provider. */
void ExpectAnswersOf(QVR_IYCBEffectGUI_Icon* icon, const std::string& baseName)
{
    const std::string plain = baseName + ".png", selected = baseName + "_sel.png";
    std::vector<const char*> names;
    for (const int32_t kind : {0, 1})
    {
        const auto type = static_cast<QVR_EIconGUIType>(kind);
        SCOPED_TRACE("kind " + std::to_string(kind));
        EXPECT_EQ(icon->SupportsType(type), kind == 0);
        EXPECT_EQ(icon->NumOfLayers(type), 2);
        for (const int32_t layer : {-1, 0, 1, 2})
        {
            SCOPED_TRACE("layer " + std::to_string(layer));
            EXPECT_EQ(icon->IsLayerASelection(type, layer), layer == 1);
            const char* name = icon->GetPNGName(type, layer);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name, layer == 1 ? selected : plain);
            EXPECT_EQ(name, icon->GetPNGName(type, layer)) << "not a constant text";
            names.push_back(name);
        }
    }
    icon->Release();
    for (const char* name : names)
        EXPECT_TRUE(name == plain || name == selected) << "a name that died with its provider";
}

class IconProvider : public ::testing::TestWithParam<ProviderCase>
{
};

TEST_P(IconProvider, AnswersByItsArgumentsOnly)
{
    std::string error;
    QVR_IYCBEffectGUI_Icon* icon = MakeIcon(reinterpret_cast<void*>(GetParam().create), error);
    ASSERT_NE(icon, nullptr) << error;
    ExpectAnswersOf(icon, GetParam().baseName);
}

TEST_P(IconProvider, IsTheOneItsBundleRegistersAsCreateProcedureTwo)
{
    const std::string path = BundlePath(GetParam().bundle);
    if (!juce::File(path).isDirectory())
        GTEST_SKIP() << GetParam().bundle << " is not built";
    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(path, {}, error);
    ASSERT_NE(hosted, nullptr) << error;
    QVR_IYCBEffectGUI_Icon* icon = MakeIcon(hosted->Effect().CreateProc(QVR_eProcPtr_EffectGUIIcon), error);
    ASSERT_NE(icon, nullptr) << error;
    ExpectAnswersOf(icon, GetParam().baseName);
    // The host asking about a kind the provider does not support still sees both layers by name.
    ASSERT_TRUE(hosted->OpenInstance(hosted->Effect().runnable.front(), 48000.0, 120.0, error)) << error;
    QVRHost::IconDescription other;
    ASSERT_TRUE(QVRHost::DescribeIcon(hosted->Effect().CreateProc(QVR_eProcPtr_EffectGUIIcon),
                                      *hosted->Instance(), static_cast<QVR_EIconGUIType>(1), &other, &error))
        << error;
    EXPECT_FALSE(other.supportsType);
    ASSERT_EQ(other.layers.size(), 2u);
    EXPECT_EQ(other.layers[0].pngName, std::string(GetParam().baseName) + ".png");
    EXPECT_EQ(other.layers[1].pngName, std::string(GetParam().baseName) + "_sel.png");
    hosted->CloseInstance();
}

INSTANTIATE_TEST_SUITE_P(Providers, IconProvider, ::testing::ValuesIn(cProviders),
                         [](const ::testing::TestParamInfo<ProviderCase>& info)
                         { return std::string(info.param.bundle); });

/** The bundles whose describers register an icon provider. */
const char* const cIconBundles[] = {"Plumbrin", "Wendalor", "Pellory", "Halvering", "Tindral"};

class IconTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(IconTest, BothLayersArePicturesOfOneSizeAndTheSelectedOneDiffers)
{
    const std::string path = BundlePath(GetParam());
    if (!juce::File(path).isDirectory())
        GTEST_SKIP() << GetParam() << " is not built";
    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(path, {}, error);
    ASSERT_NE(hosted, nullptr) << error;
    const QVRHost::EffectRecord& effect = hosted->Effect();
    ASSERT_TRUE(hosted->OpenInstance(effect.runnable.front(), 48000.0, 120.0, error)) << error;
    QVRHost::IconDescription icon;
    ASSERT_TRUE(QVRHost::DescribeIcon(effect.CreateProc(QVR_eProcPtr_EffectGUIIcon), *hosted->Instance(),
                                      QVR_eIconGUIType_Console, &icon, &error))
        << error;
    EXPECT_TRUE(icon.supportsType);
    ASSERT_EQ(icon.layers.size(), 2u);
    EXPECT_FALSE(icon.layers[0].selection);
    EXPECT_TRUE(icon.layers[1].selection);

    const juce::File images = juce::File(path).getChildFile("Contents/Resources/Images");
    juce::Image pictures[2];
    for (int layer = 0; layer < 2; ++layer)
    {
        const juce::File file = images.getChildFile(icon.layers[layer].pngName);
        ASSERT_TRUE(file.existsAsFile()) << icon.layers[layer].pngName << " is not in the bundle's Resources";
        juce::FileInputStream stream(file);
        ASSERT_TRUE(juce::PNGImageFormat().canUnderstand(stream))
            << icon.layers[layer].pngName << " is not a PNG";
        pictures[layer] = juce::ImageFileFormat::loadFrom(file);
        ASSERT_TRUE(pictures[layer].isValid());
    }
    EXPECT_EQ(pictures[0].getBounds(), pictures[1].getBounds());
    int differing = 0;
    for (int y = 0; y < pictures[0].getHeight(); ++y)
        for (int x = 0; x < pictures[0].getWidth(); ++x)
            differing += pictures[0].getPixelAt(x, y) != pictures[1].getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(differing, 0) << "the selected icon looks like the plain one";
    hosted->CloseInstance();
    juce::DeletedAtShutdown::deleteAll();
}

INSTANTIATE_TEST_SUITE_P(Bundles, IconTest, ::testing::ValuesIn(cIconBundles),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });
} // namespace
