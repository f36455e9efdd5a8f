/*
 * Keeps, per port number, the latest posted bytes and a count of posts in an ordered map. Post
 * creates a port's entry the first time that port is posted to, and the readers never create one.
 */
#include "QVRHost_PacketStore.h"

#include <cstring>

namespace QVRHost
{

void PacketStore::Post(int32_t port, const void* bytes, uint32_t size)
{
    Port& target = mPorts[port];
    // Resizing first means a shorter post shrinks the buffer instead of leaving old bytes behind.
    // A zero size skips memcpy, so bytes may then be null.
    target.bytes.resize(size);
    if (size != 0)
        std::memcpy(target.bytes.data(), bytes, size);
    ++target.posts;
}

const std::vector<uint8_t>& PacketStore::Latest(int32_t port) const
{
    // It is static, so the empty vector handed back for an unknown port outlives the call.
    static const std::vector<uint8_t> cNothing;
    const auto found = mPorts.find(port);
    return found != mPorts.end() ? found->second.bytes : cNothing;
}

uint32_t PacketStore::PostCount(int32_t port) const
{
    const auto found = mPorts.find(port);
    return found != mPorts.end() ? found->second.posts : 0;
}

std::vector<int32_t> PacketStore::Ports() const
{
    std::vector<int32_t> ports;
    for (const auto& [port, content] : mPorts)
        ports.push_back(port);
    return ports;
}

void PacketStore::Clear()
{
    mPorts.clear();
}

} // namespace QVRHost
