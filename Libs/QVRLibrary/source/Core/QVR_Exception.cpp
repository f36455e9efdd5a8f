/*
 * Builds the text of the registration road's exceptions. Any joins a description with an optional
 * function and line into one what() string. ResultError makes its description from a result code's
 * name and its number.
 */
#include "QVR_Exception.h"

#include "QVR_Results.h"

#include <cstdio>
#include <utility>

namespace QVR
{
namespace Exception
{
// mWhat is declared after the three parts, so they have already been moved in when CreateWhat
// reads them.
Any::Any(std::string description, std::string function, std::string line)
    : mDescription(std::move(description)), mFunction(std::move(function)), mLine(std::move(line)),
      mWhat(CreateWhat(mDescription, mFunction, mLine))
{
}

Any::~Any() = default;

std::string Any::CreateWhat(const std::string& description, const std::string& function,
                            const std::string& line)
{
    // For example, "bad", "Load" and "" give "bad func:Load". An empty part adds nothing, so
    // ResultError's what() equals its description.
    std::string what = description;
    if (!function.empty())
        what += " func:" + function;
    if (!line.empty())
        what += " line:" + line;
    return what;
}

ResultError::ResultError(int32_t result) : Any(FormatResult(result)), mResult(result)
{
}

std::string ResultError::FormatResult(int32_t result)
{
    char number[32];
    // Any int32_t value fits the 32-byte buffer, since the longest, -2147483648, needs 12 bytes
    // with its terminator.
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(static_cast<int64_t>(result)));
    // For example, the code 7 gives "<unknown error code> (7)".
    return AsStringResult(result) + " (" + number + ")";
}
} // namespace Exception
} // namespace QVR
