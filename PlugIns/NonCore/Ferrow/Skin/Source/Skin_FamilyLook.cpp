/*
 * Paints each skin picture into a transparent software ARGB image from one Job, with Paint
 * choosing a painter by the job's kind and, for knobs, switches, LEDs and clip lights, using the
 * frame index to pick the state drawn. Panels are built in layers: a seeded grain written pixel by
 * pixel, a bezel, four screws, an optional title plate, then each control's printed caption and
 * scale in layout order. All text goes through the typefaces LoadFonts fills, so it must succeed
 * before any painting. WritePng encodes the image and writes it, creating the parent folder first.
 */
#include "Skin_FamilyLook.h"

#include <cmath>

namespace Ferrow::Skin
{
namespace
{
constexpr float cPi = juce::MathConstants<float>::pi;
/** A knob turns from -0.8 pi to +0.8 pi, measured clockwise from twelve o'clock. */
constexpr float cKnobSweep = 0.8f * cPi;
/** Seed of the panel's grain: the same panel every build. */
constexpr uint32_t cGrainSeed = 0x5eed1e55u;

const juce::Colour cInk{0xfff0e6cc};    // captions and scales on the panel
const juce::Colour cAccent{0xffe8a33c}; // amber: lit values, the selected Sync item, the icon's frame
const juce::Colour cWell{0xff141210};   // recessed windows and slots
const juce::Colour cPlate{0xffe6dcc2};  // the title plate
const juce::Colour cPlateInk{0xff2a2220};

juce::Font FontOf(const Fonts& fonts, bool bold, float height)
{
    // Picks the loaded bold or regular typeface and sizes it, so no system font is ever consulted.
    return juce::Font(bold ? fonts.bold : fonts.regular).withHeight(height);
}

void Text(juce::Graphics& g, const Fonts& fonts, const juce::String& text, juce::Rectangle<float> box,
          float height, bool bold, juce::Colour colour,
          juce::Justification justification = juce::Justification::centred)
{
    g.setColour(colour);
    g.setFont(FontOf(fonts, bold, height));
    // Drawn without ellipsis; the box only places and justifies the single line.
    g.drawText(text, box, justification, false);
}

/** A point at `radius` from `centre` in the knob's direction `angle` (0 is twelve o'clock, clockwise). */
juce::Point<float> Polar(juce::Point<float> centre, float radius, float angle)
{
    // Screen y grows downward, hence the minus on the cosine: angle 0 gives (cx, cy - r), angle
    // pi/2 gives (cx + r, cy).
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

/** The panel colour with a fine grain and a light fall from top to bottom. */
void Grain(juce::Image& image, juce::Colour base)
{
    // The bitmap data is released when this function returns, so a Graphics made afterwards draws
    // over the finished grain.
    juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    // Reseeded on every call, so two images of the same size and colour get identical grain.
    uint32_t state = cGrainSeed;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        // Brightness offset runs from +0.05 on the top row to nearly -0.05 on the bottom; at
        // height 200, row 100 gets 0.
        const float fall = 0.10f * (0.5f - static_cast<float>(y) / static_cast<float>(image.getHeight()));
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // One 32-bit linear congruential step; unsigned overflow does the wrap modulo 2^32.
            state = state * 1664525u + 1013904223u;
            // The top 8 bits, 0..255, become noise in [-0.035, +0.035]; the multiplier on the top
            // row therefore lies between 1.015 and 1.085.
            const float noise = (static_cast<float>(state >> 24) / 255.0f - 0.5f) * 0.07f;
            pixels.setPixelColour(x, y, base.brighter(0.0f).withMultipliedBrightness(1.0f + fall + noise));
        }
    }
}

void Screw(juce::Graphics& g, juce::Point<float> centre, float angle)
{
    const float r = 5.5f;
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    // Shadow disc offset 1 px right and 1.5 px down, under the head drawn next.
    g.fillEllipse(centre.x - r + 1.0f, centre.y - r + 1.5f, 2 * r, 2 * r);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd8d8d0), centre.x - r, centre.y - r,
                                           juce::Colour(0xff6c6c68), centre.x + r, centre.y + r, false));
    g.fillEllipse(centre.x - r, centre.y - r, 2 * r, 2 * r);
    g.setColour(juce::Colour(0xff3a3a38));
    // The slot crosses the whole head through the centre, from angle to angle + pi, 0.8 r out on
    // each side.
    g.drawLine(juce::Line<float>(Polar(centre, r * 0.8f, angle), Polar(centre, r * 0.8f, angle + cPi)), 1.4f);
}

/** A recessed window: dark, with a light lower edge. */
void Well(juce::Graphics& g, juce::Rectangle<float> box, float corner)
{
    g.setColour(juce::Colours::white.withAlpha(0.18f));
    // A faint light shape 1 px larger and shifted 1 px down, so only its lower edge shows beneath
    // the dark window.
    g.fillRoundedRectangle(box.translated(0.0f, 1.0f).expanded(1.0f), corner + 1.0f);
    g.setColour(cWell);
    g.fillRoundedRectangle(box, corner);
}

/** LED segments along the long side of `box`, lit or not; the last two red, the two before them yellow. A
    gain-reduction bar (style "reduction") is amber all along. */
void Segments(juce::Graphics& g, juce::Rectangle<float> box, bool lit, bool reduction = false)
{
    const bool vertical = box.getHeight() > box.getWidth();
    const float length = vertical ? box.getHeight() : box.getWidth();
    // About one segment per 6 px, never fewer than 2: a 60 px bar gives 10 segments of pitch 6,
    // each cell 4 px with a 1 px margin on every side.
    const int count = std::max(2, static_cast<int>(length / 6.0f));
    const float pitch = length / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
    {
        // With only 2 to 4 segments the red and yellow bands use them all; with 2 both are red. On
        // a vertical bar segment 0 is at the bottom, so the red ones sit at the top.
        juce::Colour colour = reduction        ? cAccent
                              : i >= count - 2 ? juce::Colour(0xffff3a2a)
                              : i >= count - 4 ? juce::Colour(0xfff2d040)
                                               : juce::Colour(0xff56e060);
        if (!lit)
            colour = colour.withMultipliedBrightness(0.22f).withMultipliedSaturation(0.6f);
        juce::Rectangle<float> cell =
            vertical ? juce::Rectangle<float>(box.getX() + 1.0f, box.getBottom() - (i + 1) * pitch + 1.0f,
                                              box.getWidth() - 2.0f, pitch - 2.0f)
                     : juce::Rectangle<float>(box.getX() + i * pitch + 1.0f, box.getY() + 1.0f, pitch - 2.0f,
                                              box.getHeight() - 2.0f);
        g.setColour(colour);
        g.fillRect(cell);
    }
}

/** A caption over a group of controls (style "group"): the text centred in its box, 3 px smaller than the box
    is high (as the knobs' 11 over 14 and the meters' 9 over 12), with a rule from each side of it to the
   box's edge. */
void GroupCaption(juce::Graphics& g, const Fonts& fonts, const juce::String& caption,
                  juce::Rectangle<float> box)
{
    constexpr float cGap = 4.0f;
    // Three below the box height, capped at 11: a 14 px box gives 11, a 12 px box 9.
    const float height = std::min(11.0f, box.getHeight() - 3.0f);
    Text(g, fonts, caption, box, height, true, cInk);
    // Half the caption's width plus a 4 px gap on each side is left clear of rules.
    const float half = 0.5f * FontOf(fonts, true, height).getStringWidthFloat(caption) + cGap;
    // Placing the 1 px rule on a pixel centre keeps it one pixel sharp rather than blurred over
    // two rows.
    const float y = std::floor(box.getCentreY()) + 0.5f;
    g.setColour(cInk);
    // The text is centred, so the left clearance decides for both sides; a caption too wide for
    // its box gets no rules.
    if (box.getCentreX() - half > box.getX())
    {
        g.drawLine(box.getX(), y, box.getCentreX() - half, y, 1.0f);
        g.drawLine(box.getCentreX() + half, y, box.getRight(), y, 1.0f);
    }
}

/** Caption and scale printed on the panel beneath one control. */
void Decorate(juce::Graphics& g, const Fonts& fonts, const Control& control)
{
    const juce::Rectangle<float> box = control.bounds.toFloat();
    // Hints give labels as a comma-separated list with no quote characters; an empty string gives
    // no labels.
    const juce::StringArray labels = juce::StringArray::fromTokens(control.hints.labels, ",", "");
    const juce::String& caption = control.hints.caption;
    if (control.type == "Knob")
    {
        const juce::Point<float> centre = box.getCentre();
        const float half = 0.5f * std::min(box.getWidth(), box.getHeight());
        g.setColour(cInk);
        for (int i = 0; i <= 10; ++i)
        {
            // Eleven ticks across the knob's sweep, i = 5 at twelve o'clock; ticks 0, 5 and 10
            // start further in and are thicker.
            const float angle = -cKnobSweep + 2.0f * cKnobSweep * static_cast<float>(i) / 10.0f;
            const float inner = half * (i % 5 == 0 ? 0.84f : 0.88f);
            g.drawLine(juce::Line<float>(Polar(centre, inner, angle), Polar(centre, half * 0.98f, angle)),
                       i % 5 == 0 ? 1.6f : 1.0f);
        }
        // Labels spread evenly over the sweep, so three labels land at -0.8 pi, 0 and +0.8 pi. A
        // single label is never drawn, which also keeps the divisor below above zero.
        for (int i = 0; i < labels.size() && labels.size() > 1; ++i)
        {
            const float angle = -cKnobSweep + 2.0f * cKnobSweep * static_cast<float>(i) /
                                                  static_cast<float>(labels.size() - 1);
            const juce::Point<float> at = Polar(centre, half * 1.14f, angle);
            // The labels at the ends of the scale stand beside their end tick, inner edge clear of its tip,
            // so a word ("DRY", "HORN") does not run into the tick the way a centred one would.
            const float tipX = Polar(centre, half * 0.98f, angle).x;
            constexpr float cEndLabelWidth = 44.0f, cEndLabelGap = 1.5f;
            if (i == 0)
                Text(g, fonts, labels[i],
                     {tipX - cEndLabelGap - cEndLabelWidth, at.y - 6.0f, cEndLabelWidth, 12.0f}, 9.0f, false,
                     cInk, juce::Justification::centredRight);
            else if (i == labels.size() - 1)
                Text(g, fonts, labels[i], {tipX + cEndLabelGap, at.y - 6.0f, cEndLabelWidth, 12.0f}, 9.0f,
                     false, cInk, juce::Justification::centredLeft);
            else
                Text(g, fonts, labels[i], {at.x - 14.0f, at.y - 6.0f, 28.0f, 12.0f}, 9.0f, false, cInk);
        }
        // Caption box is 20 px wider than the knob on each side, 2 px below its bounds.
        if (caption.isNotEmpty())
            Text(g, fonts, caption,
                 {box.getX() - 20.0f, box.getBottom() + 2.0f, box.getWidth() + 40.0f, 14.0f}, 11.0f, true,
                 cInk);
    }
    else if (control.type == "Slider")
    {
        const bool vertical = box.getHeight() > box.getWidth();
        const juce::Rectangle<float> slot = vertical ? box.withSizeKeepingCentre(6.0f, box.getHeight() - 4.0f)
                                                     : box.withSizeKeepingCentre(box.getWidth() - 4.0f, 6.0f);
        g.setColour(cInk);
        for (int i = 0; i <= 10; ++i)
        {
            const float t = static_cast<float>(i) / 10.0f;
            const float major = i % 5 == 0 ? 1.0f : 0.0f;
            if (vertical)
            {
                // Vertical ticks rise from 7 px above the bottom to 7 px below the top, so t = 0,
                // the slider's low end, is at the bottom; the majors at 0, 5 and 10 are 3 px
                // longer.
                const float y = box.getBottom() - 7.0f - t * (box.getHeight() - 14.0f);
                g.drawLine(box.getX() - 7.0f - 3.0f * major, y, box.getX() - 2.0f, y, 1.0f);
                g.drawLine(box.getRight() + 2.0f, y, box.getRight() + 7.0f + 3.0f * major, y, 1.0f);
            }
            else
            {
                const float x = box.getX() + 7.0f + t * (box.getWidth() - 14.0f);
                g.drawLine(x, box.getY() - 7.0f - 3.0f * major, x, box.getY() - 2.0f, 1.0f);
                g.drawLine(x, box.getBottom() + 2.0f, x, box.getBottom() + 7.0f + 3.0f * major, 1.0f);
            }
        }
        // A 6 px slot along the long side, 2 px short of each end.
        Well(g, slot, 3.0f);
        if (caption.isNotEmpty())
            Text(g, fonts, caption,
                 {box.getX() - 30.0f, box.getBottom() + 10.0f, box.getWidth() + 60.0f, 14.0f}, 11.0f, true,
                 cInk);
    }
    else if (control.type == "Button")
    {
        if (caption.isNotEmpty())
            Text(g, fonts, caption, {box.getX() - 30.0f, box.getY() - 16.0f, box.getWidth() + 60.0f, 14.0f},
                 11.0f, true, cInk);
        // Only with exactly two labels: the second beside the top of the switch, the first beside
        // its bottom, both right-justified 2 px left of it.
        if (labels.size() == 2)
        {
            Text(g, fonts, labels[1], {box.getX() - 46.0f, box.getY(), 44.0f, 12.0f}, 9.0f, false, cInk,
                 juce::Justification::centredRight);
            Text(g, fonts, labels[0], {box.getX() - 46.0f, box.getBottom() - 12.0f, 44.0f, 12.0f}, 9.0f,
                 false, cInk, juce::Justification::centredRight);
        }
    }
    else if (control.type == "Delay_Popup" || control.type == "Modulation_Popup" || control.type == "Popup")
    {
        Well(g, box.expanded(2.0f), 4.0f);
        if (caption.isNotEmpty())
            Text(g, fonts, caption, {box.getX() - 20.0f, box.getY() - 17.0f, box.getWidth() + 40.0f, 14.0f},
                 11.0f, true, cInk);
    }
    else if (control.type == "StaticText" && control.hints.style == "readout")
        // A value readout: the text stands in a recessed window, as the edit texts do.
        Well(g, box, 3.0f);
    else if (control.type == "Meter" && control.meterType == "clip_only")
    {
        g.setColour(cWell);
        g.fillEllipse(box.expanded(2.0f));
    }
    else if (control.type == "Meter")
    {
        Well(g, box.expanded(2.0f), 2.0f);
        // The panel carries the unlit segments; MeterBar paints the lit ones with the same
        // Segments geometry, so a picture of the same size lines up cell for cell.
        Segments(g, box, false, control.hints.style == "reduction");
        if (caption.isNotEmpty())
            Text(g, fonts, caption,
                 {box.getX() - 20.0f, box.getBottom() + 3.0f, box.getWidth() + 40.0f, 12.0f}, 9.0f, true,
                 cInk);
    }
    else if (control.hints.style == "group" && caption.isNotEmpty())
        GroupCaption(g, fonts, caption, box);
    else if (caption.isNotEmpty())
        Text(g, fonts, caption, box, 11.0f, true, cInk);
}

void PaintPanel(juce::Image& image, const Fonts& fonts, const Face& face)
{
    // Grain comes first because it writes pixels directly; everything from here on is drawn over
    // it.
    Grain(image, face.panel);
    juce::Graphics g(image);
    const auto bounds = image.getBounds().toFloat();
    // Bezel: a dark 2 px outer edge, then a faint light 1 px line just inside it.
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.drawRect(bounds, 2.0f);
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawRect(bounds.reduced(2.0f), 1.0f);
    const float inset = 11.0f;
    // Each corner screw gets a different slot angle, 11 px in from both edges.
    Screw(g, {inset, inset}, 0.3f);
    Screw(g, {bounds.getRight() - inset, inset}, 1.1f);
    Screw(g, {inset, bounds.getBottom() - inset}, 2.0f);
    Screw(g, {bounds.getRight() - inset, bounds.getBottom() - inset}, 0.7f);
    if (face.title.isNotEmpty())
    {
        const juce::Font titleFont = FontOf(fonts, true, 20.0f);
        // The plate fits the wider of the 20 px title and the 10 px subtitle plus 14 px on each
        // side, and is 30 px high, or 40 with a subtitle.
        const float width = std::max(titleFont.getStringWidthFloat(face.title),
                                     FontOf(fonts, false, 10.0f).getStringWidthFloat(face.subtitle)) +
                            28.0f;
        const juce::Rectangle<float> plate{24.0f, 9.0f, width, face.subtitle.isEmpty() ? 30.0f : 40.0f};
        g.setColour(juce::Colours::black.withAlpha(0.4f));
        g.fillRoundedRectangle(plate.translated(1.5f, 2.0f), 4.0f);
        g.setColour(cPlate);
        g.fillRoundedRectangle(plate, 4.0f);
        g.setColour(cPlateInk.withAlpha(0.6f));
        g.drawRoundedRectangle(plate.reduced(2.5f), 3.0f, 1.0f);
        // The title sits in the plate's top 30 px, 1 px low; the subtitle box starts 25 px down.
        Text(g, fonts, face.title, plate.withHeight(30.0f).translated(0.0f, 1.0f), 20.0f, true, cPlateInk);
        if (face.subtitle.isNotEmpty())
            Text(g, fonts, face.subtitle, {plate.getX(), plate.getY() + 25.0f, plate.getWidth(), 12.0f},
                 10.0f, false, cPlateInk);
    }
    // Controls are decorated in layout order, so a later control's print lies over an earlier
    // one's where they overlap.
    for (const Control& control : face.controls)
        Decorate(g, fonts, control);
}

void PaintKnob(juce::Graphics& g, juce::Rectangle<float> box, float position, const juce::String& style)
{
    const juce::Point<float> centre = box.getCentre();
    const float half = 0.5f * std::min(box.getWidth(), box.getHeight());
    // Skirt and cap are 80% and 62% of half the shorter side.
    const float skirt = half * 0.80f;
    const float cap = half * 0.62f;
    const bool cream = style == "cream";
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillEllipse(centre.x - skirt + 1.5f, centre.y - skirt + 2.5f, 2 * skirt, 2 * skirt);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5a5652), centre.x, centre.y - skirt,
                                           juce::Colour(0xff1a1816), centre.x, centre.y + skirt, false));
    g.fillEllipse(centre.x - skirt, centre.y - skirt, 2 * skirt, 2 * skirt);
    // Knurls turn with the knob.
    const float angle = -cKnobSweep + 2.0f * cKnobSweep * position;
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    // 24 knurl lines, 15 degrees apart, offset by the knob's angle, between just outside the cap
    // and just inside the skirt.
    for (int i = 0; i < 24; ++i)
    {
        const float a = angle + 2.0f * cPi * static_cast<float>(i) / 24.0f;
        g.drawLine(juce::Line<float>(Polar(centre, cap + 1.0f, a), Polar(centre, skirt - 0.5f, a)), 1.0f);
    }
    // A cream knob has a light cap and a dark pointer; any other style a dark cap and a light
    // pointer.
    const juce::Colour top = cream ? juce::Colour(0xffe9dfc8) : juce::Colour(0xff3a3634);
    const juce::Colour bottom = cream ? juce::Colour(0xffb8ab90) : juce::Colour(0xff0e0d0c);
    g.setGradientFill(juce::ColourGradient(top, centre.x - cap * 0.5f, centre.y - cap, bottom,
                                           centre.x + cap * 0.4f, centre.y + cap, true));
    g.fillEllipse(centre.x - cap, centre.y - cap, 2 * cap, 2 * cap);
    g.setColour(juce::Colours::white.withAlpha(0.25f));
    g.drawEllipse(centre.x - cap, centre.y - cap, 2 * cap, 2 * cap, 1.0f);
    g.setColour(cream ? cPlateInk : juce::Colour(0xfff4f0e8));
    g.drawLine(juce::Line<float>(Polar(centre, cap * 0.25f, angle), Polar(centre, skirt * 0.95f, angle)),
               std::max(1.5f, half * 0.08f));
}

void PaintSwitch(juce::Graphics& g, juce::Rectangle<float> box, bool on)
{
    const juce::Point<float> centre = box.getCentre();
    const float r = 0.3f * std::min(box.getWidth(), box.getHeight());
    g.setColour(juce::Colour(0xff9a968e));
    juce::Path nut;
    // Hexagonal nut of radius 1.25 r, turned pi/6.
    nut.addPolygon(centre, 6, r * 1.25f, cPi / 6.0f);
    g.fillPath(nut);
    g.setColour(juce::Colour(0xff4a4844));
    g.strokePath(nut, juce::PathStrokeType(1.0f));
    const float reach = 0.45f * box.getHeight();
    // Lever reaches 45% of the box height above the centre when on, below it when off.
    const juce::Point<float> tip{centre.x, on ? centre.y - reach : centre.y + reach};
    g.setColour(juce::Colours::black.withAlpha(0.4f));
    // Shadow lever offset 1.5 px right and down, drawn before the lever.
    g.drawLine(juce::Line<float>(centre.translated(1.5f, 1.5f), tip.translated(1.5f, 1.5f)), r * 0.9f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xfff4f4f0), centre.x - r, centre.y,
                                           juce::Colour(0xff707070), centre.x + r, centre.y, false));
    g.drawLine(juce::Line<float>(centre, tip), r * 0.8f);
    g.fillEllipse(tip.x - r * 0.55f, tip.y - r * 0.55f, r * 1.1f, r * 1.1f);
}

void PaintLed(juce::Graphics& g, juce::Rectangle<float> box, bool on, juce::Colour colour)
{
    const juce::Point<float> centre = box.getCentre();
    const float r = 0.42f * std::min(box.getWidth(), box.getHeight());
    // Only a lit LED gets the radial glow, which fills the whole box before the bezel covers its
    // centre.
    if (on)
    {
        g.setGradientFill(juce::ColourGradient(colour.withAlpha(0.6f), centre.x, centre.y,
                                               colour.withAlpha(0.0f), centre.x + r * 1.2f, centre.y, true));
        g.fillEllipse(box);
    }
    g.setColour(juce::Colour(0xff1e1c1a));
    g.fillEllipse(centre.x - r, centre.y - r, 2 * r, 2 * r);
    const float lens = r * 0.78f;
    // Unlit, the lens keeps the colour at 28% brightness.
    const juce::Colour lit = on ? colour : colour.withMultipliedBrightness(0.28f);
    g.setGradientFill(juce::ColourGradient(lit.brighter(on ? 0.8f : 0.2f), centre.x - lens * 0.3f,
                                           centre.y - lens * 0.3f, lit, centre.x + lens, centre.y + lens,
                                           true));
    g.fillEllipse(centre.x - lens, centre.y - lens, 2 * lens, 2 * lens);
}

void PaintSync(juce::Graphics& g, const Fonts& fonts, juce::Rectangle<float> box, const juce::String& label,
               Painter painter)
{
    // Text height is 62% of the box height, at most 16: a 20 px box gives 12.4.
    const float height = std::min(box.getHeight() * 0.62f, 16.0f);
    // The face shows the current label in amber on a dark window and needs no chosen state.
    if (painter == Painter::SyncFace)
    {
        g.setColour(cWell);
        g.fillRoundedRectangle(box, 3.0f);
        Text(g, fonts, label, box, height, true, cAccent);
        return;
    }
    // List items are light; the chosen one is amber, framed 2 px and set in bold.
    const bool chosen = painter == Painter::SyncChosen;
    g.setColour(chosen ? cAccent : juce::Colour(0xfff6f2ea));
    g.fillRect(box);
    if (chosen)
    {
        g.setColour(cPlateInk);
        g.drawRect(box, 2.0f);
    }
    Text(g, fonts, label, box, height, chosen, cPlateInk);
}

void PaintIcon(juce::Image& image, const Fonts& fonts, const Face& face, bool selected)
{
    Grain(image, face.panel);
    juce::Graphics g(image);
    const auto box = image.getBounds().toFloat();
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.drawRect(box, 1.0f);
    const juce::Rectangle<float> plate = box.reduced(10.0f, 16.0f);
    g.setColour(cPlate);
    g.fillRoundedRectangle(plate, 3.0f);
    float size = 16.0f;
    // Shrinks the title 1 px at a time from 16 until it fits the plate minus 6 px; at 7 it is
    // drawn even if it still overflows.
    while (size > 7.0f && FontOf(fonts, true, size).getStringWidthFloat(face.title) > plate.getWidth() - 6.0f)
        size -= 1.0f;
    Text(g, fonts, face.title, plate, size, true, cPlateInk);
    if (selected)
    {
        g.setColour(cAccent);
        g.drawRect(box, 3.0f);
    }
}
} // namespace

bool LoadFonts(const juce::File& folder, Fonts& fonts, juce::String& error)
{
    // Regular first, then bold; the first failure stops the load and names the file.
    for (auto [name, target] :
         {std::pair{"DejaVuSans.ttf", &fonts.regular}, std::pair{"DejaVuSans-Bold.ttf", &fonts.bold}})
    {
        juce::MemoryBlock data;
        const juce::File file = folder.getChildFile(name);
        // An empty file counts as unreadable, before any typeface is made from it.
        if (!file.loadFileAsData(data) || data.getSize() == 0)
        {
            error = file.getFullPathName() + ": cannot read the font";
            return false;
        }
        *target = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
        // A null typeface means the bytes are not a usable font.
        if (*target == nullptr)
        {
            error = file.getFullPathName() + ": not a font";
            return false;
        }
    }
    return true;
}

juce::Image Paint(const Job& job, const Fonts& fonts)
{
    // Created cleared to transparent, so panel and icon jobs without a face return a blank picture
    // of the job's size.
    juce::Image image(juce::Image::ARGB, job.width, job.height, true, juce::SoftwareImageType());
    const juce::Rectangle<float> box = image.getBounds().toFloat();
    switch (job.painter)
    {
    case Painter::Panel:
        if (job.face != nullptr)
            PaintPanel(image, fonts, *job.face);
        break;
    case Painter::Icon:
    case Painter::IconSelected:
        if (job.face != nullptr)
            PaintIcon(image, fonts, *job.face, job.painter == Painter::IconSelected);
        break;
    case Painter::Knob:
    {
        juce::Graphics g(image);
        PaintKnob(g, box,
                  job.frames > 1 ? static_cast<float>(job.frame) / static_cast<float>(job.frames - 1) : 0.0f,
                  job.hints.style);
        break;
    }
    case Painter::SliderCap:
    {
        juce::Graphics g(image);
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe4e2dc), 0.0f, 0.0f, juce::Colour(0xff6e6a64),
                                               0.0f, box.getHeight(), false));
        g.fillRoundedRectangle(box.reduced(0.5f), 2.5f);
        g.setColour(juce::Colour(0xff2a2826));
        g.drawRoundedRectangle(box.reduced(0.5f), 2.5f, 1.0f);
        // The grip line runs across the cap's long side: horizontal on a tall cap, vertical on a
        // wide one.
        if (box.getHeight() > box.getWidth())
            g.drawLine(box.getX() + 2.0f, box.getCentreY(), box.getRight() - 2.0f, box.getCentreY(), 1.5f);
        else
            g.drawLine(box.getCentreX(), box.getY() + 2.0f, box.getCentreX(), box.getBottom() - 2.0f, 1.5f);
        break;
    }
    case Painter::SliderFill:
    {
        juce::Graphics g(image);
        const bool vertical = box.getHeight() > box.getWidth();
        g.setColour(cAccent.withAlpha(0.85f));
        // A 4 px bar along the long side, 3 px short of each end.
        g.fillRoundedRectangle(vertical ? box.withSizeKeepingCentre(4.0f, box.getHeight() - 6.0f)
                                        : box.withSizeKeepingCentre(box.getWidth() - 6.0f, 4.0f),
                               2.0f);
        break;
    }
    case Painter::Switch:
    {
        juce::Graphics g(image);
        // Frame 1 is "on": lever up, or down for a switch of style "down_on" (the family's Mode switches all
        // point up for vibrato, whichever state the parameter calls on).
        PaintSwitch(g, box, (job.frame == 1) != (job.hints.style == "down_on"));
        break;
    }
    case Painter::Led:
    {
        juce::Graphics g(image);
        PaintLed(g, box, job.frame == 1, juce::Colour(0xffff3a2a));
        break;
    }
    case Painter::SyncFace:
    case Painter::SyncItem:
    case Painter::SyncChosen:
    {
        juce::Graphics g(image);
        PaintSync(g, fonts, box, SyncLabel(job.text), job.painter);
        break;
    }
    case Painter::MeterBar:
    {
        juce::Graphics g(image);
        Segments(g, box, true, job.hints.style == "reduction");
        break;
    }
    case Painter::MeterClip:
    {
        juce::Graphics g(image);
        // Frame 0: clipped earlier (held, dimmer); frame 1: clipping now.
        PaintLed(g, box, true, job.frame == 1 ? juce::Colour(0xffff2a1a) : juce::Colour(0xffa04a20));
        break;
    }
    }
    return image;
}

bool WritePng(const juce::File& file, const juce::Image& image)
{
    // Fails if the folder cannot be made; an existing folder is not a failure.
    if (!file.getParentDirectory().createDirectory())
        return false;
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat png;
    // Encoding to memory first means a failed encoding leaves any existing file untouched.
    if (!png.writeImageToStream(image, bytes))
        return false;
    return file.replaceWithData(bytes.getData(), bytes.getDataSize());
}
} // namespace Ferrow::Skin
