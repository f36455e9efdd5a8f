#pragma once
/** The packets of one parameter object, which packets each parameter identifier affects, and the
    handlers that fill them. */
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "QVR_CMutex.h"
#include "QVR_CPacket.h"

class QVR_IController;
class QVR_IPacketHandler;
class QVR_IYCBEffectParameters_V1;

/**
 * Every table operation holds the dispatcher's mutex for its whole run; an operation reached again on the
 * same thread (a dispatch from inside a value update) runs without waiting. Main thread only; the
 * real-time side reads the copies the host delivers.
 */
class QVR_CPacketDispatcher
{
  public:
    QVR_CPacketDispatcher() = default;
    ~QVR_CPacketDispatcher();
    QVR_CPacketDispatcher(const QVR_CPacketDispatcher&) = delete;
    QVR_CPacketDispatcher& operator=(const QVR_CPacketDispatcher&) = delete;

    /** Where packets are posted, and the parameter object asked by GenerateSingleValuePacket (neither owned).
     */
    void Initialize(QVR_IController* controller, QVR_IYCBEffectParameters_V1* owner);

    /**
     * Files a clone of the handler for (id, port), after the entries already filed under id; the port's
     * packet is made dirty on its first registration. A negative port files nothing. Returns 0.
     */
    int32_t RegisterPacket(const char* id, int32_t port, const QVR_IPacketHandler* handler);

    /** Sets the dirty flag of every packet filed under id. Returns 0. */
    int32_t SetDirty(const char* id, bool dirty);

    /**
     * Walks the entries in identifier order (equal identifiers in registration order) and, for each dirty
     * packet, runs its handler and posts the packet when the handler returns 0. A call passes over every
     * packet handled since it started (by itself or by a dispatch reached from inside it) and any packet
     * whose handler is running, so it posts each packet at most once; a packet marked dirty again meanwhile
     * is handled by the next call. A packet whose handler fails is left clean and unposted; a packet whose
     * post fails stays dirty so the next dispatch posts it again. Returns the first failing post's result,
     * 0 when every post succeeded or nothing was posted.
     */
    int32_t Dispatch();

    /**
     * Handler of packets that carry one parameter value: a bool as the int32 0 or 1, a float or int32 as
     * its 4 bytes, a double as its 8 bytes. -20004 when the owner has no such parameter or it holds none of
     * these types (the packet is then unchanged).
     */
    int32_t GenerateSingleValuePacket(const char* id, QVR_CPacket& packet);

  private:
    struct Entry
    {
        QVR_CPacket* packet;
        QVR_IPacketHandler* handler;
    };

    std::map<int32_t, QVR_CPacket*> mPackets;
    std::multimap<std::string, Entry> mHandlers; // std::string orders byte-wise, as the walk needs
    QVR_IController* mController = nullptr;
    QVR_IYCBEffectParameters_V1* mOwner = nullptr;
    uint64_t mDispatchCount = 0; // dispatches started so far; numbers each call
    QVR_CMutex mMutex;
};
