#pragma once
/** JEX_Reading_Budget: what one reading of a layout may spend. */
#include "JEX_Resources.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>

/**
 * What one reading of a root layout may spend: the files it reads, the views it makes, the bytes, elements
 * and attributes of the text it parses, the picture names it looks up (each with its answer and the file
 * found, so a name is looked up once) and the frames its numbered lists make. The layout reader makes a
 * budget for each reading of a root layout and for each layout it applies outside a reading (a display
 * condition's, after opening), and makes it the current one while it reads (Spending); the picture code
 * spends from the current one. Past any limit the budget is spent: it tells why once, through the function it
 * was made with, and every later spend is refused. It knows neither the reader nor the pictures. [message
 * thread] only.
 */
class JEX_Reading_Budget
{
  public:
    /** The files a reading reads (the root, every include and every taper file, each time it is read; a taper
       file already read under any name is not read again), the views it makes, and the bytes, elements and
       attributes of the text it parses; each further use of a file read before (a taper file many views name)
       spends the bytes of its tree's markup, its tag names and attribute names and values, what a walk over
       them reads. The largest face shipped reads 5 files of a few KiB and makes 44 views: these leave room
       for faces tens of times larger, while a layout whose includes multiply (each file including the next
       twice, say) or whose views all name one refused taper file costs no more than reading a few dozen such
       faces, well under a second, instead of minutes. The bytes are two resource files of the largest size.
     */
    static constexpr int csMaxFiles = 256;
    static constexpr int csMaxViews = 2048;
    static constexpr juce::int64 csMaxBytes = 2 * JEX_Resources::csMaxFileBytes;
    static constexpr int csMaxElements = 16384;
    static constexpr int csMaxAttributes = 32768;
    /** The picture names a reading looks up in the resource folders (a numbered list probes its frame names,
        a picture an image element or a list names its own name) and the frames its numbered lists make. A
        name's answer is remembered, with the file it found, until the reading ends, so each name costs one
        lookup however many lists and image elements name it; a remembered answer costs nothing. The faces
        shipped look up at most 51 names and make at most 723 frames (15 numbered lists of 5 patterns, of at
        most 101 frames each). A lookup resolves the name's real path in the Images folder and then in the
        resource folder: 16384 of them took 0.2 s on a Release build with the bundle in a short path, and take
        about 1.3 s at the 80 us one costs in an installed bundle on a loaded machine; their answers, with the
        paths of the files found, hold about 4 MiB. A frame is an image object and its name, about 110 bytes:
        65536 of them about 7 MiB. A list whose only frames are 1023 and 1024 looks up 1034 names (11 to find
        the last frame, then every number from 0 up to find the first): 15 such lists of distinct patterns fit
        in the lookups, the 16th is refused. Why a picture is missing is told from its remembered answer. */
    static constexpr int csMaxLookups = 16384;
    static constexpr int csMaxFrames = 65536;

    /** How a picture name's lookup ended, and the file it found. */
    struct Answer
    {
        JEX_Resources::Lookup lookup = JEX_Resources::Lookup::missing;
        juce::File file; ///< the file's real path when found
    };

    /** The picture names looked up, with their answers, and the frames of numbered lists made. A budget has
        its own; the layouts applied to a content view after its reading spend the view's quota instead, one
        for the view's life, so that however often layouts are applied the view looks up each name once, at
        most csMaxLookups of them, and its lists hold at most csMaxFrames frames. */
    struct Pictures
    {
        juce::int64 lookups = 0;
        juce::int64 frames = 0;
        std::map<juce::String, Answer> answers{};
        /** Past a limit: a quota outlives each budget that spends it, and refuses every later one without
            another line. */
        bool refused = false;
    };

    /** Hears why a budget is spent: "<what the reading does>" ("reads more than 256 layout files"). */
    using Report = std::function<void(const juce::String& what)>;

    /** `report` hears why, once, when the budget is spent. With a `quota` (a content view's), picture lookups
        and frames spend it instead of the budget's own, and the frames a list drops are given back to it, so
        that it counts the frames the view's lists hold; without one every frame made is counted. */
    explicit JEX_Reading_Budget(Report report, Pictures* quota = nullptr);
    JEX_Reading_Budget(const JEX_Reading_Budget&) = delete;
    JEX_Reading_Budget& operator=(const JEX_Reading_Budget&) = delete;

    /** A limit was passed (its line has told why): nothing more is read. */
    bool isSpent() const noexcept { return mSpent; }
    /** Spent for a reason of the reader's own ("nests views more than 64 deep"), told once. */
    void overspend(const juce::String& what);

    /** Each spends and answers whether the budget had room; false (told once) past the limit, and from then
       on for anything. */
    bool spendFile();
    bool spendView();
    bool spendBytes(juce::int64 bytes);
    bool spendElements(juce::int64 elements);
    bool spendAttributes(juce::int64 attributes);
    /** What is left of the elements and attributes. */
    int elementsLeft() const noexcept;
    int attributesLeft() const noexcept;

    /** The answer remembered for a picture name; null when it was not looked up. */
    const Answer* recall(const juce::String& name) const;
    /** Counts one lookup of a picture name, to be made by the caller and then remembered; false past the
        lookups (nothing is to be looked up then). */
    bool spendLookup();
    /** Remembers a picture name's answer for the rest of the reading (for the quota's life). */
    void remember(const juce::String& name, const Answer& answer);
    /** Counts the frames a numbered list makes; false past the frames. */
    bool spendFrames(int frames);
    /** A list drops frames it made: given back to a quota, so that it counts the frames held. */
    void dropFrames(int frames);

    /** The budget being spent; null while none is. */
    static JEX_Reading_Budget* current() noexcept;
    /** Makes a budget the current one while it lives (null: none is); the one before is current again after.
     */
    class Spending
    {
      public:
        explicit Spending(JEX_Reading_Budget* budget);
        ~Spending();
        Spending(const Spending&) = delete;
        Spending& operator=(const Spending&) = delete;

      private:
        JEX_Reading_Budget* mPrevious;
    };

  private:
    /** Adds `amount` to a count; past `limit` the budget is spent, told with `what()`. */
    template <class What> bool spend(juce::int64& count, juce::int64 amount, juce::int64 limit, What what);
    /** spend on the picture counts: once they have refused, every later spend is refused, without a line. */
    template <class What>
    bool spendPictures(juce::int64& count, juce::int64 amount, juce::int64 limit, What what);

    Report mReport;
    Pictures mOwnPictures;
    Pictures& mPictures;
    const bool mGivesBackFrames;
    juce::int64 mFiles = 0;
    juce::int64 mViews = 0;
    juce::int64 mBytes = 0;
    juce::int64 mElements = 0;
    juce::int64 mAttributes = 0;
    bool mSpent = false;
};
