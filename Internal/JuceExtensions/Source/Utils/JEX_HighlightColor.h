#pragma once
/** JEX_EHighlightColor: the host's highlight colours, with the host's numbers. */
#include <juce_core/juce_core.h>

#include <cstdint>

enum JEX_EHighlightColor : int32_t
{
    eHighlightColor_Red = 0,
    eHighlightColor_Blue = 1,
    eHighlightColor_Green = 2,
    eHighlightColor_Yellow = 3,
    eHighlightColor_Count = 4
};

namespace JEX_HighlightNames
{
/** "red", "blue", "green", "yellow"; an empty name for a number the host may send outside 0..3. */
const juce::String& get(JEX_EHighlightColor colour);
inline bool isValid(JEX_EHighlightColor colour)
{
    return colour >= eHighlightColor_Red && colour < eHighlightColor_Count;
}
} // namespace JEX_HighlightNames
