/*
 * Checks the display delegates that turn a parameter's value into text and back. They cover
 * numbers with a set count of decimals and an optional trailing blank, decibel, percent and unit
 * decorators stacked over a number, two-state texts and lists of state names, each with shortened
 * texts for narrow fields. Make builds the float displays by Display name. Each parameterised
 * table gives a value, a character limit and the text expected, with cFull choosing the call that
 * has no limit. Round trips check that each full text reads back within its display's resolution,
 * and clone tests check that copies keep their own inner delegates and shortened texts.
 */
#include "QVR_CBinaryDisplayDelegate.h"
#include "QVR_CDecibelDisplayDelegateDecorator.h"
#include "QVR_CNumberDisplayDelegate.h"
#include "QVR_CPercentDisplayDelegateDecorator.h"
#include "QVR_CStateDisplayDelegate.h"
#include "QVR_CUnitDisplayDelegateDecorator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace
{
// The float displays the models build, by name.
enum class Display
{
    Number11, // 1 decimal, trailing blank
    Number20, // 2 decimals
    Number01, // no decimals, trailing blank
    Decibel,  // dB over Number11
    Percent,  // % over a number without decimals
    Unit      // Hz over Number11
};

// Labels for the test names; the array's order must follow the enumerators.
const char* Name(Display d)
{
    static const char* names[] = {"number(1,1)", "number(2,0)", "number(0,1)", "dB", "percent", "Hz"};
    return names[static_cast<int>(d)];
}

std::unique_ptr<QVR_IDisplayDelegate<float>> Make(Display d)
{
    // The decorators built from this local are returned after it is gone, so they rely on keeping
    // their own copy, as StackedDecoratorsCloneDeeply checks.
    const QVR_CNumberDisplayDelegate<float, 1, 1> oneDecimal;
    switch (d)
    {
    case Display::Number11:
        return std::make_unique<QVR_CNumberDisplayDelegate<float, 1, 1>>();
    case Display::Number20:
        return std::make_unique<QVR_CNumberDisplayDelegate<float, 2, 0>>();
    case Display::Number01:
        return std::make_unique<QVR_CNumberDisplayDelegate<float, 0, 1>>();
    case Display::Decibel:
        return std::make_unique<QVR_CDecibelDisplayDelegateDecorator<float>>(oneDecimal);
    case Display::Percent:
        // A number with no decimals and no blank, so the percent text reads "50%".
        return std::make_unique<QVR_CPercentDisplayDelegateDecorator<float>>(
            QVR_CNumberDisplayDelegate<float, 0, 0>());
    case Display::Unit:
        return std::make_unique<QVR_CUnitDisplayDelegateDecorator<float>>(oneDecimal, "Hz");
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

constexpr int32_t cFull = 0x7fffffff; // stands for "the full text" in the tables

// ---------------------------------------------------------------------------------------------------------
// Value to text

struct TextCase
{
    Display display;
    float value;
    // A character limit, or cFull to call the overload without one.
    int32_t maxChars;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const TextCase& c)
{
    os << Name(c.display) << "(" << c.value;
    if (c.maxChars != cFull)
        os << ", max " << c.maxChars;
    return os << ")";
}

class FloatDisplayText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(FloatDisplayText, WritesTheFullOrShortenedText)
{
    const TextCase& c = GetParam();
    const auto display = Make(c.display);
    // Starts with other text so that a call writing nothing would show.
    QVR_CString text("old text");
    const bool ok = c.maxChars == cFull ? display->ValueToString(c.value, &text)
                                        : display->ValueToString(c.value, c.maxChars, &text);
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(text.Get()), c.text);
}

// The table has halves going to the even digit: 0.25 gives 0.2, 12.5 gives 12 and 13.5 gives 14. A
// limit of 8 keeps the trailing blank while 5 drops it. Tighter limits cut decimals and then
// digits, so 123.45 in 4 gives 123 and 987.65 in 2 gives 98. A limit of 0 or below gives an empty
// text, yet the call still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Number, FloatDisplayText,
    ::testing::Values(
        TextCase{Display::Number11, 0.25f, cFull, "0.2 "},
        TextCase{Display::Number11, -6.0206f, cFull, "-6.0 "}, TextCase{Display::Number11, 5.0f, 8, "5.0 "},
        TextCase{Display::Number11, 5.0f, 5, "5.0"}, TextCase{Display::Number11, 123.45f, 4, "123"},
        TextCase{Display::Number11, 987.65f, 2, "98"}, TextCase{Display::Number11, 5.0f, 0, ""},
        TextCase{Display::Number11, 5.0f, -3, ""}, TextCase{Display::Number20, 0.5f, cFull, "0.50"},
        TextCase{Display::Number20, 3.14159f, 3, "3.1"}, TextCase{Display::Number20, 3.14159f, 9, "3.14"},
        TextCase{Display::Number01, 12.5f, cFull, "12 "}, TextCase{Display::Number01, 13.5f, cFull, "14 "}));

// A gain of 0.5 is 20 log10 0.5 = -6.02 dB, shown as -6.0. A gain of 0.995 is -0.044 dB and keeps
// its minus sign, while 0.9995, at -0.004 dB, shows as 0.0. Zero and negative gains show as -INF.
// Narrowing drops the blank before dB in 6, the unit in 5 and the decimal in 3; -INF dB needs 7
// and in 6 loses its unit.
INSTANTIATE_TEST_SUITE_P(Decibel, FloatDisplayText,
                         ::testing::Values(TextCase{Display::Decibel, 1.0f, cFull, "0.0 dB"},
                                           TextCase{Display::Decibel, 0.5f, cFull, "-6.0 dB"},
                                           TextCase{Display::Decibel, 0.9995f, cFull, "0.0 dB"},
                                           TextCase{Display::Decibel, 0.995f, cFull, "-0.0 dB"},
                                           TextCase{Display::Decibel, 0.0f, cFull, "-INF dB"},
                                           TextCase{Display::Decibel, -1.0f, cFull, "-INF dB"},
                                           TextCase{Display::Decibel, 0.5f, 8, "-6.0 dB"},
                                           TextCase{Display::Decibel, 0.5f, 6, "-6.0dB"},
                                           TextCase{Display::Decibel, 0.5f, 5, "-6.0"},
                                           TextCase{Display::Decibel, 0.5f, 3, "-6"},
                                           TextCase{Display::Decibel, 0.0f, 7, "-INF dB"},
                                           TextCase{Display::Decibel, 0.0f, 6, "-INF"}));

// In 2 the percent sign stays and the number gives way, leaving 5%. The Hz unit keeps its blank in
// 6, loses the blank in 5 and is dropped in 4.
INSTANTIATE_TEST_SUITE_P(Decorators, FloatDisplayText,
                         ::testing::Values(TextCase{Display::Percent, 0.5f, cFull, "50%"},
                                           TextCase{Display::Percent, 0.5f, 3, "50%"},
                                           TextCase{Display::Percent, 0.5f, 2, "5%"},
                                           TextCase{Display::Unit, 2.5f, cFull, "2.5 Hz"},
                                           TextCase{Display::Unit, 2.5f, 6, "2.5 Hz"},
                                           TextCase{Display::Unit, 2.5f, 5, "2.5Hz"},
                                           TextCase{Display::Unit, 2.5f, 4, "2.5"}));

// ---------------------------------------------------------------------------------------------------------
// Text to value

struct ParseCase
{
    Display display;
    const char* text;
    // The output expected after the call, whether or not the read succeeds.
    float value;
    bool ok;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c)
{
    return os << Name(c.display) << " reads \"" << c.text << "\"";
}

class FloatDisplayParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(FloatDisplayParse, ReadsTypedTexts)
{
    const ParseCase& c = GetParam();
    // A sentinel: every case expects the output to be written, on failure too.
    float value = -12345.0f;
    EXPECT_EQ(Make(c.display)->StringToValue(QVR_CString(c.text), &value), c.ok);
    EXPECT_NEAR(value, c.value, 1e-5f);
}

// A plain number ignores text after it, such as " ms". A failed read leaves 0, which the decibel
// display turns into a gain of 1, i.e. 0 dB. Decibel texts become gains by 10^(dB/20): -6 gives
// 0.501187 and 6 gives 1.99526, with or without a blank before dB. A unit may be left off, but a
// number must be there.
INSTANTIATE_TEST_SUITE_P(Cases, FloatDisplayParse,
                         ::testing::Values(ParseCase{Display::Number11, "12.5 ms", 12.5f, true},
                                           ParseCase{Display::Number11, "abc", 0.0f, false},
                                           ParseCase{Display::Decibel, "-6.0 dB", 0.501187f, true},
                                           ParseCase{Display::Decibel, "6", 1.99526f, true},
                                           ParseCase{Display::Decibel, "-6dB", 0.501187f, true},
                                           ParseCase{Display::Decibel, "abc dB", 1.0f, false},
                                           ParseCase{Display::Percent, "50%", 0.5f, true},
                                           ParseCase{Display::Percent, "5%", 0.05f, true},
                                           ParseCase{Display::Percent, "x%", 0.0f, false},
                                           ParseCase{Display::Unit, "2.5 Hz", 2.5f, true},
                                           ParseCase{Display::Unit, "2.5", 2.5f, true},
                                           ParseCase{Display::Unit, "Hz", 0.0f, false}));

TEST(FloatDisplay, FullTextsReadBackToTheValueShown)
{
    // Each display's own text, typed back, lands within the display's resolution of the value.
    struct
    {
        Display display;
        float tolerance;
    } const displays[] = {{Display::Number11, 0.05f},
                          {Display::Number20, 0.005f},
                          {Display::Number01, 0.5f},
                          {Display::Unit, 0.05f},
                          {Display::Percent, 0.005f}};
    // Each tolerance is half a step of the last digit shown: 0.05 for one decimal, 0.005 for two
    // and 0.5 for none. For percent it is also 0.005, because whole percents are steps of 0.01 in
    // the value.
    for (const auto& d : displays)
    {
        const auto display = Make(d.display);
        // Values include negatives and 9999.5, which the display without decimals rounds up to the
        // five-digit 10000, still within 0.5.
        for (float value : {-123.456f, -1.04f, 0.0f, 0.26f, 0.7f, 1.0f, 42.42f, 9999.5f})
        {
            QVR_CString text;
            ASSERT_TRUE(display->ValueToString(value, &text));
            float back = 0.0f;
            EXPECT_TRUE(display->StringToValue(text, &back)) << Name(d.display) << " " << text.Get();
            EXPECT_NEAR(back, value, d.tolerance) << Name(d.display) << " " << text.Get();
        }
    }

    // Decibels: the text holds 0.1 dB, i.e. about 0.6 % of the gain.
    const auto decibels = Make(Display::Decibel);
    // The gains span about -60 dB (0.001) to +24 dB (15.85).
    for (float gain : {0.001f, 0.25f, 0.5f, 0.7071f, 1.0f, 2.0f, 15.85f})
    {
        QVR_CString text;
        decibels->ValueToString(gain, &text);
        float back = 0.0f;
        EXPECT_TRUE(decibels->StringToValue(text, &back)) << text.Get();
        // A fixed step in dB is a fixed ratio of gain, so the check is on back / gain rather than
        // on the difference.
        EXPECT_NEAR(back / gain, 1.0f, 0.006f) << text.Get();
    }
}

TEST(FloatDisplay, StackedDecoratorsCloneDeeply)
{
    // Each level owns its own clone: the stack-built originals may go before the clone is used.
    std::unique_ptr<QVR_IDisplayDelegate<float>> clone;
    {
        // A number without the trailing blank, so the decibel text runs straight into the unit's
        // text: -6.0dB (out).
        const QVR_CNumberDisplayDelegate<float, 1, 0> number;
        const QVR_CDecibelDisplayDelegateDecorator<float> decibels(number);
        const QVR_CUnitDisplayDelegateDecorator<float> unit(decibels, " (out)");
        clone.reset(unit.Clone());
    }
    QVR_CString text;
    ASSERT_TRUE(clone->ValueToString(0.5f, &text));
    EXPECT_EQ(text, "-6.0dB (out)");
    float value = 0.0f;
    // The stacked text reads back through both suffixes to the gain of -6 dB.
    EXPECT_TRUE(clone->StringToValue(QVR_CString("-6.0dB (out)"), &value));
    EXPECT_NEAR(value, 0.501187f, 1e-5f);

    // Ownership moves to the base interface; the cast back shows the clone is still a float
    // delegate beneath it.
    std::unique_ptr<QVR_IDisplayDelegateBase> asBase(clone.release());
    EXPECT_NE(dynamic_cast<QVR_IDisplayDelegate<float>*>(asBase.get()), nullptr);
}

TEST(DoubleDisplay, WritesWithoutFloatRounding)
{
    const QVR_CNumberDisplayDelegate<double, 1, 1> display;
    QVR_CString text;
    display.ValueToString(0.05, &text); // 0.05 is held just above one half of 0.1
    EXPECT_EQ(text, "0.1 ");
    double value = 0.0;
    // Read as a double, "0.3" compares equal to the literal 0.3, which a pass through float would
    // not give.
    EXPECT_TRUE(display.StringToValue(QVR_CString("0.3"), &value));
    EXPECT_EQ(value, 0.3);
}

// ---------------------------------------------------------------------------------------------------------
// Two-state and state-name displays

class BinaryDisplay : public ::testing::Test
{
  protected:
    // One shortened pair, used for fields of 3 or more characters.
    BinaryDisplay() { mDisplay.AddShortenedStrings("Lin", "Sq", 3); }

    std::string Text(bool value, int32_t maxChars) const
    {
        QVR_CString text;
        EXPECT_TRUE(mDisplay.ValueToString(value, maxChars, &text));
        return text.Get();
    }

    // The full texts are 6 and 7 characters long.
    QVR_CBinaryDisplayDelegate<bool> mDisplay{"Linear", "Squared"};
};

TEST_F(BinaryDisplay, ShortensByTheLongerFullText)
{
    EXPECT_EQ(Text(false, 7), "Linear");
    EXPECT_EQ(Text(true, 7), "Squared");
    EXPECT_EQ(Text(false, 6), "Lin"); // Linear would fit, Squared not
    EXPECT_EQ(Text(true, 6), "Sq");
    EXPECT_EQ(Text(false, 2), "Lin"); // nothing fits: the smallest pair
    // A negative limit also takes the smallest pair.
    EXPECT_EQ(Text(true, -1), "Sq");

    const QVR_CBinaryDisplayDelegate<bool> unshortened("Linear", "Squared");
    QVR_CString text;
    // With no shortened pairs, the full text is written whatever the limit.
    unshortened.ValueToString(false, 2, &text);
    EXPECT_EQ(text, "Linear");
}

TEST_F(BinaryDisplay, PicksTheLargestPairThatFits)
{
    // Pairs now exist for sizes 4, 3 and 1.
    mDisplay.AddShortenedStrings("Line", "Squa", 4);
    mDisplay.AddShortenedStrings("L", "S", 1);
    // The clone keeps all three pairs.
    std::unique_ptr<QVR_IDisplayDelegate<bool>> clone(mDisplay.Clone());
    QVR_CString text;
    // 5 is below Squared's 7, and 4 is the largest pair size within 5.
    clone->ValueToString(true, 5, &text);
    EXPECT_EQ(text, "Squa");
    clone->ValueToString(true, 3, &text);
    EXPECT_EQ(text, "Sq");
    // 0 is under every pair's size, so the smallest pair, size 1, is used.
    clone->ValueToString(false, 0, &text);
    EXPECT_EQ(text, "L");
}

TEST_F(BinaryDisplay, ReadsOnlyTheFullTexts)
{
    bool value = false;
    EXPECT_TRUE(mDisplay.StringToValue(QVR_CString("Squared"), &value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(mDisplay.StringToValue(QVR_CString("Linear"), &value));
    EXPECT_FALSE(value);
    value = true;
    // A shortened text is not read back, and the failed read still sets the output to false.
    EXPECT_FALSE(mDisplay.StringToValue(QVR_CString("Sq"), &value));
    EXPECT_FALSE(value);
    // Matching is case-sensitive.
    EXPECT_FALSE(mDisplay.StringToValue(QVR_CString("squared"), &value));
}

struct StateTextCase
{
    int value;
    int32_t maxChars;
    bool ok;
    const char* text; // "unchanged" when the call must not touch the text
};

std::ostream& operator<<(std::ostream& os, const StateTextCase& c)
{
    return os << "state " << c.value << ", max " << c.maxChars;
}

class StateDisplay : public ::testing::TestWithParam<StateTextCase>
{
  protected:
    static QVR_CStateDisplayDelegate<int> Make()
    {
        // The lists end with nullptr. The display built from them is used after Make returns, when
        // these arrays are gone.
        const char* names[] = {"Room", "Hall", "Plate", nullptr};
        const char* shortened[] = {"Rm", "Hl", nullptr};
        // 0 is the value of the first name.
        QVR_CStateDisplayDelegate<int> display(names, 0);
        // Only Room and Hall have names of length 2.
        display.AddShortenedStrings(shortened, 2);
        return display;
    }
};

TEST_P(StateDisplay, ShortensPerNameAndFailsOutsideTheList)
{
    const StateTextCase& c = GetParam();
    const auto display = Make();
    QVR_CString text("unchanged");
    const bool ok = c.maxChars == cFull ? display.ValueToString(c.value, &text)
                                        : display.ValueToString(c.value, c.maxChars, &text);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(std::string(text.Get()), c.text);
}

// Room, Hall and Plate stand for 0 to 2, so 3, -1 and the smallest int32 fail without touching the
// text. The longest full name, Plate, has 5 letters, so a limit of 4 chooses the list of 2, and
// even Hall, which would fit, shows as Hl. Plate has no name in that list and no shorter list
// exists, so state 2 in a limit of 2 fails. A limit of 1 falls back to that smallest list, while
// -5 gives the full name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateDisplay,
    ::testing::Values(StateTextCase{1, cFull, true, "Hall"}, StateTextCase{3, cFull, false, "unchanged"},
                      StateTextCase{-1, cFull, false, "unchanged"}, StateTextCase{2, 6, true, "Plate"},
                      StateTextCase{1, 4, true, "Hl"}, StateTextCase{1, 5, true, "Hall"},
                      StateTextCase{2, 2, false, "unchanged"}, StateTextCase{1, -5, true, "Hall"},
                      StateTextCase{3, 4, false, "unchanged"}, StateTextCase{0, 1, true, "Rm"},
                      StateTextCase{-2147483647 - 1, 4, false, "unchanged"}));

TEST(StateDisplayShortening, ALongerListWithoutTheNameDefersToAShorterOneThatHasIt)
{
    const char* names[] = {"Room", "Hall", "Plate", nullptr};
    const char* three[] = {"Rm.", nullptr}; // names only the first state
    const char* two[] = {"Rm", "Hl", "Pl", nullptr};
    QVR_CStateDisplayDelegate<int> display(names, 0);
    display.AddShortenedStrings(three, 3);
    display.AddShortenedStrings(two, 2);

    QVR_CString text;
    // 3 is below Plate's 5, so the list of 3 is chosen, and it names state 0.
    EXPECT_TRUE(display.ValueToString(0, 3, &text));
    EXPECT_EQ(text, "Rm.");
    // State 1 is missing from the list of 3, so the list of 2 supplies it.
    EXPECT_TRUE(display.ValueToString(1, 3, &text));
    EXPECT_EQ(text, "Hl");
    EXPECT_TRUE(display.ValueToString(2, 1, &text)); // nothing fits: the smallest list
    EXPECT_EQ(text, "Pl");
}

TEST(StateDisplayParse, ReadsFullNamesFromTheFirstValue)
{
    const char* names[] = {"Off", "1/4", "1/8", nullptr};
    const char* shortened[] = {"-", nullptr};
    // Values start at 10, so the names stand for 10, 11 and 12.
    QVR_CStateDisplayDelegate<int> display(names, 10);
    display.AddShortenedStrings(shortened, 1);
    std::unique_ptr<QVR_IDisplayDelegate<int>> clone(display.Clone());

    int value = 0;
    EXPECT_TRUE(clone->StringToValue(QVR_CString("1/8"), &value));
    // 1/8 is the third name: 10 + 2.
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(clone->StringToValue(QVR_CString("-"), &value));
    // A shortened name is not read, and the failed read sets the first value, 10.
    EXPECT_EQ(value, 10);
    QVR_CString text;
    // The clone kept the starting value 10, so 11 is the second name.
    EXPECT_TRUE(clone->ValueToString(11, &text));
    EXPECT_EQ(text, "1/4");
}
} // namespace
