#include "QVRHost_OutputFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace QVRHost
{
namespace
{
std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}
} // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& destination, std::string& error)
{
    if (destination.empty())
    {
        error = "no output file named";
        return nullptr;
    }
    const size_t slash = destination.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : destination.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? destination : destination.substr(slash + 1);
    struct stat info{};
    if (stat(destination.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        error = destination + " is a directory";
        return nullptr;
    }

    std::unique_ptr<OutputFile> file(new OutputFile);
    file->mDestination = destination;
    std::string pattern = (slash == std::string::npos ? "" : directory) + "." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    file->mDescriptor = mkstemp(name.data());
    if (file->mDescriptor < 0)
    {
        error = SystemError("cannot write in " + directory);
        return nullptr;
    }
    file->mTemporary = name.data();
    // mkstemp makes the file private; the result gets the permissions of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(file->mDescriptor, 0666 & ~mask);
    return file;
}

OutputFile::~OutputFile()
{
    if (mDescriptor >= 0)
        close(mDescriptor);
    if (!mCommitted && !mTemporary.empty())
        unlink(mTemporary.c_str());
}

bool OutputFile::Write(const void* bytes, size_t count, std::string& error)
{
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (count > 0)
    {
        const ssize_t written = write(mDescriptor, next, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            error = SystemError("cannot write " + mDestination);
            return false;
        }
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool OutputFile::Commit(std::string& error)
{
    if (mDescriptor < 0)
    {
        error = "cannot write " + mDestination + ": the file was closed";
        return false;
    }
    const bool synced = fsync(mDescriptor) == 0;
    const bool closed = close(mDescriptor) == 0;
    mDescriptor = -1;
    if (!synced || !closed)
    {
        error = SystemError("cannot write " + mDestination);
        return false;
    }
    if (std::rename(mTemporary.c_str(), mDestination.c_str()) != 0)
    {
        error = SystemError("cannot create " + mDestination);
        return false;
    }
    mCommitted = true;
    return true;
}
} // namespace QVRHost
