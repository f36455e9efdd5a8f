// A layout that cannot be read (missing, empty, not XML) in a copy of a built bundle: the editor tells the
// host why through its trace, naming the file, and answers the host's size request with an error, so the host
// shows no empty window.
#include "QVRHost_HostEditor.h"
#include "QVRHost_HostedEffect.h"
#include "QVR_Results.h"
#include "SkinnedBundles.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
using namespace SkinTest;
namespace fs = std::filesystem;

struct UnreadableCase
{
    const char* name;
    const char* bundle;
    const char* layout; ///< the layout its first configuration chooses
    const char* damage; ///< "missing", "empty" or "garbled"
    friend void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }
};

class UnreadableLayout : public ::testing::TestWithParam<UnreadableCase>
{
  protected:
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(mCopy, ignored);
    }
    fs::path mCopy;
};

TEST_P(UnreadableLayout, IsTracedWithItsNameAndTheSizeRequestFails)
{
    const UnreadableCase& c = GetParam();
    const std::string original = BundlePath(c.bundle);
    if (!fs::is_directory(original))
        GTEST_SKIP() << c.bundle << " is not built";
    mCopy = fs::temp_directory_path() / ("unreadable_layout_" + std::to_string(::getpid()));
    fs::remove_all(mCopy);
    fs::create_directories(mCopy);
    const fs::path bundle = mCopy / (std::string(c.bundle) + ".qvrplugin");
    fs::copy(original, bundle, fs::copy_options::recursive);
    const fs::path layout = bundle / "Contents/Resources" / c.layout;
    ASSERT_TRUE(fs::exists(layout));
    if (std::string(c.damage) == "missing")
        fs::remove(layout);
    else
        std::ofstream(layout, std::ios::trunc)
            << (std::string(c.damage) == "empty" ? "" : "<editor><view type=");

    std::string error;
    auto hosted = QVRHost::HostedEffect::Open(bundle.string(), {}, error);
    ASSERT_NE(hosted, nullptr) << error;
    ASSERT_TRUE(hosted->OpenInstance(hosted->Effect().components.front(), 48000.0, 120.0, error)) << error;
    {
        auto editor = QVRHost::HostEditor::Create(hosted->Effect().CreateProc(QVR_eProcPtr_EffectGUI),
                                                  *hosted->Instance(), &error);
        ASSERT_NE(editor, nullptr) << error;
        QVR_Point size{0.0f, 0.0f};
        EXPECT_EQ(editor->Editor()->GetViewSize(&size), QVR_ERROR_INVALID_PATH);
        bool named = false;
        for (const QVRHost::TraceLine& line : hosted->GetSession().Log().TraceLines())
            named = named || line.text.find(std::string("\"") + c.layout + "\"") != std::string::npos;
        EXPECT_TRUE(named) << "no trace line names " << c.layout;
    }
    hosted->CloseInstance();
    QVRHost::Session& session = hosted->GetSession();
    EXPECT_EQ(session.GetBundle().CanUnloadNow(session.Host().Unknown()), 0);
    juce::DeletedAtShutdown::deleteAll();
}

// The delay's view reads its layout after construction, the wah's in its constructor: both roads.
INSTANTIATE_TEST_SUITE_P(
    Skins, UnreadableLayout,
    ::testing::Values(UnreadableCase{"MarrowbayMissing", "Marrowbay", "OmdrelGUIMono.xml", "missing"},
                      UnreadableCase{"MarrowbayEmpty", "Marrowbay", "OmdrelGUIMono.xml", "empty"},
                      UnreadableCase{"MarrowbayGarbled", "Marrowbay", "OmdrelGUIMono.xml", "garbled"},
                      UnreadableCase{"YowlenMissing", "Yowlen", "WahGUI.xml", "missing"},
                      UnreadableCase{"YowlenGarbled", "Yowlen", "WahGUI.xml", "garbled"}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
