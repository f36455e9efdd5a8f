// The op-amp distortion's parameter objects (both model types) as the host drives them, and its two bundles.
#include "GrixPlain.h"
#include "Grix_AlgContext.h"
#include "Grix_Parameters.h"

#include "DistortionInstance.h"
#include "HostFixtures.h"
#include "QVRHost_EffectInstance.h"
#include "QVR_CPacket.h"
#include "QVR_CString.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Distortion::EDistortionModelType;
constexpr EDistortionModelType cGrindel = Distortion::eDistortionModelType_Grindelwick;
constexpr EDistortionModelType cMorvain = Distortion::eDistortionModelType_Morvainster;

std::string Name(EDistortionModelType type)
{
    return type == cGrindel ? "Grindelwick" : "Morvainster";
}

/** An opened instance of the model type. */
struct OpAmpInstance : DistortionTest::OpenInstance
{
    // Builds the instance from the procedure that DistortionTest::CreateProcedureOf yields for
    // type among its two template arguments, and opens it at rate, which is 44100 Hz unless given.
    explicit OpAmpInstance(EDistortionModelType type, float rate = 44100.0f)
        : OpenInstance(DistortionTest::CreateProcedureOf<cGrindel, cMorvain>(type), rate)
    {
    }
};

// Runs each test below once per model type; the two values and their test names come from the
// instantiation at the end of this group.
class EachType : public ::testing::TestWithParam<EDistortionModelType>
{
};

// Checks the parameter count, the ID at each index, each default as display text, and the display
// name of one knob. Grindelwick has nine parameters, with Treb and Bass. Morvainster has eight,
// with the single Tone in their place.
TEST_P(EachType, HasItsKnobsInOrderWithTheirDefaults)
{
    OpAmpInstance amp(GetParam());
    // Strings are compared exactly, so the trailing space after a value with no unit is part of
    // the expectation. "0.0 dB" shows that a unit follows that same space.
    const std::vector<std::pair<std::string, std::string>> grindel = {
        {"MasterBypassID", "Off"}, {"Driv", "0.0 "}, {"Mix", "100%"},    {"Treb", "5.0 "},  {"Bass", "5.0 "},
        {"Levl", "5.0 "},          {"LIns", "Line"}, {"InpG", "0.0 dB"}, {"OutG", "0.0 dB"}};
    const std::vector<std::pair<std::string, std::string>> morvain = {
        {"MasterBypassID", "Off"}, {"Driv", "2.5 "}, {"Mix", "100%"},    {"Tone", "6.0 "},
        {"Levl", "8.0 "},          {"LIns", "Line"}, {"InpG", "0.0 dB"}, {"OutG", "0.0 dB"}};
    const auto& expected = GetParam() == cGrindel ? grindel : morvain;
    int32_t count = 0;
    amp.Object().GetNumberOfParameters(&count);
    // ASSERT rather than EXPECT, so the loop below never indexes expected past its end when the
    // count differs.
    ASSERT_EQ(static_cast<std::size_t>(count), expected.size());
    for (int32_t i = 0; i < count; ++i)
    {
        QVR_CString id, text;
        amp.Object().GetParameterIDFromIndex(i, &id);
        EXPECT_EQ(id.CString(), expected[static_cast<std::size_t>(i)].first);
        amp.Object().GetParameterValueString(id.CString(), &text, 32);
        EXPECT_EQ(text.CString(), expected[static_cast<std::size_t>(i)].second) << id.CString();
    }
    QVR_CString name;
    // The same knob slot has a different display name per type: "Driv" is shown as Distortion on
    // Grindelwick, and "Tone" is shown as Cut on Morvainster.
    amp.Object().GetParameterName(GetParam() == cGrindel ? "Driv" : "Tone", &name);
    EXPECT_STREQ(name.CString(), GetParam() == cGrindel ? "Distortion" : "Cut");
}

TEST_P(EachType, PostsBothPacketsAndTwoInstancesAgree)
{
    OpAmpInstance a(GetParam()), b(GetParam());
    // 88 bytes hold the 22 coefficient floats, and 132 bytes hold the 33 gain-table floats (11
    // entries of three gains each).
    ASSERT_EQ(a.Latest(Grix::kFieldCoefs).size(), 88u);
    ASSERT_EQ(a.Latest(Grix::kFieldGainTable).size(), 132u);
    // Two instances opened separately with default knobs must post byte-identical packets, so
    // nothing per-instance leaks into them.
    EXPECT_EQ(a.Latest(Grix::kFieldCoefs), b.Latest(Grix::kFieldCoefs));
    EXPECT_EQ(a.Latest(Grix::kFieldGainTable), b.Latest(Grix::kFieldGainTable));
}

// At each of three rates, drives every knob through the host, then compares the posted packets
// float by float against GrixPlain's arithmetic for the same Knobs. Mix and bypass are left at
// their defaults on both sides.
TEST_P(EachType, PostsThePacketsOfItsKnobsAsTheTypedArithmetic)
{
    const bool grindel = GetParam() == cGrindel;
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        OpAmpInstance amp(GetParam(), rate);
        GrixPlain::Knobs p;
        p.grindel = grindel;
        p.distortion = 6.3f;
        p.treble = 7.1f;
        p.bass = 2.2f;
        p.cut = 3.4f;
        p.volume = 7.7f;
        // Line off here matches setting "LIns" to 0 below, so the plain model and the host agree
        // on the trims.
        p.line = false;
        p.inputTrim = 2.0f;
        p.outputTrim = 0.5f;
        ASSERT_EQ(amp.Set("Driv", p.distortion), 0);
        if (grindel)
        {
            ASSERT_EQ(amp.Set("Treb", p.treble), 0);
            ASSERT_EQ(amp.Set("Bass", p.bass), 0);
        }
        else
        {
            ASSERT_EQ(amp.Set("Tone", p.cut), 0);
        }
        ASSERT_EQ(amp.Set("Levl", p.volume), 0);
        ASSERT_EQ(amp.Set("LIns", 0.0f), 0);
        ASSERT_EQ(amp.Set("InpG", p.inputTrim), 0);
        ASSERT_EQ(amp.Set("OutG", p.outputTrim), 0);

        // The order of want mirrors the field order of GrixPlain::Coefs and so the packet layout,
        // with float i at byte offset 4 * i.
        const GrixPlain::Coefs c = GrixPlain::ComputeCoefs(p, rate);
        const float want[22] = {
            c.inputHighPass.k, c.inputHighPass.b0, c.inputHighPass.b1, c.shelf.k,   c.shelf.b0, c.shelf.b1,
            c.compK,           c.compB0,           c.compB1,           c.tone.k,    c.tone.b0,  c.tone.b1,
            c.outputLowPass.k, c.outputLowPass.b0, c.outputLowPass.b1, c.drive,     c.level,    c.stability,
            c.ratio,           c.inputGain,        c.inputTrim,        c.outputTrim};
        const std::vector<uint8_t>& coefs = amp.Latest(Grix::kFieldCoefs);
        ASSERT_EQ(coefs.size(), 88u);
        for (std::size_t i = 0; i < 22; ++i)
        {
            float got = 0.0f;
            std::memcpy(&got, coefs.data() + 4 * i, 4);
            // The tolerance is relative, 1e-5 of the target, plus a 1e-30 floor, so a zero target
            // still has a nonzero bound.
            EXPECT_NEAR(got, want[i], 1e-30f + 1e-5f * std::fabs(want[i]))
                << Name(GetParam()) << " at " << rate << ", offset " << 4 * i;
        }
        const auto gains = GrixPlain::ComputeGains(grindel, p.distortion);
        const std::vector<uint8_t>& table = amp.Latest(Grix::kFieldGainTable);
        ASSERT_EQ(table.size(), 132u);
        // The 33 floats are read as 11 entries of three. For example, i = 7 is entry 2, gain 1:
        // the compensation gain, because ComputeGains orders each entry as feed-to-ground,
        // compensation, output.
        for (std::size_t i = 0; i < 33; ++i)
        {
            float got = 0.0f;
            std::memcpy(&got, table.data() + 4 * i, 4);
            EXPECT_NEAR(got, gains[i / 3][i % 3], 1e-5f)
                << Name(GetParam()) << ", entry " << i / 3 << ", gain " << i % 3;
        }
    }
}

// Builds the parameter object directly, so no host initialisation runs and no knob exists. The
// process functions must then fall back to built-in values instead of failing.
TEST_P(EachType, WithoutParametersThePacketsUseTheirFallbacks)
{
    // An object the host never initialised: no knob exists.
    IYCBUnknown* made = GetParam() == cGrindel ? Grix::CGrix_Parameters<cGrindel>::Create()
                                               : Grix::CGrix_Parameters<cMorvain>::Create();
    // AddRef here is balanced by the Release at the end of the test.
    made->AddRef();
    auto* object = static_cast<QVR_IYCBEffectParameters_V4*>(made);
    QVR_CPacket coefs(5), gains(6);
    Grix::SGrixCoefs c{};
    Grix::SGrixGainTable g{};
    if (GetParam() == cGrindel)
    {
        auto& p = *dynamic_cast<Grix::CGrix_Parameters<cGrindel>*>(object);
        EXPECT_EQ(p.Coefs_ProcessFunction(coefs), QVR_SUCCESS);
        EXPECT_EQ(p.CoefsGain_ProcessFunction(gains), QVR_SUCCESS);
    }
    else
    {
        auto& p = *dynamic_cast<Grix::CGrix_Parameters<cMorvain>*>(object);
        EXPECT_EQ(p.Coefs_ProcessFunction(coefs), QVR_SUCCESS);
        EXPECT_EQ(p.CoefsGain_ProcessFunction(gains), QVR_SUCCESS);
    }
    // Each process function must size its packet to exactly the size of its struct before the
    // bytes are copied out below.
    ASSERT_EQ(coefs.mSize, sizeof c);
    ASSERT_EQ(gains.mSize, sizeof g);
    std::memcpy(&c, coefs.mData.Get(sizeof c), sizeof c);
    std::memcpy(&g, gains.mData.Get(sizeof g), sizeof g);
    EXPECT_EQ(c.mDrive, 0.0f);
    // The Morvainster fallback level equals the factor that GrixPlain::ComputeCoefs multiplies
    // into that type's level.
    EXPECT_FLOAT_EQ(c.mLevel, GetParam() == cGrindel ? 1.0f : 0.45969998836517334f);
    EXPECT_FLOAT_EQ(c.mInputTrim, 0.31622776601683794f) << "Line, the default";
    // Row 0 output matches the first entry of row 0 in each plain output table: 2 in cGrindlOut
    // and 2.398836 in cGrixOut.
    EXPECT_EQ(g.mEntries[0].mOutput, GetParam() == cGrindel ? 2.0f : 2.398836f) << "row 0";
    made->Release();
}

// At each rate, the state and up/down blocks may be reset only at their exact sizes. A wrong size
// is refused and leaves the buffer untouched, which the 0xCD fill checks. A null buffer at the
// right size gets the null-argument error.
TEST_P(EachType, FillsItsPrivateBlocksOnlyAtTheirSizes)
{
    for (float rate : {44100.0f, 96000.0f, 192000.0f})
    {
        OpAmpInstance amp(GetParam(), rate);
        auto state = std::make_unique<Grix::SGrixState>();
        EXPECT_EQ(amp.Object().ResetFieldData(Grix::kFieldState, state.get(), sizeof(*state)), QVR_SUCCESS);
        // The oversample factor falls by rate band: 44100 gives 4, 96000 gives 2 and 192000 gives
        // 1.
        EXPECT_EQ(state->mFrame.mOversampleFactor, rate < 51001 ? 4 : rate < 102001 ? 2 : 1);
        std::vector<uint8_t> wrong(10780, 0xCD);
        EXPECT_EQ(amp.Object().ResetFieldData(Grix::kFieldState, wrong.data(), 10780),
                  QVR_ERROR_INVALID_ARGUMENT);
        for (uint8_t b : wrong)
            ASSERT_EQ(b, 0xCD);
        EXPECT_EQ(amp.Object().ResetFieldData(Grix::kFieldState, nullptr, 10784), QVR_ERROR_NULL_ARGUMENT);
        // The up/down block size follows the same bands, so 44100, 96000 and 192000 Hz need 360,
        // 200 and 120 bytes.
        const uint32_t upDown = rate < 51001 ? 360 : rate < 102001 ? 200 : 120;
        std::vector<uint8_t> block(upDown, 0);
        EXPECT_EQ(amp.Object().ResetFieldData(Grix::kFieldUpDown, block.data(), upDown), QVR_SUCCESS);
        // The wrong size is 360 when 200 is right, and 200 otherwise, so it always differs from
        // upDown.
        EXPECT_EQ(amp.Object().ResetFieldData(Grix::kFieldUpDown, block.data(), upDown == 200 ? 360 : 200),
                  QVR_ERROR_INVALID_ARGUMENT);
    }
}

INSTANTIATE_TEST_SUITE_P(Grix, EachType, ::testing::Values(cGrindel, cMorvain),
                         [](const auto& info) { return Name(info.param); });

// ---- The bundles ----------------------------------------------------------------------------------------

struct BundleCase
{
    // Names both the bundle path given to Register and the instantiated test's name.
    const char* bundle;
    const char* effectID;
    std::vector<std::string> names, packages;
    // One pair per component, compared with the accelerator's integer properties 63 and 62.
    int32_t cycles[3][2];
    uint32_t product;
};

class Bundles : public QVRTest::RegisteredBundleTest, public ::testing::WithParamInterface<BundleCase>
{
};

// Registers the bundle and checks its maker, packages, effect ID, names and category. It expects
// three components with ten fields each. Fields 5 and 6 are the 88- and 132-byte packets, field 7
// is the 10784-byte state, and field 8 is the up/down block, which goes 360, 200, 120 by
// component.
TEST_P(Bundles, DescribeTheirIdentitiesAndComponents)
{
    const BundleCase& c = GetParam();
    Register(QVRTest::BundlePath(c.bundle));
    EXPECT_EQ(Description().manufacturerName, "Tolbren");
    EXPECT_EQ(Description().packageNames, c.packages);
    EXPECT_EQ(Effect().effectID, c.effectID);
    EXPECT_EQ(Effect().names, c.names);
    EXPECT_EQ(Effect().categories, std::vector<uint32_t>{64});
    ASSERT_EQ(Effect().components.size(), 3u);
    const uint32_t upDown[3] = {360, 200, 120};
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto& component = Effect().components[i];
        ASSERT_EQ(component.fields.size(), 10u);
        const uint32_t sizes[10] = {0, 0, 0, 4, 4, 88, 132, 10784, upDown[i], 0};
        for (std::size_t n = 0; n < 10; ++n)
            EXPECT_EQ(component.fields[n].size, sizes[n]) << i << ":" << n;
        // Every component must carry at least one accelerator proc, and each such proc is checked
        // against the case's cycles and product.
        bool sawAccelerator = false;
        for (const auto& proc : component.procs)
            if (proc.kind == QVRHost::ProcessProcRecord::Kind::Accelerator)
            {
                sawAccelerator = true;
                EXPECT_EQ(proc.properties.Integer(63), c.cycles[i][0]) << i;
                EXPECT_EQ(proc.properties.Integer(62), c.cycles[i][1]) << i;
                EXPECT_EQ(proc.properties.Integer(12), static_cast<int32_t>(c.product));
            }
        EXPECT_TRUE(sawAccelerator);
    }
    // Registration must log no assertion.
    EXPECT_TRUE(Session().Log().Assertions().empty());
}

INSTANTIATE_TEST_SUITE_P(Grix, Bundles,
                         ::testing::Values(BundleCase{"Grindelwick",
                                                      "com.tolbren.grindel_wick",
                                                      {"Grindelwick", "Grindel", "Grdl"},
                                                      {"Grindelwick"},
                                                      {{13670, 765}, {14870, 820}, {18510, 685}},
                                                      QVR_FourCC("Grdl")},
                                           BundleCase{"Morvainster",
                                                      "com.tolbren.morvain_st",
                                                      {"Morvainster", "Morvainst", "Mrvan"},
                                                      {"Morvainster", "Morvainstr"},
                                                      {{13665, 765}, {14860, 820}, {18495, 680}},
                                                      QVR_FourCC("Mrvp")}),
                         [](const auto& info) { return std::string(info.param.bundle); });
} // namespace
