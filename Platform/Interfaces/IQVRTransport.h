/*
 * Declares the host's transport as V1 plus V2, where V2 appends slots 13 to 16. It answers with
 * tempo, meter, play and loop state, and positions in ticks, samples, bars and beats, time code
 * and feet and frames. Each answer is written through pointer arguments.
 */
#pragma once
/** The host's transport (versions 1-2): tempo, meter, play state and positions. */
#include "QVRRuntimeTypes.h"
#include "YCBUnknown.h"

class IQVRTransportV1 : public IYCBUnknown
{
  public:
    virtual int32_t GetCurrentTempo(double* bpm) = 0;                                        // 3
    virtual int32_t GetCurrentMeter(int32_t* numerator, int32_t* denominator) = 0;           // 4
    virtual int32_t IsTransportPlaying(bool* playing) = 0;                                   // 5
    virtual int32_t GetCurrentTickPosition(int64_t* ticks) = 0;                              // 6
    // One call writes the loop flag and both loop bounds together.
    virtual int32_t GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) = 0; // 7
    virtual int32_t GetCurrentNativeSampleLocation(int64_t* sample) = 0;                     // 8
    // Converts a given sample location to ticks. Slot 6 reports only the current position.
    virtual int32_t GetCustomTickPosition(int64_t* ticks, int64_t sample) = 0;               // 9
    // Gives bars, beats and display ticks for the sample passed last.
    virtual int32_t GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                       int64_t sample) = 0;      // 10
    virtual int32_t GetTicksPerQuarter(uint32_t* ticks) = 0;     // 11
    virtual int32_t GetCurrentTicksPerBeat(uint32_t* ticks) = 0; // 12

  protected:
    ~IQVRTransportV1() = default;
};

class IQVRTransportV2 : public IQVRTransportV1
{
  public:
    virtual int32_t GetTimelineSelectionStartPosition(int64_t* position) = 0;          // 13
    virtual int32_t GetTimeCodeInfo(QVR_EFrameRate* rate, int32_t* offset) = 0;        // 14
    virtual int32_t GetFeetFramesInfo(QVR_EFeetFramesRate* rate, int64_t* offset) = 0; // 15
    virtual int32_t IsMetronomeEnabled(int32_t* enabled) = 0;                          // 16

  protected:
    ~IQVRTransportV2() = default;
};
