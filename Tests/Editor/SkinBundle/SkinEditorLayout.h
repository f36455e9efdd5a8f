#pragma once
/** What the skinned test editor shows: shared by its art painter, its layout (SkinEditor.xml, which repeats
    these numbers) and the tests that read its pixels back. */
#include <cstdint>

namespace SkinEditor
{
/** The view takes the background picture's size. */
inline constexpr int cWidth = 240;
inline constexpr int cHeight = 160;
inline constexpr uint32_t cBackground = 0x203040;

/** The knob bound to "Gain": a strip of cFrames pictures, frame i in a colour of its own. */
inline constexpr int cKnobX = 20;
inline constexpr int cKnobY = 20;
inline constexpr int cKnobSize = 64;
inline constexpr int cFrames = 101;
/** 0xRRGGBB of frame i. */
constexpr uint32_t FrameColour(int i)
{
    return static_cast<uint32_t>(20 + 2 * i) << 16 | static_cast<uint32_t>(240 - 2 * i) << 8 |
           static_cast<uint32_t>(60 + i);
}
/** The frame a colour belongs to, -1 for none. */
inline int FrameOf(uint32_t rgb)
{
    for (int i = 0; i < cFrames; ++i)
        if (FrameColour(i) == rgb)
            return i;
    return -1;
}

/** A hot zone shown while "Show" is on, filled with cZoneColour (prototype drawing). */
inline constexpr int cZoneX = 100;
inline constexpr int cZoneY = 60;
inline constexpr int cZoneWidth = 60;
inline constexpr int cZoneHeight = 40;
inline constexpr uint32_t cZoneColour = 0xC82828;

/** A vertical bar meter on the host's meter cMeterKey: the bottom rows of a solid cMeterColour picture, as
   many as the level's share of its height. */
inline constexpr int cMeterX = 180;
inline constexpr int cMeterY = 40;
inline constexpr int cMeterWidth = 12;
inline constexpr int cMeterHeight = 100;
inline constexpr uint32_t cMeterColour = 0x30E0A0;
/** The clip indicator over the bar's top rows, shown while the host reports the meter clipped. */
inline constexpr int cMeterClipHeight = 4;
inline constexpr uint32_t cMeterClipColour = 0xF01010;
inline constexpr const char* cMeterKey = "mtLO";

/** Two tabs of the group "pages" (the first shows its page at first) and a popup tab whose view holds an edit
    text; the display views are drawn in their own colours. */
inline constexpr int cPageTabAX = 200, cPageTabBX = 220, cPageTabY = 44, cTabSize = 16;
inline constexpr int cPopTabX = 200, cPopTabY = 64;
inline constexpr int cPageX = 200, cPageY = 84;
inline constexpr uint32_t cPageAColour = 0xF0C800;
inline constexpr uint32_t cPageBColour = 0x00C8F0;
inline constexpr int cPopViewX = 20, cPopViewY = 135, cPopViewWidth = 100;
inline constexpr uint32_t cPopViewColour = 0x7800A0;

/** A column at the lower right: a panel 30 high that folds to cFoldClosedHeight while "Fold" is on (its
   button at the panel's top left), and below it a view in cFoldBelowColour that moves up with the fold. */
inline constexpr int cColumnX = 200;
inline constexpr int cColumnY = 110;
inline constexpr int cFoldHeight = 30;
inline constexpr int cFoldClosedHeight = 10;
inline constexpr int cFoldButtonSize = 10;
inline constexpr uint32_t cFoldBelowColour = 0xFA7814;

/** Parameters. */
inline constexpr const char* cGainID = "Gain";
inline constexpr const char* cShowID = "Show";
/** Bool: the column's panel is folded while on. */
inline constexpr const char* cFoldID = "Fold";
/** Integers shown by popups: 0..11 in 12 steps (one menu item each), and 0..10 in 12 steps (no menu). */
inline constexpr const char* cModeID = "Mode";
inline constexpr const char* cUnevenID = "Uneven";
inline constexpr const char* cLayoutFile = "SkinEditor.xml";
} // namespace SkinEditor
