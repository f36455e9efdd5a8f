// The overdrive/boost's lists, one test each, against the numbers typed in ZeltorPlain.h: the pot tapers of
// both model types, the coefficient packet over a grid of knobs and rates, and the state's fixed corners,
// shelves, smoothing steps and shapers.
#include "PlainComparison.h"
#include "ZeltorPlain.h"

#include "Zeltor_CoefsCompute.h"
#include "Zeltor_State.h"
#include "Zeltor_Tapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using Distortion::EDistortionModelType;
constexpr EDistortionModelType cKestrowell = Distortion::eDistortionModelType_Kestrowell;
constexpr EDistortionModelType cLumtane = Distortion::eDistortionModelType_Lumtane;
// The list covers the 44.1 and 48 kHz families at one, two and four times each.
constexpr float cRates[6] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

using TaperCase = PlainDistortion::TaperCase<EDistortionModelType>;

class ZeltorTaperList : public ::testing::TestWithParam<TaperCase>
{
};

// Some table objects serve both types; gDistortionGainTaper, for example, appears in two cases.
// Each case therefore refills the tables for its own type before reading them.
TEST_P(ZeltorTaperList, ReadsEveryTypedPointAndTheLinesBetween)
{
    const TaperCase& c = GetParam();
    Zeltor::FillZeltorTapers(c.type);
    TypedNumbers::ExpectTheTypedTaper(*c.table, c.typed->points, 0.025, 1e-12, c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Zeltor, ZeltorTaperList,
    ::testing::Values(
        TaperCase{"OverdriveGain", cKestrowell, &Zeltor::gDistortionGainTaper, &ZeltorPlain::cOverdriveGain},
        TaperCase{"BoostGain", cLumtane, &Zeltor::gDistortionGainTaper, &ZeltorPlain::cBoostGain},
        TaperCase{"OverdriveLoopCorner", cKestrowell, &Zeltor::gOpAmp1FeedbackFilterFreqTaper,
                  &ZeltorPlain::cOverdriveCorner},
        TaperCase{"BoostLoopCorner", cLumtane, &Zeltor::gOpAmp1FeedbackFilterFreqTaper, &ZeltorPlain::cBoostCorner},
        TaperCase{"OverdriveFudge", cKestrowell, &Zeltor::gZeltorFeedToGndFilterGainFudgeFactor, &ZeltorPlain::cFudge},
        TaperCase{"OverdriveTone", cKestrowell, &Zeltor::gZeltorToneTaper, &ZeltorPlain::cTone},
        TaperCase{"BoostTrebleCorner", cLumtane, &Zeltor::gCallowinTrebFreqTaper, &ZeltorPlain::cTrebleCorner},
        TaperCase{"BoostTrebleGain", cLumtane, &Zeltor::gCallowinTrebGainTaper, &ZeltorPlain::cTrebleGain},
        TaperCase{"BoostBassCorner", cLumtane, &Zeltor::gCallowinBassFreqTaper, &ZeltorPlain::cBassCorner},
        TaperCase{"BoostBassGain", cLumtane, &Zeltor::gCallowinBassGainTaper, &ZeltorPlain::cBassGain}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

/** Every knob at every key of its lists, and between. */
const std::vector<float> cKnobs = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f, 4.5f, 5.0f,
                                   5.5f, 6.0f, 6.5f, 7.0f, 7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 10.0f};

// One knob value drives the whole grid. Tone and treble run opposite to drive, and bass is
// fmod(knob + 3.5, 10.5): knob 0 gives 3.5, knob 7 gives 0, and knob 10 gives 3. Line switches on
// above 4. Input trim rises from 0.1 to 3.1 while output trim falls from 3.981072 to 0.981072.
TEST(ZeltorPacketList, TheCoefficientPacketIsTheTypedArithmeticAtEveryKnobKeyAndRate)
{
    for (bool boost : {false, true})
    {
        const EDistortionModelType type = boost ? cLumtane : cKestrowell;
        Zeltor::FillZeltorTapers(type);
        for (float rate : cRates)
            for (float knob : cKnobs)
            {
                ZeltorPlain::Knobs p;
                p.boost = boost;
                p.drive = knob;
                p.tone = p.treble = 10.0f - knob;
                p.bass = std::fmod(knob + 3.5f, 10.5f);
                p.level = knob;
                p.line = knob > 4.0f;
                p.inputTrim = 0.1f + 0.3f * knob;
                p.outputTrim = 3.981072f - 0.3f * knob;
                Zeltor::SZeltorKnobs k;
                k.drive = p.drive;
                k.tone = p.tone;
                k.treble = p.treble;
                k.bass = p.bass;
                k.level = p.level;
                k.line = p.line;
                k.inputTrim = p.inputTrim;
                k.outputTrim = p.outputTrim;
                const Zeltor::SZeltorCoefs c = Zeltor::ComputeZeltorCoefs(type, k, rate);
                const ZeltorPlain::Coefs want = ZeltorPlain::ComputeCoefs(p, rate);
                // The nineteen floats from mLevel on are read as an array and compared index by
                // index with the plain packet, so the field order of SZeltorCoefs must follow the
                // plain Coefs order. The 1e-30 absolute term lets exact zeros pass.
                const float* got = &c.mLevel;
                for (std::size_t i = 0; i < 19; ++i)
                    EXPECT_NEAR(got[i], want[i], 1e-30f + 2e-6f * std::fabs(want[i]))
                        << (boost ? "boost" : "overdrive") << " at " << rate << " Hz, knobs " << knob
                        << ", field " << i;
            }
    }
}

TEST(ZeltorStateList, FixedCornersShelvesStepsAndShapersAreTheTypedOnes)
{
    using namespace PlainDistortion;
    for (bool boost : {false, true})
        for (float rate : cRates)
        {
            const EDistortionModelType type = boost ? cLumtane : cKestrowell;
            const std::string where =
                std::string(boost ? "boost" : "overdrive") + " at " + std::to_string(rate);
            Zeltor::FillZeltorTapers(type);
            Zeltor::SZeltorSeeds seeds;
            // Default knobs are used, because the corners, shelves, steps and shapers checked here
            // are fixed values.
            seeds.mCoefs = Zeltor::ComputeZeltorCoefs(type, {}, rate);
            auto s = std::make_unique<Zeltor::SZeltorState>();
            Zeltor::ResetZeltorState(type, *s, rate, rate, seeds);
            // F is the inner rate, fs times Factor(rate). The DC blocker and the branch shelf are
            // designed at F, while the input and output high-passes are designed at fs.
            const double fs = rate, F = fs * Factor(rate);
            const struct
            {
                const char* name;
                float a1, b0, b1;
                Section want;
            } sections[4] = {{"10 Hz DC blocker at F", s->mDCBlocker.mA1, s->mDCBlocker.mB0,
                              s->mDCBlocker.mB1, HighPass(10.0, F)},
                             {"8 Hz output high-pass at fs", s->mOutputHighPass.mA1, s->mOutputHighPass.mB0,
                              s->mOutputHighPass.mB1, HighPass(8.0, fs)},
                             {"input high-pass at fs", s->mInputHighPass.mA1, s->mInputHighPass.mB0,
                              s->mInputHighPass.mB1, HighPass(boost ? 12.0 : 18.0, fs)},
                             {"branch shelf at F", s->mBranchShelf.mA1, s->mBranchShelf.mB0,
                              s->mBranchShelf.mB1,
                              boost ? ZeltorPlain::LowShelf(8.0, F, 1.0)
                                    : ZeltorPlain::LowShelf(820.0, F, 0.5956621435290104)}};
            for (const auto& sec : sections)
            {
                EXPECT_FLOAT_EQ(sec.a1, sec.want.a1) << where << ", " << sec.name;
                EXPECT_FLOAT_EQ(sec.b0, sec.want.b0) << where << ", " << sec.name;
                EXPECT_FLOAT_EQ(sec.b1, sec.want.b1) << where << ", " << sec.name;
            }
            // r is the smoothing step for 0.04 s at the control rate, rate divided by
            // BlockLength(rate). The level and gain smoothers are capped at 1, and the dry and
            // bypass ramps step by 2r.
            const float r = SmoothingStep(rate / static_cast<float>(BlockLength(rate)), 0.04f);
            EXPECT_FLOAT_EQ(s->mLevel.mRate, std::min(r, 1.0f)) << where;
            EXPECT_FLOAT_EQ(s->mGainStage.mB0.mRate, std::min(r, 1.0f)) << where;
            EXPECT_FLOAT_EQ(s->mFrame.mDry.mStep, 2.0f * r) << where;
            EXPECT_FLOAT_EQ(s->mFrame.mBypass.mStep, 2.0f * r) << where;

            const Shaper shapers[3] = {
                Shaper(LUT::gSoftClipper16p0, -2.0f, 2.0f, boost ? 0.1f : -0.7f, true, 1.0f, 1.0f),
                boost ? Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.2f, true, 5.0f, 0.2f)
                      : Shaper(LUT::gSoftClipper16p0, -2.0f, 2.0f, -0.1f, true, 2.5f, 0.4f),
                boost ? Shaper(LUT::gSoftClipper2p0, -2.0f, 2.0f, 0.1f, true, 2.7777777f, 0.36f)
                      : Shaper(LUT::gZeltorDiodes, -2.0f, 2.0f, -0.07f, true, 12.5f, 0.08f)};
            // The shapers are sampled from -3 to 3 in steps of 1/64. That covers 385 points
            // reaching beyond the tables' -2 to 2 range, so the clamped ends are checked as well;
            // 1/64 is exact in binary, so the loop lands on 3.0 exactly.
            for (int i = 0; i < 3; ++i)
                for (float v = -3.0f; v <= 3.0f; v += 1.0f / 64.0f)
                    EXPECT_NEAR(s->mShaperLookup[i].Lookup(s->mShaperTable[i], v), shapers[i](v), 2e-6f)
                        << where << ", shaper " << i << " at " << v;
        }
}
} // namespace
