#pragma once
/** The stand-in host's copy of the coefficient packets posted for one instance, one buffer per port. */
#include <cstdint>
#include <map>
#include <vector>

namespace QVRHost
{

/** [main thread] Each post replaces the port's bytes with a copy of the posted record. */
class PacketStore
{
  public:
    /** Copies size bytes into the port's buffer. */
    void Post(int32_t port, const void* bytes, uint32_t size);

    /** The latest bytes posted to the port; empty when nothing was posted. */
    const std::vector<uint8_t>& Latest(int32_t port) const;
    /** How many posts the port received. */
    uint32_t PostCount(int32_t port) const;
    /** Every port that received a post, in ascending order. */
    std::vector<int32_t> Ports() const;
    void Clear();

  private:
    struct Port
    {
        std::vector<uint8_t> bytes;
        uint32_t posts = 0;
    };
    std::map<int32_t, Port> mPorts;
};

} // namespace QVRHost
