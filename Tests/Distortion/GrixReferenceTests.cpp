// The op-amp distortion against its plain step-by-step rendering, whose numbers are all typed in GrixPlain.h:
// every rate family, both model types, knobs changed in the middle of the run.
#include "PlainComparison.h"
#include "GrixPlain.h"
#include "GrixRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace
{
using Setting = PlainDistortion::Setting<GrixPlain::Knobs>;
using Case = PlainDistortion::RateCase<GrixPlain::Knobs>;

// Copies the five circuit knobs one by one. CopyFrameKnobs receives both the circuit packet and
// the outer rig knobs, so it can place the mix, line and trims wherever each one belongs.
GrixTest::Knobs ToRig(const GrixPlain::Knobs& p)
{
    GrixTest::Knobs k;
    k.circuit.distortion = p.distortion;
    k.circuit.treble = p.treble;
    k.circuit.bass = p.bass;
    k.circuit.cut = p.cut;
    k.circuit.volume = p.volume;
    PlainDistortion::CopyFrameKnobs(p, k.circuit, k);
    return k;
}

// A single tone value drives both treble and cut. The Grindelwick type reads treble and the
// Morvainster type reads cut, so each setting moves the tone of either model type.
GrixPlain::Knobs Make(bool grindel, float distortion, float tone, float bass, float volume, float mix,
                      bool line, float inputTrim, float outputTrim)
{
    GrixPlain::Knobs k;
    k.grindel = grindel;
    k.distortion = distortion;
    k.treble = tone;
    k.cut = tone;
    k.bass = bass;
    k.volume = volume;
    return PlainDistortion::WithFrameKnobs(k, mix, line, inputTrim, outputTrim);
}

// Each model type gets three pairs, each a first and a later setting. The first pair also changes
// mix, line and both trims. The second pair ends at the knob edges (Distortion, bass and volume at
// 10, tone at 0.4). The third pair keeps the frame knobs fixed and moves only the circuit.
std::vector<Setting> Settings()
{
    std::vector<Setting> s;
    for (bool grindel : {true, false})
    {
        const std::string t = grindel ? "Grindelwick" : "Morvainster";
        s.push_back({grindel ? "GrindelwickQuietToDriven" : "MorvainsterQuietToDriven",
                     Make(grindel, 0.5f, 2.0f, 8.5f, 7.0f, 1.0f, true, 1.0f, 1.0f),
                     Make(grindel, 8.7f, 7.3f, 1.5f, 9.0f, 0.8f, false, 1.7f, 0.6f)});
        s.push_back({grindel ? "GrindelwickMidToEdge" : "MorvainsterMidToEdge",
                     Make(grindel, 3.1f, 5.5f, 5.0f, 4.0f, 0.6f, false, 2.5f, 1.0f),
                     Make(grindel, 10.0f, 0.4f, 10.0f, 10.0f, 1.0f, true, 0.3f, 3.0f)});
        s.push_back({grindel ? "GrindelwickSweepOfRows" : "MorvainsterSweepOfRows",
                     Make(grindel, 1.3f, 9.1f, 0.0f, 6.0f, 1.0f, true, 1.0f, 1.0f),
                     Make(grindel, 6.1f, 1.2f, 3.3f, 2.2f, 1.0f, true, 1.0f, 1.0f)});
    }
    return s;
}

class GrixReference : public ::testing::TestWithParam<Case>
{
};

TEST_P(GrixReference, MatchesThePlainRenderingFromTheTypedNumbers)
{
    const Case& c = GetParam();
    // The model type comes from the first setting's grindel flag. Both settings of a case share
    // that flag, because Make builds them with the same value.
    GrixTest::OpAmp model(c.setting.first.grindel ? GrixTest::cGrindel : GrixTest::cMorvain, c.rate,
                          ToRig(c.setting.first));
    PlainDistortion::ExpectTheSameRendering<GrixPlain::Instance>(model, c, ToRig);
}

// AtEveryRate turns each setting into one case per rate, and CaseName gives each case its test
// name.
INSTANTIATE_TEST_SUITE_P(Grix, GrixReference, ::testing::ValuesIn(PlainDistortion::AtEveryRate(Settings())),
                         PlainDistortion::CaseName<GrixPlain::Knobs>);
} // namespace
