#include "QVR_CPacketDispatcher.h"

#include <cstring>

#include "QVR_IController.h"
#include "QVR_IPacketHandler.h"
#include "QVR_IParameter.h"
#include "QVR_IYCBEffectParameters.h"
#include "QVR_Results.h"
#include "QVR_StLock_Guard.h"

QVR_CPacketDispatcher::~QVR_CPacketDispatcher()
{
    QVR_StLock_Guard guard(&mMutex);
    for (auto& [id, entry] : mHandlers)
        delete entry.handler;
    for (auto& [port, packet] : mPackets)
        delete packet;
    mHandlers.clear();
    mPackets.clear();
}

void QVR_CPacketDispatcher::Initialize(QVR_IController* controller, QVR_IYCBEffectParameters_V1* owner)
{
    mController = controller;
    mOwner = owner;
}

int32_t QVR_CPacketDispatcher::RegisterPacket(const char* id, int32_t port, const QVR_IPacketHandler* handler)
{
    if (port < 0 || id == nullptr || handler == nullptr)
        return 0;
    QVR_StLock_Guard guard(&mMutex);
    auto found = mPackets.find(port);
    if (found == mPackets.end())
        found = mPackets.emplace(port, new QVR_CPacket(port)).first;
    mHandlers.emplace(id, Entry{found->second, handler->Clone()});
    return 0;
}

int32_t QVR_CPacketDispatcher::SetDirty(const char* id, bool dirty)
{
    if (id == nullptr)
        return 0;
    QVR_StLock_Guard guard(&mMutex);
    const auto range = mHandlers.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
        it->second.packet->mDirty = dirty;
    return 0;
}

int32_t QVR_CPacketDispatcher::Dispatch()
{
    QVR_StLock_Guard guard(&mMutex);
    // Calls are numbered in the order they start; one reached from inside this one (from a handler, a
    // post or a value update they cause) gets a higher number and runs while this one is suspended.
    const uint64_t call = ++mDispatchCount;
    int32_t result = 0;
    for (auto& [id, entry] : mHandlers)
    {
        QVR_CPacket& packet = *entry.packet;
        // Handled already by this call or by one inside it, or being handled by the call around it: a
        // packet marked dirty again meanwhile waits for the next dispatch.
        if (!packet.mDirty || packet.mBusy || packet.mLastDispatch >= call)
            continue;
        packet.mLastDispatch = call;
        // Clean before the handler runs, so a change the handler itself causes marks it dirty anew.
        packet.mDirty = false;
        packet.mBusy = true;
        const int32_t filled = entry.handler->Call(id.c_str(), packet);
        int32_t posted = 0;
        if (filled == 0)
            posted = mController != nullptr
                         ? mController->PostPacket(packet.mPortID, packet.mData.Data(), packet.mSize)
                         : QVR_ERROR_NULL_OBJECT;
        packet.mBusy = false;
        if (filled == 0 && posted != 0)
        {
            // Not delivered: the next dispatch computes and posts it again.
            packet.mDirty = true;
            if (result == 0)
                result = posted;
        }
    }
    return result;
}

int32_t QVR_CPacketDispatcher::GenerateSingleValuePacket(const char* id, QVR_CPacket& packet)
{
    QVR_IParameter* parameter = nullptr;
    if (mOwner == nullptr || mOwner->GetParameter(id, &parameter) != 0 || parameter == nullptr)
        return QVR_ERROR_NULL_OBJECT;

    bool b = false;
    float f = 0.0f;
    int32_t i = 0;
    double d = 0.0;
    if (parameter->GetValueAsBool(&b))
    {
        const int32_t v = b ? 1 : 0;
        packet.mSize = sizeof v;
        std::memcpy(packet.mData.Get(sizeof v), &v, sizeof v);
    }
    else if (parameter->GetValueAsFloat(&f))
    {
        packet.mSize = sizeof f;
        std::memcpy(packet.mData.Get(sizeof f), &f, sizeof f);
    }
    else if (parameter->GetValueAsInt32(&i))
    {
        packet.mSize = sizeof i;
        std::memcpy(packet.mData.Get(sizeof i), &i, sizeof i);
    }
    else if (parameter->GetValueAsDouble(&d))
    {
        packet.mSize = sizeof d;
        std::memcpy(packet.mData.Get(sizeof d), &d, sizeof d);
    }
    else
    {
        return QVR_ERROR_NULL_OBJECT;
    }
    return 0;
}
