#pragma once
/** QVRHost::OutputFile: a file written under a temporary name beside its destination and renamed onto it only
    when complete, so a failure never leaves a half-written file under the destination's name. A destination
    that is a symbolic link is written through: the file it points at is replaced and the link stays. */
#include <memory>
#include <string>

namespace QVRHost
{
class OutputFile
{
  public:
    /** A new, empty temporary file in the destination's directory; null with `error` when it cannot be made.
     */
    static std::unique_ptr<OutputFile> Create(const std::string& destination, std::string& error);
    /** Removes the temporary file unless it was committed. */
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /** The open descriptor of the temporary file (owned by this object). */
    int Descriptor() const noexcept { return mDescriptor; }
    const std::string& TemporaryPath() const noexcept { return mTemporary; }

    /** Writes all of the bytes; false with `error` on failure. */
    bool Write(const void* bytes, size_t count, std::string& error);
    /** Flushes, closes and renames the file onto its destination; false with `error` (and the temporary file
        removed) on failure. */
    bool Commit(std::string& error);

  private:
    OutputFile() = default;
    std::string mDestination; // the named path with its links followed
    std::string mNamed;       // as the caller named it, for messages
    std::string mTemporary;
    int mDescriptor = -1;
    bool mCommitted = false;
};
} // namespace QVRHost
