/*
 * Adapts a host transport object to QVR_ITransport by querying it once for versions 1 and 2 and
 * forwarding each read-only call to the holder that carries it. Tempo, meter, play state, tick,
 * loop, sample, bar/beat and ticks-per-unit queries come from version 1. Timeline selection, time
 * code, feet-frames and metronome queries come from version 2. A missing version 1 yields
 * QVR_ERROR_NULL_OBJECT, whereas a missing version 2 yields QVR_ERROR_UNIMPLEMENTED, so a caller
 * can tell an absent transport from one lacking the newer version.
 */
#include "QVR_VTransport.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

QVR_VTransport::QVR_VTransport(IYCBUnknown* host)
{
    if (host == nullptr)
        return;
    // The queries are separate, so version 2 operations can work even if version 1 was not given,
    // and the reverse.
    mTransportV1.QueryFrom(host, IID_IQVRTransportV1);
    mTransportV2.QueryFrom(host, IID_IQVRTransportV2);
}

// Results travel only through the pointer arguments; when an error code is returned, nothing is
// written to them.
int32_t QVR_VTransport::GetCurrentTempo(double* bpm) const
{
    return mTransportV1 ? mTransportV1->GetCurrentTempo(bpm) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator) const
{
    return mTransportV1 ? mTransportV1->GetCurrentMeter(numerator, denominator) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::IsTransportPlaying(bool* playing) const
{
    return mTransportV1 ? mTransportV1->IsTransportPlaying(playing) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::GetCurrentTickPosition(int64_t* ticks) const
{
    return mTransportV1 ? mTransportV1->GetCurrentTickPosition(ticks) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) const
{
    return mTransportV1 ? mTransportV1->GetCurrentLoopPosition(looping, start, end) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::GetCurrentNativeSampleLocation(int64_t* sample) const
{
    return mTransportV1 ? mTransportV1->GetCurrentNativeSampleLocation(sample) : QVR_ERROR_NULL_OBJECT;
}

// The sample argument and the ticks pointer are handed to the host untouched; any conversion
// happens on the host side.
int32_t QVR_VTransport::GetCustomTickPosition(int64_t* ticks, int64_t sample) const
{
    return mTransportV1 ? mTransportV1->GetCustomTickPosition(ticks, sample) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                           int64_t sample) const
{
    return mTransportV1 ? mTransportV1->GetBarBeatPosition(bars, beats, displayTicks, sample)
                        : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::GetTicksPerQuarter(uint32_t* ticks) const
{
    return mTransportV1 ? mTransportV1->GetTicksPerQuarter(ticks) : QVR_ERROR_NULL_OBJECT;
}

int32_t QVR_VTransport::GetCurrentTicksPerBeat(uint32_t* ticks) const
{
    return mTransportV1 ? mTransportV1->GetCurrentTicksPerBeat(ticks) : QVR_ERROR_NULL_OBJECT;
}

// This is the first version 2 operation: when it is absent, the answer is QVR_ERROR_UNIMPLEMENTED,
// not the null-object error used for version 1.
int32_t QVR_VTransport::GetTimelineSelectionStartPosition(int64_t* position) const
{
    return mTransportV2 ? mTransportV2->GetTimelineSelectionStartPosition(position) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VTransport::GetTimeCodeInfo(QVR_EFrameRate* rate, int32_t* offset) const
{
    return mTransportV2 ? mTransportV2->GetTimeCodeInfo(rate, offset) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VTransport::GetFeetFramesInfo(QVR_EFeetFramesRate* rate, int64_t* offset) const
{
    return mTransportV2 ? mTransportV2->GetFeetFramesInfo(rate, offset) : QVR_ERROR_UNIMPLEMENTED;
}

int32_t QVR_VTransport::IsMetronomeEnabled(int32_t* enabled) const
{
    return mTransportV2 ? mTransportV2->IsMetronomeEnabled(enabled) : QVR_ERROR_UNIMPLEMENTED;
}
