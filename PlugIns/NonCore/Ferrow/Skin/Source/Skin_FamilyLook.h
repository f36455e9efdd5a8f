#pragma once
/** Ferrow::Skin: the family look, one painter per kind of picture. */
#include "Skin_Layout.h"

namespace Ferrow::Skin
{
/** The family's typefaces, loaded from their font files. */
struct Fonts
{
    juce::Typeface::Ptr regular;
    juce::Typeface::Ptr bold;
};

/** Loads DejaVu Sans and DejaVu Sans Bold from `folder`; false with `error` when a file is missing or bad. */
bool LoadFonts(const juce::File& folder, Fonts& fonts, juce::String& error);

/** Paints the picture of one job at its size (an ARGB image). Equal jobs give equal pixels. */
juce::Image Paint(const Job& job, const Fonts& fonts);

/** Writes the image as PNG, replacing the file; false when it cannot be written. */
bool WritePng(const juce::File& file, const juce::Image& image);
} // namespace Ferrow::Skin
