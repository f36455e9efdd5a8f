#pragma once
/** JEX_Image_Loader: the process-wide cache of decoded pictures, by file and by the names the layouts give.
 */
#include "JEX_Resources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

class JEX_Decode_Account;

/**
 * Lives from the first load until GUI shutdown (JEX_Global); image objects keep plain pointers into it.
 * Files are searched in Resources/Images first, then in Resources. A file is decoded once, whatever names
 * (spellings, links, hard links) lead to it: pictures are kept by the file's device and inode (with its size
 * and modification time, so a file changed in place is decoded anew), and each name points at its file's
 * picture. The decoded pictures together hold at most csMaxPictureBytes; a picture that would pass that is
 * not decoded, nor one whose decode would hold more than csMaxHeldBytes at once with them. A file that gives
 * no picture (truncated, damaged, empty, of no known format, too large, past the total) is a missing picture:
 * the editor draws nothing in its place, the failure is remembered with the file's identity, size and
 * modification time, and the file is not decoded again until one of them changes (a missing file is searched
 * for again at every use). Every decode is charged to an account (JEX_Decode_Account): the editor's whose
 * layout names the picture, else the loader's own. The host's trace hears of an unusable picture once for
 * each name while the loader lives, below error priority, with the layout that names it and why. [message
 * thread] only.
 */
class JEX_Image_Loader
{
  public:
    /** The cached or newly decoded picture (PNG, JPEG, GIF) as an ARGB image; null when missing, which is
        traced with `namedBy`, the layout that names the picture (none when empty). A name not cached is
        looked up as LoadImageLater looks it up: within a reading once, against its lookups, the file found
        then taken from the reading's remembered answer. A decode is charged to `account`; when it is null, to
        the current one (JEX_Decode_Account::Charging), else to the loader's.
     */
    static juce::Image* LoadImage(juce::String name, const juce::String& namedBy = {},
                                  JEX_Decode_Account* account = nullptr);
    /** Whether the picture is cached or its file exists; decodes nothing. Within a reading of a layout each
        name is looked up once, against the lookups of the reading's budget (JEX_Reading_Budget::current),
        which remembers its answer and the file found; false past them. */
    static bool LoadImageLater(juce::String name);
    /** The picture's file, from the Images folder or else the resource folder; one lookup. */
    static bool GetImageFile(juce::String name, juce::File& out);
    /** Traces why a picture a layout names is not found (LoadImageLater said no), from the answer the
        reading remembers. */
    static void ReportNotFound(const juce::String& name, const juce::String& namedBy);
    /** Traces a numbered-file list a layout names that gives no picture, with what stood in the way: the
        file of the lowest `searched` frame number that is there but out of reach (a link out, a folder), else
        too few files. */
    static void ReportNoFrames(const juce::String& pattern, const juce::String& namedBy,
                               std::vector<int> searched);
    /** Stores a picture under a name unless one is stored already (then the picture is deleted); null is
        ignored. Takes ownership. Such pictures are not counted in csMaxPictureBytes. */
    static void AddImage(juce::String name, juce::Image* picture);
    /** The loader exists (tests: it goes at GUI shutdown). */
    static bool exists();
    /** How many times a file was read to be decoded since the process started (tests count decodes). */
    static int decodes();
    /** The bytes of the pictures the loader keeps from its decodes, 4 a pixel (those AddImage stores are not
        counted); 0 before the first load. The window an editor paints into is held with them. */
    static juce::int64 keptBytes();
    /** How many times a picture name was looked up in the resource folders since the process started (tests
        count lookups). */
    static int lookups();
    /** How many scans the latest JPEG decode began to read (tests: a decode that leaves at libjpeg's first
        warning does not read the file's later scans). */
    static int jpegScansRead();
    /** How many passes over its blocks the scans the latest JPEG decode counted make (tests: the work of
        ordinary progressive files). */
    static double jpegPasses();

    /**
     * The pixels all decoded pictures may hold together, 4 bytes a pixel. A shipped editor's pictures take
     * about 4 MiB, and the largest picture the loader decodes (8192 x 8192) 256 MiB: 320 MiB lets any one
     * editor, and several opened together, have all their pictures, with room for one largest picture, while
     * no bundle data, however many pictures it names, can make the editor hold more. Decoding takes memory of
     * its own while it runs, freed when it ends; csMaxHeldBytes bounds it with the pictures.
     */
    static constexpr juce::int64 csMaxPictureBytes = juce::int64{320} * 1024 * 1024;

    /**
     * What may be held at once: the kept pictures with the image the editor's window paints into while it
     * is shown (a picture that would take the two past this is not decoded, also before the window is
     * shown), and while a picture decodes, the kept pictures, the picture being decoded, the decoder's
     * working memory and the file's bytes, read whole before it decodes, and the window's image while it is
     * shown (a decode at a paint holds it too). The working memory is what libjpeg may take for a JPEG of
     * many scans, which keeps every coefficient of the picture until its last scan: at most 256 MiB, and at
     * most what this sum leaves after the rest (a file that needs more is refused); for the other decoders,
     * which keep a row or a few, csRowDecoderBytes. With the process's own 40 MB or so, an editor stays under
     * 600 MB while its pictures decode and while its window is shown. The largest ordinary picture
     * fits when no other is kept: a progressive 8192 x 8192 JPEG in 4:2:0 (256 MiB of pixels, 192 MiB of
     * coefficients and 0.3 MiB of libjpeg's own) of a file up to 63.7 MiB. The same picture with a 4096 x
     * 4096 one kept is refused, and so is such a file sampled 2 x 2, 2 x 1 and 1 x 1 (224 MiB of
     * coefficients) of more than some 31 MiB.
     */
    static constexpr juce::int64 csMaxHeldBytes = juce::int64{512} * 1024 * 1024;
    /** The working memory counted for a decoder that keeps a few rows of the picture: PNG, GIF and a JPEG of
        one scan (measured for 8192 x 8192 pictures: 106 KiB for a GIF, 361 KiB for a PNG of 16-bit RGBA,
        365 KiB for a JPEG in 4:2:0). */
    static constexpr juce::int64 csRowDecoderBytes = juce::int64{1} * 1024 * 1024;

    /** Orders files by identity and version: device, inode, size and modification time (a file changed in
        place is another). */
    struct ByIdentityAndVersion
    {
        bool operator()(const JEX_Resources::FileIdentity& a, const JEX_Resources::FileIdentity& b) const;
    };

  private:
    /** Where the picture `name` is; false, traced with why, when it is not found. Within a reading the name
        is looked up once, its answer and file remembered by the reading's budget and taken from there
        afterwards; past the budget's lookups nothing is looked up or traced. */
    static bool FindImageFile(const juce::String& name, const juce::String& namedBy, juce::File& out);
    /** "<what> "name" (named by "layout") cannot be used: why", at warning priority, once for the name. */
    static void Report(const char* what, const juce::String& name, const juce::String& namedBy,
                       const juce::String& why);

    /** A file that gave no picture, as it was then, and why. */
    struct Failure
    {
        JEX_Resources::FileIdentity file;
        juce::String why;
    };

    std::map<JEX_Resources::FileIdentity, std::unique_ptr<juce::Image>, ByIdentityAndVersion> mDecoded;
    std::map<JEX_Resources::FileIdentity, Failure> mFailed; ///< by device and inode
    std::vector<std::unique_ptr<juce::Image>> mAdded;       ///< pictures given through AddImage
    std::map<juce::String, juce::Image*> mPictures;         ///< by name, into mDecoded or mAdded
    juce::int64 mBytes = 0;                                 ///< the pixels of mDecoded's pictures
    std::set<juce::String> mReported;                       ///< the names traced as unusable
    std::shared_ptr<JEX_Decode_Account> mAccount; ///< charged for decodes that have no other account
};

/**
 * The decode work of one editor. Every decode spends the picture's pixels (4 bytes each, as the file's header
 * gives its size), or the file's bytes when they are more, before it starts, whether it then succeeds or
 * fails; a file that fails before its header gives a size spends its bytes. A cached picture and a remembered
 * failure spend nothing. Past the total a picture is not decoded (a file whose bytes pass it is not even
 * read): it is a missing picture, traced with that reason, and the file is not looked at again for this
 * account while it is unchanged. So however many pictures an editor's layouts name, and however they fail,
 * its decodes read at most csMaxBytes of files and write at most csMaxBytes of pixels (libjpeg's scans pass
 * over them at most 8 times); a file read and refused for its pixels spends its bytes. Each content view owns
 * one, shared by the images its layouts name (the images keep it), so an editor opened after a damaged one
 * has its own. Worst case measured on the Release build: an editor naming 40 pictures of 8192 x 8192 and
 * 4096 x 4096 that each fail at their last row opens in 1.0 s; one whose pictures are JPEGs at the scans'
 * limit spending all of it, in 1.5 times an ordinary progressive 8192 x 8192 file of the same content.
 * [message thread] only.
 */
class JEX_Decode_Account
{
  public:
    /** As much as the decoded pictures may hold together: every picture of one editor decodes within it. */
    static constexpr juce::int64 csMaxBytes = JEX_Image_Loader::csMaxPictureBytes;

    explicit JEX_Decode_Account(juce::int64 total = csMaxBytes) : mTotal(total) {}

    /** Whether the total has room for `bytes` more. */
    bool canSpend(juce::int64 bytes) const noexcept { return bytes >= 0 && bytes <= mTotal - mSpent; }
    /** Spends `bytes` when the total has room for them; false (nothing spent) otherwise. */
    bool spend(juce::int64 bytes);
    juce::int64 spent() const noexcept { return mSpent; }
    juce::int64 left() const noexcept { return mTotal - mSpent; }
    juce::int64 total() const noexcept { return mTotal; }
    /** Why a picture is not decoded once the total has no room for it. */
    juce::String describeSpent() const;

    /** The editor's view, whose window, while it is shown, holds an image of its size to paint into (4 bytes
       a pixel). The pictures kept are held with it then, and a picture decoded while it is shown (a list's
        frame is decoded when it is first drawn) holds it at once with the decode: both count in what may be
        held (JEX_Image_Loader::csMaxHeldBytes). */
    void setView(juce::Component* view) { mView = view; }
    /** The bytes the view's window holds to paint, shown or to be shown: 4 a pixel of the view as it is now
        (its layout's size once the layout's root is read); 0 without a view. */
    juce::int64 windowBytes() const;
    /** Whether the view's window is shown now. */
    bool windowShown() const;

    /** The account images charge when they are read or named while it lives (null: the one current before
        stays current). Set while a root layout is read and while a layout is re-applied. */
    class Charging
    {
      public:
        explicit Charging(std::shared_ptr<JEX_Decode_Account> account);
        ~Charging();
        Charging(const Charging&) = delete;
        Charging& operator=(const Charging&) = delete;

      private:
        std::shared_ptr<JEX_Decode_Account> mPrevious;
    };
    /** The current account; null when none is set. */
    static std::shared_ptr<JEX_Decode_Account> current();

  private:
    friend class JEX_Image_Loader;

    const juce::int64 mTotal;
    juce::int64 mSpent = 0;
    /** The files refused for want of room in the account, or beside the editor's window, as they were then:
        one entry for each version named. */
    std::set<JEX_Resources::FileIdentity, JEX_Image_Loader::ByIdentityAndVersion> mRefused;
    juce::Component::SafePointer<juce::Component> mView;
};
