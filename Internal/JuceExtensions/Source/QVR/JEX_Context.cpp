/*
 * Converts between the framework's forms and the host's: JUCE modifier keys into the framework's
 * modifier bits, channel formats to and from their layout names and the host's packed codes, and
 * meter IDs to and from 32-bit keys. No function keeps state beyond constant tables.
 */
#include "JEX_Context.h"

namespace
{
/** Layout names of the formats, by number. */
const juce::String& StemName(int index)
{
    static const juce::String sStemStrings[eStemFormat_Count] = {
        "None", "Mono", "Stereo", "LCR",      "LCRS",     "Quad",    "5.0",
        "5.1",  "6.0",  "6.1",    "7.0 SDDS", "7.1 SDDS", "7.0 DTS", "7.1 DTS"};
    // There is no bounds check here, so callers keep index within 0 to eStemFormat_Count - 1.
    return sStemStrings[index];
}

/** Channel count of each format, by number (None has none). */
constexpr int32_t cChannels[eStemFormat_Count] = {0, 1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8, 7, 8};
} // namespace

namespace JEX_Modifiers
{
uint32_t fromJuceFlags(const juce::ModifierKeys& keys)
{
    uint32_t m = 0;
    if (keys.isShiftDown())
        m |= eModifier_Shift;
    if (keys.isAltDown())
        m |= eModifier_Option;
    // Where Command is Ctrl, Ctrl sets the Command bit and no Control bit; elsewhere the two keys
    // set separate bits.
    if (juce::ModifierKeys::commandModifier == juce::ModifierKeys::ctrlModifier)
    {
        if (keys.isCtrlDown())
            m |= eModifier_Command;
    }
    else
    {
        if (keys.isCommandDown())
            m |= eModifier_Command;
        if (keys.isCtrlDown())
            m |= eModifier_Control;
    }
    if (keys.isRightButtonDown())
        m |= eModifier_SecondaryButton;
    return m;
}
} // namespace JEX_Modifiers

namespace JEX_StemFormats
{
const juce::String& getName(JEX_EStemFormat format)
{
    return StemName(format > eStemFormat_None && format < eStemFormat_Count ? format : 0);
}

JEX_EStemFormat fromName(const juce::String& name)
{
    for (int i = 0; i < eStemFormat_Count; ++i)
        if (StemName(i) == name)
            return static_cast<JEX_EStemFormat>(i);
    return eStemFormat_None;
}

int32_t toHostCode(JEX_EStemFormat format)
{
    if (format <= eStemFormat_None || format >= eStemFormat_Count)
        return 0;
    // The high 16 bits hold the format's number less one and the low bits its channel count, so
    // Stereo (number 2, 2 channels) gives (1 << 16) | 2 = 65538.
    return ((static_cast<int32_t>(format) - 1) << 16) | cChannels[format];
}

JEX_EStemFormat fromHostCode(int32_t code)
{
    // Searches by encoding each format, so a code that toHostCode never produces gives none.
    for (int i = 1; i < eStemFormat_Count; ++i)
        if (toHostCode(static_cast<JEX_EStemFormat>(i)) == code)
            return static_cast<JEX_EStemFormat>(i);
    return eStemFormat_None;
}
} // namespace JEX_StemFormats

namespace JEX_MeterKey
{
uint32_t fromString(const juce::String& id)
{
    const char* bytes = id.toRawUTF8();
    uint32_t key = 0;
    for (int i = 0; i < 4; ++i)
    {
        // Packs up to four leading bytes, first byte highest, and pads a shorter ID with zeros
        // without reading past its end; for example "ab" gives 0x61620000.
        const uint32_t byte = bytes[0] != 0 ? static_cast<uint8_t>(*bytes++) : 0u;
        key |= byte << (8 * (3 - i));
    }
    return key;
}

juce::String toString(uint32_t key)
{
    char bytes[5] = {};
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((key >> (8 * (3 - i))) & 0xFFu);
    // A zero byte ends the text, so the padding that fromString added is dropped again.
    return juce::String::fromUTF8(bytes);
}
} // namespace JEX_MeterKey
