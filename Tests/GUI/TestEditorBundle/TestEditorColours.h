#pragma once
/** What the test editor shows, shared by the test bundle and the tests that read its window back. */
#include <cstdint>

namespace QVRTestEditor
{
/** The view's size. */
inline constexpr int cWidth = 240;
inline constexpr int cHeight = 160;
/** The view's background, 0xRRGGBB, while the "Colour" parameter is off and on. */
inline constexpr uint32_t cColourOff = 0x3366CC;
inline constexpr uint32_t cColourOn = 0xCC6633;
/** A label is drawn in this band at the bottom of the view, white on the background. */
inline constexpr int cLabelTop = 120;
/** The bool parameter that switches the background. */
inline constexpr const char* cColourID = "Colour";
/** A float parameter. */
inline constexpr const char* cGainID = "Gain";
/** Picture names of the icon provider's two layers (the second one is the selection). */
inline constexpr const char* cIconName = "TestEditor.png";
inline constexpr const char* cIconSelectedName = "TestEditor_sel.png";
} // namespace QVRTestEditor
