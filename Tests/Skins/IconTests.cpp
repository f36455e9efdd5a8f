// The console icons: each icon provider's two pictures, asked through the stand-in host, are PNG files in the
// bundle's picture folder (Contents/Resources/Images, where the skin tool paints them), of one size, and the
// selected picture is not the plain one.
#include "HostIcon.h"
#include "QVRHost_EffectInstance.h"
#include "SkinnedBundles.h"

namespace
{
using namespace SkinTest;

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
        ASSERT_TRUE(juce::PNGImageFormat().canUnderstand(stream)) << icon.layers[layer].pngName << " is not a PNG";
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
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
} // namespace
