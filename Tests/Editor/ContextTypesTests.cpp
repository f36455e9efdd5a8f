// The small types that travel through the control context: channel formats, meter keys, modifiers.
#include "JEX_Context.h"
#include "JEX_LookAndFeel.h"

#include <gtest/gtest.h>

TEST(ContextStemFormats, MapNamesAndHostCodes)
{
    // fromHostCode looks each code up in a fixed table. 0x10003, 0 and -1 match no entry, so each
    // gives eStemFormat_None.
    EXPECT_EQ(JEX_StemFormats::fromHostCode(0x00001), eStemFormat_Mono);
    EXPECT_EQ(JEX_StemFormats::fromHostCode(0x10002), eStemFormat_Stereo);
    EXPECT_EQ(JEX_StemFormats::fromHostCode(0xC0008), eStemFormat_7_1_DTS);
    EXPECT_EQ(JEX_StemFormats::fromHostCode(0x10003), eStemFormat_None);
    EXPECT_EQ(JEX_StemFormats::fromHostCode(0), eStemFormat_None);
    EXPECT_EQ(JEX_StemFormats::fromHostCode(-1), eStemFormat_None);
    // Each format from index 1 up to eStemFormat_Count must come back unchanged through its host
    // code and through its name. Index 0 is left out of the loop.
    for (int n = 1; n < eStemFormat_Count; ++n)
    {
        const auto format = static_cast<JEX_EStemFormat>(n);
        EXPECT_EQ(JEX_StemFormats::fromHostCode(JEX_StemFormats::toHostCode(format)), format);
        EXPECT_EQ(JEX_StemFormats::fromName(JEX_StemFormats::getName(format)), format);
    }
    EXPECT_EQ(JEX_StemFormats::toHostCode(eStemFormat_Quad), 0x40004);
    EXPECT_EQ(JEX_StemFormats::getName(eStemFormat_7_0_SDDS), "7.0 SDDS");
    // Name lookup matches case exactly, so lower-case "stereo" finds nothing. A number past the
    // enum, such as 99, gets the name "None".
    EXPECT_EQ(JEX_StemFormats::fromName("stereo"), eStemFormat_None);
    EXPECT_EQ(JEX_StemFormats::getName(static_cast<JEX_EStemFormat>(99)), "None");
}

TEST(ContextMeterKey, PacksFourBytesBigEndian)
{
    // Up to four characters are packed with the first byte highest: 'm', 't', 'L', 'O' give 0x6D,
    // 0x74, 0x4C, 0x4F. Characters past the fourth are ignored, and a shorter string leaves the
    // low bytes zero.
    EXPECT_EQ(JEX_MeterKey::fromString("mtLO"), 0x6D744C4Fu);
    EXPECT_EQ(JEX_MeterKey::fromString("mtLOextra"), 0x6D744C4Fu);
    EXPECT_EQ(JEX_MeterKey::fromString("ab"), 0x61620000u);
    EXPECT_EQ(JEX_MeterKey::fromString(""), 0u);
    // Unpacking stops at the first zero byte, so 0x61620000 gives back the two characters it was
    // packed from.
    EXPECT_EQ(JEX_MeterKey::toString(0x6D744C4Fu), "mtLO");
    EXPECT_EQ(JEX_MeterKey::toString(0x61620000u), "ab");
}

TEST(ContextModifiers, MapJuceFlagsToEditorBits)
{
    using juce::ModifierKeys;
    // Each JUCE flag lands on its own editor bit: Shift is 1, Alt is 4 and the right button is 16.
    EXPECT_EQ(JEX_Modifiers::fromJuceFlags(ModifierKeys(ModifierKeys::altModifier)), 4u);
    EXPECT_EQ(JEX_Modifiers::fromJuceFlags(ModifierKeys(ModifierKeys::rightButtonModifier)), 16u);
    EXPECT_EQ(JEX_Modifiers::fromJuceFlags(ModifierKeys(ModifierKeys::shiftModifier)), 1u);
#if !JUCE_MAC
    // Without a command key JUCE reports Ctrl as command too; Ctrl is the fine-drag modifier (8) only.
    EXPECT_EQ(JEX_Modifiers::fromJuceFlags(ModifierKeys(ModifierKeys::ctrlModifier)), 8u);
    // The bits add up, so Ctrl's 8 plus Shift's 1 gives 9.
    EXPECT_EQ(
        JEX_Modifiers::fromJuceFlags(ModifierKeys(ModifierKeys::ctrlModifier | ModifierKeys::shiftModifier)),
        9u);
#endif
}

TEST(FrameworkLook, DrawsMissingFacesAndArialInDejaVuSans)
{
    // Typeface lookup needs JUCE's GUI layer running for the length of the test.
    juce::ScopedJuceInitialiser_GUI juceGui;
    EXPECT_EQ(JEX_LookAndFeel::substituteTypefaceName("Arial"), "DejaVu Sans");
    EXPECT_EQ(JEX_LookAndFeel::substituteTypefaceName("No Such Face 123"), "DejaVu Sans");
    EXPECT_EQ(JEX_LookAndFeel::substituteTypefaceName("DejaVu Sans"), "DejaVu Sans");
    JEX_LookAndFeel look;
    // getTypefaceForFont applies the same substitution, so a request for Arial yields a DejaVu
    // Sans face.
    const juce::Typeface::Ptr face = look.getTypefaceForFont(juce::Font("Arial", 12.0f, juce::Font::plain));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getName(), "DejaVu Sans");
    // Dark text on a light menu.
    EXPECT_LT(look.findColour(juce::PopupMenu::textColourId).getBrightness(), 0.5f);
}
