#pragma once
/** The frame's view of the host's transport: tempo, meter, play state and positions. */
#include <cstdint>

#include "QVRRuntimeTypes.h"

/**
 * Implemented by QVR_VTransport. Without transport version 1 the operations answer -20004; without
 * version 2 its operations answer -20009. [main thread]
 */
class QVR_ITransport
{
  public:
    virtual ~QVR_ITransport() = default;

    virtual int32_t GetCurrentTempo(double* bpm) const = 0;
    virtual int32_t GetCurrentMeter(int32_t* numerator, int32_t* denominator) const = 0;
    virtual int32_t IsTransportPlaying(bool* playing) const = 0;
    virtual int32_t GetCurrentTickPosition(int64_t* ticks) const = 0;
    virtual int32_t GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) const = 0;
    virtual int32_t GetCurrentNativeSampleLocation(int64_t* sample) const = 0;
    virtual int32_t GetCustomTickPosition(int64_t* ticks, int64_t sample) const = 0;
    virtual int32_t GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                       int64_t sample) const = 0;
    virtual int32_t GetTicksPerQuarter(uint32_t* ticks) const = 0;
    virtual int32_t GetCurrentTicksPerBeat(uint32_t* ticks) const = 0;
    virtual int32_t GetTimelineSelectionStartPosition(int64_t* position) const = 0;
    virtual int32_t GetTimeCodeInfo(QVR_EFrameRate* rate, int32_t* offset) const = 0;
    virtual int32_t GetFeetFramesInfo(QVR_EFeetFramesRate* rate, int64_t* offset) const = 0;
    virtual int32_t IsMetronomeEnabled(int32_t* enabled) const = 0;
};
