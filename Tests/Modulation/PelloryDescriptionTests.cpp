// The four-stage phaser's describer against a collection that fails on request: a failure in either channel
// configuration keeps the effect out and is answered.
#include "FakeDescription.h"

#include "Morvex_Describe.h"

#include "QVRHost_HostObject.h"
#include "QVR_CHostServices.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
struct FailureCase
{
    const char* name;
    int successesFirst; ///< AddAudioIn calls that succeed first: one per component, mono's three first
    int failures;
    int32_t result;
    std::size_t added; ///< components added to the effect
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c)
{
    return os << c.name;
}

/** The describer with a host whose services take the assertion reports. */
class PelloryDescriber : public ::testing::TestWithParam<FailureCase>
{
  protected:
    void SetUp() override
    {
        mHost = QVRHost::HostObject::Create({});
        QVR_CHostServices::Set(mHost->Unknown());
    }
    void TearDown() override
    {
        QVR_CHostServices::Set(nullptr);
        mHost->Release();
    }

    QVRHost::HostObject* mHost = nullptr;
    DescriptionTest::FakeCollection mCollection;
};

TEST_P(PelloryDescriber, AddsTheEffectOnlyWhenBothConfigurationsSucceed)
{
    const FailureCase& c = GetParam();
    mCollection.failures.audioInSuccessesFirst = c.successesFirst;
    mCollection.failures.audioInFailuresLeft = c.failures;
    EXPECT_EQ(Morvex::GetEffectDescriptions(&mCollection), c.result);
    ASSERT_NE(mCollection.Effect(), nullptr);
    EXPECT_EQ(mCollection.Effect()->added.size(), c.added);
    const bool described = c.result == QVR_SUCCESS;
    EXPECT_EQ(mCollection.effects,
              described ? std::vector<std::string>{Morvex::cEffectID} : std::vector<std::string>{});
    EXPECT_EQ(mHost->Log().Assertions().empty(), described);
    // The names and the package name come in every case.
    EXPECT_EQ(mCollection.Effect()->names, (std::vector<std::string>{"Pellory", "Pellry", "Ply"}));
    EXPECT_EQ(mCollection.packages, std::vector<std::string>{"Pellory"});
}

INSTANTIATE_TEST_SUITE_P(
    Morvex, PelloryDescriber,
    ::testing::Values(FailureCase{"Described", 0, 0, QVR_SUCCESS, 6},
                      FailureCase{"MonoFails", 0, 1, QVR_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS, 3},
                      FailureCase{"StereoFails", 3, 1, QVR_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS, 3},
                      FailureCase{"LastStereoComponentFails", 5, 1, QVR_ERROR_DIRECT_ACCESS_OUT_OF_BOUNDS,
                                  5}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
