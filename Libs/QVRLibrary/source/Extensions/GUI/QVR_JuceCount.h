#pragma once
/** QVR_JuceCount: keeps JUCE's GUI layer alive while at least one editor of this bundle uses it. */
#include <cstdint>

/**
 * Every editor object that uses JUCE carries one. The first one made in the process initialises JUCE's
 * GUI layer; when the last one goes, the layer is shut down (which also frees every object JUCE deletes
 * at shutdown). [main thread] only: the count is a plain integer.
 */
class QVR_JuceCount
{
  public:
    QVR_JuceCount();
    virtual ~QVR_JuceCount();
    QVR_JuceCount(const QVR_JuceCount&) = delete;
    QVR_JuceCount& operator=(const QVR_JuceCount&) = delete;

    /** Number of live editor objects of this bundle that use JUCE. */
    static int32_t sJuceUseCount;
};
