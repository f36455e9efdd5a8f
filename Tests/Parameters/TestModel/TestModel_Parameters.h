#pragma once
/** A small model that exercises every part of the parameter object: one parameter of each value type, a
    bypass, a single-value packet, a record packet filed under two identifiers and a private block seeded
    from the last record. Used by the unit tests and by the test bundle. */
#include "Ferrow_CEffectParametersMIDI.h"
#include "QVR_CPacket.h"

#include <cstdint>

namespace TestModel
{
/** Context-record fields (the host's port numbers). */
enum EField : int32_t
{
    eFieldAudioIn = 0,
    eFieldAudioOut = 1,
    eFieldBufferLength = 2,
    eFieldBypass = 3, // int32 0/1, single-value packet of "MasterBypassID"
    eFieldRecord = 4, // SRecord, computed when "Gain" or "Fdbk" change
    eFieldState = 5,  // SState, the private block
};

/** The coefficient record of the record port. */
struct SRecord
{
    float mGain;
    int32_t mSerial; // counts the computations, so a test can tell a repost from a recompute
    double mFeedback;
};
static_assert(sizeof(SRecord) == 16, "record layout");

/** The private block: starts from the last record the parameter object computed. */
struct SState
{
    SRecord mStart;
    float mSmoothedGain;
    int32_t mReserved;
};
static_assert(sizeof(SState) == 24, "private block layout");

/** Parameter identifiers, in the order of their indexes (the bypass "MasterBypassID" is index 0 and the
    preview switch "PreviewID" the last). */
inline constexpr const char* cGainID = "Gain";     // float 0..10 linear, default 5
inline constexpr const char* cModeID = "Mode";     // int32 states 0..4, default 1
inline constexpr const char* cBoostID = "Boost";   // bool, default false
inline constexpr const char* cFeedbackID = "Fdbk"; // double 0..1, default 0.25; name "Feedback"
enum EParameterIndex : int32_t
{
    eIndexBypass,
    eIndexGain,
    eIndexMode,
    eIndexBoost,
    eIndexFeedback,
    eIndexPreview,
    eNumParameters
};

class TestModel_Parameters : public Ferrow_CEffectParametersMIDI
{
  public:
    /** Create procedure 0: a new object with reference count 0. */
    static IYCBUnknown* Create();

    int32_t EffectInit() override;
    int32_t ResetFieldData(int32_t field, void* block, uint32_t size) const override;

    /** The record last computed (a zero record before the first). */
    const SRecord& LastRecord() const { return mLastRecord; }

  private:
    int32_t ComputeRecord(QVR_CPacket& packet);

    SRecord mLastRecord{};
};
} // namespace TestModel
