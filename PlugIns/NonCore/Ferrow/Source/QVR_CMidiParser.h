#pragma once
/** A running-status MIDI byte-stream parser: collects bytes into complete messages and hands each to
    the Parse operation of its kind. Subclasses override the operations they care about. */
#include <cstdint>

class QVR_CMidiParser
{
  public:
    /** Longest message collected: a system exclusive of 0xF0, 511 data bytes and 0xF7. */
    static constexpr int16_t csMaxMessageLength = 513;

    QVR_CMidiParser() = default;
    virtual ~QVR_CMidiParser() = default;

    /** [main thread] Parses length bytes (none for 0 or less). Returns the result of the last Parse
        operation called, false when none was. Real-time bytes (0xF8-0xFF) are handled at once and leave
        a message in progress intact. */
    bool MidiStream(const uint8_t* bytes, int16_t length);

    // Each receives the message with its status byte first and returns whether it acted on it.
    virtual bool ParseRealTime(uint8_t* message);
    virtual bool ParseSysEx(uint8_t* message, int16_t length);
    virtual bool ParseNoteOff(uint8_t* message);
    virtual bool ParseNoteOn(uint8_t* message);
    virtual bool ParsePolyphonic(uint8_t* message);
    /** Never called by MidiStream: channel-mode controllers arrive through ParseController. */
    virtual bool ParseChannelMode(uint8_t* message);
    virtual bool ParseController(uint8_t* message);
    virtual bool ParseProgramChange(uint8_t* message);
    virtual bool ParseChannelPressure(uint8_t* message);
    virtual bool ParsePitchBend(uint8_t* message);
    virtual bool ParseTimecode(uint8_t* message);
    virtual bool ParseSongPointer(uint8_t* message);
    virtual bool ParseSongSelect(uint8_t* message);
    virtual bool ParseTuneRequest(uint8_t* message);

  private:
    /** Hands the collected message to its Parse operation once it is complete. */
    void CompleteMessage(bool& called, bool& result);

    uint8_t mRunningStatus = 0; // last channel status (0x80-0xEF), 0 when none
    uint8_t mMessage[csMaxMessageLength] = {};
    int16_t mCount = 0;
};
