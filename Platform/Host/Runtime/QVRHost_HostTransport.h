/*
 * Declares the transport facet of the instance host. Its identity operations go to the owning host
 * through HostFacet, and its setters only store values that the queries read later, so a test sets
 * them before the plug-in asks.
 */
#pragma once
/** The stand-in host's transport (versions 1-2). */
#include <cstdint>

#include "QVRHost_HostCallLog.h"
#include "QVRHost_HostFacet.h"
#include "IQVRTransport.h"

namespace QVRHost
{

/** Tempo, meter, play state and metronome as the test or tool sets them; positions at 0. [main thread] */
class HostTransport final : public HostFacet<IQVRTransportV2>
{
  public:
    // The number of ticks in a quarter note, reported by GetTicksPerQuarter and used as the base
    // for ticks per beat.
    static constexpr uint32_t csTicksPerQuarter = 960000;

    // The identity and the log are held by reference, so both must outlive the transport.
    HostTransport(IYCBUnknown& identity, HostCallLog& log);

    void SetTempo(double bpm) { mTempo = bpm; }
    void SetMeter(int32_t numerator, int32_t denominator);
    void SetPlaying(bool playing) { mPlaying = playing; }
    void SetMetronomeEnabled(bool enabled) { mMetronome = enabled; }

    int32_t GetCurrentTempo(double* bpm) override;
    int32_t GetCurrentMeter(int32_t* numerator, int32_t* denominator) override;
    int32_t IsTransportPlaying(bool* playing) override;
    int32_t GetCurrentTickPosition(int64_t* ticks) override;
    int32_t GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) override;
    int32_t GetCurrentNativeSampleLocation(int64_t* sample) override;
    int32_t GetCustomTickPosition(int64_t* ticks, int64_t sample) override;
    int32_t GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks, int64_t sample) override;
    int32_t GetTicksPerQuarter(uint32_t* ticks) override;
    int32_t GetCurrentTicksPerBeat(uint32_t* ticks) override;
    int32_t GetTimelineSelectionStartPosition(int64_t* position) override;
    int32_t GetTimeCodeInfo(QVR_EFrameRate* rate, int32_t* offset) override;
    int32_t GetFeetFramesInfo(QVR_EFeetFramesRate* rate, int64_t* offset) override;
    int32_t IsMetronomeEnabled(int32_t* enabled) override;

  private:
    HostCallLog& mLog;
    // Until the setters are called, the transport reports 120 bpm in 4/4, stopped, with the
    // metronome off.
    double mTempo = 120.0;
    int32_t mNumerator = 4;
    int32_t mDenominator = 4;
    bool mPlaying = false;
    bool mMetronome = false;
};

} // namespace QVRHost
