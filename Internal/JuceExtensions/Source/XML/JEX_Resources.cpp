#include "JEX_Resources.h"

#include "JEX_Global.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace
{
using FileGlobal = JEX_Global<juce::File>;
FileGlobal* gModuleFile = nullptr;
FileGlobal* gImagesFolder = nullptr;
juce::File gModuleFileForTests;

/** The module's file as the loader was given it (a link stays a link), made absolute; JUCE's current
    executable file (which is resolved) when the loader cannot say. */
juce::File LoadedModuleFile()
{
    ::Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LoadedModuleFile), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] != '\0')
        return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(info.dli_fname));
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile);
}

/** The file with every link resolved, or an empty File when that is the file itself or it cannot be
    resolved. */
juce::File LinkTarget(const juce::File& file)
{
    std::error_code error;
    const std::filesystem::path real =
        std::filesystem::canonical(file.getFullPathName().toStdString(), error);
    if (error)
        return {};
    const juce::File target(juce::String(real.string()));
    return target == file ? juce::File() : target;
}

/**
 * The first of the candidate folders that is a directory, relative to the module's file as loaded and then
 * to the file its links lead to (a module kept apart from its bundle's data and linked into the bundle is
 * found by the first, a module loaded through a link from elsewhere by the second); else the last candidate
 * relative to the file as loaded.
 */
juce::File FindFolder(const char* const* candidates, int count)
{
    const juce::File module = JEX_Resources::getModuleFile();
    const juce::File target = LinkTarget(module);
    for (const juce::File& from : {module, target})
    {
        if (from == juce::File())
            continue;
        for (int i = 0; i < count - 1; ++i)
        {
            const juce::File folder = from.getChildFile(candidates[i]);
            if (folder.isDirectory())
                return folder;
        }
    }
    return module.getChildFile(candidates[count - 1]);
}
} // namespace

namespace JEX_Resources
{
juce::File getModuleFile()
{
    if (gModuleFileForTests != juce::File())
        return gModuleFileForTests;
    juce::File& file = FileGlobal::get(gModuleFile);
    if (file == juce::File())
        file = LoadedModuleFile();
    return file;
}

void setModuleFileForTests(const juce::File& file)
{
    gModuleFileForTests = file;
    // The images folder was found from the previous module file.
    delete gImagesFolder;
}

juce::File getResourceFolder()
{
    static const char* const cCandidates[] = {"../../Resources", "../Resources", "Resources"};
    return FindFolder(cCandidates, 3);
}

juce::File getImagesFolder()
{
    juce::File& folder = FileGlobal::get(gImagesFolder);
    if (folder == juce::File())
    {
        static const char* const cCandidates[] = {"../../Resources/Images", "../Resources/Images",
                                                  "Resources/Images"};
        folder = FindFolder(cCandidates, 3);
    }
    return folder;
}

bool resolveInside(const juce::File& folder, const juce::String& name, juce::File& out, Lookup* why)
{
    Lookup found = Lookup::found;
    juce::StringArray elements;
    elements.addTokens(name, "/", "");
    const juce::File file = folder.getChildFile(name);
    if (name.isEmpty())
        found = Lookup::noName;
    else if (juce::File::isAbsolutePath(name) || name.startsWithChar('~'))
        found = Lookup::absolute;
    else if (elements.contains(".."))
        found = Lookup::climbs;
    else if (file == folder)
        found = Lookup::folder;
    else if (!file.isAChildOf(folder))
        found = Lookup::climbs;
    if (why != nullptr)
        *why = found;
    if (found != Lookup::found)
        return false;
    out = file;
    return true;
}

Lookup lookUpResourceFile(const juce::File& folder, const juce::String& name, juce::File& out)
{
    juce::File file;
    Lookup why = Lookup::found;
    if (!resolveInside(folder, name, file, &why))
        return why;
    // Only the names and the kinds of files are looked at: a pipe is never opened, so it cannot block.
    std::error_code error;
    const std::filesystem::path real =
        std::filesystem::canonical(file.getFullPathName().toStdString(), error);
    if (error == std::errc::too_many_symbolic_link_levels)
        return Lookup::linkLoop;
    if (error)
        return Lookup::missing;
    const std::filesystem::path resources =
        std::filesystem::canonical(getResourceFolder().getFullPathName().toStdString(), error);
    if (error)
        return Lookup::missing;
    // Inside means below the folder: its path, element by element, is the start of the file's.
    const auto [folderEnd, fileAt] =
        std::mismatch(resources.begin(), resources.end(), real.begin(), real.end());
    if (folderEnd != resources.end())
        return Lookup::linkOut;
    const std::filesystem::file_status status = std::filesystem::status(real, error);
    if (error)
        return Lookup::missing;
    if (fileAt == real.end() || std::filesystem::is_directory(status))
        return Lookup::folder;
    if (!std::filesystem::is_regular_file(status))
        return Lookup::notRegular;
    out = juce::File(juce::String(real.string()));
    return Lookup::found;
}

bool findResourceFile(const juce::File& folder, const juce::String& name, juce::File& out)
{
    return lookUpResourceFile(folder, name, out) == Lookup::found;
}

juce::String describe(Lookup why)
{
    switch (why)
    {
    case Lookup::found:
        break;
    case Lookup::noName:
        return "no file is named";
    case Lookup::climbs:
        return "the name is refused: it has a \"..\" element";
    case Lookup::absolute:
        return "the name is refused: it is an absolute path";
    case Lookup::missing:
        return "no such file in the bundle's resources (searched \"" + getResourceFolder().getFullPathName() +
               "\")";
    case Lookup::linkLoop:
        return "the name leads into a loop of links";
    case Lookup::linkOut:
        return "the file is a link that leads out of the bundle's resources";
    case Lookup::folder:
        return "the name is a folder, not a file";
    case Lookup::notRegular:
        return "the name is not a regular file (a pipe, a device or a socket)";
    }
    return {};
}

juce::String describe(TextRead read)
{
    switch (read)
    {
    case TextRead::ok:
        break;
    case TextRead::empty:
        return describeEmpty();
    case TextRead::notText:
        return "the file is not UTF-8 text";
    case TextRead::tooLarge:
        return describeTooLarge(csMaxFileBytes, "resource");
    case TextRead::unreadable:
        return describeUnreadable();
    }
    return {};
}

juce::String describeEmpty()
{
    return "the file is empty";
}

juce::String describeUnreadable()
{
    return "the file cannot be read";
}

juce::String describeTooLarge(juce::int64 limitBytes, const char* kind)
{
    return "the file is larger than the " + juce::String(limitBytes / (1024 * 1024)) + " MiB a " + kind +
           " file may have";
}

juce::String describeSizePastMax(const char* what, juce::int64 width, juce::int64 height)
{
    return juce::String(what) + " " + juce::String(width) + " x " + juce::String(height) +
           " is larger than " + juce::String(csMaxSide) + " x " + juce::String(csMaxSide) + " pixels";
}

bool identify(const juce::File& file, FileIdentity& identity)
{
    struct stat status
    {
    };
    if (::stat(file.getFullPathName().toRawUTF8(), &status) != 0)
        return false;
    identity.device = static_cast<juce::uint64>(status.st_dev);
    identity.inode = static_cast<juce::uint64>(status.st_ino);
    identity.size = static_cast<juce::int64>(status.st_size);
    identity.modifiedNs =
        static_cast<juce::int64>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return true;
}

TextRead readText(const juce::File& file, juce::String& text)
{
    text = {};
    if (!file.existsAsFile())
        return TextRead::unreadable;
    if (file.getSize() > csMaxFileBytes)
        return TextRead::tooLarge;
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return TextRead::unreadable;
    if (bytes.getSize() == 0)
        return TextRead::empty;
    auto* data = static_cast<const char*>(bytes.getData());
    int size = static_cast<int>(bytes.getSize());
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark(data))
    {
        data += 3;
        size -= 3;
    }
    // JUCE walks past the end of malformed UTF-8, and its checks and strings stop at a NUL, which would hide
    // whatever follows it: such bytes are never handed to it.
    if (std::memchr(data, 0, static_cast<size_t>(size)) != nullptr ||
        !juce::CharPointer_UTF8::isValidString(data, size))
        return TextRead::notText;
    text = juce::String::fromUTF8(data, size);
    return TextRead::ok;
}
} // namespace JEX_Resources
