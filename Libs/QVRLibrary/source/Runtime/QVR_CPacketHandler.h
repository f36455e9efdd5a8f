#pragma once
/** Binds a packet handler to a member function of an object (not owned). */
#include "QVR_IPacketHandler.h"
#include "QVR_Results.h"

template <class T> class QVR_CPacketHandler : public QVR_IPacketHandler
{
  public:
    using PacketFunction = int32_t (T::*)(QVR_CPacket&);
    using IdPacketFunction = int32_t (T::*)(const char*, QVR_CPacket&);

    QVR_CPacketHandler(T* object, PacketFunction function) : mObject(object), mPacketFunction(function) {}
    QVR_CPacketHandler(T* object, IdPacketFunction function) : mObject(object), mIdPacketFunction(function) {}

    QVR_IPacketHandler* Clone() const override { return new QVR_CPacketHandler(*this); }

    /** The identifier form when bound, else the packet form; -20004 when neither is bound. */
    int32_t Call(const char* id, QVR_CPacket& packet) const override
    {
        if (mObject != nullptr && mIdPacketFunction != nullptr)
            return (mObject->*mIdPacketFunction)(id, packet);
        if (mObject != nullptr && mPacketFunction != nullptr)
            return (mObject->*mPacketFunction)(packet);
        return QVR_ERROR_NULL_OBJECT;
    }

  private:
    T* mObject;
    PacketFunction mPacketFunction = nullptr;
    IdPacketFunction mIdPacketFunction = nullptr;
};
