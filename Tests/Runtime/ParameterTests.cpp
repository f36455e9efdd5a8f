// Parameters on their own (no host): construction, steps, shortened names, typed access, texts and
// taper replacement; and the parameter manager.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "QVR_CDecibelDisplayDelegateDecorator.h"
#include "QVR_CLinearTaperDelegate.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CParameter.h"
#include "QVR_CParameterManager.h"
#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CStateTaperDelegate.h"
#include "RuntimeFakes.h"

namespace
{

using FloatParameter = QVR_CParameter<float>;

// Builds a float parameter named "Input Gain" on a linear taper from min to max, shown with
// one-decimal number text; passing a max below min gives a falling taper, as the "Fall" case below
// does.
std::unique_ptr<FloatParameter> MakeFloat(const char* id, float defaultValue, float min = 0.0f,
                                          float max = 10.0f)
{
    return std::make_unique<FloatParameter>(id, QVR_CString("Input Gain"), defaultValue,
                                            QVR_CLinearTaperDelegate<float, 0>(min, max),
                                            QVR_CNumberDisplayDelegate<float, 1, 1>(), true);
}

// Five state names closed by a null entry; the state display reads its text from this array, which
// is why state 3 shows as "Spring" in the editor test.
const char* cStateNames[] = {"Room", "Hall", "Plate", "Spring", "Chamber", nullptr};

// Builds an int32 state parameter with states 0 to 4, whose text comes from cStateNames starting
// at index 0.
std::unique_ptr<QVR_CParameter<int32_t>> MakeState(const char* id, int32_t defaultValue)
{
    return std::make_unique<QVR_CParameter<int32_t>>(id, QVR_CString("Type"), defaultValue,
                                                     QVR_CStateTaperDelegate<int>(0, 4),
                                                     QVR_CStateDisplayDelegate<int>(cStateNames, 0), true);
}

// The default 12 lies above the taper's maximum of 10, so the stored value reads back as 10 while
// the normalized default still reports 1.0. A new parameter also has 128 steps, the continuous
// type and orientation 0.
TEST(Parameter, StartsAtTheTapersRoundTripOfItsDefault)
{
    auto gain = MakeFloat("Gain", 12.0f);
    float value = 0;
    ASSERT_TRUE(gain->GetValueAsFloat(&value));
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(gain->GetNormalizedDefaultValue(), 1.0); // the default itself is kept unclamped
    EXPECT_EQ(gain->GetNumberOfSteps(), 128u);
    EXPECT_EQ(gain->GetType(), QVR_eParameterType_Continuous);
    EXPECT_EQ(gain->GetOrientation(), 0);
}

// An identifier of exactly 31 characters is kept whole and raises no report; a 40-character one is
// cut to its first 31 and raises exactly one assertion report.
TEST(Parameter, KeepsAtMost31IdentifierCharactersAndReportsALongerOne)
{
    // The recorder must exist before the parameters are built, because the report is raised during
    // construction.
    RuntimeTest::RecordingHostServices services;
    const std::string exact(31, 'a');
    const std::string longer = std::string(31, 'b') + "123456789";

    auto whole = MakeFloat(exact.c_str(), 1.0f);
    EXPECT_EQ(whole->Identifier(), exact);
    EXPECT_TRUE(services.mReports.empty());

    auto cut = MakeFloat(longer.c_str(), 1.0f);
    EXPECT_EQ(std::string(cut->Identifier()), longer.substr(0, 31));
    ASSERT_EQ(services.mReports.size(), 1u);
    EXPECT_EQ(services.mReports[0], "Interfaces/QVR_CParameter: len < eParemeterDefaultMaxIdentifierSize");
}

// SetNumberOfSteps(0) is refused with a single report, and the earlier count of 128 is kept.
TEST(Parameter, RefusesZeroStepsAndKeepsItsCount)
{
    RuntimeTest::RecordingHostServices services;
    auto gain = MakeFloat("Gain", 1.0f);
    gain->SetNumberOfSteps(0);
    EXPECT_EQ(gain->GetNumberOfSteps(), 128u);
    ASSERT_EQ(services.mReports.size(), 1u);
    EXPECT_EQ(services.mReports[0], "Interfaces/QVR_CParameter: 0 < numSteps");
}

// One row of the step table: the step count, the normalized input and the step index expected.
struct StepCase
{
    uint32_t steps;
    double normalized;
    uint32_t step;
};

// Lets gtest print a row as readable numbers in failure messages.
void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << c.steps << " steps, " << c.normalized << " -> " << c.step;
}

class ParameterSteps : public testing::TestWithParam<StepCase>
{
};

// Applies the row's step count first, because the rounding depends on it.
TEST_P(ParameterSteps, RoundsANormalizedValueToTheNearestStep)
{
    auto gain = MakeFloat("Gain", 1.0f);
    gain->SetNumberOfSteps(GetParam().steps);
    EXPECT_EQ(gain->GetStepValueFromNormalizedValue(GetParam().normalized), GetParam().step);
}

// With 128 steps, 0.5 × 127 = 63.5 rounds up to 64; 1.0 and 1.2 both give 127, and -0.1 and NaN
// both give 0. With 2 steps, 0.49 gives 0 and 0.5 gives 1. With 1 step, 0.9 still gives 0.
INSTANTIATE_TEST_SUITE_P(Table, ParameterSteps,
                         testing::Values(StepCase{128, 0.5, 64}, StepCase{128, 1.0, 127},
                                         StepCase{128, 1.2, 127}, StepCase{128, -0.1, 0},
                                         StepCase{128, std::nan(""), 0}, StepCase{2, 0.49, 0},
                                         StepCase{2, 0.5, 1}, StepCase{1, 0.9, 0}));

// With 128 steps, step k maps to k/127, so 127 gives 1.0 and 64 gives 64/127. Step 200 lies past
// the end and clamps to 1.0. With a single step, step 1 maps to 0.0, and SetStepValue(1) leaves
// the normalized value as it was.
TEST(Parameter, SpreadsStepsEvenlyOverTheNormalizedRange)
{
    auto gain = MakeFloat("Gain", 1.0f);
    EXPECT_EQ(gain->GetNormalizedValueFromStep(127), 1.0);
    EXPECT_DOUBLE_EQ(gain->GetNormalizedValueFromStep(64), 64.0 / 127.0);
    EXPECT_EQ(gain->GetNormalizedValueFromStep(200), 1.0);

    gain->SetNumberOfSteps(1);
    const double before = gain->GetNormalizedValue();
    gain->SetStepValue(1);
    EXPECT_EQ(gain->GetNormalizedValueFromStep(1), 0.0);
    EXPECT_EQ(gain->GetNormalizedValue(), before);
}

// One row: the length limit asked for and the name expected back.
struct ShortNameCase
{
    int32_t length;
    const char* expected;
};

void PrintTo(const ShortNameCase& c, std::ostream* out)
{
    *out << "length " << c.length << " -> " << c.expected;
}

class ShortenedNames : public testing::TestWithParam<ShortNameCase>
{
};

// The full name "Input Gain" has 10 characters. A limit of -1, or of 10 and above, gives the full
// name; limits 4 to 9 give "Gain"; anything shorter falls back to the shortest name, "Gn", even at
// 1 and 0, where "Gn" does not fit.
TEST_P(ShortenedNames, PicksTheLongestThatFitsElseTheShortest)
{
    auto gain = MakeFloat("Gain", 1.0f); // named "Input Gain"
    gain->AddShortenedName(QVR_CString("Gain"));
    gain->AddShortenedName(QVR_CString("Gn"));
    EXPECT_EQ(gain->ShortenedName(GetParam().length), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortenedNames,
                         testing::Values(ShortNameCase{-1, "Input Gain"}, ShortNameCase{10, "Input Gain"},
                                         ShortNameCase{20, "Input Gain"}, ShortNameCase{9, "Gain"},
                                         ShortNameCase{4, "Gain"}, ShortNameCase{3, "Gn"},
                                         ShortNameCase{2, "Gn"}, ShortNameCase{1, "Gn"},
                                         ShortNameCase{0, "Gn"}));

// Before any shortened name is added, even a limit of 3 gives the full name. The two names of
// length 3 share one slot, so the later "Gai" replaces "Gan". Clearing the shortened names brings
// the full name back.
TEST(Parameter, ReplacesAShortenedNameOfTheSameLength)
{
    auto gain = MakeFloat("Gain", 1.0f);
    EXPECT_EQ(gain->ShortenedName(3), "Input Gain");
    gain->AddShortenedName(QVR_CString("Gan"));
    gain->AddShortenedName(QVR_CString("Gai"));
    EXPECT_EQ(gain->ShortenedName(3), "Gai");
    gain->ClearShortenedNames();
    EXPECT_EQ(gain->ShortenedName(3), "Input Gain");
}

// On states 0 to 4, normalized 0.3 is 1.2, which rounds to state 1. The stored normalized value
// then becomes state 1's own position, 0.25.
TEST(Parameter, WithoutADelegateTakesTheTapersQuantisedValueAtOnce)
{
    auto type = MakeState("Type", 0);
    type->SetNormalizedValue(0.3); // 1.2 rounds to state 1
    int32_t value = -1;
    ASSERT_TRUE(type->GetValueAsInt32(&value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(type->GetNormalizedValue(), 0.25);
    EXPECT_EQ(type->GetStepValue(), 32u); // 0.25 of 127 steps, rounded
}

// A float parameter answers only the float accessors. The int32, double and bool forms return
// false and leave their outputs at -7. On the range 0 to 10, the value 2.5 normalizes to 0.25 and
// normalized 0.75 converts to 7.5, and neither conversion changes the stored value of 5.
TEST(Parameter, AnswersOnlyTheTypedAccessorsOfItsOwnType)
{
    auto gain = MakeFloat("Gain", 2.0f);
    float f = 0;
    int32_t i = -7;
    double d = -7;
    bool b = false;
    double n = -7;
    EXPECT_TRUE(gain->GetValueAsFloat(&f));
    EXPECT_FALSE(gain->GetValueAsInt32(&i));
    EXPECT_FALSE(gain->GetValueAsDouble(&d));
    EXPECT_FALSE(gain->GetValueAsBool(&b));
    EXPECT_EQ(i, -7);
    EXPECT_EQ(d, -7);
    EXPECT_FALSE(gain->SetValueWithInt32(3));
    EXPECT_FALSE(gain->GetNormalizedValueFromDouble(5.0, &n));
    EXPECT_FALSE(gain->GetInt32FromNormalizedValue(0.5, &i));
    EXPECT_EQ(n, -7);

    EXPECT_TRUE(gain->SetValueWithFloat(5.0f));
    EXPECT_TRUE(gain->GetNormalizedValueFromFloat(2.5f, &n));
    EXPECT_EQ(n, 0.25);
    EXPECT_TRUE(gain->GetFloatFromNormalizedValue(0.75, &f));
    EXPECT_EQ(f, 7.5f);
    gain->GetValueAsFloat(&f);
    EXPECT_EQ(f, 5.0f);

    // The clone is owned by the unique_ptr here. It keeps the identifier and the float answer, and
    // it refuses double and string reads.
    std::unique_ptr<QVR_IParameterValue> snapshot(gain->CloneValue());
    EXPECT_STREQ(snapshot->Identifier(), "Gain");
    EXPECT_TRUE(snapshot->GetValueAsFloat(&f));
    EXPECT_FALSE(snapshot->GetValueAsDouble(&d));
    QVR_CString text;
    EXPECT_FALSE(snapshot->GetValueAsString(&text));
}

// "loud" fails both text setters, and the value stays at 2 (normalized 0.2). "4.0 " parses to 4
// (normalized 0.4), and the text read back is the display's own format, trailing space included. A
// null output pointer is refused.
TEST(Parameter, ParsesTextThroughItsDisplayAndLeavesTheValueOnAFailedParse)
{
    auto gain = MakeFloat("Gain", 2.0f);
    EXPECT_FALSE(gain->SetValueFromString(QVR_CString("loud")));
    EXPECT_FALSE(gain->SetValueWithString(QVR_CString("loud")));
    EXPECT_EQ(gain->GetNormalizedValue(), 0.2);

    EXPECT_TRUE(gain->SetValueFromString(QVR_CString("4.0 ")));
    EXPECT_EQ(gain->GetNormalizedValue(), 0.4);
    QVR_CString text;
    EXPECT_TRUE(gain->GetValueAsString(&text));
    EXPECT_EQ(text, "4.0 ");
    EXPECT_FALSE(gain->GetValueAsString(nullptr));
}

// A value of 0.5 on a linear 0 to 1 taper is about -6.02 dB. The full text is "-6.0 dB", and a
// six-character limit drops the space to give "-6.0dB".
TEST(Parameter, GivesTheLengthLimitedDecibelText)
{
    QVR_CParameter<float> level(
        "Level", QVR_CString("Level"), 0.5f, QVR_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
        QVR_CDecibelDisplayDelegateDecorator<float>(QVR_CNumberDisplayDelegate<float, 1, 1>()), true);
    QVR_CString text;
    ASSERT_TRUE(level.GetValueString(6, &text));
    EXPECT_EQ(text, "-6.0dB");
    ASSERT_TRUE(level.GetValueString(&text));
    EXPECT_EQ(text, "-6.0 dB");
}

// On 0 to 10, normalized 0.5 gives "5.0 ", and a limit of 2 shortens it to "5". On the falling
// taper from 10 to 0, normalized 0.25 gives 10 - 2.5 = 7.5, and that value is still reported as in
// range.
TEST(Parameter, ReportsWhetherTheTextOfANormalizedValueLiesInRange)
{
    auto gain = MakeFloat("Gain", 2.0f);
    QVR_CString text;
    EXPECT_TRUE(gain->GetStringFromNormalizedValue(0.5, text));
    EXPECT_EQ(text, "5.0 ");
    EXPECT_TRUE(gain->GetStringFromNormalizedValue(0.5, 2, text));
    EXPECT_EQ(text, "5");

    // A falling taper (10 at normalized 0, 0 at normalized 1) has its values in range too.
    auto falling = MakeFloat("Fall", 2.0f, 10.0f, 0.0f);
    EXPECT_TRUE(falling->GetStringFromNormalizedValue(0.25, text));
    EXPECT_EQ(text, "7.5 ");
}

// The value 5 on a 0 to 10 taper sits at 0.25 of the wider 0 to 20 taper when the real value is
// preserved. Without preserving, the position 0.5 is kept instead, and the value moves to 10.
TEST(Parameter, KeepsTheRealValueOrTheNormalizedPositionWhenItsTaperIsReplaced)
{
    auto kept = MakeFloat("Kept", 5.0f);
    QVR_CLinearTaperDelegate<float, 0> wider(0.0f, 20.0f);
    kept->SetTaperDelegate(wider, /*preserveValue=*/true);
    float value = 0;
    kept->GetValueAsFloat(&value);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(kept->GetNormalizedValue(), 0.25);

    auto moved = MakeFloat("Moved", 5.0f);
    moved->SetTaperDelegate(wider, /*preserveValue=*/false);
    moved->GetValueAsFloat(&value);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(moved->GetNormalizedValue(), 0.5);
}

// The taper delegate the editor sees reports the state range 0 to 4, and the display delegate
// turns state 3 into "Spring".
TEST(Parameter, ShowsItsTaperAndDisplayToTheEditor)
{
    auto type = MakeState("Type", 2);
    ASSERT_NE(type->TaperDelegate(), nullptr);
    EXPECT_EQ(type->TaperDelegate()->GetMinimumValue(), 0);
    EXPECT_EQ(type->TaperDelegate()->GetMaximumValue(), 4);
    QVR_CString text;
    ASSERT_TRUE(type->DisplayDelegate()->ValueToString(3, &text));
    EXPECT_EQ(text, "Spring");
}

// The manager takes ownership of each parameter it adds, hence release(). The null entry and the
// second "Gain" are not added, so the test keeps the duplicate in its own unique_ptr. Indices
// follow the order of insertion. Lookup by identifier is case-sensitive. A null identifier or an
// index out of range gives -1 or nullptr.
TEST(ParameterManager, FindsParametersByIdentifierAndPositionAndIgnoresDuplicates)
{
    QVR_CParameterManager manager;
    manager.AddParameter(MakeFloat("Gain", 1.0f).release());
    manager.AddParameter(MakeState("Type", 1).release());
    manager.AddParameter(nullptr);
    auto duplicate = MakeFloat("Gain", 3.0f);
    manager.AddParameter(duplicate.get()); // refused: the caller keeps it

    EXPECT_EQ(manager.NumParameters(), 2);
    EXPECT_EQ(manager.GetParameterIndex("Type"), 1);
    EXPECT_EQ(manager.GetParameterIndex("type"), -1);
    EXPECT_EQ(manager.GetParameterIndex(nullptr), -1);
    EXPECT_EQ(manager.GetParameterByID("Gain"), manager.GetParameter(0));
    EXPECT_NE(manager.GetParameterByID("Gain"), duplicate.get());
    EXPECT_EQ(manager.GetParameterByID(nullptr), nullptr);
    EXPECT_EQ(manager.GetParameter(2), nullptr);
    EXPECT_EQ(manager.GetParameter(-1), nullptr);

    // After RemoveAllParameters the count is 0, and the identifiers that were found before are
    // found no more.
    manager.RemoveAllParameters();
    EXPECT_EQ(manager.NumParameters(), 0);
    EXPECT_EQ(manager.GetParameterByID("Gain"), nullptr);
}

} // namespace
