// The host calls every runtime interface by position: each operation must sit in the slot the host
// expects, IYCBUnknown's three operations being slots 0-2.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IQVRAutomationDelegate.h"
#include "IQVRController.h"
#include "IQVRPageTable.h"
#include "IQVRTransport.h"
#include "IQVRViewContainer.h"

namespace
{

// A pointer to a virtual member function holds 1 + the operation's byte offset in the operation table
// (the C++ ABI of this platform).
template <class Member> long SlotOf(Member member)
{
    // The representation described above is two words. On any other layout this fails at compile
    // time instead of reading wrong bytes.
    static_assert(sizeof(Member) == 2 * sizeof(void*), "pointer to member function of this ABI");
    struct
    {
        uintptr_t pointer;
        ptrdiff_t adjust;
    } representation;
    // The member pointer's bytes are copied into a plain struct and read from there, not
    // reinterpreted in place.
    std::memcpy(&representation, &member, sizeof member);
    // Offsets are multiples of the pointer size, so only the added 1 sets the low bit. An even
    // value is a plain function address, and -1 can never equal an expected slot of 3 or more.
    if ((representation.pointer & 1u) == 0)
        return -1; // not virtual
    // On a 64-bit platform, slot 3 is offset 24, stored as 25, and (25 - 1) / 8 gives 3.
    return static_cast<long>((representation.pointer - 1) / sizeof(void*));
}

struct SlotCase
{
    std::string operation;
    long actual;
    long expected;
};

// The stringized names form the failure message, for example "IQVRControllerV1::GetEffectID".
#define SLOT(Interface, Operation, expected)                                                                 \
    SlotCase                                                                                                 \
    {                                                                                                        \
#Interface "::" #Operation, SlotOf(&Interface::Operation), expected                                  \
    }

std::vector<SlotCase> AllSlots()
{
    // Each interface's own operations start at slot 3, after the three IYCBUnknown slots. Each
    // later version continues where the previous one ended: controller V1 ends at 19, V2 takes
    // 20-23 and V3 takes 24-25.
    return {
        SLOT(IQVRControllerV1, GetEffectID, 3),
        SLOT(IQVRControllerV1, GetSampleRate, 4),
        SLOT(IQVRControllerV1, GetInputStemFormat, 5),
        SLOT(IQVRControllerV1, GetOutputStemFormat, 6),
        SLOT(IQVRControllerV1, GetSignalLatency, 7),
        SLOT(IQVRControllerV1, GetCycleCount, 8),
        SLOT(IQVRControllerV1, GetTODLocation, 9),
        SLOT(IQVRControllerV1, SetSignalLatency, 10),
        SLOT(IQVRControllerV1, SetCycleCount, 11),
        SLOT(IQVRControllerV1, PostPacket, 12),
        SLOT(IQVRControllerV1, GetCurrentMeterValue, 13),
        SLOT(IQVRControllerV1, GetMeterPeakValue, 14),
        SLOT(IQVRControllerV1, ClearMeterPeakValue, 15),
        SLOT(IQVRControllerV1, GetMeterClipped, 16),
        SLOT(IQVRControllerV1, ClearMeterClipped, 17),
        SLOT(IQVRControllerV1, GetMeterCount, 18),
        SLOT(IQVRControllerV1, GetNextMIDIPacket, 19),
        SLOT(IQVRControllerV2, SendNotification, 20),
        SLOT(IQVRControllerV2, GetHybridSignalLatency, 21),
        SLOT(IQVRControllerV2, GetCurrentAutomationTimestamp, 22),
        SLOT(IQVRControllerV2, GetHostName, 23),
        SLOT(IQVRControllerV3, GetPlugInTargetPlatform, 24),
        SLOT(IQVRControllerV3, GetIsOfflane, 25),
        SLOT(IQVRPageTableController, CreateTableCopyForEffect, 3),
        SLOT(IQVRPageTableController, CreateTableCopyForLayout, 4),
        SLOT(IQVRPageTableControllerV2, CreateTableCopyForEffectFromFile, 5),
        SLOT(IQVRPageTableControllerV2, CreateTableCopyForLayoutFromFile, 6),
        SLOT(IQVRAutomationDelegateV1, RegisterParameter, 3),
        SLOT(IQVRAutomationDelegateV1, UnregisterParameter, 4),
        SLOT(IQVRAutomationDelegateV1, PostSetValueRequest, 5),
        SLOT(IQVRAutomationDelegateV1, PostCurrentValue, 6),
        SLOT(IQVRAutomationDelegateV1, PostTouchRequest, 7),
        SLOT(IQVRAutomationDelegateV1, PostReleaseRequest, 8),
        SLOT(IQVRAutomationDelegateV1, GetTouchState, 9),
        SLOT(IQVRTransportV1, GetCurrentTempo, 3),
        SLOT(IQVRTransportV1, GetCurrentMeter, 4),
        SLOT(IQVRTransportV1, IsTransportPlaying, 5),
        SLOT(IQVRTransportV1, GetCurrentTickPosition, 6),
        SLOT(IQVRTransportV1, GetCurrentLoopPosition, 7),
        SLOT(IQVRTransportV1, GetCurrentNativeSampleLocation, 8),
        SLOT(IQVRTransportV1, GetCustomTickPosition, 9),
        SLOT(IQVRTransportV1, GetBarBeatPosition, 10),
        SLOT(IQVRTransportV1, GetTicksPerQuarter, 11),
        SLOT(IQVRTransportV1, GetCurrentTicksPerBeat, 12),
        SLOT(IQVRTransportV2, GetTimelineSelectionStartPosition, 13),
        SLOT(IQVRTransportV2, GetTimeCodeInfo, 14),
        SLOT(IQVRTransportV2, GetFeetFramesInfo, 15),
        SLOT(IQVRTransportV2, IsMetronomeEnabled, 16),
        SLOT(IQVRPageTableV1, Clear, 3),
        SLOT(IQVRPageTableV1, Empty, 4),
        SLOT(IQVRPageTableV1, GetNumPages, 5),
        SLOT(IQVRPageTableV1, InsertPage, 6),
        SLOT(IQVRPageTableV1, RemovePage, 7),
        SLOT(IQVRPageTableV1, GetNumMappedParameterIDs, 8),
        SLOT(IQVRPageTableV1, ClearMappedParameter, 9),
        SLOT(IQVRPageTableV1, GetMappedParameterID, 10),
        SLOT(IQVRPageTableV1, MapParameterID, 11),
        SLOT(IQVRPageTableV2, GetNumParametersWithNameVariations, 12),
        SLOT(IQVRPageTableV2, GetNameVariationParameterIDAtIndex, 13),
        SLOT(IQVRPageTableV2, GetNumNameVariationsForParameter, 14),
        SLOT(IQVRPageTableV2, GetParameterNameVariationAtIndex, 15),
        SLOT(IQVRPageTableV2, GetParameterNameVariationOfLength, 16),
        SLOT(IQVRPageTableV2, ClearParameterNameVariations, 17),
        SLOT(IQVRPageTableV2, ClearNameVariationsForParameter, 18),
        SLOT(IQVRPageTableV2, SetParameterNameVariation, 19),
        SLOT(IQVRViewContainerV1, GetType, 3),
        SLOT(IQVRViewContainerV1, GetPtr, 4),
        SLOT(IQVRViewContainerV1, GetModifiers, 5),
        SLOT(IQVRViewContainerV1, SetViewSize, 6),
        SLOT(IQVRViewContainerV1, HandleParameterMouseDown, 7),
        SLOT(IQVRViewContainerV1, HandleParameterMouseDrag, 8),
        SLOT(IQVRViewContainerV1, HandleParameterMouseUp, 9),
        SLOT(IQVRViewContainerV2, HandleMultipleParametersMouseDown, 10),
        SLOT(IQVRViewContainerV2, HandleMultipleParametersMouseDrag, 11),
        SLOT(IQVRViewContainerV2, HandleMultipleParametersMouseUp, 12),
    };
}

TEST(RuntimeInterfaces, EveryOperationSitsInTheSlotTheHostCalls)
{
    // Each case is checked and reported on its own, so one misplaced operation does not hide the
    // others.
    for (const SlotCase& c : AllSlots())
        EXPECT_EQ(c.actual, c.expected) << c.operation;
}

} // namespace
