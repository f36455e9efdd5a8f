/*
 * Checks an editor face's root size against the largest side, and sums the pixels its component
 * tree covers with each component clipped to its parent, for the face limits.
 */
#include "JEX_Face_Limits.h"

#include "JEX_Resources.h"

#include <algorithm>
#include <vector>

// Ties the literal 8192 in the header to JEX_Resources::csMaxSide; changing one without the other
// fails to compile.
static_assert(JEX_Face_Limits::csMaxCoveredPixels ==
                  juce::int64{4} * JEX_Resources::csMaxSide * JEX_Resources::csMaxSide,
              "four of the largest views");

juce::String JEX_Face_Limits::checkSize(juce::int64 width, juce::int64 height)
{
    // The upper bound is tested first, so 0 x 9000 reports the oversized side rather than the side
    // below one pixel.
    if (width > JEX_Resources::csMaxSide || height > JEX_Resources::csMaxSide)
        return JEX_Resources::describeSizePastMax("size", width, height);
    if (width < 1 || height < 1)
        return "size " + juce::String(width) + " x " + juce::String(height) + " is smaller than 1 x 1 pixel";
    return {};
}

juce::int64 JEX_Face_Limits::coveredPixels(const juce::Component& root)
{
    struct Area
    {
        const juce::Component* component;
        juce::int64 x, y;                     ///< the component's origin in the root
        juce::int64 left, top, right, bottom; ///< its area clipped to its parent's, in the root
    };
    // The walk uses an explicit stack of pending areas rather than recursion, so tree depth costs
    // heap, not call stack.
    std::vector<Area> pending{{&root, 0, 0, 0, 0, root.getWidth(), root.getHeight()}};
    juce::int64 covered = 0;
    while (!pending.empty() && covered <= csMaxCoveredPixels)
    {
        const Area area = pending.back();
        pending.pop_back();
        covered += std::max<juce::int64>(0, area.right - area.left) *
                   std::max<juce::int64>(0, area.bottom - area.top);
        for (const juce::Component* child : area.component->getChildren())
        {
            const juce::int64 x = area.x + child->getX();
            const juce::int64 y = area.y + child->getY();
            // Each child area is intersected with its parent's clipped area. A 100 x 100 root with
            // a 50 x 50 child at (80, 80) gives 80..100 each way, so 400 pixels; a child wholly
            // outside gives an empty area, and so do all its descendants.
            pending.push_back({child, x, y, std::max(area.left, x), std::max(area.top, y),
                               std::min(area.right, x + child->getWidth()),
                               std::min(area.bottom, y + child->getHeight())});
        }
    }
    return covered;
}

juce::String JEX_Face_Limits::describeCoveragePastMax()
{
    return "more than " + juce::String(csMaxCoveredPixels) + " pixels (four times " +
           juce::String(JEX_Resources::csMaxSide) + " x " + juce::String(JEX_Resources::csMaxSide) + ")";
}
