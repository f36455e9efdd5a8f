#pragma once
/**
 * JEX_Resources: where a bundle's layout, taper and image files are. The module's own file, inside a bundle,
 * is Contents/x86_64-linux/<name>.so, so "../../Resources" beside it is the bundle's Contents/Resources
 * folder. The module may be a link (its binary kept apart from the bundle's data), so the folders are looked
 * for from its path as it was loaded first, then from the file the link leads to. [message thread] only.
 */
#include <juce_core/juce_core.h>

namespace JEX_Resources
{
/** The module's own file as the loader was given it (a link is not resolved), or the file set for tests.
    Kept process-wide until GUI shutdown. */
juce::File getModuleFile();
/** Makes every later lookup start from this file instead of the module's (an empty File goes back).
    For tests: a fixture tree laid out like a bundle. */
void setModuleFileForTests(const juce::File& file);

/** The first existing directory of "../../Resources" and "../Resources" beside the module file as loaded,
    then the same two beside the file its links lead to; else "Resources" below the module file without a
    check. Worked out anew on every call. */
juce::File getResourceFolder();
/** The same search for "Resources/Images"; found once, and again after GUI shutdown. */
juce::File getImagesFolder();

/** Why a name gives no resource file. */
enum class Lookup
{
    found,
    noName,    ///< the name is empty
    climbs,    ///< the name has a ".." element
    absolute,  ///< the name is absolute (or starts with "~"), not one below the folder
    missing,   ///< nothing of that name (or a link that leads nowhere)
    linkLoop,  ///< links that lead into each other without end
    linkOut,   ///< a link that leads out of the resource folder
    folder,    ///< a folder
    notRegular ///< a pipe, a device or a socket (never opened)
};

/**
 * The file `name` below `folder`. False for an empty name and for any name that would leave the folder
 * (an absolute name, "~", a ".." element); `why`, when given, tells which. Existence is not checked.
 */
bool resolveInside(const juce::File& folder, const juce::String& name, juce::File& out,
                   Lookup* why = nullptr);

/**
 * The regular file `name` below `folder` (the resource folder or a folder inside it), as its real path: the
 * name must resolve inside `folder` as above, and the file, with every link resolved, must lie inside the
 * resource folder's own real path (so a bundle reached through a link still finds its files, while a link
 * that leads out of the resources is refused, as are folders, devices and pipes; nothing is opened).
 */
Lookup lookUpResourceFile(const juce::File& folder, const juce::String& name, juce::File& out);
/** lookUpResourceFile found the file. */
bool findResourceFile(const juce::File& folder, const juce::String& name, juce::File& out);

/** Why a lookup found no file, as the reason a trace gives (a missing file's names the resource folder
    searched); empty for a file found. */
juce::String describe(Lookup why);

/** What reading a resource file's text gave. */
enum class TextRead
{
    ok,
    empty,     ///< the file has no bytes
    notText,   ///< the bytes are not valid UTF-8, or hold a NUL (as UTF-16 text does)
    tooLarge,  ///< larger than csMaxFileBytes
    unreadable ///< missing, or the system refused to read it
};

/** Reads a file's UTF-8 text (a byte-order mark is skipped) into `text`, which stays empty unless the
    answer is ok. */
TextRead readText(const juce::File& file, juce::String& text);
inline constexpr juce::int64 csMaxFileBytes = 16 * 1024 * 1024;

/** Why reading a file's text failed, as the reason a trace gives; empty for ok. */
juce::String describe(TextRead read);

/** The reasons a file's bytes give, for layouts, taper files and pictures alike. */
juce::String describeEmpty();
juce::String describeUnreadable();
/** "the file is larger than the <limit> MiB a <kind> file may have". */
juce::String describeTooLarge(juce::int64 limitBytes, const char* kind);
/** "<what> W x H is larger than S x S pixels", S being csMaxSide (a picture's or a view's size). */
juce::String describeSizePastMax(const char* what, juce::int64 width, juce::int64 height);

/** A file known by what it is, whatever name or link leads to it: its device and inode. Its size and
    modification time tell a file changed in place (or replaced under the same inode) from what it was. */
struct FileIdentity
{
    juce::uint64 device = 0;
    juce::uint64 inode = 0;
    juce::int64 size = 0;
    juce::int64 modifiedNs = 0; ///< nanoseconds since the epoch

    /** The same file (device and inode), whatever its size and time now. */
    bool isSameFile(const FileIdentity& other) const
    {
        return device == other.device && inode == other.inode;
    }
    /** The same file, unchanged. */
    bool isUnchanged(const FileIdentity& other) const
    {
        return isSameFile(other) && size == other.size && modifiedNs == other.modifiedNs;
    }
    /** Orders by device and inode, for maps of files. */
    bool operator<(const FileIdentity& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};
/** The identity of the file (links followed); false when it cannot be looked at. */
bool identify(const juce::File& file, FileIdentity& identity);

/** The largest side, in pixels, of a picture the loader decodes and of an editor's view. */
inline constexpr int csMaxSide = 8192;
} // namespace JEX_Resources
