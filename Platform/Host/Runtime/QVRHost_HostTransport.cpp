/*
 * Answers transport queries from values the owner sets: tempo, meter, play state and metronome.
 * Tick, sample, selection and loop positions always read 0, and the bar and beat position reads 1
 * and 1. Every query is recorded in the shared call log. A query with several out pointers checks
 * all of them and, if any is null, answers QVR_ERROR_NULL_ARGUMENT without writing any of them. A
 * single-value query hands its name, pointer and value to the log's AnswerValue.
 */
#include "QVRHost_HostTransport.h"

#include "QVR_Results.h"

namespace QVRHost
{

HostTransport::HostTransport(IYCBUnknown& identity, HostCallLog& log) : HostFacet(identity), mLog(log)
{
}

void HostTransport::SetMeter(int32_t numerator, int32_t denominator)
{
    // No range check is done here; a zero or negative denominator is handled only in
    // GetCurrentTicksPerBeat.
    mNumerator = numerator;
    mDenominator = denominator;
}

int32_t HostTransport::GetCurrentTempo(double* bpm)
{
    return mLog.AnswerValue("GetCurrentTempo", bpm, mTempo);
}

int32_t HostTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator)
{
    mLog.Record("GetCurrentMeter");
    if (numerator == nullptr || denominator == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *numerator = mNumerator;
    *denominator = mDenominator;
    return mLog.Answer(0);
}

int32_t HostTransport::IsTransportPlaying(bool* playing)
{
    return mLog.AnswerValue("IsTransportPlaying", playing, mPlaying);
}

int32_t HostTransport::GetCurrentTickPosition(int64_t* ticks)
{
    return mLog.AnswerValue("GetCurrentTickPosition", ticks, 0);
}

int32_t HostTransport::GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end)
{
    mLog.Record("GetCurrentLoopPosition");
    if (looping == nullptr || start == nullptr || end == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *looping = false;
    *start = 0;
    *end = 0;
    return mLog.Answer(0);
}

int32_t HostTransport::GetCurrentNativeSampleLocation(int64_t* sample)
{
    return mLog.AnswerValue("GetCurrentNativeSampleLocation", sample, 0);
}

int32_t HostTransport::GetCustomTickPosition(int64_t* ticks, int64_t /*sample*/)
{
    mLog.Record("GetCustomTickPosition");
    if (ticks == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *ticks = 0;
    return mLog.Answer(0);
}

int32_t HostTransport::GetBarBeatPosition(int32_t* bars, int32_t* beats, int64_t* displayTicks,
                                          int64_t /*sample*/)
{
    mLog.Record("GetBarBeatPosition");
    if (bars == nullptr || beats == nullptr || displayTicks == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *bars = 1;
    *beats = 1;
    *displayTicks = 0;
    return mLog.Answer(0);
}

int32_t HostTransport::GetTicksPerQuarter(uint32_t* ticks)
{
    return mLog.AnswerValue("GetTicksPerQuarter", ticks, csTicksPerQuarter);
}

int32_t HostTransport::GetCurrentTicksPerBeat(uint32_t* ticks)
{
    // A beat is the meter's note value: a quarter for x/4, an eighth for x/8.
    return mLog.AnswerValue("GetCurrentTicksPerBeat", ticks,
                            mDenominator > 0 ? csTicksPerQuarter * 4 / static_cast<uint32_t>(mDenominator)
                                             : csTicksPerQuarter);
}

int32_t HostTransport::GetTimelineSelectionStartPosition(int64_t* position)
{
    return mLog.AnswerValue("GetTimelineSelectionStartPosition", position, 0);
}

int32_t HostTransport::GetTimeCodeInfo(QVR_EFrameRate* rate, int32_t* offset)
{
    mLog.Record("GetTimeCodeInfo");
    if (rate == nullptr || offset == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *rate = QVR_eFrameRate_Undeclared;
    *offset = 0;
    return mLog.Answer(0);
}

int32_t HostTransport::GetFeetFramesInfo(QVR_EFeetFramesRate* rate, int64_t* offset)
{
    mLog.Record("GetFeetFramesInfo");
    if (rate == nullptr || offset == nullptr)
        return mLog.Answer(QVR_ERROR_NULL_ARGUMENT);
    *rate = QVR_eFeetFramesRate_Undeclared;
    *offset = 0;
    return mLog.Answer(0);
}

int32_t HostTransport::IsMetronomeEnabled(int32_t* enabled)
{
    // The flag is converted to 1 or 0 because the interface reports it as an integer.
    return mLog.AnswerValue("IsMetronomeEnabled", enabled, mMetronome ? 1 : 0);
}

} // namespace QVRHost
