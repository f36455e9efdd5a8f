#pragma once
/** Test fixtures for driving bundles of this build through the stand-in host. */
#include "QVRHost_EffectInstance.h"
#include "QVR_CString.h"
#include "QVR_IEffectParameters.h"
#include "QVRHost_Session.h"
#include "YCBIdentifiers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace QVRTest
{
/** A deliverable of this build: <build>/bundles/<Name>.qvrplugin. */
inline std::string BundlePath(const std::string& name)
{
    return std::string(QVR_BUNDLE_DIR) + "/" + name + ".qvrplugin";
}

/** A bundle built only for tests: <build>/test-bundles/<Name>.qvrplugin. */
inline std::string TestBundlePath(const std::string& name)
{
    return std::string(QVR_TEST_BUNDLE_DIR) + "/" + name + ".qvrplugin";
}

/** The latest record the instance posted to the port, read as Record; a zero record, and a test failure, when
    no record of that size is there. */
template <class Record> Record LatestRecord(const QVRHost::EffectInstance& instance, int32_t port)
{
    Record record{};
    const std::vector<uint8_t>& bytes = instance.LatestPacket(port);
    EXPECT_EQ(bytes.size(), sizeof(Record)) << "port " << port;
    if (bytes.size() == sizeof(Record))
        std::memcpy(&record, bytes.data(), sizeof(Record));
    return record;
}

/** What the host sees of one parameter. */
struct ParameterCase
{
    const char* id;
    const char* name;
    int32_t steps;
    const char* defaultText;
    bool automatable;
    QVR_EParameterType kind;
};

/** Checks that the object holds exactly these parameters, in this order, each as described. */
inline void ExpectParameters(QVR_IEffectParameters& object, std::initializer_list<ParameterCase> cases)
{
    int32_t count = 0;
    ASSERT_EQ(object.GetNumberOfParameters(&count), 0);
    ASSERT_EQ(count, static_cast<int32_t>(cases.size()));
    int32_t i = 0;
    for (const ParameterCase& c : cases)
    {
        QVR_CString id, name, text;
        int32_t steps = 0;
        uint8_t automatable = 2;
        QVR_EParameterType kind{};
        EXPECT_EQ(object.GetParameterIDFromIndex(i++, &id), 0);
        EXPECT_STREQ(id.CString(), c.id) << i - 1;
        object.GetParameterName(c.id, &name);
        object.GetParameterNumberOfSteps(c.id, &steps);
        object.GetParameterValueString(c.id, &text, 31);
        object.GetParameterIsAutomatable(c.id, &automatable);
        object.GetParameterType(c.id, &kind);
        EXPECT_STREQ(name.CString(), c.name) << c.id;
        EXPECT_EQ(steps, c.steps) << c.id;
        EXPECT_STREQ(text.CString(), c.defaultText) << c.id;
        EXPECT_EQ(automatable != 0, c.automatable) << c.id;
        EXPECT_EQ(kind, c.kind) << c.id;
    }
}

/** Loads and starts a bundle; fails the test (and returns null) when it does not load. */
inline std::unique_ptr<QVRHost::Session> OpenBundle(const std::string& path, QVRHost::HostConfig config = {})
{
    std::string error;
    auto session = QVRHost::Session::Open(path, std::move(config), error);
    EXPECT_NE(session, nullptr) << error;
    return session;
}

/**
 * Fixture: Register(path) loads, starts and registers a bundle and checks that it described one effect;
 * Effect() is that effect's record. The bundle is shut down and unloaded when the test ends.
 */
class RegisteredBundleTest : public ::testing::Test
{
  protected:
    void Register(const std::string& path, QVRHost::HostConfig config = {})
    {
        mSession = OpenBundle(path, std::move(config));
        ASSERT_NE(mSession, nullptr);
        ASSERT_EQ(mSession->Register(), 0) << "registration of " << path << " failed";
        ASSERT_TRUE(mSession->Description().has_value());
        ASSERT_EQ(mSession->Description()->effects.size(), 1u);
    }

    const QVRHost::DescriptionRecord& Description() const { return *mSession->Description(); }
    const QVRHost::EffectRecord& Effect() const { return mSession->Description()->effects.front(); }
    QVRHost::Session& Session() { return *mSession; }

    void TearDown() override { mSession.reset(); }

  private:
    std::unique_ptr<QVRHost::Session> mSession;
};
} // namespace QVRTest
