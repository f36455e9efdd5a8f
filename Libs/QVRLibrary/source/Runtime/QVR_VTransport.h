/*
 * Declares the transport wrapper implemented in the matching source file, with one holder per host
 * interface version. Copy construction and assignment are deleted, which also suppresses the
 * implicit move operations. A wrapper therefore stays where it was built and is passed around by
 * reference or pointer.
 */
#pragma once
/** Wrapper over the host's transport (versions 1-2). */
#include "IQVRTransport.h"
#include "QVR_ITransport.h"
#include "YCBPtr.h"

/** Asks the host object once for transport versions 1 and 2; without version 1 its operations answer
    -20004, without version 2 its operations -20009. */
class QVR_VTransport : public QVR_ITransport
{
  public:
    /** A null host leaves every holder empty. */
    explicit QVR_VTransport(IYCBUnknown* host);
    ~QVR_VTransport() override = default;
    QVR_VTransport(const QVR_VTransport&) = delete;
    QVR_VTransport& operator=(const QVR_VTransport&) = delete;

    /* Every query is const, returns a result code and writes its answer through pointer arguments. */
    int32_t GetCurrentTempo(double* bpm) const override;
    int32_t GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
    int32_t IsTransportPlaying(bool* playing) const override;
    int32_t GetCurrentTickPosition(int64_t* ticks) const override;
    int32_t GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) const override;
    int32_t GetCurrentNativeSampleLocation(int64_t* sample) const override;
    int32_t GetCustomTickPosition(int64_t* ticks, int64_t sample) const override;
    int32_t GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                               int64_t sample) const override;
    int32_t GetTicksPerQuarter(uint32_t* ticks) const override;
    int32_t GetCurrentTicksPerBeat(uint32_t* ticks) const override;
    /* These four need version 2 of the host transport. */
    int32_t GetTimelineSelectionStartPosition(int64_t* position) const override;
    int32_t GetTimeCodeInfo(QVR_EFrameRate* rate, int32_t* offset) const override;
    int32_t GetFeetFramesInfo(QVR_EFeetFramesRate* rate, int64_t* offset) const override;
    int32_t IsMetronomeEnabled(int32_t* enabled) const override;

  private:
    /* These holders are filled only by the constructor and stay empty for any version the host did
       not offer. */
    YCBPtr<IQVRTransportV1> mTransportV1;
    YCBPtr<IQVRTransportV2> mTransportV2;
};
