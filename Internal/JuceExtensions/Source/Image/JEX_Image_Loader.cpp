#include "JEX_Image_Loader.h"

#include "JEX_Global.h"
#include "JEX_Image_Decode.h"
#include "JEX_NumberedFiles.h"
#include "JEX_Reading_Budget.h"
#include "JEX_Resources.h"
#include "QVR_CHostServices.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace
{
JEX_Global<JEX_Image_Loader>* gLoader = nullptr;
int gDecodes = 0;

/** The account images read or named now charge (JEX_Decode_Account::Charging). */
std::shared_ptr<JEX_Decode_Account>& CurrentAccount()
{
    static std::shared_ptr<JEX_Decode_Account> current;
    return current;
}

/** Picture files larger than this are not read. */
constexpr juce::int64 cMaxFileBytes = 64 * 1024 * 1024;

/**
 * The file's picture, decoded while the loader keeps `keptBytes` of pictures: its pixels within what
 * csMaxPictureBytes leaves, and with the account's window, and while it decodes with the file and the
 * decoder's working memory, within what csMaxHeldBytes does; `account` pays for the pixels before the
 * picture is made (the file's bytes when they are more, whatever the decode then gives) and for its decoder's
 * counted work. Invalid, with `why`, when there is none. `charged` tells whether the account paid for the
 * picture, `refused` whether the account, or the room its window leaves, would not have it.
 */
juce::Image Decode(const juce::File& file, juce::int64 keptBytes, JEX_Decode_Account& account,
                   juce::int64 fileBytes, bool& charged, bool& refused, juce::String& why)
{
    juce::MemoryBlock data;
    if (file.getSize() > cMaxFileBytes)
    {
        why = JEX_Resources::describeTooLarge(cMaxFileBytes, "picture");
        return {};
    }
    if (!file.loadFileAsData(data))
    {
        why = JEX_Resources::describeUnreadable();
        return {};
    }
    if (data.getSize() == 0)
    {
        why = JEX_Resources::describeEmpty();
        return {};
    }
    JEX_Image_Decode::Allowance allowance;
    allowance.pictureBytes = JEX_Image_Loader::csMaxPictureBytes - keptBytes;
    allowance.heldBytes = JEX_Image_Loader::csMaxHeldBytes - keptBytes;
    allowance.windowBytes = account.windowBytes();
    allowance.windowShown = account.windowShown();
    allowance.refusedForWindow = [&] { refused = true; };
    allowance.pay = [&](juce::int64 bytes, juce::String& reason)
    {
        if (!account.spend(std::max(bytes, fileBytes)))
        {
            refused = true;
            reason = account.describeSpent();
            return false;
        }
        charged = true;
        return true;
    };
    allowance.workLeft = [&] { return account.left(); };
    allowance.payWork = [&](juce::int64 bytes, juce::String& reason)
    {
        if (account.spend(bytes))
            return true;
        account.spend(account.left());
        refused = true;
        reason = account.describeSpent();
        return false;
    };
    return JEX_Image_Decode::decode(data, allowance, why);
}

} // namespace

bool JEX_Image_Loader::ByIdentityAndVersion::operator()(const JEX_Resources::FileIdentity& a,
                                                        const JEX_Resources::FileIdentity& b) const
{
    return std::tie(a.device, a.inode, a.size, a.modifiedNs) <
           std::tie(b.device, b.inode, b.size, b.modifiedNs);
}

bool JEX_Image_Loader::exists()
{
    return gLoader != nullptr;
}

int JEX_Image_Loader::decodes()
{
    return gDecodes;
}

juce::int64 JEX_Image_Loader::keptBytes()
{
    return gLoader != nullptr ? JEX_Global<JEX_Image_Loader>::get(gLoader).mBytes : 0;
}

int JEX_Image_Loader::jpegScansRead()
{
    return JEX_Image_Decode::jpegScansRead();
}

double JEX_Image_Loader::jpegPasses()
{
    return JEX_Image_Decode::jpegPasses();
}

juce::Image* JEX_Image_Loader::LoadImage(juce::String name, const juce::String& namedBy,
                                         JEX_Decode_Account* account)
{
    if (name.isEmpty())
        return nullptr;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (auto it = loader.mPictures.find(name); it != loader.mPictures.end())
        return it->second;
    juce::File file;
    if (!FindImageFile(name, namedBy, file))
        return nullptr;
    JEX_Resources::FileIdentity identity;
    if (!JEX_Resources::identify(file, identity))
    {
        Report("editor picture", name, namedBy, JEX_Resources::describeUnreadable());
        return nullptr;
    }
    // Another name of a file decoded already.
    if (auto it = loader.mDecoded.find(identity); it != loader.mDecoded.end())
        return loader.mPictures[name] = it->second.get();
    // A file that gave no picture, unchanged since.
    if (auto it = loader.mFailed.find(identity);
        it != loader.mFailed.end() && it->second.file.isUnchanged(identity))
    {
        Report("editor picture", name, namedBy, it->second.why);
        return nullptr;
    }
    if (account == nullptr)
        account = CurrentAccount().get();
    if (account == nullptr)
    {
        if (!loader.mAccount)
            loader.mAccount = std::make_shared<JEX_Decode_Account>();
        account = loader.mAccount.get();
    }
    // A file this account had no room for, unchanged since. Reading the file is work too: a file (that is
    // not too large to be read) whose bytes the account cannot pay for is not read.
    const juce::int64 fileBytes = identity.size <= cMaxFileBytes ? identity.size : 0;
    if (account->mRefused.count(identity) != 0 || !account->canSpend(fileBytes))
    {
        account->mRefused.insert(identity);
        Report("editor picture", name, namedBy, account->describeSpent());
        return nullptr;
    }
    ++gDecodes;
    juce::String why;
    bool charged = false;
    bool refused = false;
    const juce::Image decoded = Decode(file, loader.mBytes, *account, fileBytes, charged, refused, why);
    // A file read but not charged for its picture (it failed before, or the account refused the picture)
    // has cost its reading, which the account had room for.
    if (!charged)
        account->spend(fileBytes);
    if (refused)
    {
        account->mRefused.insert(identity);
        Report("editor picture", name, namedBy, why);
        return nullptr;
    }
    if (!decoded.isValid())
    {
        loader.mFailed[identity] = {identity, why};
        Report("editor picture", name, namedBy, why);
        return nullptr;
    }
    loader.mFailed.erase(identity);
    loader.mBytes += juce::int64{decoded.getWidth()} * decoded.getHeight() * 4;
    std::unique_ptr<juce::Image>& picture = loader.mDecoded[identity];
    picture = std::make_unique<juce::Image>(decoded);
    return loader.mPictures[name] = picture.get();
}

namespace
{
int gLookups = 0;

/** Where `name` is: the Images folder's file, else the resource folder's; when neither has it, the first
    folder's answer that is more than "nothing there" (a link out, a folder, a refused name), else missing. */
JEX_Resources::Lookup LookUpImageFile(const juce::String& name, juce::File& out)
{
    using JEX_Resources::Lookup;
    ++gLookups;
    Lookup why = Lookup::missing;
    for (const juce::File& folder : {JEX_Resources::getImagesFolder(), JEX_Resources::getResourceFolder()})
    {
        const Lookup answer = JEX_Resources::lookUpResourceFile(folder, name, out);
        if (answer == Lookup::found)
            return answer;
        if (why == Lookup::missing)
            why = answer;
    }
    return why;
}

/** The answer for `name`: within a reading the one its budget remembers, else looked up once against the
    budget's lookups and remembered with the file found; outside a reading looked up. None past the budget
    (its own line has told why): nothing is looked up then. */
std::optional<JEX_Reading_Budget::Answer> LookUp(const juce::String& name)
{
    JEX_Reading_Budget::Answer answer;
    JEX_Reading_Budget* budget = JEX_Reading_Budget::current();
    if (budget == nullptr)
    {
        answer.lookup = LookUpImageFile(name, answer.file);
        return answer;
    }
    if (budget->isSpent())
        return std::nullopt;
    if (const JEX_Reading_Budget::Answer* known = budget->recall(name))
        return *known;
    if (!budget->spendLookup())
        return std::nullopt;
    answer.lookup = LookUpImageFile(name, answer.file);
    budget->remember(name, answer);
    return answer;
}
} // namespace

bool JEX_Image_Loader::FindImageFile(const juce::String& name, const juce::String& namedBy, juce::File& out)
{
    const std::optional<JEX_Reading_Budget::Answer> answer = LookUp(name);
    if (!answer)
        return false;
    if (answer->lookup == JEX_Resources::Lookup::found)
    {
        out = answer->file;
        return true;
    }
    Report("editor picture", name, namedBy, JEX_Resources::describe(answer->lookup));
    return false;
}

int JEX_Image_Loader::lookups()
{
    return gLookups;
}

bool JEX_Image_Loader::LoadImageLater(juce::String name)
{
    if (name.isEmpty())
        return false;
    if (gLoader != nullptr && JEX_Global<JEX_Image_Loader>::get(gLoader).mPictures.count(name) != 0)
        return true;
    const std::optional<JEX_Reading_Budget::Answer> answer = LookUp(name);
    return answer && answer->lookup == JEX_Resources::Lookup::found;
}

bool JEX_Image_Loader::GetImageFile(juce::String name, juce::File& out)
{
    juce::File file;
    if (LookUpImageFile(name, file) != JEX_Resources::Lookup::found)
        return false;
    out = file;
    return true;
}

void JEX_Image_Loader::ReportNotFound(const juce::String& name, const juce::String& namedBy)
{
    juce::File file;
    FindImageFile(name, namedBy, file);
}

void JEX_Image_Loader::ReportNoFrames(const juce::String& pattern, const juce::String& namedBy,
                                      std::vector<int> searched)
{
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (loader.mReported.count(pattern) != 0)
        return;
    const JEX_NumberedFiles frames(pattern);
    std::sort(searched.begin(), searched.end());
    searched.erase(std::unique(searched.begin(), searched.end()), searched.end());
    for (const int i : searched)
    {
        // The search's own answers, remembered by the reading: no name is looked up twice in it.
        const juce::String name = frames.expand(i);
        const std::optional<JEX_Reading_Budget::Answer> answer = LookUp(name);
        if (!answer)
            return;
        if (const JEX_Resources::Lookup why = answer->lookup;
            why != JEX_Resources::Lookup::found && why != JEX_Resources::Lookup::missing)
        {
            Report("editor picture list", pattern, namedBy,
                   "its numbered file \"" + name + "\": " + JEX_Resources::describe(why));
            return;
        }
    }
    Report("editor picture list", pattern, namedBy,
           "fewer than two of its numbered files are in the bundle's resources");
}

void JEX_Image_Loader::Report(const char* what, const juce::String& name, const juce::String& namedBy,
                              const juce::String& why)
{
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (!loader.mReported.insert(name).second)
        return;
    const juce::String line = juce::String(what) + " \"" + name + "\"" +
                              (namedBy.isEmpty() ? juce::String() : " (named by \"" + namedBy + "\")") +
                              " cannot be used: " + why;
    QVR_CHostServices::Trace(QVR_CHostServices::cTracePriorityWarning, "%s", line.toRawUTF8());
}

void JEX_Image_Loader::AddImage(juce::String name, juce::Image* picture)
{
    std::unique_ptr<juce::Image> owned(picture);
    if (!owned)
        return;
    JEX_Image_Loader& loader = JEX_Global<JEX_Image_Loader>::get(gLoader);
    if (loader.mPictures.count(name) == 0)
    {
        loader.mPictures[name] = owned.get();
        loader.mAdded.push_back(std::move(owned));
    }
}

bool JEX_Decode_Account::spend(juce::int64 bytes)
{
    if (!canSpend(bytes))
        return false;
    mSpent += bytes;
    return true;
}

juce::int64 JEX_Decode_Account::windowBytes() const
{
    if (mView == nullptr)
        return 0;
    return juce::int64{mView->getWidth()} * mView->getHeight() * 4;
}

bool JEX_Decode_Account::windowShown() const
{
    return mView != nullptr && mView->isShowing();
}

juce::String JEX_Decode_Account::describeSpent() const
{
    constexpr juce::int64 cMiB = 1024 * 1024;
    const juce::String total =
        mTotal % cMiB == 0 ? juce::String(mTotal / cMiB) + " MiB" : juce::String(mTotal) + " bytes";
    return "decoding it would take the pictures its editor decodes past " + total;
}

JEX_Decode_Account::Charging::Charging(std::shared_ptr<JEX_Decode_Account> account)
    : mPrevious(CurrentAccount())
{
    if (account)
        CurrentAccount() = std::move(account);
}

JEX_Decode_Account::Charging::~Charging()
{
    CurrentAccount() = std::move(mPrevious);
}

std::shared_ptr<JEX_Decode_Account> JEX_Decode_Account::current()
{
    return CurrentAccount();
}
