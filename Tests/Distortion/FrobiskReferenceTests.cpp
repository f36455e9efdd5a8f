// The fuzz against its plain step-by-step rendering, whose numbers are all typed in FrobiskPlain.h: every
// rate family, knobs changed in the middle of the run.
#include "PlainComparison.h"
#include "FrobiskPlain.h"
#include "FrobiskRig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
using Setting = PlainDistortion::Setting<FrobiskPlain::Knobs>;
using Case = PlainDistortion::RateCase<FrobiskPlain::Knobs>;

// Translates a plain setting into rig knobs. CopyFrameKnobs fills the fields the frame handles.
FrobiskTest::Knobs ToRig(const FrobiskPlain::Knobs& p)
{
    FrobiskTest::Knobs k;
    k.sustain = p.sustain;
    k.tone = p.tone;
    k.volume = p.volume;
    PlainDistortion::CopyFrameKnobs(p, k, k);
    return k;
}

FrobiskPlain::Knobs Make(float sustain, float tone, float volume, float mix, bool line, float inputTrim,
                         float outputTrim)
{
    FrobiskPlain::Knobs k;
    k.sustain = sustain;
    k.tone = tone;
    k.volume = volume;
    // The three fuzz knobs are set here. WithFrameKnobs adds mix, line mode and the two trims.
    return PlainDistortion::WithFrameKnobs(k, mix, line, inputTrim, outputTrim);
}

// In each setting the first knobs start the run and the second are applied partway through. The
// pairs move between quiet and driven, between middle and extreme values, and across the tone
// range.
std::vector<Setting> Settings()
{
    return {
        {"QuietToDriven", Make(0.5f, 2.0f, 5.0f, 1.0f, true, 1.0f, 1.0f),
         Make(8.7f, 7.3f, 7.0f, 0.8f, false, 1.7f, 0.6f)},
        {"MidToEdges", Make(3.1f, 5.5f, 4.0f, 0.6f, false, 2.5f, 1.0f),
         Make(10.0f, 0.0f, 10.0f, 1.0f, true, 0.3f, 3.0f)},
        {"ToneSweep", Make(1.3f, 9.1f, 6.0f, 1.0f, true, 1.0f, 1.0f),
         Make(6.1f, 10.0f, 2.2f, 1.0f, true, 1.0f, 1.0f)},
    };
}

class FrobiskReference : public ::testing::TestWithParam<Case>
{
};

TEST_P(FrobiskReference, MatchesThePlainRenderingFromTheTypedNumbers)
{
    const Case& c = GetParam();
    // The model starts from the first knobs. ExpectTheSameRendering drives it beside the plain
    // Instance, using ToRig for every knob set.
    FrobiskTest::Fuzz model(c.rate, ToRig(c.setting.first));
    PlainDistortion::ExpectTheSameRendering<FrobiskPlain::Instance>(model, c, ToRig);
}

INSTANTIATE_TEST_SUITE_P(Frobisk, FrobiskReference,
                         ::testing::ValuesIn(PlainDistortion::AtEveryRate(Settings())),
                         PlainDistortion::CaseName<FrobiskPlain::Knobs>);
} // namespace
