/*
 * Formats each received call as text and keeps the calls in arrival order in one vector.
 */
#include "QVRHost_HostCallLog.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace QVRHost
{

void HostCallLog::Trim()
{
    // With csKeptCalls at 50000, nothing is dropped until the 62501st entry, which then erases the
    // oldest 12501. Erasing runs once per quarter instead of on every record.
    if (mCalls.size() > csKeptCalls + csKeptCalls / 4)
        mCalls.erase(mCalls.begin(), mCalls.end() - static_cast<std::ptrdiff_t>(csKeptCalls));
}

void HostCallLog::Record(const char* operation)
{
    mCalls.emplace_back(operation);
    Trim();
}

void HostCallLog::Record(const char* operation, const char* id)
{
    mCalls.push_back(std::string(operation) + "(" + (id != nullptr ? id : "null") + ")");
    Trim();
}

void HostCallLog::Record(const char* operation, const char* id, double value)
{
    char number[32];
    // %g keeps six significant digits, so 0.1234567 is logged as "0.123457".
    std::snprintf(number, sizeof number, "%g", value);
    mCalls.push_back(std::string(operation) + "(" + (id != nullptr ? id : "null") + ", " + number + ")");
    Trim();
}

std::string HostCallLog::Last() const
{
    return mCalls.empty() ? std::string() : mCalls.back();
}

size_t HostCallLog::Count(const std::string& call) const
{
    // Matches whole strings only, for example "RegisterParameter(gain)".
    return static_cast<size_t>(std::count(mCalls.begin(), mCalls.end(), call));
}

} // namespace QVRHost
