// The host calls the parameter object by operation positions: each operation must sit where the host
// looks for it, in every interface version and in the library's own continuation.
#include "QVR_CEffectParameters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
/** The position of a virtual operation in its class's operation table (Itanium C++ ABI: a pointer to a
    virtual member holds 1 + the byte offset of its entry). -1 for a non-virtual member. */
template <class MemberPointer> int Slot(MemberPointer member)
{
    // Mirrors the Itanium layout of a member-function pointer: one word holding either a function
    // address or 1 + the table offset, then the this-adjustment.
    struct
    {
        uintptr_t pointer;
        ptrdiff_t adjustment;
    } representation;
    // The build stops on an ABI whose member pointers have a different size, where this decoding
    // would be meaningless.
    static_assert(sizeof member == sizeof representation, "Itanium member-pointer layout");
    std::memcpy(&representation, &member, sizeof representation);
    // An even word is a plain function address, so the member is not virtual.
    if ((representation.pointer & 1u) == 0)
        return -1;
    // On a 64-bit target, slot 3 sits at byte offset 24 and is stored as 25; (25 - 1) / 8 gives 3.
    return static_cast<int>((representation.pointer - 1) / sizeof(void*));
}

struct SlotCase
{
    const char* operation;
    int actual;
    int expected;
};

using V1 = QVR_IYCBEffectParameters_V1;
using V2 = QVR_IYCBEffectParameters_V2;
using V3 = QVR_IYCBEffectParameters_V3;
using V4 = QVR_IYCBEffectParameters_V4;
using C = QVR_CEffectParameters;

TEST(EffectParametersSlots, every_operation_sits_at_the_position_the_host_calls)
{
    // V1 fills positions 0 to 44 (position 1 is not checked), V2 adds 45 to 47, V3 adds 48 and 49,
    // and V4's UpdatePageTable sits at 50. The library's own operations follow:
    // InternalQueryInterface at 51, EffectInit at 54 and the library's UpdatePageTable overload at
    // 55, with 52 and 53 unchecked. Each static_cast picks one overload of UpdatePageTable, since
    // an overloaded name yields no member pointer without a target type.
    const SlotCase cases[] = {
        {"QueryInterface", Slot(&V1::QueryInterface), 0},
        {"Release", Slot(&V1::Release), 2},
        {"Initialize", Slot(&V1::Initialize), 3},
        {"Uninitialize", Slot(&V1::Uninitialize), 4},
        {"NotificationReceived", Slot(&V1::NotificationReceived), 5},
        {"GetNumberOfParameters", Slot(&V1::GetNumberOfParameters), 6},
        {"GetMasterBypassParameter", Slot(&V1::GetMasterBypassParameter), 7},
        {"GetParameterIsAutomatable", Slot(&V1::GetParameterIsAutomatable), 8},
        {"GetParameterNumberOfSteps", Slot(&V1::GetParameterNumberOfSteps), 9},
        {"GetParameterName", Slot(&V1::GetParameterName), 10},
        {"GetParameterNameOfLength", Slot(&V1::GetParameterNameOfLength), 11},
        {"GetParameterDefaultNormalizedValue", Slot(&V1::GetParameterDefaultNormalizedValue), 12},
        {"SetParameterDefaultNormalizedValue", Slot(&V1::SetParameterDefaultNormalizedValue), 13},
        {"GetParameterType", Slot(&V1::GetParameterType), 14},
        {"GetParameterOrientation", Slot(&V1::GetParameterOrientation), 15},
        {"GetParameter", Slot(&V1::GetParameter), 16},
        {"GetParameterIndex", Slot(&V1::GetParameterIndex), 17},
        {"GetParameterIDFromIndex", Slot(&V1::GetParameterIDFromIndex), 18},
        {"GetParameterValueInfo", Slot(&V1::GetParameterValueInfo), 19},
        {"GetParameterValueFromString", Slot(&V1::GetParameterValueFromString), 20},
        {"GetParameterStringFromValue", Slot(&V1::GetParameterStringFromValue), 21},
        {"GetParameterValueString", Slot(&V1::GetParameterValueString), 22},
        {"GetParameterNormalizedValue", Slot(&V1::GetParameterNormalizedValue), 23},
        {"SetParameterNormalizedValue", Slot(&V1::SetParameterNormalizedValue), 24},
        {"SetParameterNormalizedRelative", Slot(&V1::SetParameterNormalizedRelative), 25},
        {"TouchParameter", Slot(&V1::TouchParameter), 26},
        {"ReleaseParameter", Slot(&V1::ReleaseParameter), 27},
        {"UpdateParameterTouch", Slot(&V1::UpdateParameterTouch), 28},
        {"UpdateParameterNormalizedValue", Slot(&V1::UpdateParameterNormalizedValue), 29},
        {"UpdateParameterNormalizedRelative", Slot(&V1::UpdateParameterNormalizedRelative), 30},
        {"GenerateCoefficients", Slot(&V1::GenerateCoefficients), 31},
        {"ResetFieldData", Slot(&V1::ResetFieldData), 32},
        {"GetNumberOfChunks", Slot(&V1::GetNumberOfChunks), 33},
        {"GetChunkIDFromIndex", Slot(&V1::GetChunkIDFromIndex), 34},
        {"GetChunkSize", Slot(&V1::GetChunkSize), 35},
        {"GetChunk", Slot(&V1::GetChunk), 36},
        {"SetChunk", Slot(&V1::SetChunk), 37},
        {"CompareActiveChunk", Slot(&V1::CompareActiveChunk), 38},
        {"GetNumberOfChanges", Slot(&V1::GetNumberOfChanges), 39},
        {"TimerWakeup", Slot(&V1::TimerWakeup), 40},
        {"GetCurveData", Slot(&V1::GetCurveData), 41},
        {"GetCustomData", Slot(&V1::GetCustomData), 42},
        {"SetCustomData", Slot(&V1::SetCustomData), 43},
        {"DoMIDITransfers", Slot(&V1::DoMIDITransfers), 44},
        {"RenderAudio_Hybrid", Slot(&V2::RenderAudio_Hybrid), 45},
        {"UpdateMIDINodes", Slot(&V2::UpdateMIDINodes), 46},
        {"UpdateControlMIDINodes", Slot(&V2::UpdateControlMIDINodes), 47},
        {"GetCurveDataMeterIds", Slot(&V3::GetCurveDataMeterIds), 48},
        {"GetCurveDataDisplayRange", Slot(&V3::GetCurveDataDisplayRange), 49},
        {"UpdatePageTable (host)",
         Slot(static_cast<int32_t (V4::*)(uint32_t, int32_t, IYCBUnknown*, IYCBUnknown*) const>(
             &V4::UpdatePageTable)),
         50},
        {"InternalQueryInterface", Slot(&QVR_IEffectParameters::InternalQueryInterface), 51},
        {"EffectInit", Slot(&C::EffectInit), 54},
        {"UpdatePageTable (library)",
         Slot(static_cast<int32_t (C::*)(uint32_t, int32_t, QVR_IPageTable&) const>(&C::UpdatePageTable)),
         55},
    };
    // EXPECT rather than ASSERT, so every misplaced operation is reported by name in a single run.
    for (const SlotCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.operation;
}
} // namespace
