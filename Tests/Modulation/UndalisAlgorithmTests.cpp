// The photocell phaser's render, judged by what it does to signals: the LFO and lamp, the notches of the
// all-pass chain against its model, the mono input filters, the channels and the rate families; and the
// frame rules (open blocks, the input rule, silence) at every family.
#include "ModulationRig.h"
#include "UndalisReference.h"
#include "UndalisRig.h"

#include "Undalis_PhaseTables.h"

#include "AllocationCounter.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

using namespace UndalisTest;
using TestSignals::View;

namespace
{
using Complex = std::complex<double>;
constexpr double cPi = 3.141592653589793;

/** Response of a first-order all-pass section c = 1 - a minus `leak` times its input, at f for rate fs. */
Complex Section(double c, double leak, double f, double fs)
{
    const Complex z1 = std::polar(1.0, -2.0 * cPi * f / fs);
    const double a = 1.0 - c;
    return (z1 - a) / (1.0 - a * z1) - leak;
}

/** The render's model response at f for settled column values: dry + wet through the four sections. */
Complex Model(const Undalis::SUndalisCoefs& k, const float* columns, double f, double fs, double upperFs)
{
    Complex wet = Section(columns[0], k.mLeakLow, f, fs) * Section(columns[1], k.mLeakLow, f, fs) *
                  Section(columns[2], k.mLeakHigh, f, upperFs) * Section(columns[3], k.mLeakHigh, f, upperFs);
    return static_cast<double>(k.mVolume) *
           (static_cast<double>(k.mDryGain) + static_cast<double>(k.mWetGain) * wet);
}

double Db(double gain)
{
    return 20.0 * std::log10(gain);
}

/** A sine probe: the frequency actually used (a whole number of periods in the measurement) and the gain. */
struct Probe
{
    double frequency;
    double db;
};

/** Measured gain of the phaser near f: a sine settles for 0.3 s, then `seconds` are measured. */
Probe Measure(float fs, bool stereo, const SUndalisValues& values, double f, double seconds = 0.2)
{
    Phaser phaser(fs, stereo, values);
    const auto settle = static_cast<std::size_t>(0.3 * fs), measure = static_cast<std::size_t>(seconds * fs);
    const double probe = TestSignals::BinFrequency(f, measure, fs);
    const std::vector<float> in = TestSignals::Sine(settle + measure, probe, fs, 0.25);
    const Channels out = phaser.Render(in);
    const View tail = View(out.left).Part(settle, measure);
    return {probe, Db(TestSignals::Goertzel(tail, probe, fs).magnitude / 0.25)};
}

double MeasuredDb(float fs, bool stereo, const SUndalisValues& values, double f)
{
    return Measure(fs, stereo, values, f).db;
}

SUndalisValues Still(bool chorus)
{
    SUndalisValues v;
    v.mDepth = 0.0f; // the lamp settles on the offset voltage: the sections stand still
    v.mChorus = chorus;
    return v;
}

/** The typed packet for a phaser's settings. */
std::unique_ptr<Undalis::SUndalisCoefs> Packet(float fs, bool stereo, const SUndalisValues& values)
{
    auto k = std::make_unique<Undalis::SUndalisCoefs>();
    MakeTypedPacket(*k, values, fs, stereo);
    return k;
}

/** The column values at Depth 0, from the typed packet: the lamp settles on the offset voltage (field 1 is
    0), which reads the table at offset x 255 / 18. */
void SettledColumns(float fs, bool stereo, const SUndalisValues& values, float* columns)
{
    const auto k = Packet(fs, stereo, values);
    const float w = k->mLFOOffset * (255.0f / 18.0f);
    const int i = static_cast<int>(w);
    const float phi = w - static_cast<float>(i);
    for (int c = 0; c < 4; ++c)
        columns[c] = phi * k->mTable[i + 1][c] + (1.0f - phi) * k->mTable[i][c];
}

struct FamilyCase
{
    float rate;
    bool stereo;
};

class PhaserFamilies : public ::testing::TestWithParam<FamilyCase>
{
  protected:
    Phaser Make() { return Phaser(GetParam().rate, GetParam().stereo); }
};

std::vector<float> Left(std::size_t n)
{
    return TestSignals::Noise(n, 11, 0.5f);
}
std::vector<float> Right(std::size_t n)
{
    return TestSignals::Noise(n, 12, 0.5f);
}
} // namespace

TEST_P(PhaserFamilies, OutputIsTheSameBitForBitWhateverTheHostBufferLengths)
{
    const std::size_t n = static_cast<std::size_t>(GetParam().rate / 10.0f);
    Phaser whole = Make(), ragged = Make(), single = Make();
    SUndalisValues moving; // new settings after the reset: volume and lamp glide while blocks are split
    moving.mVolume = 6.0f;
    moving.mDepth = 9.0f;
    moving.mRate = 9.0f;
    for (Phaser* p : {&whole, &ragged, &single})
    {
        p->Set(moving);
        p->SetMix(0.7f);
    }
    const Channels a = whole.Render(Left(n), Right(n), {512});
    const Channels b = ragged.Render(Left(n), Right(n), ModulationTest::RaggedBuffers());
    const Channels c = single.Render(Left(n), Right(n), {1, 3, 33, 7, 65});
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.left, c.left);
    EXPECT_EQ(a.right, c.right);
}

TEST_P(PhaserFamilies, ANonFiniteInputSampleIsTakenAsSilence)
{
    std::vector<float> zeros = Left(4000), bad = zeros;
    for (std::size_t i = 0; i < 100; ++i)
    {
        bad[1000 + i] =
            i % 2 ? std::numeric_limits<float>::quiet_NaN() : -std::numeric_limits<float>::infinity();
        zeros[1000 + i] = 0.0f;
    }
    Phaser clean = Make(), dirty = Make();
    EXPECT_EQ(clean.Render(zeros).left, dirty.Render(bad).left);
}

TEST_P(PhaserFamilies, ExtremeFiniteInputGivesFiniteOutput)
{
    std::vector<float> huge(4000);
    for (std::size_t i = 0; i < huge.size(); ++i)
        huge[i] = (i / 5) % 2 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
    Phaser phaser = Make();
    phaser.SetMix(0.5f);
    const Channels out = phaser.Render(huge, huge);
    for (float v : out.left)
        ASSERT_TRUE(std::isfinite(v));
}

TEST_P(PhaserFamilies, SilenceAfterASignalDecaysToExactZeros)
{
    // The lowest section's corner is a few hertz: its memory takes about two seconds to fall below the
    // flush threshold.
    const auto n = static_cast<std::size_t>(3.0f * GetParam().rate);
    std::vector<float> signal = Left(n);
    std::fill(signal.begin() + static_cast<std::ptrdiff_t>(n / 15), signal.end(), 0.0f);
    Phaser phaser = Make();
    const Channels out = phaser.Render(signal, signal);
    for (std::size_t i = n - n / 15; i < n; ++i)
        ASSERT_EQ(out.left[i], 0.0f) << i;
}

TEST_P(PhaserFamilies, ProcessingAllocatesNothing)
{
    Phaser phaser = Make();
    std::vector<float> in = Left(1000), right = Right(1000), out(1000), outRight(1000);
    float* inputs[2] = {in.data(), right.data()};
    float* outputs[2] = {out.data(), outRight.data()};
    QVRTest::AllocationCounter allocations;
    phaser.Process(inputs, outputs, 1000);
    phaser.Process(inputs, outputs, 7);
    EXPECT_EQ(allocations.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Undalis, PhaserFamilies,
                         ::testing::Values(FamilyCase{44100.0f, false}, FamilyCase{48000.0f, true},
                                           FamilyCase{96000.0f, false}, FamilyCase{88200.0f, true},
                                           FamilyCase{192000.0f, false}, FamilyCase{176400.0f, true}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.rate)) +
                                    (info.param.stereo ? "Stereo" : "Mono");
                         });

TEST(UndalisRender, AFreshStateStartsOnRowZeroWithTheLFORising)
{
    Phaser phaser(44100.0f, true);
    const auto k = Packet(44100.0f, true, {});
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(phaser.State().mRamp[c], k->mTable[0][c], 1e-7f);
    EXPECT_EQ(phaser.State().mLamp, 0.0f);
    EXPECT_NEAR(phaser.State().mLFOStep, 0.0023665f, 1e-6f);
    phaser.Render(std::vector<float>(16, 0.0f));
    EXPECT_FLOAT_EQ(phaser.State().mLFOPosition, phaser.State().mLFOStep);
    EXPECT_GT(phaser.State().mLamp, 0.0f);
}

TEST(UndalisRender, TheLFOTurnsAtTheRateItsPacketSets)
{
    for (float rate : {0.0f, 3.5f, 10.0f})
    {
        SUndalisValues v;
        v.mRate = rate;
        Phaser phaser(44100.0f, true, v);
        const double expected = TaperLookup(cTypedSpeed, rate * 0.1); // 1.0, 2.05 and 8.6 Hz
        // Count the turns from falling to rising over 4 s, block by block.
        const std::vector<float> block(16, 0.0f);
        int turns = 0, first = -1, last = -1;
        float step = phaser.State().mLFOStep;
        for (int b = 0; b < 44100 * 4 / 16; ++b)
        {
            phaser.Render(block);
            if (step < 0.0f && phaser.State().mLFOStep > 0.0f)
            {
                ++turns;
                if (first < 0)
                    first = b;
                last = b;
            }
            step = phaser.State().mLFOStep;
        }
        ASSERT_GE(turns, 3) << rate;
        const double measured = (turns - 1) * 44100.0 / 16.0 / (last - first);
        EXPECT_NEAR(measured, expected, 0.03 * expected) << rate;
    }
}

TEST(UndalisRender, ChorusAtDepthZeroHasTheTwoNotchesOfItsAllPassChain)
{
    constexpr float fs = 44100.0f;
    const SUndalisValues chorus = Still(true);
    float columns[4];
    SettledColumns(fs, true, chorus, columns);
    const auto packet = Packet(fs, true, chorus);
    const Undalis::SUndalisCoefs& k = *packet;

    // The model's notches: the minima of |H| on a fine log grid.
    std::vector<double> notches;
    double previous2 = 1e9, previous = 1e9, fPrevious = 0.0;
    for (double f = 20.0; f < 20000.0; f *= 1.002)
    {
        const double m = std::abs(Model(k, columns, f, fs, fs));
        if (previous < previous2 && previous < m &&
            Db(previous) < Db(std::abs(Model(k, columns, 20.0, fs, fs))) - 12.0)
            notches.push_back(fPrevious);
        previous2 = previous;
        previous = m;
        fPrevious = f;
    }
    ASSERT_EQ(notches.size(), 2u);
    // Inside the span of the corners at the lamp's row.
    EXPECT_GT(notches[0], 0.5 * Undalis::CornerFrequency(0, 0));
    EXPECT_LT(notches[1], 2.0 * Undalis::CornerFrequency(255, 3));

    const double passband = Db(std::abs(Model(k, columns, 20.0, fs, fs)));
    for (double notch : notches)
    {
        const Probe p = Measure(fs, true, chorus, notch, 1.0);
        const double model = Db(std::abs(Model(k, columns, p.frequency, fs, fs)));
        EXPECT_LT(model, passband - 10.0) << notch;
        EXPECT_NEAR(p.db, model, 2.0) << notch;
    }
    for (double f : {40.0, 300.0, 3000.0, 12000.0})
    {
        const Probe p = Measure(fs, true, chorus, f);
        EXPECT_NEAR(p.db, Db(std::abs(Model(k, columns, p.frequency, fs, fs))), 0.5) << f;
    }
}

TEST(UndalisRender, VibratoHasNoNotchesAndNoDryPart)
{
    constexpr float fs = 44100.0f;
    const SUndalisValues vibrato = Still(false);
    float columns[4];
    SettledColumns(fs, true, vibrato, columns);
    Phaser phaser(fs, true, vibrato);
    EXPECT_EQ(phaser.Coefs().mDryGain, 0.0f);
    double low = 1e9, high = -1e9;
    for (double f = 50.0; f < 16000.0; f *= 1.6)
    {
        const Probe p = Measure(fs, true, vibrato, f);
        EXPECT_NEAR(p.db, Db(std::abs(Model(*Packet(fs, true, vibrato), columns, p.frequency, fs, fs))), 0.5)
            << f;
        low = std::min(low, p.db);
        high = std::max(high, p.db);
    }
    EXPECT_LT(high - low, 3.5); // only the leak's ripple, no notch
}

TEST(UndalisRender, OnlyTheMonoRenderFiltersItsInput)
{
    // Vibrato at Depth 0: below the corners every section passes a tone alike in both renders, so their
    // difference is the mono render's input filters (the low shelf's -3 dB below 120 Hz).
    constexpr float fs = 44100.0f;
    const SUndalisValues vibrato = Still(false);
    const auto packet = Packet(fs, false, vibrato);
    const Undalis::SUndalisCoefs& k = *packet;
    const auto filters = [&k](double f)
    {
        const Complex z1 = std::polar(1.0, -2.0 * cPi * f / fs);
        Complex h = 1.0;
        for (int i = 0; i < 3; ++i)
            h *= (static_cast<double>(k.mFilter[i][1]) + static_cast<double>(k.mFilter[i][2]) * z1) /
                 (1.0 + static_cast<double>(k.mFilter[i][0]) * z1);
        return Db(std::abs(h));
    };
    for (double f : {40.0, 1000.0})
        EXPECT_NEAR(MeasuredDb(fs, false, vibrato, f) - MeasuredDb(fs, true, vibrato, f), filters(f), 0.5)
            << f;
    EXPECT_NEAR(filters(40.0), -3.0, 0.5);
}

TEST(UndalisRender, IdenticalStereoInputsGiveIdenticalOutputs)
{
    Phaser phaser(48000.0f, true);
    const std::vector<float> x = Left(20000);
    const Channels out = phaser.Render(x, x);
    EXPECT_EQ(out.left, out.right);
}

TEST(UndalisRender, VolumeZeroRendersSilence)
{
    SUndalisValues quiet;
    quiet.mVolume = 0.0f;
    Phaser phaser(44100.0f, false, quiet);
    const Channels out = phaser.Render(Left(4000));
    EXPECT_EQ(TestSignals::Peak(out.left), 0.0);
}

class UndalisRates : public ::testing::TestWithParam<float>
{
};

TEST_P(UndalisRates, TheHigherFamiliesMatchTheBaseFamilyInBand)
{
    const float rate = GetParam();
    const float base = Undalis::BaseRate(rate);
    for (bool stereo : {true, false})
        for (double f : {100.0, 1000.0, 6000.0})
            EXPECT_NEAR(MeasuredDb(rate, stereo, Still(true), f), MeasuredDb(base, stereo, Still(true), f),
                        0.5)
                << f << (stereo ? " stereo" : " mono");
}

INSTANTIATE_TEST_SUITE_P(Undalis, UndalisRates, ::testing::Values(96000.0f, 176400.0f));

TEST_P(UndalisRates, TheHigherFamiliesLeaveNoImagesOfTheBaseRate)
{
    const float rate = GetParam();
    const float base = Undalis::BaseRate(rate);
    const double f = 1000.0;
    Phaser phaser(rate, true, Still(false));
    const auto settle = static_cast<std::size_t>(0.2 * rate), measure = static_cast<std::size_t>(0.2 * rate);
    const double probe = TestSignals::BinFrequency(f, measure, rate);
    const Channels out = phaser.Render(TestSignals::Sine(settle + measure, probe, rate, 0.25));
    const View tail = View(out.left).Part(settle, measure);
    const double tone = TestSignals::Goertzel(tail, probe, rate).magnitude;
    for (double image : {base - probe, base + probe})
        EXPECT_LT(Db(TestSignals::Goertzel(tail, image, rate).magnitude / tone), -40.0) << image;
}
