// What the three models' comparisons with their typed numbers share: a pot taper's case, the frame's knobs
// carried between a plain rendering's knobs and a model rig's, and the comparison with a plain rendering: the
// cases (a setting at every rate), the run (a quarter second, a change of every knob, another quarter second)
// and the verdict (equal to 1e-6, and not silent).
#pragma once

#include "PlainFrame.h"
#include "QVR_PotTaperTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace PlainDistortion
{
/** A model's pot taper, filled for the model type `type`, and the typed points it reads. */
template <class Type> struct TaperCase
{
    const char* name;
    Type type;
    const QVR_PotTaperTable* table;
    const Taper* typed;
};

template <class Type> std::ostream& operator<<(std::ostream& os, const TaperCase<Type>& c)
{
    return os << c.name;
}

/** The plain knobs `k` with the frame's: the mix, the line switch and the trims. */
template <class Knobs> Knobs WithFrameKnobs(Knobs k, float mix, bool line, float inputTrim, float outputTrim)
{
    k.mix = mix;
    k.line = line;
    k.inputTrim = inputTrim;
    k.outputTrim = outputTrim;
    return k;
}

/** A plain rendering's frame knobs on a model rig: trims and line on its circuit, mix and bypass on it. */
template <class Plain, class Circuit, class Rig>
void CopyFrameKnobs(const Plain& p, Circuit& circuit, Rig& rig)
{
    circuit.inputTrim = p.inputTrim;
    circuit.outputTrim = p.outputTrim;
    circuit.line = p.line;
    rig.mix = p.mix;
    rig.bypass = p.bypass;
}

/** A model's knobs before and after the change in the middle of the run. */
template <class Knobs> struct Setting
{
    const char* name;
    Knobs first, second;
};

template <class Knobs> struct RateCase
{
    Setting<Knobs> setting;
    float rate;
};

template <class Knobs> std::ostream& operator<<(std::ostream& os, const RateCase<Knobs>& c)
{
    return os << c.setting.name << " at " << c.rate;
}

/** Every setting at every rate the models register. */
template <class Knobs> std::vector<RateCase<Knobs>> AtEveryRate(const std::vector<Setting<Knobs>>& settings)
{
    std::vector<RateCase<Knobs>> cases;
    for (const Setting<Knobs>& s : settings)
        for (float rate : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f})
            cases.push_back({s, rate});
    return cases;
}

template <class Knobs> std::string CaseName(const ::testing::TestParamInfo<RateCase<Knobs>>& info)
{
    return std::string(info.param.setting.name) + "_" + std::to_string(static_cast<int>(info.param.rate));
}

/**
 * Renders the test input through the model and its plain rendering `Plain`, both set to the case's first
 * knobs, moves both to its second knobs halfway, and expects the two renderings equal to 1e-6 (and not
 * silent). `toRig` turns the plain rendering's knobs into the model rig's.
 */
template <class Plain, class Model, class Knobs, class ToRig>
void ExpectTheSameRendering(Model& model, const RateCase<Knobs>& c, ToRig toRig)
{
    Plain plain(c.setting.first, c.rate);
    const std::size_t half = static_cast<std::size_t>(c.rate * 0.25) / 64 * 64;
    const std::vector<float> x = TestInput(2 * half, c.rate);
    const std::vector<float> a(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(half));
    const std::vector<float> b(x.begin() + static_cast<std::ptrdiff_t>(half), x.end());

    std::vector<float> got = model.Render(a), want = plain.Render(a);
    model.Set(toRig(c.setting.second));
    plain.Set(c.setting.second);
    const std::vector<float> got2 = model.Render(b), want2 = plain.Render(b);
    got.insert(got.end(), got2.begin(), got2.end());
    want.insert(want.end(), want2.begin(), want2.end());

    const Difference d = Compare(got, want);
    EXPECT_LT(d.worst, 1e-6) << "sample " << d.at << ": " << got[d.at] << " against " << want[d.at];
    EXPECT_GT(d.peak, 1e-3) << "the rendering is not silent";
}
} // namespace PlainDistortion
