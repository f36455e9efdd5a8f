#pragma once
/** JEX_Utils: small helpers of the editor framework. */
#include "JEX_Context.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

class QVR_IParameter;

/** The walks below recurse over the component tree: as deep as it is, which the layout reader bounds
    (JEX_XML::csMaxViewDepth views, and the components a widget holds inside). */
class JEX_Utils
{
  public:
    /** Depth-first search below the component (not the component itself): each child, in index order,
        by component name before its own subtree. Null when none matches. */
    static juce::Component* findChild(juce::Component* component, juce::String name);
    /** Deletes every control below (and including) the component whose channel formats do not fit the
        host's; a misfit without a parent stays and is not descended. */
    static void updateStemFormats(juce::Component* component, JEX_EStemFormat input, JEX_EStemFormat output);
    /** Deletes every control the layout made below c, deepest first (a control may hold nested views it does
        not own); a widget's own inner components are left to the widget. */
    static void deleteSubtree(juce::Component* c);
    /** -144 for 0 and below -144 dB, else 20 log10(x). */
    static double gainToDB(double gain);
    static double dBToGain(double dB);
    /** A computed position as an int: NaN gives 0, values beyond the int range the nearest end, others
        are truncated toward zero. Every float-to-int conversion of positions goes through it. */
    static int toInt(double value);

    /** The longest value text the editor asks a parameter for. */
    static constexpr int32_t cValueTextLength = 255;
    /** The value text a control shows: the parameter's length-limited string, the one a host shows (a
        parameter may write a shorter form there than its whole string, a ratio for a balance, say). False,
       text unchanged, when the parameter gives none. */
    static bool valueText(const QVR_IParameter* parameter, juce::String& text);
};
