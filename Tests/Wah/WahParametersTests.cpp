// The wah's parameter object in the stand-in host: its parameters, the records its packet handlers post and
// the private blocks it fills.
#include "Wah_Parameters.h"
#include "WahNumbers.h"

#include "HostFixtures.h"
#include "QVRHost_ChunkRecord.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
namespace ID = Wah::ID;
using Wah::SWahCoefs;
using Wah::SWahMixGain;

/** An opened wah parameter object at `rate`, mono, without private blocks. */
class Pedal
{
  public:
    // The host instance is built from the create procedure's address. Rate and mono formats are
    // set before Open so the object opens with them. EXPECT is used because a fatal ASSERT cannot
    // be used in a constructor.
    explicit Pedal(float rate = 44100.0f)
        : mInstance(reinterpret_cast<void*>(&Wah::Wah_Parameters<1>::Create), nullptr)
    {
        mInstance.Host().Controller().SetSampleRate(rate);
        mInstance.Host().Controller().SetStemFormats(QVR_eStemFormat_Mono, QVR_eStemFormat_Mono);
        EXPECT_EQ(mInstance.Open(), 0);
    }

    Wah::Wah_Parameters<1>& Object()
    {
        // The parameters are cast to the concrete class and dereferenced without a check, so each
        // caller relies on Open having made a Wah_Parameters<1>.
        return *dynamic_cast<Wah::Wah_Parameters<1>*>(mInstance.Parameters());
    }

    /** A new value in the parameter's real units, then the host's coefficient request. */
    void Set(const char* id, double value)
    {
        QVR_IParameter* parameter = nullptr;
        ASSERT_EQ(Object().GetParameter(id, &parameter), 0);
        double normalized = 0.0;
        const bool converted = parameter->GetNormalizedValueFromDouble(value, &normalized) ||
                               parameter->GetNormalizedValueFromFloat(static_cast<float>(value), &normalized);
        ASSERT_TRUE(converted) << id;
        ASSERT_EQ(Object().UpdateParameterNormalizedValue(id, normalized, QVR_eUpdateSource_Host), 0);
        ASSERT_EQ(mInstance.GenerateCoefficients(), 0);
    }
    // Two-step switches take normalized 0 or 1 directly, with no unit conversion. The coefficient
    // request follows so the packets are posted again.
    void SetSwitch(const char* id, bool on)
    {
        ASSERT_EQ(Object().UpdateParameterNormalizedValue(id, on ? 1.0 : 0.0, QVR_eUpdateSource_Host), 0);
        ASSERT_EQ(mInstance.GenerateCoefficients(), 0);
    }

    // Each of these three reads the latest packet posted on its port and decodes it as that port's
    // record type.
    SWahCoefs PedalRecord() { return Latest<SWahCoefs>(Wah::kFieldPedal); }
    SWahMixGain MixGain() { return Latest<SWahMixGain>(Wah::kFieldMixGain); }
    int32_t Bypass() { return Latest<int32_t>(Wah::kFieldMasterBypass); }
    // The raw bytes let two packets be compared whole, padding and voicing word included.
    const std::vector<uint8_t>& PedalBytes() { return mInstance.LatestPacket(Wah::kFieldPedal); }
    QVRHost::EffectInstance& Host() { return mInstance; }
    double Normalized(const char* id)
    {
        // It starts at -1, outside the 0..1 normalized range, so a failed read cannot pass as a
        // real value.
        double value = -1.0;
        EXPECT_EQ(Object().GetParameterNormalizedValue(id, &value), 0) << id;
        return value;
    }

  private:
    template <class Record> Record Latest(int32_t port)
    {
        return QVRTest::LatestRecord<Record>(mInstance, port);
    }

    QVRHost::EffectInstance mInstance;
};

/** A parameter object made by the create procedure and never initialised, held by one reference. */
struct Uninitialized
{
    // Create is called with no host and no Open. AddRef takes the single reference that the
    // destructor's Release drops, and copying is deleted so that Release runs once.
    Uninitialized() : unknown(Wah::Wah_Parameters<1>::Create())
    {
        unknown->AddRef();
        // The unknown pointer is first cast statically to the effect-parameters interface, then
        // dynamically to the concrete class. A null result fails the EXPECT.
        object = dynamic_cast<Wah::Wah_Parameters<1>*>(static_cast<QVR_IYCBEffectParameters_V4*>(unknown));
        EXPECT_NE(object, nullptr);
    }
    ~Uninitialized() { unknown->Release(); }
    Uninitialized(const Uninitialized&) = delete;
    Uninitialized& operator=(const Uninitialized&) = delete;

    IYCBUnknown* unknown;
    Wah::Wah_Parameters<1>* object = nullptr;
};

/** The row's five values (g, F, Q, L, H) against a record. */
void ExpectRow(const SWahCoefs& c, const float (&row)[5], float tolerance = 1e-6f)
{
    EXPECT_NEAR(c.mGain, row[0], tolerance);
    EXPECT_NEAR(c.mFrequency, row[1], tolerance);
    EXPECT_NEAR(c.mDamping, row[2], tolerance);
    EXPECT_NEAR(c.mLowPass, row[3], tolerance);
    EXPECT_NEAR(c.mBandPass, 1.0f - row[3], tolerance);
    EXPECT_NEAR(c.mHighPass, row[4], tolerance);
}

// ---- Parameters ------------------------------------------------------------------------------------------

TEST(WahParameters, ComeInOrderWithTheirNamesStepsAndDefaultTexts)
{
    Pedal pedal;
    Wah::Wah_Parameters<1>& object = pedal.Object();
    // Each entry gives id, display name, step count, default text, a flag and the parameter type,
    // and the list order is checked too. The trims have 321 steps; Mix and Position have 101.
    QVRTest::ExpectParameters(
        object, {{"MasterBypassID", "Master Bypass", 2, "Off", true, QVR_eParameterType_Discrete},
                 {"Mix", "Mix", 101, "100%", true, QVR_eParameterType_Continuous},
                 {"LIns", "Line/Instrument", 2, "Line", false, QVR_eParameterType_Discrete},
                 {"InpG", "Input Trim", 321, "0.0 dB", true, QVR_eParameterType_Continuous},
                 {"OutG", "Output Trim", 321, "0.0 dB", true, QVR_eParameterType_Continuous},
                 {"FlSw", "Position", 101, "10.0", true, QVR_eParameterType_Continuous},
                 {"PdTp", "Type", 2, "Yowl", true, QVR_eParameterType_Discrete}});
}

// ---- Pedal packet ----------------------------------------------------------------------------------------

TEST(WahPedalPacket, TheFirstDispatchFillsTheWholeRecordFromTheDefaults)
{
    Pedal pedal;
    const SWahCoefs c = pedal.PedalRecord();
    // At Position 10, MapRow takes i = 9 and f = 1, so row = map[10] x 1 + map[9] x 0, exact,
    // which is why tolerance 0 can pass.
    ExpectRow(c, WahNumbers::cYowlMap[10], 0.0f); // Position 10, "Yowl": row 10 exactly
    EXPECT_FLOAT_EQ(c.mGain, 1.78f);
    EXPECT_FLOAT_EQ(c.mFrequency, 0.29022348f);
    EXPECT_FLOAT_EQ(c.mDamping, 0.45454544f);
    EXPECT_EQ(c.mVoicing, 1);
    // At 44100 Hz this is 1 - 0.1^(1/330.75) ≈ 0.00694.
    EXPECT_FLOAT_EQ(c.mSmoothing, 1.0f - std::pow(0.1f, 1.0f / (44100.0f * 0.0075f)));
}

struct PedalCase
{
    const char* name;
    double position;
    bool yowl;
    // The expected row is in the same column order as the maps.
    float row[5]; // g F Q L H expected
};

class WahPedalMap : public ::testing::TestWithParam<PedalCase>
{
};

TEST_P(WahPedalMap, PositionAndTypeReadTheMap)
{
    const PedalCase& c = GetParam();
    Pedal pedal;
    // Type is set before Position, and each call makes its own dispatch, so the record read back
    // is the one from the Position change.
    pedal.SetSwitch(ID::cType, c.yowl);
    pedal.Set(ID::cPosition, c.position);
    const SWahCoefs record = pedal.PedalRecord();
    ExpectRow(record, c.row);
    EXPECT_EQ(record.mVoicing, c.yowl ? 1 : 0);
}

// Short aliases keep the case table below readable.
const auto& H = WahNumbers::cYowlMap;
const auto& T = WahNumbers::cMurrowMap;
// Position 5.5 gives r = 5.5, i = 5 and f = 0.5, so each value is the mean of rows 5 and 6.
float Mean(int column, const float (&map)[11][5], int row)
{
    return 0.5f * (map[row][column] + map[row + 1][column]);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WahPedalMap,
    ::testing::Values(PedalCase{"Yowl10", 10.0, true, {1.78f, 0.29022348f, 0.45454544f, 0.065f, 0.02f}},
                      PedalCase{"Yowl5p5",
                                5.5,
                                true,
                                {Mean(0, H, 5), Mean(1, H, 5), Mean(2, H, 5), Mean(3, H, 5), Mean(4, H, 5)}},
                      PedalCase{"Murrow5p5",
                                5.5,
                                false,
                                {Mean(0, T, 5), Mean(1, T, 5), Mean(2, T, 5), Mean(3, T, 5), Mean(4, T, 5)}},
                      PedalCase{"Yowl0", 0.0, true, {H[0][0], H[0][1], H[0][2], H[0][3], H[0][4]}},
                      PedalCase{"Murrow10", 10.0, false, {T[10][0], T[10][1], T[10][2], T[10][3], T[10][4]}}),
    [](const ::testing::TestParamInfo<PedalCase>& info) { return info.param.name; });

// Every row of both maps, and the point halfway to the next row, as the pedal packet carries them; the maps
// and their interpolation are written out in WahNumbers.h.
TEST(WahPedalMap, EveryRowOfBothMapsAndEveryMidpointReachesThePacket)
{
    // One fresh 48 kHz object per voicing steps Position over 0, 0.5 … 10, 21 points, covering
    // both exact rows and midpoints.
    for (bool yowl : {true, false})
    {
        Pedal pedal(48000.0f);
        pedal.SetSwitch(ID::cType, yowl);
        for (int half = 0; half <= 20; ++half)
        {
            const double position = 0.5 * half;
            pedal.Set(ID::cPosition, position);
            float row[5];
            WahNumbers::MapRow(yowl, position, row);
            const SWahCoefs c = pedal.PedalRecord();
            SCOPED_TRACE(testing::Message() << (yowl ? "Yowl" : "Murrow") << " at " << position);
            ExpectRow(c, row);
            // Exact float equality holds only if the model computes the glide with the same float
            // operations as WahNumbers::Glide.
            EXPECT_EQ(c.mSmoothing, WahNumbers::Glide(48000.0f));
        }
    }
}

TEST(WahPedalPacket, ATypeSwitchAloneRewritesEveryValueFromTheOtherMap)
{
    Pedal pedal;
    // Position 3 is set while the default voicing is active, so the later switch to Murrow is the
    // only change that rewrites the record.
    pedal.Set(ID::cPosition, 3.0);
    pedal.SetSwitch(ID::cType, false);
    const SWahCoefs c = pedal.PedalRecord();
    ExpectRow(c, WahNumbers::cMurrowMap[3]);
    EXPECT_EQ(c.mVoicing, 0);
    // Switching back must restore the Yowl row 3 values and voicing 1.
    pedal.SetSwitch(ID::cType, true);
    ExpectRow(pedal.PedalRecord(), WahNumbers::cYowlMap[3]);
    EXPECT_EQ(pedal.PedalRecord().mVoicing, 1);
}

TEST(WahPedalPacket, TheSamePositionAgainLeavesTheRecordAsItWas)
{
    Pedal pedal;
    pedal.Set(ID::cPosition, 4.0);
    // 4.0 is exact in float, so the second Set's dispatch writes nothing and the latest packet
    // keeps its bytes.
    const std::vector<uint8_t> before = pedal.PedalBytes();
    pedal.Set(ID::cPosition, 4.0);
    EXPECT_EQ(pedal.PedalBytes(), before);
}

struct RepeatCase
{
    const char* name;
    double position;
    bool heldByAFloat;
};

class WahRepeatedPosition : public ::testing::TestWithParam<RepeatCase>
{
};

// The handler remembers the last Position as a float and compares the new double against it. A Position a
// float holds exactly is seen as unchanged and nothing is written; any other is seen as new at every dispatch
// and written again, with exactly the values already posted, so the filter stays where it is.
TEST_P(WahRepeatedPosition, IsWrittenAgainOnlyWhenAFloatCannotHoldItAndThenWithTheSameValues)
{
    const RepeatCase& c = GetParam();
    Pedal pedal;
    pedal.Set(ID::cPosition, c.position);
    QVR_IParameter* parameter = nullptr;
    ASSERT_EQ(pedal.Object().GetParameter(ID::cPosition, &parameter), 0);
    double position = -1.0;
    ASSERT_TRUE(parameter->GetValueAsDouble(&position));
    // The check uses the value the parameter stored, after its stepping. 4.0 and 2.5 are exact
    // binary fractions; 3.3 and 9.7 are not.
    ASSERT_EQ(static_cast<double>(static_cast<float>(position)) == position, c.heldByAFloat) << position;
    const SWahCoefs posted = pedal.PedalRecord();

    // The handler is called by hand with an empty packet, to see what one more dispatch writes
    // without the host running.
    QVR_CPacket packet(Wah::kFieldPedal);
    ASSERT_EQ(pedal.Object().Pedal_ProcessFunction(packet), 0);
    if (c.heldByAFloat)
    {
        EXPECT_EQ(packet.mSize, 0u) << "nothing written";
        return;
    }
    ASSERT_EQ(packet.mSize, sizeof(SWahCoefs));
    SWahCoefs again{};
    // The record is copied out of the packet bytes rather than read through a cast pointer.
    std::memcpy(&again, packet.mData.Data(), sizeof again);
    EXPECT_EQ(again.mGain, posted.mGain);
    EXPECT_EQ(again.mFrequency, posted.mFrequency);
    EXPECT_EQ(again.mDamping, posted.mDamping);
    EXPECT_EQ(again.mLowPass, posted.mLowPass);
    EXPECT_EQ(again.mBandPass, posted.mBandPass);
    EXPECT_EQ(again.mHighPass, posted.mHighPass);
    EXPECT_EQ(again.mSmoothing, posted.mSmoothing);
    EXPECT_EQ(again.mVoicing, 0) << "the voicing did not change, so its word is not written";
}

INSTANTIATE_TEST_SUITE_P(Table, WahRepeatedPosition,
                         ::testing::Values(RepeatCase{"Four", 4.0, true},
                                           RepeatCase{"TwoAndAHalf", 2.5, true},
                                           RepeatCase{"ThreePointThree", 3.3, false},
                                           RepeatCase{"NearlyTen", 9.7, false}),
                         [](const ::testing::TestParamInfo<RepeatCase>& info) { return info.param.name; });

TEST(WahPedalPacket, ThePositionGivesTheSameFilterAtEveryRate)
{
    Pedal slow(44100.0f), fast(96000.0f);
    slow.Set(ID::cPosition, 6.5);
    fast.Set(ID::cPosition, 6.5);
    // The maps are indexed by Position alone, so F and Q match exactly at 44.1 and 96 kHz.
    EXPECT_EQ(slow.PedalRecord().mFrequency, fast.PedalRecord().mFrequency);
    EXPECT_EQ(slow.PedalRecord().mDamping, fast.PedalRecord().mDamping);
    // Only the glide is rate-scaled: it takes 15 ms per stage at either rate.
    EXPECT_GT(slow.PedalRecord().mSmoothing, fast.PedalRecord().mSmoothing);
}

TEST(WahPedalPacket, HandlersWithoutTheirParametersWriteNothing)
{
    // A parameter object that was never initialised has no parameters to read.
    Uninitialized uninitialized;
    // The one packet is used for all three handlers; its size still being 0 at the end shows that
    // none of them wrote into it.
    Wah::Wah_Parameters<1>* object = uninitialized.object;
    QVR_CPacket packet(Wah::kFieldPedal);
    EXPECT_EQ(object->Pedal_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
    EXPECT_EQ(object->MixGain_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(object->Bypass_ProcessFunction(packet), QVR_ERROR_NULL_OBJECT);
    EXPECT_EQ(packet.mSize, 0u);
}

TEST(WahSettings, ComeBackExactlyAndCompareEqual)
{
    Pedal saved;
    saved.Set(ID::cPosition, 3.7);
    saved.Set(ID::cMix, 0.33);
    // 0.5 is in the trim's real units, not normalized.
    saved.Set(ID::cInputTrim, 0.5);
    saved.SetSwitch(ID::cType, false);
    saved.SetSwitch(ID::cLineInstrument, false);
    QVRHost::ChunkRecord chunk;
    ASSERT_EQ(saved.Host().SaveChunk(QVR_CEffectParameters::csChunkID, &chunk), 0);

    Pedal restored;
    ASSERT_EQ(restored.Host().RestoreChunk(chunk), 0);
    ASSERT_EQ(restored.Host().RunMainLoop(), 0); // the restored values arrive through automation
    for (const char* id :
         {ID::cPosition, ID::cMix, ID::cInputTrim, ID::cOutputTrim, ID::cType, ID::cLineInstrument})
        EXPECT_EQ(restored.Normalized(id), saved.Normalized(id)) << id;
    // The restored object must post the same pedal packet bytes, not just hold equal parameter
    // values.
    EXPECT_EQ(restored.PedalBytes(), saved.PedalBytes());
    uint8_t equal = 0;
    EXPECT_EQ(restored.Object().CompareActiveChunk(chunk.Get(), &equal), 0);
    EXPECT_EQ(equal, 1);
    // Moving Position to 3.8 must make the same chunk compare unequal, so the comparison reads the
    // values rather than always reporting 1.
    restored.Set(ID::cPosition, 3.8);
    EXPECT_EQ(restored.Object().CompareActiveChunk(chunk.Get(), &equal), 0);
    EXPECT_EQ(equal, 0);
}

// ---- Mix/gain and bypass packets -------------------------------------------------------------------------

struct LevelCase
{
    const char* name;
    bool line;
    float inputTrim, outputTrim;
    float inputGain, outputGain;
};

class WahLevels : public ::testing::TestWithParam<LevelCase>
{
};

// Mix 0.25 gives dry weight 0.75, one minus the mix. The trims are given in linear gain.
TEST_P(WahLevels, LineLevelScalesTheTrims)
{
    const LevelCase& c = GetParam();
    Pedal pedal;
    pedal.SetSwitch(ID::cLineInstrument, c.line);
    pedal.Set(ID::cInputTrim, c.inputTrim);
    pedal.Set(ID::cOutputTrim, c.outputTrim);
    pedal.Set(ID::cMix, 0.25);
    const SWahMixGain m = pedal.MixGain();
    EXPECT_FLOAT_EQ(m.mInputGain, c.inputGain);
    EXPECT_FLOAT_EQ(m.mOutputGain, c.outputGain);
    EXPECT_FLOAT_EQ(m.mDryWeight, 0.75f);
}

// Line level pads the input by 10 dB and lifts the output by 10 dB on top of the trims: with the input trim
// at +4 dB (1.5848932) and the output trim at -7 dB (0.44668359), the gains are -6 dB (0.50118723) and +3 dB
// (1.4125375). A dropped trim gives -10 or +10 dB instead, the trims swapped -17 and +14 dB.
INSTANTIATE_TEST_SUITE_P(Table, WahLevels,
                         ::testing::Values(LevelCase{"Line", true, 1.0f, 1.0f, 0.31622776f, 3.1622777f},
                                           LevelCase{"LineTrimmed", true, 1.5848932f, 0.44668359f,
                                                     0.50118723f, 1.4125375f},
                                           LevelCase{"Instrument", false, 1.0f, 1.0f, 1.0f, 1.0f},
                                           LevelCase{"InstrumentTrimmed", false, 2.0f, 0.5f, 2.0f, 0.5f}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.name; });

TEST(WahBypassPacket, CarriesTheSwitch)
{
    Pedal pedal;
    // The bypass parameter defaults to Off, which the packet carries as 0.
    EXPECT_EQ(pedal.Bypass(), 0);
    pedal.SetSwitch(cDefaultMasterBypassID, true);
    EXPECT_EQ(pedal.Bypass(), 1);
}

// ---- Private blocks --------------------------------------------------------------------------------------

TEST(WahResetFieldData, TheStateStartsOnTheLastPacketsAndTheUpDownBlockOnItsCoefficients)
{
    // Murrow at Position 2, Mix 0.3 and bypass on make every seeded field differ from the
    // defaults, so the reset is shown to start from the last packets.
    Pedal pedal(48000.0f);
    pedal.SetSwitch(ID::cType, false);
    pedal.Set(ID::cPosition, 2.0);
    pedal.Set(ID::cMix, 0.3);
    pedal.SetSwitch(cDefaultMasterBypassID, true);

    // The 0xAB fill makes any field the reset leaves unwritten show up as a non-zero byte pattern.
    std::vector<uint8_t> block(sizeof(Wah::SWahState), 0xAB);
    ASSERT_EQ(
        pedal.Object().ResetFieldData(Wah::kFieldState, block.data(), static_cast<uint32_t>(block.size())),
        0);
    Wah::SWahState s;
    std::memcpy(&s, block.data(), sizeof s);
    EXPECT_EQ(s.mOversampleFactor, 2);
    EXPECT_FLOAT_EQ(s.mFrequency2, WahNumbers::cMurrowMap[2][1]);
    EXPECT_FLOAT_EQ(s.mDamping2, WahNumbers::cMurrowMap[2][2]);
    EXPECT_FLOAT_EQ(s.mGain2, WahNumbers::cMurrowMap[2][0]);
    EXPECT_FLOAT_EQ(s.mGain1, 1.0f);
    EXPECT_FLOAT_EQ(s.mFrequency1, static_cast<float>(2.0 * std::sin(3.14159265358979 * 1000.0 / 48000.0)));
    EXPECT_FLOAT_EQ(s.mDamping1, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(s.mBandPass1, 1.0f);
    EXPECT_FLOAT_EQ(s.mHighPass1, 0.03f);
    // 1 - 0.3 = 0.7, read back through float, so NEAR is used.
    EXPECT_NEAR(s.mDry.mValue, 0.7f, 1e-6f);
    EXPECT_EQ(s.mDry.mRampEnd, s.mDry.mValue);
    EXPECT_EQ(s.mBypass.mValue, 1.0f);
    // ResetState gives the bypass smoother twice the step of the gain smoothers.
    EXPECT_FLOAT_EQ(s.mBypass.mCoefficient, 2.0f * s.mInputGain.mCoefficient);
    // The 25 Hz high-pass coefficients are ±(1 - k)/2, exact negatives of each other.
    EXPECT_EQ(s.mHighPassB1, -s.mHighPassB0);
    EXPECT_EQ(s.mBand, 0.0f);

    // The same fill checks that the up/down reset writes all 16 taps of each filter and zeroes the
    // indices and the odd-phase history.
    std::vector<uint8_t> upDown(sizeof(Wah::SWahUpDown), 0xAB);
    ASSERT_EQ(
        pedal.Object().ResetFieldData(Wah::kFieldUpDown, upDown.data(), static_cast<uint32_t>(upDown.size())),
        0);
    Wah::SWahUpDown u;
    std::memcpy(&u, upDown.data(), sizeof u);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_EQ(u.mUpCoefs[k], WahNumbers::cUp[k]) << "up tap " << k;
        EXPECT_EQ(u.mDownCoefs[k], WahNumbers::cDown[k]) << "down tap " << k;
    }
    EXPECT_EQ(u.mUpIndex, 0);
    EXPECT_EQ(u.mDownIndex, 0);
    EXPECT_EQ(u.mBlockPosition, 0);
    for (float v : u.mDownOdd)
        EXPECT_EQ(v, 0.0f);
}

TEST(WahResetFieldData, BeforeTheFirstPacketsTheStateStartsOnTheDefaults)
{
    Uninitialized uninitialized;
    Wah::Wah_Parameters<1>* object = uninitialized.object;
    Wah::SWahState s;
    ASSERT_EQ(object->ResetFieldData(Wah::kFieldState, &s, sizeof s), 0);
    // With no packets ever posted, the state comes from the defaults: Position 10 Yowl, Mix 100 %
    // (dry 0), line level gains of -10 and +10 dB, bypass off.
    EXPECT_FLOAT_EQ(s.mGain2, 1.78f); // Position 10, "Yowl"
    EXPECT_FLOAT_EQ(s.mFrequency2, 0.29022348f);
    EXPECT_EQ(s.mDry.mValue, 0.0f);                    // Mix 100 %
    EXPECT_FLOAT_EQ(s.mInputGain.mValue, 0.31622776f); // line level
    EXPECT_FLOAT_EQ(s.mOutputGain.mValue, 3.1622777f);
    EXPECT_EQ(s.mBypass.mValue, 0.0f);
}

struct BlockCase
{
    const char* name;
    int32_t field;
    bool null;
    uint32_t size;
    int32_t result;
};

class WahResetBlocks : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(WahResetBlocks, AWrongBlockIsRefusedAndLeftAlone)
{
    const BlockCase& c = GetParam();
    Pedal pedal;
    // All sizes in the table are below 8192, so the whole-buffer comparison also catches a write
    // past the size given.
    std::vector<uint8_t> block(8192, 0x5A);
    const std::vector<uint8_t> before = block;
    EXPECT_EQ(pedal.Object().ResetFieldData(c.field, c.null ? nullptr : block.data(), c.size), c.result);
    EXPECT_EQ(block, before);
}

INSTANTIATE_TEST_SUITE_P(Table, WahResetBlocks,
                         ::testing::Values(BlockCase{"StateTooSmall", Wah::kFieldState, false, 4259, -20043},
                                           BlockCase{"StateTooLarge", Wah::kFieldState, false, 4264, -20043},
                                           BlockCase{"StateNull", Wah::kFieldState, true, 4260, -20044},
                                           BlockCase{"UpDownWrongSize", Wah::kFieldUpDown, false, 256,
                                                     -20043},
                                           BlockCase{"UpDownNull", Wah::kFieldUpDown, true, 260, -20044},
                                           BlockCase{"OtherField", Wah::kFieldPedal, false, 32, 0},
                                           BlockCase{"OtherFieldNull", 9, true, 0, 0}),
                         [](const ::testing::TestParamInfo<BlockCase>& info) { return info.param.name; });
} // namespace
