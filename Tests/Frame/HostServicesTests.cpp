// The process-wide road for trace lines and assertion reports, over hosts that give all, some or none of the
// host-services versions.
#include "QVR_CHostServices.h"
#include "QVR_IHostServices.h"
#include "QVR_Results.h"

#include "QVRHost_HostObject.h"
#include "YCBIdentifiers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Start points the process-wide services at a new host. TearDown clears the services before
// releasing the host, so no later trace or report can reach the released object.
class HostServicesRoad : public ::testing::Test
{
  protected:
    void Start(QVRHost::HostConfig config = {})
    {
        mHost = QVRHost::HostObject::Create(std::move(config));
        QVR_CHostServices::Set(mHost->Unknown());
    }
    void TearDown() override
    {
        QVR_CHostServices::Set(nullptr);
        if (mHost)
            mHost->Release();
    }
    QVRHost::HostObject* mHost = nullptr;
};

// A 600-character argument arrives as its first 511 characters, and printf-style arguments are
// expanded before the line reaches the host.
TEST_F(HostServicesRoad, TraceIsFormattedAndCutTo511Characters)
{
    Start();
    const std::string longText(600, 'x');
    EXPECT_EQ(QVR_CHostServices::Trace(0x08000000, "%s", longText.c_str()), QVR_SUCCESS);
    EXPECT_EQ(QVR_CHostServices::Trace(0x04000000, "step %d of %s", 3, "five"), QVR_SUCCESS);

    const auto trace = mHost->Log().TraceLines();
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0].text, std::string(511, 'x'));
    EXPECT_EQ(trace[0].priority, 0x08000000);
    EXPECT_EQ(trace[1].text, "step 3 of five");
}

TEST_F(HostServicesRoad, AssertionReportsFileLineConditionAndFlagsThenExecutionGoesOn)
{
    Start();
    bool wentOn = false;
    // The QVR_ASSERT is on the next line, so this is the line number the report must carry.
    const int line = __LINE__ + 1;
    // The condition is false, so it is reported; execution goes on to the next line.
    QVR_ASSERT(1 + 1 == 3);
    wentOn = true;
    QVR_ASSERT(wentOn); // a true condition reports nothing

    EXPECT_TRUE(wentOn);
    const auto reports = mHost->Log().Assertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "HostServicesTests.cpp")
        << "a report names the file, not the folders it was built in";
    EXPECT_EQ(reports[0].line, line);
    EXPECT_EQ(reports[0].note, "1 + 1 == 3");
    EXPECT_EQ(reports[0].flags, 1);
}

// Before Start, Get is null and both reports return 0. After shutdown, Trace returns 0 again, and
// nothing reaches the host that was started.
TEST_F(HostServicesRoad, ReportsBeforeStartAndAfterShutdownAreSilent)
{
    EXPECT_EQ(QVR_CHostServices::Get(), nullptr);
    EXPECT_EQ(QVR_CHostServices::Trace(0x08000000, "nobody listens"), 0);
    EXPECT_EQ(QVR_CHostServices::HandleAssertFailure("f.cpp", 1, "x", 1), 0);

    Start();
    QVR_CHostServices::Set(nullptr);
    QVR_CHostServices::Set(nullptr); // a second shutdown does nothing
    EXPECT_EQ(QVR_CHostServices::Trace(0x08000000, "after shutdown"), 0);
    EXPECT_TRUE(mHost->Log().TraceLines().empty());
}

// While one host is set, a Set with another host is ignored, so the trace goes to the first host.
TEST_F(HostServicesRoad, ASecondStartKeepsTheFirstHost)
{
    Start();
    QVRHost::HostObject* second = QVRHost::HostObject::Create();
    QVR_CHostServices::Set(second->Unknown());
    QVR_CHostServices::Trace(0x08000000, "to whom?");
    EXPECT_EQ(mHost->Log().TraceLines().size(), 1u);
    EXPECT_TRUE(second->Log().TraceLines().empty());
    second->Release();
}

// One host setup: the interface withheld, and the results expected from Trace, HandleAssertFailure
// and StackTrace.
struct SWithheldCase
{
    const char* name;
    _ycbUID withheld;
    int32_t traceResult;
    int32_t assertResult;
    int32_t stackTraceResult;
};

class HostServicesVersions : public HostServicesRoad, public ::testing::WithParamInterface<SWithheldCase>
{
};

// Services still exist even when every report fails, which is why Get is asserted non-null before
// StackTrace is called.
TEST_P(HostServicesVersions, EachReportNeedsItsVersionAndAnswersTheMissingOneWithACode)
{
    QVRHost::HostConfig config;
    config.withheld.push_back(GetParam().withheld);
    Start(config);
    EXPECT_EQ(QVR_CHostServices::Trace(0x08000000, "trace"), GetParam().traceResult);
    EXPECT_EQ(QVR_CHostServices::HandleAssertFailure("f.cpp", 7, "x", 1), GetParam().assertResult);
    ASSERT_NE(QVR_CHostServices::Get(), nullptr);
    EXPECT_EQ(QVR_CHostServices::Get()->StackTrace(0x08000000, 0, "stack"), GetParam().stackTraceResult);
}

// The rows tie each report to its version: trace needs V1, stack trace needs V2, and assertion
// reports need V3. A host without the services component, or without a factory, fails all three,
// yet Get is still non-null.
INSTANTIATE_TEST_SUITE_P(
    Hosts, HostServicesVersions,
    ::testing::Values(SWithheldCase{"all", {}, 0, 0, 0},
                      SWithheldCase{"noV1", IID_IQVRHostServicesV1, QVR_ERROR_NULL_OBJECT, 0, 0},
                      SWithheldCase{"noV2", IID_IQVRHostServicesV2, 0, 0, QVR_ERROR_UNIMPLEMENTED},
                      SWithheldCase{"noV3", IID_IQVRHostServicesV3, 0, QVR_ERROR_NULL_OBJECT, 0},
                      SWithheldCase{"noServices", QVRCompID_HostServices, QVR_ERROR_NULL_OBJECT,
                                    QVR_ERROR_NULL_OBJECT, QVR_ERROR_UNIMPLEMENTED},
                      SWithheldCase{"noFactory", IID_IYCBComponentFactory, QVR_ERROR_NULL_OBJECT,
                                    QVR_ERROR_NULL_OBJECT, QVR_ERROR_UNIMPLEMENTED}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
