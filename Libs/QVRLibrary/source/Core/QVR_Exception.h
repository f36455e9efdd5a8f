#pragma once
/** Exceptions of the registration road. They never leave the bundle: the entry points catch them. */
#include <cstdint>
#include <string>

namespace QVR
{
namespace Exception
{
/** Base of the frame's exceptions (not a std::exception). The what text is built once at construction. */
class Any
{
  public:
    explicit Any(std::string description, std::string function = {}, std::string line = {});
    virtual ~Any();

    const char* what() const noexcept { return mWhat.c_str(); }
    const std::string& Description() const noexcept { return mDescription; }
    const std::string& Function() const noexcept { return mFunction; }
    const std::string& Line() const noexcept { return mLine; }

    /** description, then " func:" + function when not empty, then " line:" + line when not empty. */
    static std::string CreateWhat(const std::string& description, const std::string& function,
                                  const std::string& line);

  private:
    std::string mDescription;
    std::string mFunction;
    std::string mLine;
    std::string mWhat;
};

/** A failing result code turned into an exception; its description reads e.g. "QVR_ERROR_NULL_OBJECT
 * (-20004)". */
class ResultError : public Any
{
  public:
    explicit ResultError(int32_t result);

    int32_t Result() const noexcept { return mResult; }

    /** The code's name, " (", the code in signed decimal, ")". */
    static std::string FormatResult(int32_t result);

  private:
    int32_t mResult;
};
} // namespace Exception
} // namespace QVR
