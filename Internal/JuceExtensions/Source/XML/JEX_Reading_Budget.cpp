/*
 * Counts what one layout reading spends and stops the reading at the first limit passed. spend
 * adds to a count and, past that count's limit, calls overspend, which marks the budget spent and
 * reports once. Picture lookups and frames go through spendPictures into either the budget's own
 * Pictures or a caller's quota, whose refused flag outlives the budget. Spending sets the
 * process-wide current budget for a scope and restores the previous one on exit, so Spending
 * scopes must nest.
 */
#include "JEX_Reading_Budget.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace
{
JEX_Reading_Budget* gCurrent = nullptr;

/** What is left of a count, as an int. */
int Left(juce::int64 spent, juce::int64 limit)
{
    // Clamped so that an overspent count gives 0 and a very large remainder still fits an int. For
    // example, 16390 elements spent against 16384 gives 0.
    return static_cast<int>(std::clamp<juce::int64>(limit - spent, 0, std::numeric_limits<int>::max()));
}
} // namespace

JEX_Reading_Budget::JEX_Reading_Budget(Report report, Pictures* quota)
    : mReport(std::move(report)), mPictures(quota != nullptr ? *quota : mOwnPictures),
      mGivesBackFrames(quota != nullptr)
{
}

void JEX_Reading_Budget::overspend(const juce::String& what)
{
    // std::exchange returns the old flag, so only the first overspend reaches the report.
    if (std::exchange(mSpent, true))
        return;
    if (mReport)
        mReport(what);
}

template <class What>
bool JEX_Reading_Budget::spend(juce::int64& count, juce::int64 amount, juce::int64 limit, What what)
{
    // Once the budget is spent, counts stop growing and every later spend of any kind is refused.
    if (mSpent)
        return false;
    // The count keeps what went past the limit. For example, 65500 frames plus 100 gives 65600,
    // which is refused.
    count += amount;
    if (count <= limit)
        return true;
    overspend(what());
    return false;
}

template <class What>
bool JEX_Reading_Budget::spendPictures(juce::int64& count, juce::int64 amount, juce::int64 limit, What what)
{
    if (mPictures.refused)
    {
        mSpent = true;
        return false;
    }
    const bool spent = spend(count, amount, limit, what);
    // The flag follows the count, not the result. If the budget was already spent for another
    // reason, nothing was added, so a quota is marked refused only when its own count is over the
    // limit.
    mPictures.refused = count > limit;
    return spent;
}

bool JEX_Reading_Budget::spendFile()
{
    return spend(mFiles, 1, csMaxFiles,
                 [] { return "reads more than " + juce::String(csMaxFiles) + " layout files"; });
}

bool JEX_Reading_Budget::spendView()
{
    return spend(mViews, 1, csMaxViews,
                 [] { return "makes more than " + juce::String(csMaxViews) + " views"; });
}

bool JEX_Reading_Budget::spendBytes(juce::int64 bytes)
{
    return spend(
        mBytes, bytes, csMaxBytes,
        [] { return "reads more than " + juce::String(csMaxBytes / (1024 * 1024)) + " MiB of layout text"; });
}

bool JEX_Reading_Budget::spendElements(juce::int64 elements)
{
    return spend(mElements, elements, csMaxElements,
                 [] { return "reads more than " + juce::String(csMaxElements) + " elements of layout"; });
}

bool JEX_Reading_Budget::spendAttributes(juce::int64 attributes)
{
    return spend(mAttributes, attributes, csMaxAttributes,
                 [] { return "reads more than " + juce::String(csMaxAttributes) + " attributes of layout"; });
}

int JEX_Reading_Budget::elementsLeft() const noexcept
{
    return Left(mElements, csMaxElements);
}

int JEX_Reading_Budget::attributesLeft() const noexcept
{
    return Left(mAttributes, csMaxAttributes);
}

const JEX_Reading_Budget::Answer* JEX_Reading_Budget::recall(const juce::String& name) const
{
    const auto it = mPictures.answers.find(name);
    return it != mPictures.answers.end() ? &it->second : nullptr;
}

bool JEX_Reading_Budget::spendLookup()
{
    return spendPictures(mPictures.lookups, 1, csMaxLookups,
                         []
                         { return "looks up more than " + juce::String(csMaxLookups) + " picture names"; });
}

void JEX_Reading_Budget::remember(const juce::String& name, const Answer& answer)
{
    mPictures.answers[name] = answer;
}

bool JEX_Reading_Budget::spendFrames(int frames)
{
    return spendPictures(mPictures.frames, frames, csMaxFrames,
                         [] { return "makes more than " + juce::String(csMaxFrames) + " picture frames"; });
}

void JEX_Reading_Budget::dropFrames(int frames)
{
    // Frames are given back only to a quota. The count stops at zero, so giving back more than was
    // counted cannot make it negative.
    if (mGivesBackFrames)
        mPictures.frames = std::max<juce::int64>(0, mPictures.frames - frames);
}

JEX_Reading_Budget* JEX_Reading_Budget::current() noexcept
{
    return gCurrent;
}

// Remembers the budget that was current, so that the destructor can make it current again.
JEX_Reading_Budget::Spending::Spending(JEX_Reading_Budget* budget) : mPrevious(gCurrent)
{
    gCurrent = budget;
}

JEX_Reading_Budget::Spending::~Spending()
{
    gCurrent = mPrevious;
}
