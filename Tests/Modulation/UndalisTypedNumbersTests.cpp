// The photocell phaser's numbers pinned: the ten tapers, the resampler coefficients and the whole packet
// against values typed in the test, its output against a plain rendering of the typed numbers in every rate
// family, mono and stereo, and absolute levels at 0 Hz.
#include "UndalisReference.h"
#include "UndalisRig.h"

#include "Undalis_State.h"

#include "PlainTwin.h"
#include "Signals.h"
#include "TypedNumbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace UndalisTest;

using TypedNumbers::TypedFrameCoefficient;

namespace
{
// Two base rates with their doubles and quadruples; the smoothing check runs over all six.
constexpr float cRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};
} // namespace

TEST(UndalisTypedNumbers, TheTenTapersMeetTheirPoints)
{
    // The taper tables are filled at run time, so this must run before any of them is read.
    Undalis::FillUndalisTapers();
    const struct
    {
        const char* name;
        const QVR_PotTaperTable& table;
        const TaperPoints& points;
    } tapers[] = {{"speed", Undalis::gQuarnelSpeedTaper, cTypedSpeed},
                  {"rate to knob", Undalis::gQuarnelLFORateToKnobSetting, cTypedRateToKnob},
                  {"depth voltage", Undalis::gQuarnelLFODepthVoltageTaper, cTypedDepthVoltage},
                  {"depth tweak", Undalis::gQuarnelLFODepthVoltageSpeedTweakTaper, cTypedDepthTweak},
                  {"offset voltage", Undalis::gQuarnelLFOOffsetVoltageTaper, cTypedOffsetVoltage},
                  {"offset tweak", Undalis::gQuarnelLFOOffsetVoltageSpeedTweakTaper, cTypedOffsetTweak},
                  {"square factor", Undalis::gQuarnelLFOSquareFactorTaper, cTypedSquare},
                  {"tri/saw", Undalis::gQuarnelTriSawFactorTaper, cTypedTriSaw},
                  {"tri/saw tweak", Undalis::gQuarnelTriSawFactorSpeedTweakTaper, cTypedTriSawTweak},
                  {"smoothing", Undalis::gQuarnelPhotoCellSmoothingFreqTaper, cTypedSmoothing}};
    for (const auto& t : tapers)
        TypedNumbers::ExpectTheTypedTaper(t.table, t.points, 0.05, 1e-12, t.name);
}

TEST(UndalisTypedNumbers, TheResamplerCoefficientLists)
{
    for (int i = 0; i < 24; ++i)
    {
        // Both 24-entry lists must equal the typed lists exactly, with no tolerance.
        EXPECT_EQ(Undalis::c48kTo96kCoefs[i], cTyped96[i]) << i;
        EXPECT_EQ(Undalis::c48kTo192kCoefs[i], cTyped192[i]) << i;
    }
}

TEST(UndalisTypedNumbers, ThePacketAtEveryRateAndInput)
{
    // 7 rates × 6 depths × 2 modes = 84 settings; Volume is 10 for chorus and 4 for vibrato, so
    // both modes run at a non-default level.
    std::vector<Undalis::SUndalisValues> grid;
    for (float rate : {0.0f, 1.0f, 3.5f, 5.5f, 7.0f, 9.0f, 10.0f})
        for (float depth : {0.0f, 2.0f, 5.0f, 6.5f, 9.0f, 10.0f})
            for (bool chorus : {true, false})
            {
                Undalis::SUndalisValues v;
                v.mRate = rate;
                v.mDepth = depth;
                v.mChorus = chorus;
                v.mVolume = chorus ? 10.0f : 4.0f;
                grid.push_back(v);
            }
    auto want = std::make_unique<Undalis::SUndalisCoefs>();
    // Seven sample rates, including the 32000 Hz base, and both layouts: 14 × 84 = 1176 packets,
    // each built both by the Phaser constructor and by MakeTypedPacket.
    for (float fs : {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f, 32000.0f})
        for (bool stereo : {true, false})
            for (const Undalis::SUndalisValues& v : grid)
            {
                Phaser phaser(fs, stereo, v);
                const Undalis::SUndalisCoefs& got = phaser.Coefs();
                MakeTypedPacket(*want, v, fs, stereo);
                SCOPED_TRACE(testing::Message()
                             << fs << " Hz " << (stereo ? "stereo" : "mono") << ", Rate " << v.mRate
                             << " Depth " << v.mDepth << (v.mChorus ? " Chorus" : " Vibrato"));
                // The packet is read as a flat array of floats. The first 29 are compared one by
                // one, which relies on those fields being consecutive floats, and index 22 is not
                // compared.
                const auto* g = reinterpret_cast<const float*>(&got);
                const auto* w = reinterpret_cast<const float*>(want.get());
                for (int field = 0; field < 29; ++field)
                {
                    if (field == 22)
                        continue;
                    // The tolerance is relative (1e-6 of the value) above magnitude 1 and absolute
                    // 1e-6 below it.
                    ASSERT_NEAR(g[field], w[field], 1e-6f * std::max(1.0f, std::fabs(w[field])))
                        << "field " << field;
                }
                // The input channel count is compared as an integer, apart from the float fields.
                ASSERT_EQ(got.mInputChannels, stereo ? 2 : 1);
                // Then all 257 rows × 4 columns of the phase table, including the zero row, to an
                // absolute 1e-6.
                for (int r = 0; r < 257; ++r)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_NEAR(got.mTable[r][c], want->mTable[r][c], 1e-6f)
                            << "row " << r << " column " << c;
            }
    // The state's smoothing: volume 1 - c and the frame's 2 (1 - c) at fs' / 16 blocks per second.
    for (float fs : cRates)
    {
        Phaser phaser(fs, true);
        // The smoothing runs per 16-sample block at the base rate: at 88200 Hz, TypedBaseRate
        // presumably gives 44100, so 2756.25 blocks per second.
        const double blockRate = TypedBaseRate(fs) / 16.0;
        // The volume factor is half the frame coefficient that the bypass and mix ramps use.
        EXPECT_NEAR(phaser.State().mVolumeFactor, 0.5 * TypedFrameCoefficient(blockRate), 1e-6) << fs;
        EXPECT_NEAR(phaser.State().mFrame.mBypassCoef, TypedFrameCoefficient(blockRate), 2e-6) << fs;
        EXPECT_NEAR(phaser.State().mFrame.mMixCoef, TypedFrameCoefficient(blockRate), 2e-6) << fs;
    }
    // For example, 44100 / 16 = 2756.25 blocks per second gives a volume factor of 0.020668.
    EXPECT_NEAR(0.5 * TypedFrameCoefficient(44100.0 / 16.0), 0.020668, 1e-6);
    EXPECT_NEAR(0.5 * TypedFrameCoefficient(48000.0 / 16.0), 0.019003, 3e-6); // 0.0190053 by the formula
    // The model's own values at the defaults, 44100 Hz, stereo.
    MakeTypedPacket(*want, {}, 44100.0f, true);
    EXPECT_NEAR(want->mLFODepth, 8.075f, 1e-5f);
    EXPECT_NEAR(want->mLFOOffset, 5.4725f, 1e-5f);
    EXPECT_NEAR(want->mLFOUpper, 1.2f, 1e-6f);
    EXPECT_NEAR(want->mLFOLower, -0.2f, 1e-6f);
    EXPECT_NEAR(want->mLFORise, 0.0023665f, 1e-7f);
    EXPECT_NEAR(want->mLFOFall, -0.0018594f, 1e-7f);
    EXPECT_NEAR(want->mWetGain, 0.51392f, 1e-5f);
    EXPECT_NEAR(want->mFilter[0][0], 0.29100f, 1e-5f);
    EXPECT_NEAR(want->mFilter[0][1], 0.82275f, 1e-5f);
    EXPECT_NEAR(want->mFilter[0][2], 0.46825f, 1e-5f);
    // A lookup between the typed speed points: 0.35 maps to 2.05.
    EXPECT_NEAR(TaperLookup(cTypedSpeed, 0.35), 2.05, 1e-12);
}

// One rendering configuration: a sample rate and whether the input is stereo.
struct ReferenceCase
{
    float rate;
    bool stereo;
};

class UndalisAgainstAPlainRendering : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(UndalisAgainstAPlainRendering, TheOutputIsThePlainRenderingOfTheTypedNumbersAfterItsLatency)
{
    const ReferenceCase c = GetParam();
    // Three settings, one applied at the start of each step: fast and deep chorus, then slow
    // vibrato at Volume 7, then the fastest rate with shallow depth.
    Undalis::SUndalisValues steps[3];
    steps[0].mRate = 9.0f;
    steps[0].mDepth = 10.0f;
    steps[1].mRate = 2.0f;
    steps[1].mDepth = 6.0f;
    steps[1].mChorus = false;
    steps[1].mVolume = 7.0f;
    steps[2].mRate = 10.0f;
    steps[2].mDepth = 3.0f;
    Phaser phaser(c.rate, c.stereo, steps[0]);
    Reference reference(c.rate, c.stereo, steps[0]);
    // Three steps, each a quarter second rounded down to a multiple of 64 samples; at 44100 Hz
    // that is 11025 → 11008.
    ModulationTest::TwinRun run{3, static_cast<std::size_t>(0.25f * c.rate) / 64 * 64, 51, 52, c.stereo};
    // Ragged host buffers, so step changes and block edges fall inside host buffers.
    run.buffers = ModulationTest::RaggedBuffers();
    // At 88.2-192 kHz a base-rate sample is rendered once all of its 2 or 4 host samples are in: the output
    // runs 1 or 3 host samples behind a whole-block rendering.
    run.latency = static_cast<std::size_t>(TypedFactor(c.rate) - 1);
    ModulationTest::ExpectThePlainRendering(phaser, reference, run,
                                            [&](std::size_t s)
                                            {
                                                // At each step boundary the phaser and the reference
                                                // receive the same values, the reference also being
                                                // given the rate.
                                                phaser.Set(steps[s]);
                                                reference.Set(steps[s], c.rate);
                                            });
}

// Six rates, each in mono and in stereo: twelve cases.
INSTANTIATE_TEST_SUITE_P(Undalis, UndalisAgainstAPlainRendering,
                         ::testing::Values(ReferenceCase{44100.0f, false}, ReferenceCase{44100.0f, true},
                                           ReferenceCase{48000.0f, false}, ReferenceCase{48000.0f, true},
                                           ReferenceCase{88200.0f, false}, ReferenceCase{88200.0f, true},
                                           ReferenceCase{96000.0f, false}, ReferenceCase{96000.0f, true},
                                           ReferenceCase{176400.0f, false}, ReferenceCase{176400.0f, true},
                                           ReferenceCase{192000.0f, false}, ReferenceCase{192000.0f, true}));

TEST(UndalisTypedNumbers, TheStereoLevelsAtZeroHertz)
{
    // At 0 Hz each all-pass section passes 1 less its leak 0.05 of its own input: four give 0.95^4 =
    // 0.81450625 (the sections at rest: Depth 0). Chorus: 0.63095737 (1 + 0.81450625 x 0.81450625) = +0.420
    // dB; Vibrato: 0.7943282 x 0.81450625^2 = -5.564 dB; Volume 5 halves either (-6.02 dB). At 96 kHz the 2:1
    // decimator passes 0 Hz with the sum of its 24 coefficients and the 2x interpolator with twice the sum of
    // either phase's twelve: 0.9840021 each, -0.280 dB together.
    struct Case
    {
        bool chorus;
        float volume;
        double db;
    };
    // wet = 0.95^4 × 0.81450625 = 0.81450625², about 0.66342.
    const double wet = std::pow(0.95, 4.0) * 0.81450625;
    for (const Case& c : {Case{true, 10.0f, 20.0 * std::log10(0.63095737 * (1.0 + wet))},
                          Case{false, 10.0f, 20.0 * std::log10(0.7943282 * wet)},
                          Case{false, 5.0f, 20.0 * std::log10(0.5 * 0.7943282 * wet)}})
        for (float fs : {44100.0f, 96000.0f})
        {
            Undalis::SUndalisValues v;
            v.mChorus = c.chorus;
            v.mVolume = c.volume;
            v.mDepth = 0.0f; // the lamp rests on its offset and the sections settle
            // One second of constant 0.25 on both inputs; only the last output sample is read,
            // after the sections have settled.
            Phaser phaser(fs, true, v);
            const Channels out = phaser.Render(std::vector<float>(static_cast<std::size_t>(fs), 0.25f),
                                               std::vector<float>(static_cast<std::size_t>(fs), 0.25f));
            // The resampler's 0 Hz gains are built from the typed list: down is the sum of all 24
            // coefficients, and up is twice the sum of the first twelve.
            double down = 0.0, up = 0.0;
            for (int i = 0; i < 24; ++i)
                down += cTyped96[i];
            for (int i = 0; i < 12; ++i)
                up += 2.0 * cTyped96[i];
            // Only rates above 48 kHz add the resampler gain; of the two rates here, that is
            // 96000.
            const double db = c.db + (fs > 48000.0f ? 20.0 * std::log10(down * up) : 0.0);
            // Level of the last sample against the 0.25 input, in dB, to within 0.01 dB on each
            // channel.
            EXPECT_NEAR(20.0 * std::log10(out.left.back() / 0.25), db, 0.01)
                << c.chorus << " " << c.volume << " " << fs;
            EXPECT_NEAR(20.0 * std::log10(out.right.back() / 0.25), db, 0.01)
                << c.chorus << " " << c.volume << " " << fs;
        }
    // Ties the computed chorus and vibrato levels to the dB figures quoted above.
    EXPECT_NEAR(20.0 * std::log10(0.63095737 * (1.0 + wet)), 0.420, 0.001);
    EXPECT_NEAR(20.0 * std::log10(0.7943282 * wet), -5.564, 0.001);
}
