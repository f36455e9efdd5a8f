// The op-amp distortion against its plain step-by-step rendering, whose numbers are all typed in GrixPlain.h:
// every rate family, both model types, knobs changed in the middle of the run.
#include "GrixPlain.h"
#include "GrixRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace
{
struct Setting
{
    const char* name;
    GrixPlain::Knobs first, second;
};

GrixTest::Knobs ToRig(const GrixPlain::Knobs& p)
{
    GrixTest::Knobs k;
    k.circuit.distortion = p.distortion;
    k.circuit.treble = p.treble;
    k.circuit.bass = p.bass;
    k.circuit.cut = p.cut;
    k.circuit.volume = p.volume;
    k.circuit.inputTrim = p.inputTrim;
    k.circuit.outputTrim = p.outputTrim;
    k.circuit.line = p.line;
    k.mix = p.mix;
    k.bypass = p.bypass;
    return k;
}

GrixPlain::Knobs Make(bool grindel, float distortion, float tone, float bass, float volume, float mix, bool line,
                      float inputTrim, float outputTrim)
{
    GrixPlain::Knobs k;
    k.grindel = grindel;
    k.distortion = distortion;
    k.treble = tone;
    k.cut = tone;
    k.bass = bass;
    k.volume = volume;
    k.mix = mix;
    k.line = line;
    k.inputTrim = inputTrim;
    k.outputTrim = outputTrim;
    return k;
}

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

struct Case
{
    Setting setting;
    float rate;
};

std::ostream& operator<<(std::ostream& os, const Case& c)
{
    return os << c.setting.name << " at " << c.rate;
}

class GrixReference : public ::testing::TestWithParam<Case>
{
};

TEST_P(GrixReference, MatchesThePlainRenderingFromTheTypedNumbers)
{
    const Case& c = GetParam();
    const float rate = c.rate;
    const std::size_t half = static_cast<std::size_t>(rate * 0.25) / 64 * 64;
    const std::vector<float> x = PlainDistortion::TestInput(2 * half, rate);
    const std::vector<float> a(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(half));
    const std::vector<float> b(x.begin() + static_cast<std::ptrdiff_t>(half), x.end());

    GrixTest::OpAmp model(c.setting.first.grindel ? GrixTest::cGrindel : GrixTest::cMorvain, rate,
                          ToRig(c.setting.first));
    GrixPlain::Instance plain(c.setting.first, rate);
    std::vector<float> got = model.Render(a), want = plain.Render(a);
    model.Set(ToRig(c.setting.second));
    plain.Set(c.setting.second);
    const std::vector<float> got2 = model.Render(b), want2 = plain.Render(b);
    got.insert(got.end(), got2.begin(), got2.end());
    want.insert(want.end(), want2.begin(), want2.end());

    const PlainDistortion::Difference d = PlainDistortion::Compare(got, want);
    EXPECT_LT(d.worst, 1e-6) << "sample " << d.at << ": " << got[d.at] << " against " << want[d.at];
    EXPECT_GT(d.peak, 1e-3) << "the rendering is not silent";
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Setting& s : Settings())
        for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f})
            cases.push_back({s, rate});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Grix, GrixReference, ::testing::ValuesIn(Cases()),
                         [](const auto& info)
                         { return std::string(info.param.setting.name) + "_" + std::to_string(static_cast<int>(info.param.rate)); });
} // namespace
