#pragma once
/** JEX_Face_Limits: the sizes an editor's face may have and the pixels its views may cover. */
#include <juce_gui_basics/juce_gui_basics.h>

/**
 * What a face may be whenever it is read, laid out anew or resized: its root view at least one pixel and at
 * most the largest picture (8192 pixels) a side, and its views, each clipped to the one it lies in, covering
 * at most csMaxCoveredPixels. [message thread] only.
 */
class JEX_Face_Limits
{
  public:
    /** Empty when an editor's root view of this size can be shown, else why not ("size W x H is larger than
        ..."): each side at least 1 and at most the largest picture's. */
    static juce::String checkSize(juce::int64 width, juce::int64 height);

    /** At most this many pixels covered: four times the largest view's area (8192 x 8192 pixels). Overlapping
        views each draw their own pictures, so a face of many full-size views would take minutes to paint. */
    static constexpr juce::int64 csMaxCoveredPixels = juce::int64{4} * 8192 * 8192;
    /** The pixels `root` and every component below it cover, each clipped to the area of the one it lies in:
        what one paint of the whole face draws at most. Past csMaxCoveredPixels the walk stops (the sum is
       then more than that, not all of it), so it costs at most one step a component. */
    static juce::int64 coveredPixels(const juce::Component& root);
    /** "more than N pixels (four times 8192 x 8192)", what a face past csMaxCoveredPixels covers. */
    static juce::String describeCoveragePastMax();
};
