// The fuzz against its plain step-by-step rendering, whose numbers are all typed in FrobiskPlain.h: every
// rate family, knobs changed in the middle of the run.
#include "FrobiskPlain.h"
#include "FrobiskRig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
struct Setting
{
    const char* name;
    FrobiskPlain::Knobs first, second;
};

FrobiskTest::Knobs ToRig(const FrobiskPlain::Knobs& p)
{
    FrobiskTest::Knobs k;
    k.sustain = p.sustain;
    k.tone = p.tone;
    k.volume = p.volume;
    k.mix = p.mix;
    k.inputTrim = p.inputTrim;
    k.outputTrim = p.outputTrim;
    k.line = p.line;
    k.bypass = p.bypass;
    return k;
}

FrobiskPlain::Knobs Make(float sustain, float tone, float volume, float mix, bool line, float inputTrim,
                         float outputTrim)
{
    FrobiskPlain::Knobs k;
    k.sustain = sustain;
    k.tone = tone;
    k.volume = volume;
    k.mix = mix;
    k.line = line;
    k.inputTrim = inputTrim;
    k.outputTrim = outputTrim;
    return k;
}

std::vector<Setting> Settings()
{
    return {
        {"QuietToDriven", Make(0.5f, 2.0f, 5.0f, 1.0f, true, 1.0f, 1.0f), Make(8.7f, 7.3f, 7.0f, 0.8f, false, 1.7f, 0.6f)},
        {"MidToEdges", Make(3.1f, 5.5f, 4.0f, 0.6f, false, 2.5f, 1.0f), Make(10.0f, 0.0f, 10.0f, 1.0f, true, 0.3f, 3.0f)},
        {"ToneSweep", Make(1.3f, 9.1f, 6.0f, 1.0f, true, 1.0f, 1.0f), Make(6.1f, 10.0f, 2.2f, 1.0f, true, 1.0f, 1.0f)},
    };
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

class FrobiskReference : public ::testing::TestWithParam<Case>
{
};

TEST_P(FrobiskReference, MatchesThePlainRenderingFromTheTypedNumbers)
{
    const Case& c = GetParam();
    const float rate = c.rate;
    const std::size_t half = static_cast<std::size_t>(rate * 0.25) / 64 * 64;
    const std::vector<float> x = PlainDistortion::TestInput(2 * half, rate);
    const std::vector<float> a(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(half));
    const std::vector<float> b(x.begin() + static_cast<std::ptrdiff_t>(half), x.end());

    FrobiskTest::Fuzz model(rate, ToRig(c.setting.first));
    FrobiskPlain::Instance plain(c.setting.first, rate);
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

INSTANTIATE_TEST_SUITE_P(Frobisk, FrobiskReference, ::testing::ValuesIn(Cases()),
                         [](const auto& info)
                         {
                             return std::string(info.param.setting.name) + "_" +
                                    std::to_string(static_cast<int>(info.param.rate));
                         });
} // namespace
