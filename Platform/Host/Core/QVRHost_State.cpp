/*
 * Records one host's trace lines, assertion reports and slot calls under one mutex, and passes
 * trace and assertion text to an optional echo callback. Each recorder appends under the lock.
 * Each reader returns a copy taken under the same lock, so a caller can inspect it while other
 * threads keep recording. The echo runs after the lock is released, so a callback that reads the
 * log does not deadlock. The call list is trimmed in batches to keep it bounded.
 */
#include "QVRHost_State.h"

#include <cstdio>

namespace QVRHost
{
void HostLog::Trace(int32_t priority, const std::string& text)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mTrace.push_back({priority, text});
    }
    if (echo)
    {
        char head[32];
        // 32 bytes hold "trace 0x", eight hex digits, ": " and the terminator. The cast makes a
        // negative priority print as its 32-bit pattern: -1 prints FFFFFFFF.
        std::snprintf(head, sizeof head, "trace 0x%08X: ", static_cast<unsigned>(priority));
        echo(head + text);
    }
}

void HostLog::Assertion(const std::string& file, int32_t line, const std::string& note, int32_t flags)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mAssertions.push_back({file, line, note, flags});
    }
    if (echo)
        echo("assertion failed: " + file + ":" + std::to_string(line) + ": " + note + " (flags " +
             std::to_string(flags) + ")");
}

void HostLog::Call(const char* interfaceName, const char* operation, int slot)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Trimming waits until the list passes 62,500 entries (50,000 plus a quarter) and then cuts it
    // back to the newest 50,000. The front erase therefore runs once per 12,500 calls, not on
    // every call.
    mCalls.push_back({interfaceName, operation, slot});
    // Only the latest calls are kept: a long run does not grow the log without bound.
    if (mCalls.size() > csKeptCalls + csKeptCalls / 4)
        mCalls.erase(mCalls.begin(), mCalls.end() - static_cast<std::ptrdiff_t>(csKeptCalls));
}

// Copies are returned, so the caller never holds a reference into a vector that another thread may
// grow or trim.
std::vector<TraceLine> HostLog::TraceLines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mTrace;
}

std::vector<AssertionReport> HostLog::Assertions() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAssertions;
}

std::vector<SlotCall> HostLog::Calls() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCalls;
}

void HostLog::ClearCalls()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCalls.clear();
}
} // namespace QVRHost
