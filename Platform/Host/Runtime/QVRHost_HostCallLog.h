#pragma once
/** The record of the calls a stand-in host object received, and an optional forced answer. */
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "QVR_Results.h"

namespace QVRHost
{

/**
 * Calls are written as "Operation", "Operation(id)" or "Operation(id, value)", in the order they arrived; the
 * log keeps the latest csKeptCalls of them (a long run, or many editors opened and closed, does not grow it
 * without bound). With a forced result every operation that answers a result code answers it instead of its
 * own.
 */
class HostCallLog
{
  public:
    /** At least this many of the latest calls are kept; older ones are dropped in batches. */
    static constexpr size_t csKeptCalls = 50000;

    void Record(const char* operation);
    void Record(const char* operation, const char* id);
    void Record(const char* operation, const char* id, double value);

    const std::vector<std::string>& Calls() const { return mCalls; }
    /** The latest call, or the empty text. */
    std::string Last() const;
    /** How many calls equal the text. */
    size_t Count(const std::string& call) const;
    void Clear() { mCalls.clear(); }

    void SetForcedResult(std::optional<int32_t> result) { mForcedResult = result; }
    /** The forced result when there is one, else the operation's own. */
    int32_t Answer(int32_t own) const { return mForcedResult ? *mForcedResult : own; }

    /** The answer of an operation that needs `required`: QVR_ERROR_NULL_ARGUMENT when it is null,
        else success once `action` has run (the forced result, when there is one, either way). */
    template <class Action> int32_t AnswerUnlessNull(const void* required, Action&& action)
    {
        if (required == nullptr)
            return Answer(QVR_ERROR_NULL_ARGUMENT);
        action();
        return Answer(0);
    }

    /** Records a getter and answers `value` (converted to the out-pointer's type) through `out`. */
    template <class T> int32_t AnswerValue(const char* operation, T* out, const std::common_type_t<T>& value)
    {
        Record(operation);
        return AnswerUnlessNull(out, [&] { *out = value; });
    }

  private:
    /** Drops the oldest calls once the log has grown a quarter beyond what it keeps. */
    void Trim();

    std::vector<std::string> mCalls;
    std::optional<int32_t> mForcedResult;
};

} // namespace QVRHost
