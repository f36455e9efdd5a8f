// The stand-in host's real-time side: context records, packets handed over between threads, private blocks,
// meters and component choice against the process probe; end to end through the tape-loop echo when it is
// built.
#include "ProcessProbe/ProcessProbe.h"

#include "QVRHost_HostCallLog.h"
#include "HostFixtures.h"
#include "HostedRun.h"
#include "QVRHost_ComponentChoice.h"
#include "QVRHost_GuitarPhrase.h"
#include "QVRHost_HostedEffect.h"
#include "QVRHost_ParameterAccess.h"
#include "QVRHost_State.h"
#include "Signals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

namespace
{
using namespace QVRHost;
using QVRTest::HostedRun;
using TestSignals::View;

// Tests call Start first. It loads the probe bundle and starts processing at the given host
// buffer, and the helpers below then render through that run or read its private blocks.
class ProbeHost : public ::testing::Test
{
  protected:
    /** The stereo component at 48 kHz. */
    void Start(int32_t buffer = 64)
    {
        ASSERT_NO_FATAL_FAILURE(mRun.Start(QVRTest::TestBundlePath("ProcessProbe"), 48000.0,
                                           QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo));
        ASSERT_NO_FATAL_FAILURE(mRun.StartProcessing(buffer));
    }
    /** The first output channel for a constant input. */
    std::vector<float> Constant(float value, size_t n, size_t buffer = 64)
    {
        // Render is handed one channel of n equal samples and returns the output channels; only
        // the first is kept.
        return mRun.Render(std::vector<float>(n, value), buffer).front();
    }
    ProcessProbe::SCounters Counters()
    {
        return mRun.Block<ProcessProbe::SCounters>(ProcessProbe::eFieldCounters);
    }

    HostedRun mRun;
};

// The model seeds a gain of 5, so a 1.0 input gives 1.0 * 5 / 10 = 0.5. That holds only if the
// first call reads the same record that seeded the private block, which the serial check confirms.
TEST_F(ProbeHost, PrivateBlocksStartFromTheCoefficientsGeneratedBeforeThem)
{
    Start();
    const auto state = mRun.Block<TestModel::SState>(ProcessProbe::eFieldState);
    EXPECT_GE(state.mStart.mSerial, 1) << "the block was filled before any record was computed";
    EXPECT_EQ(state.mStart.mGain, 5.0f);
    EXPECT_EQ(state.mSmoothedGain, 5.0f);
    const ProcessProbe::SCounters counters = Counters(), zero{};
    EXPECT_EQ(std::memcmp(&counters, &zero, sizeof zero), 0) << "a private block starts zeroed";

    // The record the block was seeded from is the one the first call reads.
    EXPECT_EQ(Constant(1.0f, 64).back(), 0.5f);
    EXPECT_EQ(Counters().lastSerial, state.mStart.mSerial);
}

TEST_F(ProbeHost, ANewPacketReachesTheNextCallOnceTheHostHandsItOver)
{
    Start();
    ASSERT_NO_FATAL_FAILURE(mRun.Set("Gain", "8.0"));
    // Setting the gain only computes a new record; the processing side keeps the old one, 0.5,
    // until Publish hands it over.
    EXPECT_EQ(Constant(1.0f, 64).back(), 0.5f) << "computed on the main thread, not yet handed over";
    // The test expects Publish to report 1 for the one pending record; after that, 1.0 * 8 / 10
    // gives 0.8.
    EXPECT_EQ(mRun.Processing().Publish(), 1);
    EXPECT_EQ(Constant(1.0f, 64).back(), 0.8f);

    ASSERT_NO_FATAL_FAILURE(mRun.Set("Master Bypass", "On"));
    // Here the packet is handed over by Idle rather than Publish; while bypassed the probe's
    // factor is 1, so 0.25 comes out unchanged.
    mRun.Hosted().Idle();
    EXPECT_EQ(Constant(0.25f, 64).back(), 0.25f) << "the bypass port's packet";
}

TEST_F(ProbeHost, MetersHoldTheLargestValueSinceTheyWereLastReadAndStartAgainFromZero)
{
    Start();
    // The second render peaks at |-0.2| = 0.2, below 0.6, so the held values stay 0.6 in and 0.6 *
    // 0.5 = 0.3 out.
    Constant(0.6f, 64);
    Constant(-0.2f, 64);
    const std::vector<float> first = mRun.Processing().CollectMeters();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], 0.6f); // 'mtLI'
    EXPECT_EQ(first[1], 0.3f); // 'mtLO', at gain 0.5
    float hostValue = 0.0f;
    ASSERT_EQ(mRun.Hosted().Instance()->Host().Controller().GetCurrentMeterValue(0, &hostValue), 0);
    EXPECT_EQ(hostValue, 0.6f) << "the controller's meters get the same readings";

    // After the readings are collected, a silent render must give 0 on both meters, which shows
    // that collecting resets them.
    Constant(0.0f, 64);
    EXPECT_EQ(mRun.Processing().CollectMeters(), (std::vector<float>{0.0f, 0.0f}));
}

TEST_F(ProbeHost, ACallLongerThanTheHostBufferRunsInPiecesOfAtMostThatLength)
{
    Start(64);
    // 150 samples at a host buffer of 64 run as 64 + 64 + 22, giving three calls, 64 as the
    // longest and 150 samples in all.
    mRun.Render(std::vector<float>(150, 0.1f), 150);
    const ProcessProbe::SCounters counters = Counters();
    EXPECT_EQ(counters.calls, 3);
    EXPECT_EQ(counters.longest, 64);
    EXPECT_EQ(counters.samples, 150);
}

TEST_F(ProbeHost, PacketsPostedWhileAnotherThreadProcessesArriveWholeAndInOrder)
{
    Start(32);
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    // The processing thread renders 32 samples at a time, with the same input on both channels,
    // until stop is set, while the main thread posts records as fast as it can.
    std::thread realTime(
        [&]
        {
            std::vector<float> in(32, 1.0f), left(32), right(32);
            float* ins[] = {in.data(), in.data()};
            float* outs[] = {left.data(), right.data()};
            while (!stop.load())
            {
                mRun.Processing().Process(ins, outs, 32);
                calls.fetch_add(1);
            }
        });
    QVR_IYCBEffectParameters_V1& parameters = *mRun.Hosted().Instance()->Parameters();
    for (int i = 0; i < 3000; ++i)
    {
        // Both values change in every record, so a mix of two records shows.
        parameters.UpdateParameterNormalizedValue(TestModel::cGainID, (i % 100) / 100.0,
                                                  QVR_eUpdateSource_Host);
        parameters.UpdateParameterNormalizedValue(TestModel::cFeedbackID, (i % 7) / 7.0,
                                                  QVR_eUpdateSource_Host);
        parameters.GenerateCoefficients();
        mRun.Processing().Publish();
        // At i = 0 the wait condition is calls < 0 and never holds; at i = 500 it waits for 50
        // calls, at 1000 for 100, and so on.
        if (i % 500 == 0)
            while (calls.load() < i / 10) // let the processing thread through on a busy machine
                std::this_thread::yield();
    }
    stop = true;
    // Only after the join are the counters read, so no process call is still writing them.
    realTime.join();

    const ProcessProbe::SCounters counters = Counters();
    EXPECT_GT(counters.calls, 0);
    EXPECT_EQ(counters.changed, 0) << "a packet changed during a process call";
    EXPECT_EQ(counters.backwards, 0) << "an older packet followed a newer one";

    // The newest record is the one the next call works with.
    Constant(1.0f, 32);
    TestModel::SRecord latest{};
    std::memcpy(&latest, mRun.Hosted().Instance()->LatestPacket(TestModel::eFieldRecord).data(),
                sizeof latest);
    EXPECT_EQ(Counters().lastSerial, latest.mSerial);
}

// ------------------------------------------------------------------------------------------ component choice

struct SChoice
{
    double rate;
    QVR_EStemFormat input, output;
    // When error is set, the test expects no component and this text somewhere in the chooser's
    // message.
    const char* error; ///< null: a component is found
};

// Google Test uses this to print a parameter, for example as 48000_Mono_Mono, instead of raw
// bytes.
void PrintTo(const SChoice& c, std::ostream* os)
{
    *os << c.rate << "_" << StemName(c.input) << "_" << StemName(c.output);
}

class ComponentChoice : public QVRTest::RegisteredBundleTest, public ::testing::WithParamInterface<SChoice>
{
};

// The probe offers mono/mono, mono/stereo and stereo/stereo at 44.1 to 96 kHz, so stereo to mono,
// 192 kHz and 22.05 kHz must all be refused, each with its own message.
TEST_P(ComponentChoice, FollowsTheRateAndTheChannelConfiguration)
{
    Register(QVRTest::TestBundlePath("ProcessProbe"));
    const SChoice& c = GetParam();
    std::string error;
    const ComponentRecord* component = ChooseComponent(Effect(), c.rate, c.input, c.output, error);
    if (c.error == nullptr)
    {
        ASSERT_NE(component, nullptr) << error;
        const auto& properties = component->Native()->properties;
        EXPECT_EQ(properties.Integer(QVR_eProperty_InputStemFormat), c.input);
        EXPECT_EQ(properties.Integer(QVR_eProperty_OutputStemFormat), c.output);
    }
    else
    {
        EXPECT_EQ(component, nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ProcessProbe, ComponentChoice,
    ::testing::Values(
        SChoice{48000.0, QVR_eStemFormat_Mono, QVR_eStemFormat_Mono, nullptr},
        SChoice{44100.0, QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo, nullptr},
        SChoice{96000.0, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, nullptr},
        SChoice{48000.0, QVR_eStemFormat_Stereo, QVR_eStemFormat_Mono, "no stereo-in/mono-out component"},
        SChoice{192000.0, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, "no component for 192000 Hz"},
        SChoice{22050.0, QVR_eStemFormat_Mono, QVR_eStemFormat_Mono, "not a rate the host runs at"}));

// ------------------------------------------------------------------------------------------ guitar phrase

class GuitarPhrase : public ::testing::TestWithParam<double>
{
};

TEST_P(GuitarPhrase, PlaysTheSameChordsAtTheSameTimesAtEveryRate)
{
    const double rate = GetParam();
    const std::vector<float> phrase = QVRHost::GuitarPhrase(rate);
    // The phrase lasts seven seconds at any rate, within a millisecond.
    EXPECT_NEAR(static_cast<double>(phrase.size()) / rate, 7.0, 1e-3);
    EXPECT_NEAR(TestSignals::Peak(phrase), 0.5, 1e-6);
    EXPECT_EQ(phrase, QVRHost::GuitarPhrase(rate)) << "the same samples every time";

    // Silence until the first strum at 100 ms, then the open low E of the E minor chord.
    const auto at = [&](double seconds) { return static_cast<size_t>(seconds * rate); };
    EXPECT_EQ(TestSignals::Peak(View(phrase).Part(0, at(0.099))), 0.0);
    // Part takes a start and a length, so this covers 0.3 s to 0.8 s, inside the first chord.
    const View emChord = View(phrase).Part(at(0.3), at(0.5));
    // 82.41 Hz is E2 and 87.31 Hz is the F2 a semitone above; the E must be at least four times
    // stronger.
    const double lowE = TestSignals::Goertzel(emChord, 82.41, rate).magnitude;
    EXPECT_GT(lowE, 4.0 * TestSignals::Goertzel(emChord, 87.31, rate).magnitude) << "E2 over F2";
    // The last chord (D, struck at 3.85 s) still rings at the end, well below its attack.
    const double struck = TestSignals::Rms(View(phrase).Part(at(3.9), at(0.4)));
    // 6.5 s plus 0.4 s ends at 6.9 s, inside the 7 s phrase.
    const double ringing = TestSignals::Rms(View(phrase).Part(at(6.5), at(0.4)));
    EXPECT_GT(ringing, 3e-4);
    EXPECT_LT(ringing, 0.25 * struck);
}

INSTANTIATE_TEST_SUITE_P(Rates, GuitarPhrase, ::testing::Values(44100.0, 192000.0));

// ---------------------------------------------------------------------------------------- the tape-loop echo

const std::string cMarrowbay = QVRTest::BundlePath("Marrowbay");

// Decided at compile time by QVR_HAVE_MARROWBAY; the echo tests skip when it is false.
bool MarrowbayBuilt()
{
#ifdef QVR_HAVE_MARROWBAY
    return true;
#else
    return false;
#endif
}

/** A noise burst, then silence: its echoes carry on into the silence. */
std::vector<float> Burst(double rate, double seconds)
{
    // At 44.1 kHz, 0.3 s is 13230 samples; the first 882 (0.02 s) are noise of amplitude 0.02 from
    // seed 7, and the rest stay 0.
    std::vector<float> signal(static_cast<size_t>(seconds * rate), 0.0f);
    const std::vector<float> noise = TestSignals::Noise(static_cast<size_t>(0.02 * rate), 7u, 0.02f);
    std::copy(noise.begin(), noise.end(), signal.begin());
    return signal;
}

class MarrowbayBuffers : public ::testing::TestWithParam<int32_t>
{
};

TEST_P(MarrowbayBuffers, OutputDoesNotDependOnTheHostBuffer)
{
    if (!MarrowbayBuilt())
        GTEST_SKIP() << "Marrowbay is not built";
    const int32_t buffer = GetParam();
    // The lambda returns a value, so ASSERT macros cannot stop it; each step is therefore guarded
    // by HasFatalFailure, and an empty result makes the size checks below fail.
    auto render = [](int32_t hostBuffer)
    {
        HostedRun run;
        run.Start(cMarrowbay, 44100.0, QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo);
        if (!::testing::Test::HasFatalFailure())
            run.Set("Delay", "100 ms");
        if (!::testing::Test::HasFatalFailure())
            run.StartProcessing(hostBuffer);
        return ::testing::Test::HasFatalFailure()
                   ? std::vector<std::vector<float>>{}
                   : run.Render(Burst(44100.0, 0.3), static_cast<size_t>(hostBuffer));
    };
    // Being static, the reference at a 64-sample buffer is rendered once and shared by every
    // buffer case in the run.
    static const std::vector<std::vector<float>> reference = render(64);
    const std::vector<std::vector<float>> out = render(buffer);
    ASSERT_EQ(out.size(), 2u);
    ASSERT_EQ(reference.size(), 2u);
    for (size_t c = 0; c < 2; ++c)
    {
        ASSERT_EQ(out[c].size(), reference[c].size());
        for (float v : out[c])
            ASSERT_TRUE(std::isfinite(v));
        // Only the 64, 512 and 1024 cases are compared bit for bit; buffers of 1 and 7 are checked
        // for finite output and the echo only.
        if (buffer % 16 == 0)
        {
            EXPECT_EQ(TestSignals::MaxDifference(out[c], reference[c]), 0.0) << "channel " << c;
        }
    }
    // At 44.1 kHz a 100 ms delay puts the echo near sample 4410, inside the range from 4000 to
    // 12000.
    EXPECT_GT(TestSignals::Peak(View(out[0]).Part(4000, 8000)), 1e-3) << "the echo of the burst";
}

INSTANTIATE_TEST_SUITE_P(HostBuffers, MarrowbayBuffers, ::testing::Values(64, 512, 1024, 1, 7));

class MarrowbayRates : public ::testing::TestWithParam<double>
{
};

TEST_P(MarrowbayRates, TheEchoArrivesAtTheDelaySetByText)
{
    if (!MarrowbayBuilt())
        GTEST_SKIP() << "Marrowbay is not built";
    const double rate = GetParam();
    HostedRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(cMarrowbay, rate, QVR_eStemFormat_Mono, QVR_eStemFormat_Mono));
    ASSERT_NO_FATAL_FAILURE(run.Set("Delay", "100 ms"));
    ASSERT_NO_FATAL_FAILURE(run.Set("Wow/Flutter", "0"));
    ASSERT_NO_FATAL_FAILURE(run.Set("Mix", "9.0")); // the dry gain is cos(pi/2): the echo alone
    ASSERT_NO_FATAL_FAILURE(run.StartProcessing(512));

    // The impulse comes once the muffler opened after the first records (at most 1.2 s at 192 kHz).
    const size_t at = static_cast<size_t>(1.3 * rate);
    const std::vector<float> out =
        run.Render(TestSignals::Impulse(at + static_cast<size_t>(0.15 * rate), at, 0.01f), 512).front();
    const View after =
        View(out).Part(at + static_cast<size_t>(0.02 * rate), static_cast<size_t>(0.13 * rate));
    // The search starts 20 ms after the impulse, so that offset is added back to give the echo's
    // distance from the impulse in samples.
    const double echo = static_cast<double>(TestSignals::PeakIndex(after)) + 0.02 * rate;
    const double block = rate <= 51000.0 ? 16 : rate <= 102000.0 ? 32 : 64;
    // At 44.1 kHz the expectation is 4410 - 16 = 4394 within 44.1 samples; at 96 kHz it is 9600 -
    // 32 = 9568 within 96.
    EXPECT_NEAR(echo, 0.1 * rate - block, 0.001 * rate) << "the first echo, one block early";
}

INSTANTIATE_TEST_SUITE_P(Rates, MarrowbayRates, ::testing::Values(44100.0, 96000.0, 192000.0));
} // namespace

// The host's call records keep the latest calls and drop older ones in batches, so a long run (an instance
// playing for hours, editors opened and closed again and again) does not grow them without bound.
TEST(HostCallRecords, KeepTheLatestCallsAndStayBounded)
{
    QVRHost::HostCallLog calls;
    QVRHost::HostLog log;
    // Three full windows plus 17 calls, enough to force several batch drops.
    const size_t made = 3 * QVRHost::HostCallLog::csKeptCalls + 17;
    for (size_t i = 0; i < made; ++i)
    {
        calls.Record("Get", std::to_string(i).c_str());
        log.Call("IFace", "Get", static_cast<int>(i));
    }
    EXPECT_GE(calls.Calls().size(), QVRHost::HostCallLog::csKeptCalls);
    // A batch drop lets the record grow to at most a quarter above the kept count before it is
    // trimmed.
    EXPECT_LE(calls.Calls().size(), QVRHost::HostCallLog::csKeptCalls * 5 / 4);
    EXPECT_EQ(calls.Last(), "Get(" + std::to_string(made - 1) + ")");
    // The call csKeptCalls from the end must still be there exactly once, while the very first
    // call, Get(0), must be gone.
    EXPECT_EQ(calls.Count("Get(" + std::to_string(made - QVRHost::HostCallLog::csKeptCalls) + ")"), 1u);
    EXPECT_EQ(calls.Count("Get(0)"), 0u);
    const auto slots = log.Calls();
    EXPECT_GE(slots.size(), QVRHost::HostLog::csKeptCalls);
    EXPECT_LE(slots.size(), QVRHost::HostLog::csKeptCalls * 5 / 4);
    // Slot numbers count up with each call, so the newest slot is made - 1.
    EXPECT_EQ(slots.back().slot, static_cast<int>(made - 1));
}
