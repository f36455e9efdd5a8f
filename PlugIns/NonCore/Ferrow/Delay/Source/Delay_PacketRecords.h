#pragma once
/** What the delay models' packet handlers share: a parameter's real value, and a record into its packet. */
#include "QVR_CPacket.h"
#include "QVR_CParameter.h"

#include <cstring>
#include <type_traits>

namespace Delay
{
/** The real value of a float or bool parameter. */
template <class T> T ValueOf(const QVR_CParameter<T>& parameter)
{
    T value{};
    if constexpr (std::is_same_v<T, float>)
        parameter.GetValueAsFloat(&value);
    else
        parameter.GetValueAsBool(&value);
    return value;
}

/** Sets the packet's size to the record's and copies the record in. */
template <class Record> void PostRecord(QVR_CPacket& packet, const Record& record)
{
    static_assert(std::is_trivially_copyable_v<Record>, "records are plain data");
    packet.mSize = sizeof(Record);
    std::memcpy(packet.mData.Get(sizeof(Record)), &record, sizeof(Record));
}
} // namespace Delay
