// The stand-in host's bundle loader: paths, and the errors that name what is missing.
#include "HostFixtures.h"
#include "QVRHost_Bundle.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Loads with a trailing slash; the name must still come out without it, and both paths are built
// under Contents.
TEST(BundleLoader, ResolvesTheSharedObjectAndResourcesOfABundleFolder)
{
    std::string error;
    auto bundle = QVRHost::Bundle::Load(QVRTest::TestBundlePath("TestEffectA") + "/", error);
    ASSERT_NE(bundle, nullptr) << error;
    EXPECT_EQ(bundle->Name(), "TestEffectA");
    EXPECT_EQ(bundle->SharedObjectPath(),
              QVRTest::TestBundlePath("TestEffectA") + "/Contents/x86_64-linux/TestEffectA.so");
    EXPECT_EQ(bundle->ResourcesPath(), QVRTest::TestBundlePath("TestEffectA") + "/Contents/Resources");
    // The registration entry point must be resolved at load time.
    EXPECT_NE(bundle->RegisterPlugin, nullptr);
    EXPECT_EQ(bundle->Symbol("GetEffectDescriptions"), nullptr); // nothing but the entry points is visible
}

TEST(BundleLoader, AMissingFileIsNamedInTheError)
{
    std::string error;
    // The error must name the bundle with its .qvrplugin name.
    EXPECT_EQ(QVRHost::Bundle::Load(QVRTest::TestBundlePath("NoSuchEffect"), error), nullptr);
    EXPECT_NE(error.find("NoSuchEffect.qvrplugin"), std::string::npos) << error;
}

TEST(BundleLoader, AMissingEntryPointIsNamedInTheError)
{
    std::string error;
    // Loading must fail and name both the missing entry point and the path given.
    EXPECT_EQ(QVRHost::Bundle::Load(QVR_PARTIAL_ENTRY_POINTS, error), nullptr);
    EXPECT_NE(error.find("does not export the entry point YCBRegisterPlugin"), std::string::npos) << error;
    EXPECT_NE(error.find(QVR_PARTIAL_ENTRY_POINTS), std::string::npos) << error;
}

TEST(BundleLoader, AFailedRegistrationKeepsNoDescription)
{
    ::setenv("QVR_TEST_DESCRIBER", "fail:-20015", 1);
    auto session = QVRTest::OpenBundle(QVRTest::TestBundlePath("TestEffectB"));
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Register(), QVR_ERROR_NULL_COMPONENT);
    EXPECT_EQ(session->Definition(), nullptr);
    EXPECT_FALSE(session->Description().has_value());
    ::unsetenv("QVR_TEST_DESCRIBER");
}
} // namespace
