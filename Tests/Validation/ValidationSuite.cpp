// Every bundle the build produced, found when the tests run, through every validation check. The folder is
// the build's bundle folder, or the one QVR_VALIDATION_BUNDLES names.
#include "ValidationChecks.h"
#include "ValidationRig.h"

#include "HostFixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
using namespace QVRValidation;

std::string BundleFolder()
{
    const char* folder = std::getenv("QVR_VALIDATION_BUNDLES");
    return folder != nullptr && *folder != '\0' ? folder : QVR_BUNDLE_DIR;
}

/**
 * The steady residue a bundle's silence may keep instead of exact zeros, by bundle name; none for a bundle
 * not listed. The bucket-brigade delay's line rests on its transfer curve's operating point, a constant that
 * holds its expander partly open: rounding noise keeps circling its loop, held to -120 dBFS.
 */
float SilenceResidue(const std::string& bundleName)
{
    static const std::map<std::string, float> cResidues = {{"Quintlevy", 1.0e-6f}};
    const auto found = cResidues.find(bundleName);
    return found != cResidues.end() ? found->second : 0.0f;
}

class Validation : public ::testing::TestWithParam<SBundle>
{
  protected:
    const std::string& Bundle() const { return GetParam().path; }
};

TEST_P(Validation, LoadsAndUnloadsCleanly)
{
    CheckLifeCycle(Bundle());
}

TEST_P(Validation, StaysBoundedAtEveryParameterExtreme)
{
    CheckParameterExtremes(Bundle());
}

TEST_P(Validation, TakesRandomAutomationWithoutAllocating)
{
    CheckRandomAutomation(Bundle());
}

TEST_P(Validation, GivesTheSameOutputForAnyHostBuffer)
{
    CheckHostBufferLengths(Bundle());
}

TEST_P(Validation, TakesNonFiniteInputAsSilence)
{
    CheckNonFiniteInput(Bundle());
}

TEST_P(Validation, TakesSubnormalInputAsSilence)
{
    CheckSubnormalInput(Bundle());
}

TEST_P(Validation, StaysFiniteForExtremeInput)
{
    CheckExtremeInput(Bundle());
}

TEST_P(Validation, DecaysInSilenceToExactZerosOrItsResidue)
{
    CheckSilenceDecays(Bundle(), SilenceResidue(GetParam().name));
}

TEST_P(Validation, RestoresItsSettingsExactly)
{
    CheckSettingsRoundTrip(Bundle());
}

TEST_P(Validation, RestoresCoupledStatesExactly)
{
    CheckCoupledStatesRoundTrip(Bundle());
}

TEST_P(Validation, SurvivesDamagedChunks)
{
    CheckDamagedChunks(Bundle());
}

TEST_P(Validation, OpensAndClosesItsEditor)
{
    CheckEditor(Bundle());
}

std::string TestName(const ::testing::TestParamInfo<SBundle>& info)
{
    std::string name;
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Bundles, Validation, ::testing::ValuesIn(FindBundles(BundleFolder())), TestName);
// A build with no bundles yet validates nothing.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Validation);

// The checks themselves pass a small sound model built for them (and fail its flawed copies:
// ValidationSelfTests).
INSTANTIATE_TEST_SUITE_P(SoundModel, Validation,
                         ::testing::Values(SBundle{"ValidationSound",
                                                   QVRTest::TestBundlePath("ValidationSound")}),
                         TestName);
} // namespace
