// The delay category's behaviour (Sync coupling, tempo polling, settings comparison, delay display, rate and
// channel set-up), seen through the tape-loop echo's parameter object in the stand-in host.
#include "OmdrelInstance.h"

#include "Delay_CDelayTimeDisplayDelegateDecorator.h"
#include "Delay_CompareActiveChunk.h"
#include "QVR_CChunkDataParser.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"
#include "QVR_Results.h"
#include "QVR_UpDown.h"
#include "QVRHost_ChunkRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using OmdrelTest::Instance;
using OmdrelTest::OpenInstance;
namespace ID = Omdrel::ID;

// Sync division indices passed to SetSync, with 0 meaning Sync off. At the default tempo of 120
// BPM, a quarter note gives 0.5 s and an eighth note 0.25 s.
constexpr int32_t cQuarterNote = 6, cEighthNote = 9, cWholeNote = 1;

// ---- Sync coupling -------------------------------------------------------------------------------------

using SyncCoupling = OpenInstance;

TEST_F(SyncCoupling, ADivisionSetsTheDelayAndOffBringsBackTheDelayFromBefore)
{
    // 0.375 s is the delay the open instance starts with.
    ASSERT_EQ(mEcho.Delay(), 0.375f);
    EXPECT_EQ(mEcho.SetSync(cQuarterNote), 0);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.5f);
    EXPECT_EQ(mEcho.SetSync(0), 0);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.375f);
}

// The hand-set 0.3 is saved when Sync leaves off for the eighth note. Moving from eighth to
// quarter does not overwrite it, so off brings back 0.3, not 0.25.
TEST_F(SyncCoupling, TheDelayIsRememberedOnlyWhenSyncLeavesOff)
{
    mEcho.UpdateReal(ID::cDelay, 0.3f);
    mEcho.SetSync(cEighthNote);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.25f);
    mEcho.SetSync(cQuarterNote);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.5f);
    mEcho.SetSync(0);
    // NEAR rather than equality because 0.3 goes through a normalized value and back.
    EXPECT_NEAR(mEcho.Delay(), 0.3f, 1e-6f);
}

// With Sync already off there is nothing to restore, so the hand-set 0.2 stays.
TEST_F(SyncCoupling, SyncOffWhileOffLeavesTheDelayAlone)
{
    mEcho.UpdateReal(ID::cDelay, 0.2f);
    mEcho.SetSync(0);
    EXPECT_NEAR(mEcho.Delay(), 0.2f, 1e-6f);
    EXPECT_EQ(mEcho.Sync(), 0);
}

class HandSetDelayWhileSynced : public OpenInstance, public ::testing::WithParamInterface<int32_t>
{
};

// Only the plug-in and Host2 sources keep Sync on when the delay is set by hand. Every other
// tested source turns it off.
TEST_P(HandSetDelayWhileSynced, TurnsSyncOffOnlyForOutsideSources)
{
    const auto source = static_cast<QVR_EUpdateSource>(GetParam());
    const bool outside = source != QVR_eUpdateSource_PlugIn && source != QVR_eUpdateSource_Host2;
    mEcho.SetSync(cQuarterNote);
    EXPECT_EQ(mEcho.UpdateReal(ID::cDelay, 0.2f, source), 0);
    EXPECT_NEAR(mEcho.Delay(), 0.2f, 1e-6f); // the new delay stays either way
    EXPECT_EQ(mEcho.Sync(), outside ? 0 : cQuarterNote);
}

// Raw source numbers, cast to QVR_EUpdateSource inside the test.
INSTANTIATE_TEST_SUITE_P(Sources, HandSetDelayWhileSynced, ::testing::Values(0, 1, 2, 3, 7));

// The delay stays at 0.375 because plug-in sources do not move it. Sync is reset to off at the end
// of each pass, so the second source starts from the same state.
TEST_F(SyncCoupling, SyncChangesFromThePlugInItselfDoNotMoveTheDelay)
{
    for (auto source : {QVR_eUpdateSource_PlugIn, QVR_eUpdateSource_Host2})
    {
        mEcho.SetSync(cWholeNote, source);
        EXPECT_EQ(mEcho.Sync(), cWholeNote);
        EXPECT_EQ(mEcho.Delay(), 0.375f);
        mEcho.SetSync(0, source);
    }
}

// No host and no EffectInit here. The reference is taken before the call and released after, so
// the object is destroyed at the end.
TEST(SyncCouplingWithoutParameters, AnUpdateBeforeInitialisationAnswersNullObject)
{
    // A parameter object whose EffectInit has not run has no "Sync": nothing is applied.
    auto* object = dynamic_cast<Omdrel::Omdrel_Parameters*>(
        static_cast<QVR_IYCBEffectParameters_V4*>(Omdrel::Omdrel_Parameters::Create()));
    object->AddRef();
    EXPECT_EQ(object->UpdateParameterNormalizedValue(ID::cDelay, 0.5, QVR_eUpdateSource_Host),
              QVR_ERROR_NULL_OBJECT);
    object->Release();
}

// ---- Tempo polling -------------------------------------------------------------------------------------

using TempoPolling = OpenInstance;

// At 150 BPM a quarter note lasts 60 / 150 = 0.4 s. TimerWakeup must pick up the tempo, rederive
// the delay and post the miscellaneous coefficients once, giving 0.4 × 44100 = 17640 delay
// samples.
TEST_F(TempoPolling, ANewTempoResyncsASyncedDelayAndSendsItAtOnce)
{
    mEcho.SetSync(cQuarterNote);
    mEcho.Transport().SetTempo(150.0);
    const uint32_t postsBefore = mEcho.Posts(Omdrel::kFieldCoefsMisc);
    EXPECT_EQ(mEcho.Object().TimerWakeup(), 0);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.4f);
    EXPECT_EQ(mEcho.Sync(), cQuarterNote); // the plug-in's own delay change keeps Sync
    EXPECT_EQ(mEcho.Posts(Omdrel::kFieldCoefsMisc), postsBefore + 1);
    EXPECT_FLOAT_EQ(mEcho.Misc().mDelaySamples, 0.4f * 44100.0f);
}

// An unchanged 120 BPM posts nothing. With Sync off, a new tempo of 90 is stored but leaves the
// delay where it was.
TEST_F(TempoPolling, TheHostsDefaultTempoAndAnUnsyncedDelayTriggerNothing)
{
    mEcho.SetSync(cQuarterNote);
    const uint32_t posts = mEcho.Posts(Omdrel::kFieldCoefsMisc);
    mEcho.Object().TimerWakeup(); // 120, as the object starts with
    EXPECT_EQ(mEcho.Posts(Omdrel::kFieldCoefsMisc), posts);

    mEcho.SetSync(0);
    mEcho.Transport().SetTempo(90.0);
    mEcho.Object().TimerWakeup();
    EXPECT_EQ(mEcho.Object().Tempo(), 90.0);
    EXPECT_EQ(mEcho.Delay(), 0.375f);
}

class UnusableTempo : public OpenInstance, public ::testing::WithParamInterface<double>
{
};

// At 100 BPM a quarter note is 0.6 s. Zero, negative, infinite and NaN tempos must leave the
// stored tempo, the parameter and getDelayTime all at that value.
TEST_P(UnusableTempo, IsIgnoredAndTheLastGoodTempoStays)
{
    mEcho.Transport().SetTempo(100.0);
    mEcho.Object().TimerWakeup();
    mEcho.SetSync(cQuarterNote);
    ASSERT_FLOAT_EQ(mEcho.Delay(), 0.6f);

    mEcho.Transport().SetTempo(GetParam());
    EXPECT_EQ(mEcho.Object().TimerWakeup(), 0);
    EXPECT_EQ(mEcho.Object().Tempo(), 100.0);
    EXPECT_FLOAT_EQ(mEcho.Delay(), 0.6f);
    EXPECT_FLOAT_EQ(mEcho.Object().getDelayTime(0.0f), 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Tempi, UnusableTempo,
                         ::testing::Values(0.0, -120.0, std::numeric_limits<double>::infinity(),
                                           std::numeric_limits<double>::quiet_NaN()));

// ---- Settings comparison -------------------------------------------------------------------------------

class ChunkComparison : public OpenInstance
{
  protected:
    // The host's saved chunk under the parameter chunk ID.
    QVRHost::ChunkRecord Saved()
    {
        QVRHost::ChunkRecord chunk;
        EXPECT_EQ(mEcho.Host().SaveChunk(QVR_CEffectParameters::csChunkID, &chunk), 0);
        return chunk;
    }

    /** What becomes of one parameter's entry when a chunk is rebuilt from the saved one. */
    enum class Change
    {
        Missing,  ///< left out
        AsDouble, ///< stored as the given double
        Retyped,  ///< its saved value kept under the other number type (int32 <-> double)
    };

    /** An 'elck' chunk built from the saved one with the entry of `id` changed. */
    QVRHost::ChunkRecord Edited(const char* id, Change change, double value = 0.0)
    {
        // Copies every parameter in index order, looking for a double first and an int32 second.
        // Retyped swaps the type of the edited entry: a saved double 3.5 becomes int32 3, and a
        // saved int32 becomes a double. A parameter found under neither type is dropped.
        const QVRHost::ChunkRecord saved = Saved();
        QVR_CChunkDataParser reader;
        reader.LoadChunk(saved.Get());
        QVR_CChunkDataParser writer;
        int32_t count = 0;
        mEcho.Object().GetNumberOfParameters(&count);
        for (int32_t i = 0; i < count; ++i)
        {
            QVR_CString name;
            mEcho.Object().GetParameterIDFromIndex(i, &name);
            const bool edited = std::strcmp(name.CString(), id) == 0;
            double d = 0.0;
            int32_t l = 0;
            if (edited && change == Change::Missing)
                continue;
            if (edited && change == Change::AsDouble)
                writer.AddDouble(name.CString(), value);
            else if (reader.FindDouble(name.CString(), &d) && edited)
                writer.AddInt32(name.CString(), static_cast<int32_t>(d));
            else if (reader.FindDouble(name.CString(), &d))
                writer.AddDouble(name.CString(), d);
            else if (reader.FindInt32(name.CString(), &l) && edited)
                writer.AddDouble(name.CString(), l);
            else if (reader.FindInt32(name.CString(), &l))
                writer.AddInt32(name.CString(), l);
        }
        // Same chunk ID as the saved chunk, sized by the writer's data.
        QVRHost::ChunkRecord rebuilt(QVR_CEffectParameters::csChunkID,
                                     static_cast<uint32_t>(writer.GetChunkDataSize()));
        writer.GetChunkData(rebuilt.Get());
        return rebuilt;
    }

    // The result is preset to 7 so the tests can see whether CompareActiveChunk wrote it at all.
    uint8_t Compare(const QVRHost::ChunkRecord& chunk)
    {
        uint8_t equal = 7;
        EXPECT_EQ(mEcho.Object().CompareActiveChunk(chunk.Get(), &equal), 0);
        return equal;
    }
};

TEST_F(ChunkComparison, TheCurrentSettingsCompareEqualAndAMovedKnobDoesNot)
{
    const QVRHost::ChunkRecord saved = Saved();
    EXPECT_EQ(Compare(saved), 1);
    mEcho.UpdateReal(ID::cMix, 3.6f); // one step of 81 over 1..9
    EXPECT_EQ(Compare(saved), 0);
}

TEST_F(ChunkComparison, AFloatMatchesWhenItFallsOnTheCurrentStep)
{
    // Mix is at 3.5 with steps of 0.1. 3.54 falls on the same stored step and 3.56 on the next.
    EXPECT_EQ(Compare(Edited(ID::cMix, Change::AsDouble, 3.5 + 0.04)), 1); // within half a step (0.1)
    EXPECT_EQ(Compare(Edited(ID::cMix, Change::AsDouble, 3.5 + 0.06)), 0);
}

TEST_F(ChunkComparison, AChunkLackingAParameterOrHoldingItUnderAnotherTypeDiffers)
{
    // A missing entry differs, and a retyped entry differs for each of the three value types.
    EXPECT_EQ(Compare(Edited(ID::cWowFlutter, Change::Missing)), 0);
    for (const char* id : {ID::cMix, ID::cSync, ID::cTapeHiss}) // float, int32, bool
        EXPECT_EQ(Compare(Edited(id, Change::Retyped)), 0) << id;
}

// The master bypass is left out of the comparison. A chunk with another ID, here 'midi' with 4
// bytes, compares equal rather than different.
TEST_F(ChunkComparison, TheMasterBypassAndOtherChunksDoNotCount)
{
    const QVRHost::ChunkRecord saved = Saved();
    mEcho.SetSwitch(cDefaultMasterBypassID, true);
    EXPECT_EQ(Compare(saved), 1);

    QVRHost::ChunkRecord other(QVR_FourCC("midi"), 4);
    EXPECT_EQ(Compare(other), 1);
}

TEST_F(ChunkComparison, MissingArgumentsAreRefused)
{
    uint8_t equal = 7;
    // A null chunk is refused without touching the result.
    EXPECT_EQ(mEcho.Object().CompareActiveChunk(nullptr, &equal), QVR_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(equal, 7);
    EXPECT_EQ(mEcho.Object().CompareActiveChunk(Saved().Get(), nullptr), QVR_ERROR_NULL_ARGUMENT);
}

// Rounds normalized × (steps − 1) to the nearest step and clamps it to 0..steps − 1. 0.5 × 80 = 40
// and 40.4 rounds to 40, while 40.6 rounds to 41. 1.7 clamps to 80, and −0.3 and NaN both give 0.
// With one step the only step is 0.
TEST(StoredStep, RoundsToTheNearestStepWithinTheGrid)
{
    EXPECT_EQ(Delay::StoredStep(0.5, 81), 40);
    EXPECT_EQ(Delay::StoredStep(0.5 + 0.4 / 80, 81), 40);
    EXPECT_EQ(Delay::StoredStep(0.5 + 0.6 / 80, 81), 41);
    EXPECT_EQ(Delay::StoredStep(1.7, 81), 80);
    EXPECT_EQ(Delay::StoredStep(-0.3, 81), 0);
    EXPECT_EQ(Delay::StoredStep(std::numeric_limits<double>::quiet_NaN(), 81), 0);
    EXPECT_EQ(Delay::StoredStep(0.7, 1), 0);
}

// ---- Delay display -------------------------------------------------------------------------------------

struct DisplayCase
{
    const char* text;
    // Whether StringToValue is expected to return true.
    bool understood;
    float seconds;
};

class DelayTimeDisplay : public ::testing::Test
{
  protected:
    using Decorator = Delay::Delay_CDelayTimeDisplayDelegateDecorator<float>;
    // The number delegate is wrapped in the delay-time decorator and then in the unit decorator
    // with "ms", so text in milliseconds reads as seconds.
    const QVR_CUnitDisplayDelegateDecorator<float> mDisplay{
        Decorator(QVR_CNumberDisplayDelegate<float, 0, 1>()), QVR_CString("ms")};
};

class DelayTimeText : public DelayTimeDisplay, public ::testing::WithParamInterface<DisplayCase>
{
};

/** A display that reads every text as 5 and fails, to see what the decorator does with its answer. */
class FiveDisplay final : public QVR_IDisplayDelegate<float>
{
  public:
    QVR_IDisplayDelegate<float>* Clone() const override { return new FiveDisplay; }
    bool ValueToString(float, QVR_CString*) const override { return false; }
    bool ValueToString(float, int32_t, QVR_CString*) const override { return false; }
    // Always writes 5 and always reports failure.
    bool StringToValue(const QVR_CString&, float* value) const override
    {
        *value = 5.0f;
        return false;
    }
};

TEST_P(DelayTimeText, IsReadAsMilliseconds)
{
    // Seconds starts at −1, so each case checks that a value was written. For "abc" that value is
    // 0.
    float seconds = -1.0f;
    EXPECT_EQ(mDisplay.StringToValue(QVR_CString(GetParam().text), &seconds), GetParam().understood);
    EXPECT_FLOAT_EQ(seconds, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Texts, DelayTimeText,
                         ::testing::Values(DisplayCase{"250", true, 0.25f},
                                           DisplayCase{"375 ms", true, 0.375f},
                                           DisplayCase{"2400ms", true, 2.4f},
                                           DisplayCase{"abc", false, 0.0f}));

// 0.375 s shows as whole milliseconds with the unit. Without the unit decorator, 0.02 s still
// shows as "20 " even with a length limit of 2.
TEST_F(DelayTimeDisplay, ShowsWholeMillisecondsWhateverTheRoom)
{
    QVR_CString text;
    EXPECT_TRUE(mDisplay.ValueToString(0.375f, &text));
    EXPECT_STREQ(text.CString(), "375 ms");
    const Decorator bare{QVR_CNumberDisplayDelegate<float, 0, 1>()};
    EXPECT_TRUE(bare.ValueToString(0.02f, 2, &text)); // the limit is not applied
    EXPECT_STREQ(text.CString(), "20 ");
}

// Non-empty text is divided by 1000 even though the inner display failed, so 5 becomes 0.005.
// Empty text keeps the unscaled 5.
TEST_F(DelayTimeDisplay, AnyNonEmptyTextIsScaledEvenWhenNotUnderstood)
{
    const Decorator decorator{FiveDisplay()};
    float seconds = 0.0f;
    EXPECT_FALSE(decorator.StringToValue(QVR_CString("x"), &seconds));
    EXPECT_FLOAT_EQ(seconds, 0.005f);
    EXPECT_FALSE(decorator.StringToValue(QVR_CString(""), &seconds));
    EXPECT_EQ(seconds, 5.0f);
}

// ---- Channels and rates --------------------------------------------------------------------------------

TEST(ChannelMode, FollowsTheHostsStemFormats)
{
    struct Case
    {
        QVR_EStemFormat in, out;
        int32_t mode;
    };
    // Stereo to stereo gives mode 0, mono in with stereo out gives 1, and any mono output gives 2.
    for (const Case c : {Case{QVR_eStemFormat_Stereo, QVR_eStemFormat_Stereo, 0},
                         Case{QVR_eStemFormat_Mono, QVR_eStemFormat_Stereo, 1},
                         Case{QVR_eStemFormat_Mono, QVR_eStemFormat_Mono, 2},
                         Case{QVR_eStemFormat_Stereo, QVR_eStemFormat_Mono, 2}})
    {
        // A fresh instance per case, since the stem formats must be set before Open.
        Instance echo;
        echo.Controller().SetStemFormats(c.in, c.out);
        ASSERT_EQ(echo.Open(), 0);
        EXPECT_EQ(echo.Object().getMode(), c.mode) << c.in << " " << c.out;
    }
}

class UpDownSetUp : public ::testing::TestWithParam<float>
{
};

TEST_P(UpDownSetUp, LoadsTheFamilysResamplersAndClearsTheirHistory)
{
    const float rate = GetParam();
    Instance echo(rate);
    ASSERT_EQ(echo.Open(), 0);
    // The block is prefilled with 0xA5 so any byte the set-up should not touch stays visible.
    std::vector<uint8_t> block(360, 0xA5);
    ASSERT_EQ(echo.Object().initUpDownSampler(block.data()), 0);

    std::vector<uint8_t> expected(360, 0xA5);
    const auto r = static_cast<int32_t>(rate);
    // Lays out up Coefs, zeroed up State, down Coefs and zeroed down State back to back, as the
    // block is expected to hold them.
    auto load = [&](auto up, auto down)
    {
        using Up = decltype(up);
        using Down = decltype(down);
        uint8_t* p = expected.data();
        reinterpret_cast<typename Up::Coefs*>(p)->Init(r);
        std::memset(p += sizeof(typename Up::Coefs), 0, sizeof(typename Up::State));
        reinterpret_cast<typename Down::Coefs*>(p += sizeof(typename Up::State))->Init(r);
        std::memset(p + sizeof(typename Down::Coefs), 0, sizeof(typename Down::State));
    };
    // Above 102000 Hz nothing is loaded, so the expected block stays all 0xA5.
    if (r <= 51000)
        load(QVR_UpDown<16, 4, 6, true>{}, QVR_UpDown<16, 4, 6, false>{});
    else if (r <= 102000)
        load(QVR_UpDown<32, 2, 6, true>{}, QVR_UpDown<32, 2, 6, false>{});
    EXPECT_EQ(block, expected);
}

INSTANTIATE_TEST_SUITE_P(Rates, UpDownSetUp, ::testing::Values(44100.0f, 48000.0f, 96000.0f, 192000.0f));

TEST(UpDownSetUp, RefusesANullBlockAndABlockTooSmallForTheRate)
{
    Instance echo;
    ASSERT_EQ(echo.Open(), 0);
    // A null block gives NULL_OBJECT. A 200-byte block is refused as too small and left untouched.
    EXPECT_EQ(echo.Object().initUpDownSampler(nullptr), QVR_ERROR_NULL_OBJECT);
    std::vector<uint8_t> small(200, 0xA5);
    EXPECT_EQ(echo.Object().initUpDownSampler(small.data(), 200), QVR_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(small, std::vector<uint8_t>(200, 0xA5));
}

TEST(RateFamily, BlockLengthAndOversamplingFollowTheRate)
{
    struct Case
    {
        float rate;
        int32_t block, factor;
    };
    // Both limits are inclusive. 51000 Hz still gives 16 and 4 while 51001 Hz gives 32 and 2, and
    // 102000 Hz gives 32 and 2 while 102001 Hz gives 64 and 1.
    for (const Case c :
         {Case{44100.0f, 16, 4}, Case{51000.0f, 16, 4}, Case{51001.0f, 32, 2}, Case{96000.0f, 32, 2},
          Case{102000.0f, 32, 2}, Case{102001.0f, 64, 1}, Case{192000.0f, 64, 1}})
    {
        Instance echo(c.rate);
        ASSERT_EQ(echo.Open(), 0);
        EXPECT_EQ(echo.Object().getBufferSize(), c.block) << c.rate;
        EXPECT_EQ(echo.Object().getOversampleFactor(), c.factor) << c.rate;
    }
}
} // namespace
