/*
 * Checks the string type through Google Test: construction from null and long text, copying and
 * assignment through the host interface, byte-wise comparison, clearing, erase and substring
 * clamping, fixed-notation number appending, leading-number parsing, and independence from a
 * comma-decimal process locale. Each parameterised suite pairs a case struct with a stream
 * operator, so a failing case prints a readable name. The locale fixture restores both the C and
 * the C++ global locale in TearDown, so tests that run later in the same process do not see a
 * comma decimal mark.
 */
#include "QVR_CString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <ostream>
#include <string>

namespace
{
// ---------------------------------------------------------------------------------------------------------
// Construction, reading and editing

TEST(String, NullPointerGivesEmptyTextAndMaxLengthIsFixed)
{
    // The cast selects the const char* constructor. The checks then require a non-null buffer that
    // holds empty text, not a null pointer, and require Get and CString to return the same
    // pointer.
    const QVR_CString empty(static_cast<const char*>(nullptr));
    EXPECT_EQ(empty.Length(), 0u);
    ASSERT_NE(empty.Get(), nullptr);
    EXPECT_EQ(empty.Get()[0], '\0');
    EXPECT_EQ(empty.Get(), empty.CString());

    const QVR_CString longText(std::string(5000, 'x').c_str());
    // The maximum is the same fixed value for the empty string and the 5000-character one, so it
    // does not depend on content or on allocation.
    EXPECT_EQ(empty.MaxLength(), 4294967294u);
    EXPECT_EQ(longText.MaxLength(), 4294967294u);
    EXPECT_EQ(longText.Length(), 5000u);
}

TEST(String, CopiesOwnTheirTextAndTakeItThroughTheInterface)
{
    QVR_CString a("abc");
    QVR_CString b(a);
    // Writing through the copy must leave the source untouched, which shows that the copy has its
    // own buffer.
    b[0] = 'x';
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(b, "xbc");

    // Assignment through the host interface copies the other object's C string.
    QVR_IString& asInterface = b;
    // The cast selects the interface's assignment from another interface object rather than the
    // concrete copy assignment.
    asInterface = static_cast<const QVR_IString&>(a);
    EXPECT_EQ(b, "abc");
    asInterface = "host text";
    EXPECT_EQ(b, "host text");
    // Set receives a pointer into the string's own buffer, so source and destination overlap; the
    // content must still survive unchanged.
    asInterface.Set(asInterface.Get()); // taking its own text leaves it unchanged
    EXPECT_EQ(b, "host text");

    const QVR_CString fromInterface(asInterface);
    EXPECT_EQ(fromInterface, "host text");

    // Self-append reads from the same buffer it grows, and "abc" must come out as the full
    // "abcabc".
    a += a;
    EXPECT_EQ(a, "abcabc");
}

TEST(String, ComparisonIsByteForByte)
{
    const QVR_CString abc("abc");
    EXPECT_TRUE(abc == QVR_CString("abc"));
    EXPECT_FALSE(abc == QVR_CString("abcd"));
    // A difference only in letter case counts as unequal, so no case folding takes place.
    EXPECT_FALSE(abc == QVR_CString("ABC"));
    EXPECT_TRUE(abc != QVR_CString("abcd"));
    EXPECT_FALSE(abc != QVR_CString("abc"));
    EXPECT_TRUE(abc == "abc");
    // A default-constructed string compares equal to the empty literal.
    EXPECT_TRUE(QVR_CString() == "");
}

TEST(String, ClearKeepsNothingOfTheOldText)
{
    // After Clear, Append must start at position zero, so none of the 300 old characters appear
    // before the appended one.
    QVR_CString s(std::string(300, 'y').c_str());
    s.Clear();
    EXPECT_EQ(s.Length(), 0u);
    s.Append("x");
    EXPECT_EQ(s, "x");
}

struct EditCase
{
    uint32_t pos;
    uint32_t n;
    const char* erased;    // abcdef after Erase(pos, n)
    const char* substring; // SubString(pos, n) of abcdef
};

// Prints only the (pos, n) pair, so gtest names a failing case by its arguments.
std::ostream& operator<<(std::ostream& os, const EditCase& c)
{
    return os << "(" << c.pos << ", " << c.n << ")";
}

class StringEdit : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(StringEdit, EraseAndSubStringCutTheCountToWhatRemains)
{
    const EditCase& c = GetParam();
    QVR_CString s("abcdef");
    // out starts non-empty to show that SubString replaces the destination's text instead of
    // appending to it.
    QVR_CString out("previous");
    s.SubString(c.pos, c.n, &out);
    EXPECT_EQ(out, c.substring);
    // SubString must leave the source unchanged, and Erase is only called after this check.
    EXPECT_EQ(s, "abcdef");
    EXPECT_EQ(s.Erase(c.pos, c.n), c.erased);
}

// Worked cases on "abcdef": pos 2 with n 5 has only 4 characters left after pos, so n is cut to 4,
// giving "ab" and "cdef". pos 6 equals the length, so nothing is erased and the substring is
// empty. n 0 changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, StringEdit,
                         ::testing::Values(EditCase{2, 2, "abef", "cd"}, EditCase{2, 5, "ab", "cdef"},
                                           EditCase{4, 10, "abcd", "ef"}, EditCase{6, 3, "abcdef", ""},
                                           EditCase{0, 0, "abcdef", ""}, EditCase{2, 3, "abf", "cde"},
                                           EditCase{4, 100, "abcd", "ef"}, EditCase{6, 1, "abcdef", ""}));

// ---------------------------------------------------------------------------------------------------------
// Number texts

struct NumberCase
{
    double value;
    int32_t precision;
    const char* text;
};

std::ostream& operator<<(std::ostream& os, const NumberCase& c)
{
    return os << c.text;
}

class StringAppendNumber : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(StringAppendNumber, WritesFixedNotationCorrectlyRounded)
{
    const NumberCase& c = GetParam();
    QVR_CString s;
    s.AppendNumber(c.value, c.precision);
    EXPECT_EQ(std::string(s.Get()), c.text);
}

constexpr double cInf = std::numeric_limits<double>::infinity();
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();

// The cases show rounding of the stored binary value. 0.25 is exact and half-way, and it gives
// "0.2"; 2.5 gives "2" and 3.5 gives "4". 0.35 is stored slightly below 0.35, so it gives "0.3".
// The sign is kept for -0.04 and -0.0. Precision -1 gives six decimals. 1e21 is written out in
// full without an exponent, and 0.1 at 20 places exposes its binary value. Infinities keep their
// sign, while NaN of either sign is "nan".
INSTANTIATE_TEST_SUITE_P(Cases, StringAppendNumber,
                         ::testing::Values(NumberCase{0.25, 1, "0.2"}, NumberCase{0.35, 1, "0.3"},
                                           NumberCase{2.5, 0, "2"}, NumberCase{3.5, 0, "4"},
                                           NumberCase{-0.04, 1, "-0.0"}, NumberCase{-0.0, 2, "-0.00"},
                                           NumberCase{234.5678, 2, "234.57"}, NumberCase{1, 3, "1.000"},
                                           NumberCase{1, -1, "1.000000"}, NumberCase{1234567.0, 0, "1234567"},
                                           NumberCase{1e21, 0, "1000000000000000000000"},
                                           NumberCase{0.1, 20, "0.10000000000000000555"},
                                           NumberCase{cInf, 2, "inf"}, NumberCase{-cInf, 2, "-inf"},
                                           NumberCase{cNaN, 2, "nan"}, NumberCase{-cNaN, 2, "nan"}));

TEST(String, AppendNumberAddsToTheTextItHolds)
{
    QVR_CString s("12");
    // AppendNumber adds after the existing text rather than replacing it.
    s.AppendNumber(0.5, 2);
    EXPECT_EQ(s, "120.50");
}

struct ParseCase
{
    const char* text;
    double value;
    bool ok;
};

std::ostream& operator<<(std::ostream& os, const ParseCase& c)
{
    return os << "\"" << c.text << "\"";
}

class StringToDouble : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(StringToDouble, ReadsTheLeadingNumberOrFailsWithZero)
{
    const ParseCase& c = GetParam();
    // value starts at a non-zero sentinel, so the failing cases show that a failed parse writes 0
    // rather than leaving the old value.
    double value = 12345.0;
    EXPECT_EQ(QVR_CString(c.text).ToDouble(&value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
}

// Parsing skips leading whitespace, reads the longest numeric prefix and ignores the rest. For
// example, "12.5 ms" gives 12.5, and "1,5" stops at the comma and gives 1. Text without digits, a
// lone sign or point, infinity, NaN and an out-of-range exponent such as 1e999 all fail with 0.
INSTANTIATE_TEST_SUITE_P(Cases, StringToDouble,
                         ::testing::Values(ParseCase{"  -3e2 dB", -300.0, true},
                                           ParseCase{"12.5 ms", 12.5, true}, ParseCase{"40%", 40.0, true},
                                           ParseCase{"1,5", 1.0, true}, ParseCase{"\t\n+.5", 0.5, true},
                                           ParseCase{"7.", 7.0, true}, ParseCase{"2E-1", 0.2, true},
                                           ParseCase{"0.1", 0.1, true}, ParseCase{"", 0.0, false},
                                           ParseCase{" \t ", 0.0, false}, ParseCase{"dB", 0.0, false},
                                           ParseCase{"abc", 0.0, false}, ParseCase{".", 0.0, false},
                                           ParseCase{"+-1", 0.0, false}, ParseCase{"-", 0.0, false},
                                           ParseCase{"-.5e1x", -5.0, true}, ParseCase{"inf", 0.0, false},
                                           ParseCase{"-nan", 0.0, false}, ParseCase{"1e999", 0.0, false}));

// Switches the whole process (C and C++ locales) to a locale whose decimal mark is a comma, and back.
class CommaLocale : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // setlocale with nullptr only queries the locale. The name is copied into a std::string
        // because a later setlocale call may overwrite the returned text.
        mOldC = std::setlocale(LC_ALL, nullptr);
        // Several names are tried because the names of installed locales differ between systems.
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8", "it_IT.UTF-8"})
        {
            if (std::setlocale(LC_ALL, name) != nullptr)
            {
                // std::locale::global returns the previous C++ global locale, which is kept for
                // TearDown.
                mOldCpp = std::locale::global(std::locale(name));
                mSwitched = true;
                break;
            }
        }
        // Skips rather than fails when the machine has none of the listed locales.
        if (!mSwitched)
            GTEST_SKIP() << "no comma-decimal locale is installed";
        // Confirms that the switch really changed the C library's decimal mark.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }

    void TearDown() override
    {
        // Restores only when SetUp switched: the C++ global locale first, then the C locale by its
        // saved name.
        if (mSwitched)
        {
            std::locale::global(mOldCpp);
            std::setlocale(LC_ALL, mOldC.c_str());
        }
    }

  private:
    std::string mOldC;
    std::locale mOldCpp;
    bool mSwitched = false;
};

TEST_F(CommaLocale, NumberTextsKeepTheDecimalPointAndNoGrouping)
{
    QVR_CString s;
    // Under the comma locale, number text still uses '.' and has no thousands separators.
    s.AppendNumber(-1234567.25, 2);
    EXPECT_EQ(s, "-1234567.25");

    double value = 0.0;
    EXPECT_TRUE(QVR_CString("1234.5").ToDouble(&value));
    EXPECT_EQ(value, 1234.5);
    // "1,5" still stops at the comma and yields 1, so parsing ignores the locale's decimal mark.
    EXPECT_TRUE(QVR_CString("1,5").ToDouble(&value));
    EXPECT_EQ(value, 1.0);
}
} // namespace
