/*
 * Counts JUCE users: every construction initialises JUCE's GUI layer, and only the drop from one
 * to zero shuts it down.
 */
#include "QVR_JuceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

int32_t QVR_JuceCount::sJuceUseCount = 0;

QVR_JuceCount::QVR_JuceCount()
{
    ++sJuceUseCount;
    juce::initialiseJuce_GUI();
}

QVR_JuceCount::~QVR_JuceCount()
{
    JUCE_AUTORELEASEPOOL
    {
        if (sJuceUseCount-- == 1)
            juce::shutdownJuce_GUI();
    }
}
