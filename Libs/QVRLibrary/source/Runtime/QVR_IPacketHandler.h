#pragma once
/** Callback that fills one packet for a parameter identifier. */
#include <cstdint>

class QVR_CPacket;

class QVR_IPacketHandler
{
  public:
    virtual ~QVR_IPacketHandler() = default;
    /** A new copy, owned by the caller. */
    virtual QVR_IPacketHandler* Clone() const = 0;
    /** Fills the packet; 0 means: post it. */
    virtual int32_t Call(const char* id, QVR_CPacket& packet) const = 0;
};
