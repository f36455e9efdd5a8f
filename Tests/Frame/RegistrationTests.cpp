// Registration end to end: test bundles loaded with dlopen and driven through their seven exports by the
// stand-in host.
#include "HostFixtures.h"

#include "QVR_Results.h"
#include "YCBIdentifiers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// The built test bundles, located by the test helpers. The two bundles describe different effects.
const std::string cBundleA = QVRTest::TestBundlePath("TestEffectA");
const std::string cBundleB = QVRTest::TestBundlePath("TestEffectB");

/** Chooses what the test bundles' describer does for the length of a test. */
class DescriberScenario
{
  public:
    // The 1 overwrites any earlier value. The destructor unsets the variable, so the next test
    // sees the describer's default behaviour.
    explicit DescriberScenario(const char* scenario) { ::setenv("QVR_TEST_DESCRIBER", scenario, 1); }
    ~DescriberScenario() { ::unsetenv("QVR_TEST_DESCRIBER"); }
};

// A non-null address that is never dereferenced; it shows whether an out parameter was written.
IYCBPluginDefinition* const cUntouched = reinterpret_cast<IYCBPluginDefinition*>(0x5EED);

TEST(Registration, HandsOutThePluginDefinitionOfTheDescribedEffect)
{
    auto session = QVRTest::OpenBundle(cBundleA);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->StartupResult(), QVR_SUCCESS);
    ASSERT_EQ(session->Register(), QVR_SUCCESS);
    ASSERT_NE(session->Definition(), nullptr);

    const auto& description = *session->Description();
    EXPECT_EQ(description.manufacturerName, "Tolbren");
    EXPECT_EQ(description.packageVersion, 1u);
    EXPECT_EQ(description.packageNames, std::vector<std::string>{"Test Package"});
    ASSERT_EQ(description.effects.size(), 1u);
    const auto& effect = description.effects[0];
    EXPECT_EQ(effect.effectID, "com.example.test.TestEffectA");
    EXPECT_EQ(effect.names, (std::vector<std::string>{"TestEffectA", "Test"}));
    ASSERT_EQ(effect.components.size(), 1u);
    EXPECT_EQ(effect.components[0].fields.size(), 6u);
    ASSERT_EQ(effect.components[0].procs.size(), 2u);
    // The described effect hands out a creation procedure at index 0.
    EXPECT_NE(effect.CreateProc(0), nullptr);
    EXPECT_TRUE(session->Log().TraceLines().empty());
    EXPECT_TRUE(session->Log().Assertions().empty());
}

// The describer returns -20004. The checked result traces it at 0x04000000, then RegisterPlugin
// catches it, traces at 0x08000000, returns the code, and leaves out as it was.
TEST(Registration, AFailingDescriberIsTracedTwiceAndReturnedWithTheOutPointerUntouched)
{
    DescriberScenario scenario("fail:-20004");
    auto session = QVRTest::OpenBundle(cBundleA);
    ASSERT_NE(session, nullptr);
    IYCBPluginDefinition* out = cUntouched;
    EXPECT_EQ(session->GetBundle().RegisterPlugin(session->Host().Unknown(), &out), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(out, cUntouched);

    const auto trace = session->Log().TraceLines();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].text, "QVR_CheckedResult - throwing QVR_ERROR_NULL_OBJECT (-20004)");
    EXPECT_EQ(trace[0].priority, 0x04000000);
    EXPECT_EQ(trace[1].text, "QVRRegisterPlugin exception caught: QVR_ERROR_NULL_OBJECT (-20004)");
    EXPECT_EQ(trace[1].priority, 0x08000000);
}

// Unlike a describer failure, a missing plugin definition sets out to null. Two trace lines are
// still written, the second from RegisterPlugin's catch.
TEST(Registration, AHostCollectionWithoutAPluginDefinitionGivesNullObject)
{
    QVRHost::HostConfig config;
    config.withheld.push_back(IID_IYCBPluginDefinition);
    auto session = QVRTest::OpenBundle(cBundleA, config);
    ASSERT_NE(session, nullptr);
    IYCBPluginDefinition* out = cUntouched;
    EXPECT_EQ(session->GetBundle().RegisterPlugin(session->Host().Unknown(), &out), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(out, nullptr);
    const auto trace = session->Log().TraceLines();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[1].text, "QVRRegisterPlugin exception caught: QVR_ERROR_NULL_OBJECT (-20004)");
}

struct SThrowCase
{
    const char* scenario;
    const char* caught;
};

class RegistrationCatches : public ::testing::TestWithParam<SThrowCase>
{
};

// Exceptions that do not carry a result code become UNKNOWN_EXCEPTION with a single trace line.
// Standard exceptions are traced with their what() text, and anything else with "unknown".
TEST_P(RegistrationCatches, EveryOtherExceptionBecomesUnknownException)
{
    DescriberScenario scenario(GetParam().scenario);
    auto session = QVRTest::OpenBundle(cBundleA);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Register(), QVR_ERROR_UNKNOWN_EXCEPTION);
    const auto trace = session->Log().TraceLines();
    ASSERT_EQ(trace.size(), 1u);
    EXPECT_EQ(trace[0].text, std::string("QVRRegisterPlugin exception caught: ") + GetParam().caught);
    EXPECT_EQ(trace[0].priority, 0x08000000);
}

INSTANTIATE_TEST_SUITE_P(
    Describers, RegistrationCatches,
    ::testing::Values(SThrowCase{"throw-any", "describer failed func:DescribeModel line:12"},
                      SThrowCase{"throw-std", "describer gave up"}, SThrowCase{"throw-int", "unknown"},
                      SThrowCase{"empty-ptr", "unknown"}),
    [](const auto& info)
    {
        // Test names may not contain '-', so the dash in each scenario is removed; for example,
        // "throw-any" becomes "throwany".
        std::string name = info.param.scenario;
        name.erase(name.find('-'), 1);
        return name;
    });

TEST(Registration, ADescriberWithoutAHostCollectionFailsWithNullObject)
{
    QVRHost::HostConfig config;
    config.withheld.push_back(IID_IQVRCollectionV1);
    auto session = QVRTest::OpenBundle(cBundleA, config);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Register(), QVR_ERROR_NULL_OBJECT);
}

// These entry points answer fixed values. The class factory is UNIMPLEMENTED and its out pointer
// is nulled. RegisterComponent succeeds with a null component. CanUnloadNow is 0 while no objects
// are alive.
TEST(EntryPoints, AnswerTheFixedValues)
{
    auto session = QVRTest::OpenBundle(cBundleA);
    ASSERT_NE(session, nullptr);
    auto& bundle = session->GetBundle();
    IYCBUnknown* host = session->Host().Unknown();

    void* factory = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(bundle.GetClassFactory(host, IID_IYCBUnknown, IID_IYCBUnknown, &factory),
              QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(factory, nullptr);
    IYCBComponentDefinition* component = reinterpret_cast<IYCBComponentDefinition*>(0x1);
    EXPECT_EQ(bundle.RegisterComponent(host, 0, &component), QVR_SUCCESS);
    EXPECT_EQ(component, nullptr);
    uint64_t version = 0;
    EXPECT_EQ(bundle.GetSDKVersion(&version), QVR_SUCCESS);
    EXPECT_EQ(version, 0x0000020300C96BF5ull);
    EXPECT_EQ(bundle.CanUnloadNow(host), 0);
}

TEST(EntryPoints, NullOutPointersAreRefusedWithNullArgument)
{
    auto session = QVRTest::OpenBundle(cBundleA);
    ASSERT_NE(session, nullptr);
    auto& bundle = session->GetBundle();
    IYCBUnknown* host = session->Host().Unknown();

    EXPECT_EQ(bundle.RegisterPlugin(host, nullptr), QVR_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(bundle.RegisterComponent(host, 0, nullptr), QVR_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(bundle.GetSDKVersion(nullptr), QVR_ERROR_NULL_ARGUMENT);
    // GetClassFactory answers UNIMPLEMENTED even with a null out pointer, rather than
    // NULL_ARGUMENT.
    EXPECT_EQ(bundle.GetClassFactory(host, IID_IYCBUnknown, IID_IYCBUnknown, nullptr),
              QVR_ERROR_UNIMPLEMENTED);
}

// The describer fails with -20009. Its failure is what RegisterPlugin returns, even with a null
// out pointer. A second Startup keeps the first host, so both trace lines go to the session's log;
// after Shutdown the same failure adds no lines.
TEST(EntryPoints, StartupKeepsTheFirstHostAndShutdownSilencesTrace)
{
    DescriberScenario scenario("fail:-20009");
    auto session = QVRTest::OpenBundle(cBundleA);
    ASSERT_NE(session, nullptr);
    QVRHost::HostObject* second = QVRHost::HostObject::Create();
    EXPECT_EQ(session->GetBundle().Startup(second->Unknown()), QVR_SUCCESS);

    EXPECT_EQ(session->GetBundle().RegisterPlugin(second->Unknown(), nullptr), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(session->Log().TraceLines().size(), 2u); // the first host's services
    EXPECT_TRUE(second->Log().TraceLines().empty());

    EXPECT_EQ(session->Shutdown(), QVR_SUCCESS);
    EXPECT_EQ(session->GetBundle().Shutdown(nullptr), QVR_SUCCESS); // without services: nothing to do
    EXPECT_EQ(session->GetBundle().RegisterPlugin(second->Unknown(), nullptr), QVR_ERROR_UNIMPLEMENTED);
    EXPECT_EQ(session->Log().TraceLines().size(), 2u);
    second->Release();
}

/** Creates the parameter object of the described effect and returns it with the host's first reference. */
IYCBUnknown* CreateParameterObject(const QVRHost::Session& session)
{
    // The procedure returns an object that the test has not yet referenced. After AddRef, a
    // QueryInterface raises the count to 2, which is why the first object needs two Releases to
    // reach 0.
    auto create = reinterpret_cast<YCBCreateProc>(session.Description()->effects.at(0).CreateProc(0));
    IYCBUnknown* object = create();
    object->AddRef();
    return object;
}

// Each bundle counts only its own live objects: two from A and one from B. Both counts return to 0
// once every reference is released.
TEST(EntryPoints, CanUnloadNowCountsTheLiveObjectsOfEachBundleApart)
{
    auto a = QVRTest::OpenBundle(cBundleA);
    auto b = QVRTest::OpenBundle(cBundleB);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Register(), QVR_SUCCESS);
    ASSERT_EQ(b->Register(), QVR_SUCCESS);
    EXPECT_EQ(a->Description()->effects.at(0).effectID, "com.example.test.TestEffectA");
    EXPECT_EQ(b->Description()->effects.at(0).effectID, "com.example.test.TestEffectB");

    IYCBUnknown* first = CreateParameterObject(*a);
    IYCBUnknown* second = CreateParameterObject(*a);
    IYCBUnknown* third = CreateParameterObject(*b);
    EXPECT_EQ(a->GetBundle().CanUnloadNow(nullptr), 2);
    EXPECT_EQ(b->GetBundle().CanUnloadNow(nullptr), 1);

    void* unknown = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IYCBUnknown, &unknown), QVR_SUCCESS);
    EXPECT_EQ(unknown, first);
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(first->Release(), 0u);
    second->Release();
    third->Release();
    EXPECT_EQ(a->GetBundle().CanUnloadNow(nullptr), 0);
    EXPECT_EQ(b->GetBundle().CanUnloadNow(nullptr), 0);
}
} // namespace
