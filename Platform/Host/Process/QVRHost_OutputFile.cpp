/*
 * Writes a file so that its destination only ever holds a complete version. Create follows any
 * links in the named path and opens a private temporary file beside the real destination, widening
 * its permissions to the process's default. Write pushes bytes into that file, and Commit flushes,
 * closes and renames it over the destination. Because the temporary file lives in the
 * destination's own directory, the rename stays on one file system. Until Commit succeeds, the
 * destructor closes the descriptor and deletes the temporary file, so a failed or abandoned output
 * leaves the destination as it was.
 */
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
// Reads errno, so it must run straight after the failing system call.
std::string SystemError(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

/** The path a symbolic link finally points at (the path itself when it is no link), so writing replaces the
    file the link names and keeps the link; empty with `error` for a loop of links. */
std::string FollowLinks(std::string path, std::string& error)
{
    constexpr int cMaxLinks = 40; // as the system counts before it gives up with ELOOP
    for (int hop = 0; hop < cMaxLinks; ++hop)
    {
        struct stat info
        {
        };
        // A path that cannot be stat'ed, such as a file not yet made or the target of a dangling
        // link, ends the walk and is returned as it stands, so the file is created there.
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        // st_size gives the target's length, and 255 stands in when a link reports zero. The one
        // extra byte lets a target that grew between lstat and readlink be caught: a result that
        // fills the buffer is treated as a failure rather than truncated.
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
        {
            error = SystemError("cannot follow the link " + path);
            return {};
        }
        const std::string next(target.data(), static_cast<size_t>(length));
        const size_t slash = path.find_last_of('/');
        // A relative target is resolved from the link's directory: "out/a.wav" pointing at "b.wav"
        // becomes "out/b.wav".
        path = (!next.empty() && next.front() == '/') || slash == std::string::npos
                   ? next
                   : path.substr(0, slash + 1) + next;
    }
    error = "cannot follow the link " + path + ": too many levels of links";
    return {};
}
} // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& named, std::string& error)
{
    if (named.empty())
    {
        error = "no output file named";
        return nullptr;
    }
    const std::string destination = FollowLinks(named, error);
    if (destination.empty())
        return nullptr;
    const size_t slash = destination.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : destination.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? destination : destination.substr(slash + 1);
    struct stat info
    {
    };
    if (stat(destination.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        error = named + " is a directory";
        return nullptr;
    }

    std::unique_ptr<OutputFile> file(new OutputFile);
    file->mDestination = destination;
    file->mNamed = named;
    // "mix/out.wav" gives "mix/.out.wav.XXXXXX", a hidden name that mkstemp completes in place,
    // which is why the pattern is copied into a writable buffer.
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
    // A failed Commit leaves mCommitted false, so its temporary file is removed here as well.
    if (!mCommitted && !mTemporary.empty())
        unlink(mTemporary.c_str());
}

bool OutputFile::Write(const void* bytes, size_t count, std::string& error)
{
    const auto* next = static_cast<const uint8_t*>(bytes);
    while (count > 0)
    {
        const ssize_t written = write(mDescriptor, next, count);
        // A write interrupted by a signal is retried, while a zero-byte write counts as a failure
        // below, so the loop cannot spin without progress.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            error = SystemError("cannot write " + mNamed);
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
        error = "cannot write " + mNamed + ": the file was closed";
        return false;
    }
    // The data is synced before the rename so that the destination name never points at content
    // not yet on disk. The descriptor is marked closed even when close fails, so neither a second
    // Commit nor the destructor closes it again.
    const bool synced = fsync(mDescriptor) == 0;
    const bool closed = close(mDescriptor) == 0;
    mDescriptor = -1;
    if (!synced || !closed)
    {
        error = SystemError("cannot write " + mNamed);
        return false;
    }
    if (std::rename(mTemporary.c_str(), mDestination.c_str()) != 0)
    {
        error = SystemError("cannot create " + mNamed);
        return false;
    }
    mCommitted = true;
    return true;
}
} // namespace QVRHost
