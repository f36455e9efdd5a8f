#pragma once
// The process probe: a test effect whose process function reports what the host handed it. Its parameter
// object is the test model's (a gain record on port 4 seeded into the private block of field 5); the probe
// adds a private block of its own counters, two meters and a temporary block. It outputs input * gain / 10
// (the input itself while bypassed; a mono input feeds every output) and raises 'mtLI' and 'mtLO' to each
// call's peaks.
#include "TestModel_Parameters.h"

#include <cstdint>

namespace ProcessProbe
{
enum EField : int32_t
{
    eFieldAudioIn = TestModel::eFieldAudioIn,
    eFieldAudioOut = TestModel::eFieldAudioOut,
    eFieldBufferLength = TestModel::eFieldBufferLength,
    eFieldBypass = TestModel::eFieldBypass,
    eFieldRecord = TestModel::eFieldRecord,
    eFieldState = TestModel::eFieldState,
    eFieldCounters = 6, // SCounters, zero-filled by the parameter object
    eFieldMeters = 7,   // 'mtLI', 'mtLO'
    eFieldScratch = 8,  // temporary data
    eNumFields
};

/** What the process function saw, accumulated over its calls. */
struct SCounters
{
    int64_t samples;   // samples processed
    int32_t calls;     // process calls
    int32_t changed;   // calls during which the record the host pointed at changed under the function
    int32_t backwards; // calls that saw an older record than an earlier call
    int32_t lastSerial;
    int32_t longest; // the longest buffer of a call
    int32_t reserved;
};
static_assert(sizeof(SCounters) == 32, "private block layout");

inline constexpr uint32_t cScratchBytes = 64;
} // namespace ProcessProbe
