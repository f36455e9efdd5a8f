/*
 * Draws a picture stretched over a rectangle in nine parts. SplitAxis picks each axis's corner
 * sizes from the picture's and the destination's sizes, and Draw drops pieces of no size before
 * passing each one to juce::Graphics::drawImage.
 */
#include "JEX_Image_Utils.h"

namespace
{
/** One axis of the split: l (the right/bottom part's size), L (the left/top part's size) and whether a
    middle part exists. */
struct Split
{
    int l;
    int L;
    bool middle;
};

Split SplitAxis(int source, int destination)
{
    // cap is a third of the source. When half the destination exceeds it, both corners are cap
    // wide and a stretched middle exists. Example: source 30, destination 100 gives {10, 10,
    // true}. Destination 15 gives half 7 and {7, 8, false}, so the left part is 8 and the right
    // part is 7, filling all 15.
    const int cap = source / 3;
    const int half = destination / 2;
    if (half > cap)
        return {cap, cap, true};
    return {half, half + destination % 2, false};
}

void Draw(juce::Graphics& g, const juce::Image& picture, int dx, int dy, int dw, int dh, int sx, int sy,
          int sw, int sh)
{
    // This drops zero-sized pieces. Example: a picture 2 wide has cap 0, so the corners drop out
    // and the middle stretches the whole picture across w.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    g.drawImage(picture, dx, dy, dw, dh, sx, sy, sw, sh);
}
} // namespace

void JEX_Image_Utils::drawImage9PartStretch(juce::Graphics& g, const juce::Image* picture, int x, int y,
                                            int w, int h)
{
    if (picture == nullptr || w <= 0 || h <= 0)
        return;
    const int W = picture->isValid() ? picture->getWidth() : 0;
    const int H = picture->isValid() ? picture->getHeight() : 0;
    if (W <= 0 || H <= 0)
        return;
    const Split cols = SplitAxis(W, w);
    const Split rows = SplitAxis(H, h);
    // Without a middle, L + l equals w, so the right column's x + w - l is exactly x + L.
    const int l = cols.l, L = cols.L, t = rows.l, T = rows.L;

    // Top row.
    Draw(g, *picture, x, y, L, T, 0, 0, L, T);
    if (cols.middle)
        Draw(g, *picture, x + l, y, w - 2 * l, T, l, 0, W - 2 * l, T);
    Draw(g, *picture, x + w - l, y, l, T, W - l, 0, l, T);
    // Middle row.
    if (rows.middle)
    {
        Draw(g, *picture, x, y + t, L, h - 2 * t, 0, t, L, H - 2 * t);
        if (cols.middle)
            Draw(g, *picture, x + l, y + t, w - 2 * l, h - 2 * t, l, t, W - 2 * l, H - 2 * t);
        Draw(g, *picture, x + w - l, y + t, l, h - 2 * t, W - l, t, l, H - 2 * t);
    }
    // Bottom row.
    Draw(g, *picture, x, y + h - t, L, t, 0, H - t, L, t);
    if (cols.middle)
        Draw(g, *picture, x + l, y + h - t, w - 2 * l, t, l, H - t, W - 2 * l, t);
    Draw(g, *picture, x + w - l, y + h - t, l, t, W - l, H - t, l, t);
}
