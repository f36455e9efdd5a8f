#pragma once
/** What the stand-in host is configured to give and what it records while a bundle talks to it. */
#include "YCBUnknown.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QVRHost
{
/** A host configuration: which interfaces and versions it withholds, and which features it describes. */
struct HostConfig
{
    /** Interface or component identifiers the host never answers or creates (e.g.
       IID_IQVRComponentDescriptorV3 for a host without AddProcessProc, IID_IQVRDescriptionHostV1 for a host
       without a description host). */
    std::vector<_ycbUID> withheld;

    struct SFeature
    {
        int32_t supportLevel = 0;
        std::map<int32_t, int32_t> properties;
    };
    /** Features the description host answers (by identifier). */
    std::vector<std::pair<_ycbUID, SFeature>> features;

    /** Called with each trace line and assertion report as it arrives (for live printing). */
    std::function<void(const std::string&)> echo;

    bool Withholds(const _ycbUID& id) const noexcept
    {
        for (const auto& w : withheld)
            if (w == id)
                return true;
        return false;
    }
};

struct TraceLine
{
    int32_t priority;
    std::string text;
};

struct AssertionReport
{
    std::string file;
    int32_t line;
    std::string note;
    int32_t flags;
};

/** One call that arrived at a host object: its interface, operation and the slot it arrived on. */
struct SlotCall
{
    std::string interfaceName;
    std::string operation;
    int slot;
};

/** Everything recorded by one host. [any thread]: guarded by a mutex. */
class HostLog
{
  public:
    void Trace(int32_t priority, const std::string& text);
    void Assertion(const std::string& file, int32_t line, const std::string& note, int32_t flags);
    /** Records a call; the log keeps at least the latest csKeptCalls of them. */
    void Call(const char* interfaceName, const char* operation, int slot);
    static constexpr size_t csKeptCalls = 50000;

    std::vector<TraceLine> TraceLines() const;
    std::vector<AssertionReport> Assertions() const;
    std::vector<SlotCall> Calls() const;
    void ClearCalls();

    std::function<void(const std::string&)> echo;

  private:
    mutable std::mutex mMutex;
    std::vector<TraceLine> mTrace;
    std::vector<AssertionReport> mAssertions;
    std::vector<SlotCall> mCalls;
};

class Collection;

/** Shared by the host object and every component it creates. */
struct HostState
{
    HostConfig config;
    HostLog log;
    std::vector<Collection*> collections; // live collections, to find a plug-in definition's description
};

using HostStatePtr = std::shared_ptr<HostState>;
} // namespace QVRHost

/** Records the call of `Interface::Operation` with the slot it occupies in `Interface`'s operation table. */
#define QVRHOST_CALLED(Interface, Operation)                                                                 \
    mState->log.Call(#Interface, #Operation, ::QVRHost::SlotOf(&Interface::Operation))
