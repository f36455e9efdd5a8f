// Each check catches the flaw it targets: flawed copies of the small model of the self-tests, each broken in
// one way, run through the check with its failures intercepted; and the allocation counter sees allocations.
#include "AllocationCounter.h"
#include "ValidationChecks.h"

#include "HostFixtures.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
using namespace QVRValidation;

struct SFlaw
{
    const char* bundle;                       ///< the flawed copy
    void (*check)(const std::string& bundle); ///< the check that targets its flaw
    const char* finding;                      ///< a part of what the check must say
};

void PrintTo(const SFlaw& flaw, std::ostream* os)
{
    *os << flaw.bundle;
}

class FlawedModel : public ::testing::TestWithParam<SFlaw>
{
};

TEST_P(FlawedModel, FailsTheCheckThatTargetsItsFlaw)
{
    const SFlaw& flaw = GetParam();
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter intercept(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        flaw.check(QVRTest::TestBundlePath(flaw.bundle));
    }
    std::string findings;
    int failures = 0;
    for (int i = 0; i < results.size(); ++i)
        if (results.GetTestPartResult(i).failed())
        {
            ++failures;
            findings += std::string(results.GetTestPartResult(i).message()) + "\n";
        }
    EXPECT_GT(failures, 0) << flaw.bundle << " passed the check that targets its flaw";
    EXPECT_NE(findings.find(flaw.finding), std::string::npos) << findings;
}

INSTANTIATE_TEST_SUITE_P(
    Flaws, FlawedModel,
    ::testing::Values(SFlaw{"ValidationPoisonsOnNaN", &CheckNonFiniteInput, "the output is not finite"},
                      SFlaw{"ValidationAllocates", &CheckRandomAutomation,
                            "allocated or released heap memory"},
                      SFlaw{"ValidationLosesAValue", &CheckSettingsRoundTrip, "\"Fdbk\" was saved as"},
                      SFlaw{"ValidationPassesSubnormals", &CheckSubnormalInput,
                            "a subnormal input sample must be taken as silence"},
                      SFlaw{"ValidationMeetsSubnormals", &CheckSubnormalInput,
                            "met subnormal floating-point operands with subnormal input"}),
    [](const ::testing::TestParamInfo<SFlaw>& info) { return std::string(info.param.bundle); });

TEST(AllocationCounter, SeesEveryAllocationAndReleaseOnItsThread)
{
    QVRTest::AllocationCounter outer;
    {
        QVRTest::AllocationCounter inner;
        // The pointer passes through a volatile object, so no optimiser can remove the pair it counts.
        int* volatile value = new int(5);
        delete value;
        EXPECT_EQ(inner.Count(), 2);
    }
    EXPECT_EQ(outer.Count(), 2) << "an inner counter adds its count to the outer one";
}
} // namespace
