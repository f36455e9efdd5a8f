// The overdrive/boost against its plain step-by-step rendering, whose numbers are all typed in ZeltorPlain.h:
// every rate family, both model types, knobs changed in the middle of the run.
#include "PlainComparison.h"
#include "ZeltorPlain.h"
#include "ZeltorRig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
using Setting = PlainDistortion::Setting<ZeltorPlain::Knobs>;
using Case = PlainDistortion::RateCase<ZeltorPlain::Knobs>;

// Builds the rig's knob struct from a plain knob set. The five circuit knobs are copied one by
// one, and CopyFrameKnobs fills the rest. The boost flag is not copied because the rig takes the
// model type as a separate argument.
ZeltorTest::Knobs ToRig(const ZeltorPlain::Knobs& p)
{
    ZeltorTest::Knobs k;
    k.circuit.drive = p.drive;
    k.circuit.tone = p.tone;
    k.circuit.treble = p.treble;
    k.circuit.bass = p.bass;
    k.circuit.level = p.level;
    PlainDistortion::CopyFrameKnobs(p, k.circuit, k);
    return k;
}

// Kestrowell rows pass 5 for treble and bass, and Lumtane rows pass 5 for tone, so the knobs that
// model type does not use sit at mid travel. The remaining four arguments are handed to
// WithFrameKnobs.
ZeltorPlain::Knobs Make(bool boost, float drive, float tone, float treble, float bass, float level, float mix,
                        bool line, float inputTrim, float outputTrim)
{
    ZeltorPlain::Knobs k;
    k.boost = boost;
    k.drive = drive;
    k.tone = tone;
    k.treble = treble;
    k.bass = bass;
    k.level = level;
    return PlainDistortion::WithFrameKnobs(k, mix, line, inputTrim, outputTrim);
}

// Each entry pairs a first knob set with a second one. Both sets share the boost flag, so a case
// never switches model type: Kestrowell-named rows pass false and Lumtane-named rows pass true.
std::vector<Setting> Settings()
{
    return {
        {"KestrowellQuietToDriven", Make(false, 0.5f, 2.0f, 5, 5, 10.0f, 1.0f, true, 1.0f, 1.0f),
         Make(false, 8.7f, 7.3f, 5, 5, 7.0f, 0.8f, false, 1.7f, 0.6f)},
        {"KestrowellMidToEdges", Make(false, 3.1f, 5.5f, 5, 5, 4.0f, 0.6f, false, 2.5f, 1.0f),
         Make(false, 10.0f, 0.0f, 5, 5, 10.0f, 1.0f, true, 0.3f, 3.0f)},
        {"KestrowellToneSweep", Make(false, 1.3f, 9.1f, 5, 5, 6.0f, 1.0f, true, 1.0f, 1.0f),
         Make(false, 6.1f, 10.0f, 5, 5, 2.2f, 1.0f, true, 1.0f, 1.0f)},
        {"LumtaneQuietToDriven", Make(true, 0.5f, 5, 2.0f, 8.5f, 4.0f, 1.0f, true, 1.0f, 1.0f),
         Make(true, 8.7f, 5, 7.3f, 1.5f, 7.0f, 0.8f, false, 1.7f, 0.6f)},
        {"LumtaneMidToEdges", Make(true, 3.1f, 5, 5.5f, 5.0f, 4.0f, 0.6f, false, 2.5f, 1.0f),
         Make(true, 10.0f, 5, 0.0f, 10.0f, 10.0f, 1.0f, true, 0.3f, 3.0f)},
        {"LumtaneShelfSweep", Make(true, 1.3f, 5, 9.1f, 0.0f, 6.0f, 1.0f, true, 1.0f, 1.0f),
         Make(true, 6.1f, 5, 1.2f, 3.3f, 2.2f, 1.0f, true, 1.0f, 1.0f)},
    };
}

class ZeltorReference : public ::testing::TestWithParam<Case>
{
};

TEST_P(ZeltorReference, MatchesThePlainRenderingFromTheTypedNumbers)
{
    const Case& c = GetParam();
    // The first knob set's boost flag picks the model type: true builds cLumtane and false builds
    // cKestrowell.
    ZeltorTest::Overdrive model(c.setting.first.boost ? ZeltorTest::cLumtane : ZeltorTest::cKestrowell,
                                c.rate, ToRig(c.setting.first));
    // ToRig is handed over so the comparison can turn plain knob sets into rig knobs.
    PlainDistortion::ExpectTheSameRendering<ZeltorPlain::Instance>(model, c, ToRig);
}

// AtEveryRate expands the six settings into one case per rate, and CaseName gives each case its
// test name.
INSTANTIATE_TEST_SUITE_P(Zeltor, ZeltorReference,
                         ::testing::ValuesIn(PlainDistortion::AtEveryRate(Settings())),
                         PlainDistortion::CaseName<ZeltorPlain::Knobs>);
} // namespace
