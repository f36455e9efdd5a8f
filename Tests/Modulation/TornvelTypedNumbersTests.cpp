// The rotary speaker's numbers pinned: the cabinet table, the filter corners and the sine table against the
// packet it computes, its output against a plain rendering with every number typed in the test, and one
// absolute level.
#include "PlainTwin.h"
#include "TornvelReference.h"
#include "TornvelRig.h"

#include "Signals.h"
#include "TypedNumbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TornvelTest;

namespace
{
using TypedNumbers::TypedFrameCoefficient;

constexpr float cRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f};

Settings RigSettings(const TypedSettings& p)
{
    Settings s;
    s.speed = p.speed;
    s.type = p.type;
    s.balance = p.balance;
    return s;
}
} // namespace

TEST(TornvelTypedNumbers, EveryCabinetRowReachesThePacket)
{
    for (float fs : {44100.0f, 192000.0f})
        for (int32_t type = 0; type < 8; ++type)
        {
            const STypedType& t = cTypedTypes[type];
            TypedSettings slow;
            slow.speed = 0;
            slow.type = type;
            Rotary rotary(fs, 1, 1, RigSettings(slow));
            const Tornvel::STornvelCoefs& k = rotary.Coefs();
            SCOPED_TRACE(t.name);
            EXPECT_EQ(k.mInputGain, t.inputGain);
            EXPECT_EQ(k.mHornFast, t.hornFast);
            EXPECT_EQ(k.mHornSlow, t.hornSlow);
            EXPECT_EQ(k.mHornAccel, TypedSpeedCoefficient(t.hornAccel, fs));
            EXPECT_EQ(k.mHornDecel, TypedSpeedCoefficient(t.hornDecel, fs));
            EXPECT_EQ(k.mHornDepth, TypedDopplerDepth(t.hornDoppler, fs));
            EXPECT_EQ(k.mHornAM, t.hornAM * 5.9604645e-08f);
            EXPECT_EQ(k.mHornMic2, t.hornMic2);
            EXPECT_EQ(k.mDrumFast, t.drumFast);
            EXPECT_EQ(k.mDrumSlow, t.drumSlow);
            EXPECT_EQ(k.mDrumAccel, TypedSpeedCoefficient(t.drumAccel, fs));
            EXPECT_EQ(k.mDrumDecel, TypedSpeedCoefficient(t.drumDecel, fs));
            EXPECT_EQ(k.mDrumDepth, TypedDopplerDepth(t.drumDoppler, fs));
            EXPECT_EQ(k.mDrumAM, t.drumAM * 5.9604645e-08f);
            EXPECT_EQ(k.mDrumMic2, t.drumMic2);
            EXPECT_EQ(k.mFast, 0);
            EXPECT_EQ(k.mSecondTap, 0.66796875f);
        }
    // The model's doppler depths: "Watery" 63 and 63 at 192 kHz; "120" 12 and 10 at 48 kHz; "122" 11 and 10.
    EXPECT_EQ(TypedDopplerDepth(cTypedTypes[7].hornDoppler, 192000.0f), 63);
    EXPECT_EQ(TypedDopplerDepth(cTypedTypes[7].drumDoppler, 192000.0f), 63);
    EXPECT_EQ(TypedDopplerDepth(cTypedTypes[0].hornDoppler, 48000.0f), 12);
    EXPECT_EQ(TypedDopplerDepth(cTypedTypes[0].drumDoppler, 48000.0f), 10);
    EXPECT_EQ(TypedDopplerDepth(cTypedTypes[1].hornDoppler, 44100.0f), 11);
    EXPECT_EQ(TypedDopplerDepth(cTypedTypes[1].drumDoppler, 44100.0f), 10);
}

TEST(TornvelTypedNumbers, TheFilterCornersAndThePeriodAtEveryRate)
{
    constexpr double cTwoPi = 6.283185307179586;
    for (float fs : cRates)
    {
        Rotary rotary(fs, 1, 1);
        const Tornvel::STornvelCoefs& k = rotary.Coefs();
        SCOPED_TRACE(fs);
        EXPECT_EQ(k.mCrossover, TypedOnePole(5026.548245743669, fs)); // 800 Hz
        EXPECT_EQ(k.mHornFeedback, TypedOnePole(7694.3481252286665, fs));
        EXPECT_EQ(k.mHornLowPass, TypedOnePole(21991.14857512855, fs)); // 3500 Hz
        EXPECT_NEAR(5026.548245743669, cTwoPi * 800.0, 1e-9);
        EXPECT_NEAR(21991.14857512855, cTwoPi * 3500.0, 1e-9);
        EXPECT_EQ(k.mSamplePeriod, 1.0 / static_cast<double>(fs));
        // Balance 1 - c and the frame's 2 (1 - c), 16 samples per block at every rate.
        EXPECT_NEAR(rotary.State().mBalanceCoef, 0.5 * TypedFrameCoefficient(fs / 16.0), 1e-6);
        EXPECT_NEAR(rotary.State().mFrame.mBypassCoef, TypedFrameCoefficient(fs / 16.0), 2e-6);
        EXPECT_NEAR(rotary.State().mFrame.mMixCoef, TypedFrameCoefficient(fs / 16.0), 2e-6);
    }
}

TEST(TornvelTypedNumbers, TheSineTableIsOnePeriodOver1022Points)
{
    Rotary rotary(44100.0f, 1, 1);
    const std::vector<float> table = TypedSineTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        ASSERT_NEAR(rotary.Coefs().mSine[i], table[i], 1e-7f) << i;
}

/** Every rate and every layout against the plain rendering, through Fast, Slow, Brake and a balance glide. */
struct ReferenceCase
{
    float rate;
    int inputs, outputs;
};

class TornvelAgainstAPlainRendering : public ::testing::TestWithParam<ReferenceCase>
{
};

TEST_P(TornvelAgainstAPlainRendering, TheOutputIsThePlainRenderingOfTheTypedNumbers)
{
    const ReferenceCase c = GetParam();
    const TypedSettings steps[4] = {{2, 1, 46.5f}, {0, 7, 80.0f}, {1, 4, 20.0f}, {2, 6, 60.0f}};
    Rotary rotary(c.rate, c.inputs, c.outputs, RigSettings(steps[0]));
    Reference reference(c.rate, c.inputs, c.outputs, steps[0]);
    const auto stretch = static_cast<std::size_t>(0.15f * c.rate) / 16 * 16;
    ModulationTest::ExpectThePlainRendering(rotary, reference, {4, stretch, 21, 22, c.outputs == 2},
                                            [&](std::size_t s)
                                            {
                                                rotary.Set(RigSettings(steps[s]));
                                                reference.Set(steps[s]);
                                            });
}

INSTANTIATE_TEST_SUITE_P(Tornvel, TornvelAgainstAPlainRendering,
                         ::testing::Values(ReferenceCase{44100.0f, 1, 1}, ReferenceCase{44100.0f, 2, 2},
                                           ReferenceCase{44100.0f, 1, 2}, ReferenceCase{48000.0f, 1, 1},
                                           ReferenceCase{48000.0f, 2, 2}, ReferenceCase{88200.0f, 1, 2},
                                           ReferenceCase{96000.0f, 2, 2}, ReferenceCase{96000.0f, 1, 1},
                                           ReferenceCase{176400.0f, 1, 1}, ReferenceCase{192000.0f, 2, 2},
                                           ReferenceCase{192000.0f, 1, 2}));

TEST(TornvelTypedNumbers, ABrakedDrumGivesItsLevelAtZeroHertz)
{
    // Drum only (balance knob 0), braked from the start: the drum stands at phase 0, where the table reads
    // 0.5, so both taps lie N_d samples back and the line holds the input x 1.7762624 (the crossover passes 0
    // Hz unchanged). Drum path 0.25 + 1 + 1; mic 1 at 1 - 2 x 0.5 x 0.4 = 0.6; mic 2 at the drum's mic-2
    // offset 0.28333333 of a turn.
    TypedSettings s;
    s.speed = 1;
    s.type = 1;
    s.balance = 0.0f;
    Rotary rotary(48000.0f, 1, 2, RigSettings(s));
    const Channels out = rotary.Render(std::vector<float>(9600, 0.25f));
    const double position = 0.28333333 * 1022.0;
    const auto i = static_cast<int>(position);
    const double f = position - i;
    const auto sine = [](double n) { return 0.5 + 0.5 * std::sin(2.0 * 3.141592653589793 * n / 1022.0); };
    const double v3 = (1.0 - f) * sine(i) + f * sine(i + 1);
    const double mic1Db = 20.0 * std::log10(0.6 * 2.25 * 1.7762624);                    // +7.597 dB
    const double mic2Db = 20.0 * std::log10((1.0 - 2.0 * v3 * 0.4) * 2.25 * 1.7762624); // -1.574 dB
    EXPECT_NEAR(20.0 * std::log10(out.left.back() / 0.25), mic1Db, 0.01);
    EXPECT_NEAR(20.0 * std::log10(out.right.back() / 0.25), mic2Db, 0.01);
    EXPECT_NEAR(mic1Db, 7.597, 0.001);
}
