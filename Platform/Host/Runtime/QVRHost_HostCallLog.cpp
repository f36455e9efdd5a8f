#include "QVRHost_HostCallLog.h"

#include <algorithm>
#include <cstdio>

namespace QVRHost
{

void HostCallLog::Record(const char* operation)
{
    mCalls.emplace_back(operation);
}

void HostCallLog::Record(const char* operation, const char* id)
{
    mCalls.push_back(std::string(operation) + "(" + (id != nullptr ? id : "null") + ")");
}

void HostCallLog::Record(const char* operation, const char* id, double value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%g", value);
    mCalls.push_back(std::string(operation) + "(" + (id != nullptr ? id : "null") + ", " + number + ")");
}

std::string HostCallLog::Last() const
{
    return mCalls.empty() ? std::string() : mCalls.back();
}

size_t HostCallLog::Count(const std::string& call) const
{
    return static_cast<size_t>(std::count(mCalls.begin(), mCalls.end(), call));
}

} // namespace QVRHost
