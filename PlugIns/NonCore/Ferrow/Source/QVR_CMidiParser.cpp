#include "QVR_CMidiParser.h"

namespace
{
constexpr uint8_t cSysExStart = 0xF0;
constexpr uint8_t cSysExEnd = 0xF7;
constexpr uint8_t cFirstRealTime = 0xF8;
constexpr uint8_t cFirstSystemStatus = 0xF0;
} // namespace

bool QVR_CMidiParser::MidiStream(const uint8_t* bytes, int16_t length)
{
    bool called = false;
    bool result = false;
    if (bytes == nullptr)
        return false;
    for (int16_t i = 0; i < length; ++i)
    {
        uint8_t b = bytes[i];
        if (b >= cFirstRealTime)
        {
            result = ParseRealTime(&b);
            called = true;
            continue;
        }
        if (b == cSysExEnd && mCount > 0 && mMessage[0] == cSysExStart)
        {
            mMessage[mCount++] = b; // mCount is at most 512 while a system exclusive is collected
            const int16_t count = mCount;
            mCount = 0;
            result = ParseSysEx(mMessage, count);
            called = true;
            continue;
        }
        if (b & 0x80)
        {
            // A new status drops whatever was in progress.
            mRunningStatus = b < cFirstSystemStatus ? b : 0;
            mMessage[0] = b;
            mCount = 1;
        }
        else
        {
            if (mCount == 0)
            {
                if (mRunningStatus == 0)
                    continue;
                mMessage[0] = mRunningStatus;
                mCount = 1;
            }
            mMessage[mCount++] = b;
        }
        CompleteMessage(called, result);
    }
    return called && result; // false when no Parse operation was called
}

void QVR_CMidiParser::CompleteMessage(bool& called, bool& result)
{
    using Parse = bool (QVR_CMidiParser::*)(uint8_t*);
    struct SKind
    {
        int16_t length; // complete at this many bytes; 0: dropped at once
        Parse parse;
    };
    // Channel messages by their high nibble 0x8 to 0xE, system common messages by 0xF0 to 0xF7.
    static const SKind cChannel[7] = {
        {3, &QVR_CMidiParser::ParseNoteOff},       {3, &QVR_CMidiParser::ParseNoteOn},
        {3, &QVR_CMidiParser::ParsePolyphonic},    {3, &QVR_CMidiParser::ParseController},
        {2, &QVR_CMidiParser::ParseProgramChange}, {2, &QVR_CMidiParser::ParseChannelPressure},
        {3, &QVR_CMidiParser::ParsePitchBend},
    };
    static const SKind cSystem[8] = {
        {0, nullptr}, // system exclusive: collected until its end byte
        {2, &QVR_CMidiParser::ParseTimecode},
        {3, &QVR_CMidiParser::ParseSongPointer},
        {2, &QVR_CMidiParser::ParseSongSelect},
        {0, nullptr}, // undefined
        {0, nullptr}, // undefined
        {1, &QVR_CMidiParser::ParseTuneRequest},
        {0, nullptr}, // an end of exclusive without a message in progress
    };

    const uint8_t status = mMessage[0];
    if (status == cSysExStart)
    {
        if (mCount >= csMaxMessageLength)
            mCount = 0; // too long for the buffer: dropped, and its tail is ignored
        return;
    }
    const SKind& kind = status < cFirstSystemStatus ? cChannel[(status >> 4) - 8] : cSystem[status & 0x07];
    if (kind.parse == nullptr)
    {
        mCount = 0;
        return;
    }
    if (mCount < kind.length)
        return;
    mCount = 0;
    result = (this->*kind.parse)(mMessage);
    called = true;
}

bool QVR_CMidiParser::ParseRealTime(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseSysEx(uint8_t*, int16_t)
{
    return false;
}
bool QVR_CMidiParser::ParseNoteOff(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseNoteOn(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParsePolyphonic(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseChannelMode(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseController(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseProgramChange(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseChannelPressure(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParsePitchBend(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseTimecode(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseSongPointer(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseSongSelect(uint8_t*)
{
    return false;
}
bool QVR_CMidiParser::ParseTuneRequest(uint8_t*)
{
    return false;
}
