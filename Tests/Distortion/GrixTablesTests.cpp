// The op-amp distortion's lists, one test each, against the numbers typed in GrixPlain.h: the pot tapers
// of both model types, the six gain tables, the coefficient and gain-table packets over a grid of knobs and
// rates, and the state's fixed corners, weights, smoothing steps and shapers.
#include "PlainComparison.h"
#include "GrixPlain.h"

#include "Grix_CoefsCompute.h"
#include "Grix_GainTables.h"
#include "Grix_State.h"
#include "Grix_Tapers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace
{
using Distortion::EDistortionModelType;
using Distortion::eDistortionModelType_Grindelwick;
using Distortion::eDistortionModelType_Morvainster;

// The 44.1 kHz and 48 kHz families, each at 1×, 2× and 4×.
constexpr float cRates[6] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

// ---- Pot tapers -------------------------------------------------------------------------------------------

using TaperCase = PlainDistortion::TaperCase<EDistortionModelType>;

class GrixTaperList : public ::testing::TestWithParam<TaperCase>
{
};

TEST_P(GrixTaperList, ReadsEveryTypedPointAndTheLinesBetween)
{
    const TaperCase& c = GetParam();
    // Several cases read one shared global table against different typed lists for each type. Each
    // case must refill the tapers for its own type before reading.
    Grix::FillGrixTapers(c.type);
    // Steps through the taper every 0.0125, so points between typed keys test the straight lines,
    // with a tolerance of 1e-12.
    TypedNumbers::ExpectTheTypedTaper(*c.table, c.typed->points, 0.0125, 1e-12, c.name);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Grix, GrixTaperList,
    ::testing::Values(
        TaperCase{"GrixDrive", eDistortionModelType_Morvainster, &Grix::gGrixDriveTaper, &GrixPlain::cGrixDrive},
        TaperCase{"GrixTone", eDistortionModelType_Morvainster, &Grix::gGrixToneTaper, &GrixPlain::cGrixTone},
        TaperCase{"GrixHPFilterFreq", eDistortionModelType_Morvainster, &Grix::gGrixHPFilterFreq,
                  &GrixPlain::cGrixHPFilterFreq},
        TaperCase{"GrixInGain", eDistortionModelType_Morvainster, &Grix::gGrixInGain, &GrixPlain::cGrixInGain},
        TaperCase{"GrixLevel", eDistortionModelType_Morvainster, &Grix::gGrixLevelTaper, &GrixPlain::cGrixLevel},
        TaperCase{"GrixFeedFilterGain", eDistortionModelType_Morvainster, &Grix::gGrixFeedFilterGain,
                  &GrixPlain::cFeedFilterGain},
        TaperCase{"GrixStabilityGain", eDistortionModelType_Morvainster, &Grix::gGrixStabilityGain,
                  &GrixPlain::cStabilityGain},
        TaperCase{"GrixOutBuffLPCutoff", eDistortionModelType_Morvainster, &Grix::gGrixOutBuffLPCutoff,
                  &GrixPlain::cOutBuffLPCutoff},
        TaperCase{"GrindlDrive", eDistortionModelType_Grindelwick, &Grix::gGrixDriveTaper,
                  &GrixPlain::cGrindlDrive},
        TaperCase{"GrindlTone", eDistortionModelType_Grindelwick, &Grix::gGrixToneTaper, &GrixPlain::cGrindlTone},
        TaperCase{"GrindlHPFilterFreq", eDistortionModelType_Grindelwick, &Grix::gGrixHPFilterFreq,
                  &GrixPlain::cGrindlHPFilterFreq},
        TaperCase{"GrindlInGain", eDistortionModelType_Grindelwick, &Grix::gGrixInGain, &GrixPlain::cGrindlInGain},
        TaperCase{"GrindlInputDCBlockFreq", eDistortionModelType_Grindelwick, &Grix::gGrixInputDCBlockFreq,
                  &GrixPlain::cGrindlInputDCBlockFreq},
        TaperCase{"GrindlBass", eDistortionModelType_Grindelwick, &Grix::gGrindlBassTaper, &GrixPlain::cGrindlBass},
        TaperCase{"GrindlLevel", eDistortionModelType_Grindelwick, &Grix::gGrixLevelTaper,
                  &GrixPlain::cGrindlLevel},
        TaperCase{"GrindlFeedFilterGain", eDistortionModelType_Grindelwick, &Grix::gGrixFeedFilterGain,
                  &GrixPlain::cFeedFilterGain},
        TaperCase{"GrindlStabilityGain", eDistortionModelType_Grindelwick, &Grix::gGrixStabilityGain,
                  &GrixPlain::cStabilityGain},
        TaperCase{"GrindlOutBuffLPCutoff", eDistortionModelType_Grindelwick, &Grix::gGrixOutBuffLPCutoff,
                  &GrixPlain::cOutBuffLPCutoff}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Gain tables ------------------------------------------------------------------------------------------

struct GainTableCase
{
    // The name used in failure messages and the test name.
    const char* name;
    // The flat library table, 10 rows of 11 columns followed by the two checked zeros.
    const float* table;
    // The typed rows the library table must hold exactly.
    const GrixPlain::GainTable* typed;
};

// Lets gtest print a failing parameter by its name rather than its bytes.
std::ostream& operator<<(std::ostream& os, const GainTableCase& c)
{
    return os << c.name;
}

class GrixGainTableList : public ::testing::TestWithParam<GainTableCase>
{
};

TEST_P(GrixGainTableList, HoldsEveryTypedEntryAndTwoZerosAfter)
{
    const GainTableCase& c = GetParam();
    for (std::size_t row = 0; row < 10; ++row)
        for (std::size_t column = 0; column < 11; ++column)
            EXPECT_EQ(c.table[row * 11 + column], static_cast<float>((*c.typed)[row][column]))
                << c.name << " row " << row << " column " << column;
    // Entries 110 and 111 lie just past the 110 typed ones and must be zero.
    EXPECT_EQ(c.table[110], 0.0f);
    EXPECT_EQ(c.table[111], 0.0f);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grix, GrixGainTableList,
                         ::testing::Values(GainTableCase{"GrindlFdToGnd", LUT::gGrindlFdToGndGain, &GrixPlain::cGrindlFdToGnd},
                                           GainTableCase{"GrindlCompCap", LUT::gGrindlCompCapGain, &GrixPlain::cGrindlCompCap},
                                           GainTableCase{"GrindlOut", LUT::gGrindlOutGain, &GrixPlain::cGrindlOut},
                                           GainTableCase{"GrixFdToGnd", LUT::gGrixFdToGndGain, &GrixPlain::cGrixFdToGnd},
                                           GainTableCase{"GrixCompCap", LUT::gGrixCompCapGain, &GrixPlain::cGrixCompCap},
                                           GainTableCase{"GrixOut", LUT::gGrixOutGain, &GrixPlain::cGrixOut}),
                         [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- Packets over a grid ----------------------------------------------------------------------------------

/** Distortion at every key of every drive-indexed list, and between. */
// clang-format off
const std::vector<float> cDistortions = {0.0f, 0.25f, 0.5f, 0.6f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.4f,
                                         2.75f, 3.0f, 3.2f, 3.5f, 4.2f, 5.0f, 5.7f, 6.5f, 7.2f, 8.0f, 8.5f,
                                         9.0f, 9.5f, 10.0f};
/** The tone, bass and volume knobs at every key of their lists, and between. */
const std::vector<float> cKnobs = {0.0f, 0.5f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.5f, 2.75f, 3.0f, 3.25f, 3.5f,
                                   4.0f, 4.25f, 4.5f, 5.0f, 5.5f, 5.75f, 6.0f, 6.5f, 7.0f, 7.25f, 7.5f, 8.0f,
                                   8.5f, 9.0f, 9.5f, 10.0f};
// clang-format on

void ExpectPacket(const Grix::SGrixCoefs& c, const GrixPlain::Coefs& t, const std::string& where)
{
    // The 22 fields in a fixed order. The want array below uses the same order, so the two must be
    // changed together.
    const float got[22] = {c.mInputHighPass.mK,
                           c.mInputHighPass.mB0,
                           c.mInputHighPass.mB1,
                           c.mShelf.mK,
                           c.mShelf.mB0,
                           c.mShelf.mB1,
                           c.mCompK,
                           c.mCompB0,
                           c.mCompB1,
                           c.mToneLowPass.mK,
                           c.mToneLowPass.mB0,
                           c.mToneLowPass.mB1,
                           c.mOutputLowPass.mK,
                           c.mOutputLowPass.mB0,
                           c.mOutputLowPass.mB1,
                           c.mDrive,
                           c.mLevel,
                           c.mStability,
                           c.mRatio,
                           c.mInputGain,
                           c.mInputTrim,
                           c.mOutputTrim};
    const float want[22] = {
        t.inputHighPass.k, t.inputHighPass.b0, t.inputHighPass.b1, t.shelf.k,   t.shelf.b0, t.shelf.b1,
        t.compK,           t.compB0,           t.compB1,           t.tone.k,    t.tone.b0,  t.tone.b1,
        t.outputLowPass.k, t.outputLowPass.b0, t.outputLowPass.b1, t.drive,     t.level,    t.stability,
        t.ratio,           t.inputGain,        t.inputTrim,        t.outputTrim};
    // The 1e-30 floor keeps the bound positive where the typed value is zero, which makes those
    // fields effectively exact. The reported offset is the index times 4.
    for (int i = 0; i < 22; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-30f + 2e-6f * std::fabs(want[i]))
            << where << ", field at offset " << 4 * i;
}

TEST(GrixPacketList, TheCoefficientPacketIsTheTypedArithmeticAtEveryKnobKeyAndRate)
{
    for (bool grindel : {true, false})
    {
        const EDistortionModelType type =
            grindel ? eDistortionModelType_Grindelwick : eDistortionModelType_Morvainster;
        // The packet reads the shared tapers, so they are refilled for this type before any rate
        // is tried.
        Grix::FillGrixTapers(type);
        for (float rate : cRates)
        {
            for (float distortion : cDistortions)
            {
                GrixPlain::Knobs p;
                p.grindel = grindel;
                p.distortion = distortion;
                // The circuit knobs are copied from the plain defaults so both sides start from
                // the same treble, bass, cut and volume.
                Grix::SGrixKnobs k;
                k.distortion = distortion;
                k.treble = p.treble;
                k.bass = p.bass;
                k.cut = p.cut;
                k.volume = p.volume;
                ExpectPacket(Grix::ComputeGrixCoefs(type, k, rate), GrixPlain::ComputeCoefs(p, rate),
                             std::string(grindel ? "type 1" : "type 0") + " at " + std::to_string(rate) +
                                 " Hz, Distortion " + std::to_string(distortion));
            }
            for (float knob : cKnobs)
            {
                GrixPlain::Knobs p;
                p.grindel = grindel;
                p.distortion = 4.0f;
                // Treble, cut and volume move together and bass moves the other way, so one sweep
                // covers every key of each list.
                p.treble = p.cut = p.volume = knob;
                p.bass = 10.0f - knob;
                // Line is on below knob 5. The trims run from 0.1 in and 3.981072 out at knob 0 to
                // 3.1 in and 0.981072 out at knob 10.
                p.line = knob < 5.0f;
                p.inputTrim = 0.1f + 0.3f * knob;
                p.outputTrim = 3.981072f - 0.3f * knob;
                Grix::SGrixKnobs k;
                k.distortion = p.distortion;
                k.treble = k.cut = k.volume = knob;
                k.bass = p.bass;
                k.line = p.line;
                k.inputTrim = p.inputTrim;
                k.outputTrim = p.outputTrim;
                ExpectPacket(Grix::ComputeGrixCoefs(type, k, rate), GrixPlain::ComputeCoefs(p, rate),
                             std::string(grindel ? "type 1" : "type 0") + " at " + std::to_string(rate) +
                                 " Hz, tone, volume and bass " + std::to_string(knob));
            }
        }
    }
}

TEST(GrixPacketList, TheGainTablePacketIsTheTypedRowsInterpolated)
{
    for (bool grindel : {true, false})
    {
        const EDistortionModelType type =
            grindel ? eDistortionModelType_Grindelwick : eDistortionModelType_Morvainster;
        for (float distortion : cDistortions)
        {
            // Each of the 11 entries holds feed-to-ground, compensation and output, compared with
            // the typed interpolation to within 1e-6.
            const Grix::SGrixGainTable got = Grix::ComputeGainTable(type, distortion);
            const auto want = GrixPlain::ComputeGains(grindel, distortion);
            for (std::size_t i = 0; i < 11; ++i)
            {
                const float g[3] = {got.mEntries[i].mFeedToGround, got.mEntries[i].mCompensation,
                                    got.mEntries[i].mOutput};
                for (std::size_t k = 0; k < 3; ++k)
                    EXPECT_NEAR(g[k], want[i][k], 1e-6f) << (grindel ? "type 1" : "type 0") << ", Distortion "
                                                         << distortion << ", entry " << i << ", gain " << k;
            }
        }
    }
}

// ---- State set-up -----------------------------------------------------------------------------------------

TEST(GrixStateList, FixedCornersWeightsStepsAndShapersAreTheTypedOnes)
{
    using namespace PlainDistortion;
    for (bool grindel : {true, false})
        for (float rate : cRates)
        {
            const EDistortionModelType type =
                grindel ? eDistortionModelType_Grindelwick : eDistortionModelType_Morvainster;
            const std::string where =
                std::string(grindel ? "type 1" : "type 0") + " at " + std::to_string(rate);
            Grix::FillGrixTapers(type);
            Grix::SGrixSeeds seeds;
            // The state is set up from the packet of default-constructed knobs, with host and seed
            // rate equal.
            seeds.mCoefs = Grix::ComputeGrixCoefs(type, {}, rate);
            auto s = std::make_unique<Grix::SGrixState>();
            Grix::ResetGrixState(type, *s, rate, rate, seeds);
            // R is the oversampled rate, fs × Factor(rate). B is the block length for this rate.
            const double fs = rate, R = fs * Factor(rate);
            const int B = BlockLength(rate);

            const struct
            {
                const char* name;
                const Grix::SFixedSection& got;
                Section want;
            } sections[3] = {{"7.5 Hz high-pass at fs", s->mHighPass75, HighPass(7.5, fs)},
                             {"2.5 Hz low-pass at R", s->mInnerLowPass, LowPass(2.5, R)},
                             {"8.5 Hz high-pass at R", s->mHighPass85, HighPass(8.5, R)}};
            for (const auto& sec : sections)
            {
                EXPECT_FLOAT_EQ(sec.got.mK, sec.want.a1) << where << ", " << sec.name;
                EXPECT_FLOAT_EQ(sec.got.mB0, sec.want.b0) << where << ", " << sec.name;
                EXPECT_FLOAT_EQ(sec.got.mB1, sec.want.b1) << where << ", " << sec.name;
            }
            // The envelope pole is 20 Hz for type 1 and 180 Hz for type 0, at R.
            const double p = std::exp(-2.0 * cPi * (grindel ? 20.0 : 180.0) / R);
            // Both weights are truncated toward zero to 23 fractional bits (8388608 = 2^23) and
            // compared exactly. For the negative feedback weight this lowers the magnitude.
            EXPECT_EQ(s->mEnvelopeIn, static_cast<float>(std::trunc((1.0 - p) * 8388608.0) / 8388608.0))
                << where;
            EXPECT_EQ(s->mEnvelopeFeedback, static_cast<float>(std::trunc(-p * 8388608.0) / 8388608.0))
                << where;
            // Feed-to-ground glides per sample at the host rate. The level, shelf, dry and bypass
            // glides step once per block, at rate / B.
            EXPECT_FLOAT_EQ(s->mFeedToGroundGain.mStep, SmoothingStep(rate, 0.0025f)) << where;
            const float q = SmoothingStep(rate / static_cast<float>(B), grindel ? 0.16f : 0.005f);
            EXPECT_FLOAT_EQ(s->mLevel.mStep, q) << where;
            // The shelf's step is the level's step capped at 1. Dry and bypass use twice that
            // step.
            EXPECT_FLOAT_EQ(s->mShelf.mB0.mStep, std::min(q, 1.0f)) << where;
            EXPECT_FLOAT_EQ(s->mFrame.mDry.mStep, 2.0f * q) << where;
            EXPECT_FLOAT_EQ(s->mFrame.mBypass.mStep, 2.0f * q) << where;
            // The start-up count is the same tenth of a second of blocks as in the signal test,
            // here at every rate.
            EXPECT_EQ(s->mStartupBlocks, static_cast<int32_t>(fs * 0.1 / B)) << where;

            // Each lookup is compared with a plain Shaper built from the same library table and
            // the typed numbers. The model type changes the op-amp and input-index arguments and
            // picks a different clipper table.
            const Shaper opAmp(LUT::gGrixLM308Feedback, -6.0f, 6.0f, grindel ? -0.5f : 0.0f, true, 1.0f,
                               1.0f);
            const Shaper clipper =
                grindel ? Shaper(LUT::gSoftClipperTop2p0Bottom1p0, -4.0f, 4.0f, 0.6f, true, 4.0f, 0.25f)
                        : Shaper(LUT::gGrixDiode, -1.0f, 1.0f, 0.0f, true, 1.0f, 1.0f);
            const Shaper index(LUT::gGrixInputIndex, 0.0f, 0.5f, grindel ? 0.5f : 0.0f, false, 1.0f, 1.0f);
            // The op-amp is swept over −8 to 8 in steps of 1/16, the clipper over a quarter of
            // that range and the input index over a sixteenth. The input index uses a looser 2e-5
            // tolerance.
            for (float v = -8.0f; v <= 8.0f; v += 0.0625f)
            {
                EXPECT_NEAR(s->mOpAmpLookup.Lookup(s->mOpAmpTable, v), opAmp(v), 2e-6f)
                    << where << ", op-amp at " << v;
                EXPECT_NEAR(s->mClipperLookup.Lookup(s->mClipperTable, v / 4.0f), clipper(v / 4.0f), 2e-6f)
                    << where << ", clipper at " << v / 4.0f;
                EXPECT_NEAR(s->mInputIndexLookup.Lookup(s->mInputIndexTable, v / 16.0f), index(v / 16.0f),
                            2e-5f)
                    << where << ", input index at " << v / 16.0f;
            }
        }
}
} // namespace
