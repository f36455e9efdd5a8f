// The taper delegate's two directions, and display conditions evaluated and applied.
#include "EditorTestSupport.h"
#include "JEX_DisplayConditions.h"
#include "JEX_Taper_Delegate.h"
#include "JEX_XML.h"

using namespace JEXTest;

namespace
{
// Wraps the points in a taper_delegate element whose id is always "slider", inside a <v> parent.
// Then the delegate looks that id up among the parent's children. Passing another id tests the
// case where the lookup misses.
JEX_Taper_Delegate ReadTaper(const juce::String& points, const juce::String& attributes = {},
                             const char* id = "slider")
{
    // String concatenation splices the attributes straight into the start tag, so callers pass
    // complete attribute text such as type="log".
    const auto e = juce::parseXML("<v><taper_delegate id=\"slider\" " + attributes + ">" + points +
                                  "</taper_delegate></v>");
    JEX_Taper_Delegate taper;
    taper.readAttributes(e.get(), id);
    return taper;
}

// Builds one <taper input output/> child per pair, in the given order, so unsorted input reaches
// the delegate unsorted.
juce::String Points(const std::vector<std::pair<double, double>>& points)
{
    juce::String xml;
    for (const auto& [input, output] : points)
        xml << "<taper input=\"" << input << "\" output=\"" << output << "\"/>";
    return xml;
}

// One parameterised case: the points, the taper type, which direction is called, and the input
// with its expected output, compared within 1e-3.
struct TaperCase
{
    const char* name;
    std::vector<std::pair<double, double>> points;
    bool log;
    bool reverse;
    double in;
    double out;
    // Lets gtest print the case by its name instead of dumping its bytes.
    friend void PrintTo(const TaperCase& c, std::ostream* o) { *o << c.name; }
};

class TaperValues : public ::testing::TestWithParam<TaperCase>
{
};
} // namespace

TEST_P(TaperValues, InterpolateBetweenNeighbouringPoints)
{
    const TaperCase& c = GetParam();
    const JEX_Taper_Delegate taper = ReadTaper(Points(c.points), c.log ? "type=\"log\"" : "type=\"linear\"");
    // reverseTaperValue maps an output back to an input; taperValue maps an input to an output.
    const double result = c.reverse ? taper.reverseTaperValue(c.in) : taper.taperValue(c.in);
    EXPECT_NEAR(result, c.out, 1e-3);
}

// Each row checks the expected result by interpolating between the two points around the input.
// LinearMiddle: 5 lies halfway between (0,0) and (10,0.5), so the result is 0.25. LinearReverse:
// 0.75 lies halfway between outputs 0.5 and 1, so it maps back to 15. LogMiddle: 632.46 is the
// square root of 200×2000, which is halfway in log terms, so the result is 0.75. LogReverse gives
// back the square root of 20×200. Outside the range, results clamp to the end outputs. A single
// point passes the input through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Taper, TaperValues,
    ::testing::Values(TaperCase{"LinearMiddle", {{0, 0}, {10, 0.5}, {20, 1}}, false, false, 5, 0.25},
                      TaperCase{"LinearAboveRange", {{0, 0}, {10, 0.5}, {20, 1}}, false, false, 25, 1},
                      TaperCase{"LinearBelowRange", {{0, 0}, {10, 0.5}, {20, 1}}, false, false, -1, 0},
                      TaperCase{"LinearReverse", {{0, 0}, {10, 0.5}, {20, 1}}, false, true, 0.75, 15},
                      TaperCase{"LogMiddle", {{20, 0}, {200, 0.5}, {2000, 1}}, true, false, 632.46, 0.75},
                      TaperCase{"LogReverse", {{20, 0}, {200, 0.5}, {2000, 1}}, true, true, 0.25, 63.2456},
                      TaperCase{"UnsortedInput", {{10, 0.5}, {0, 0}}, false, false, 5, 0.25},
                      TaperCase{"FlatTop", {{0, 0}, {0.5, 1}, {1, 1}}, false, false, 0.75, 1},
                      TaperCase{"FirstEqualOutputWins", {{0, 0}, {0.5, 1}, {1, 1}}, false, true, 1, 0.5},
                      TaperCase{"SinglePoint", {{3, 0.2}}, false, false, 7, 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Taper, IsFoundByItsExactIDAndKeepsItsPointsWhenNotFound)
{
    // The lookup is case-sensitive: "Slider" does not match id="slider", so nothing is read and
    // the delegate stays invalid.
    const JEX_Taper_Delegate none = ReadTaper(Points({{0, 0}, {1, 1}}), {}, "Slider");
    EXPECT_FALSE(none.isValid());
    JEX_Taper_Delegate taper = ReadTaper(Points({{0, 0}, {1, 2}}));
    EXPECT_TRUE(taper.isValid());
    // The maximum output comes from the point (1,2).
    EXPECT_EQ(taper.getMaxOutput(), 2.0);
    const auto other = juce::parseXML("<v><taper_delegate id=\"meter\"/></v>");
    // This element has no "slider" child, so the earlier points stay and the delegate remains
    // valid.
    taper.readAttributes(other.get(), "slider");
    EXPECT_TRUE(taper.isValid());
}

TEST(Taper, ReadsItsPointsFromAFileWhenItNamesOne)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    ResourceTree tree;
    // The file's points and its log type replace the inline points once src names a readable file.
    // That is why the maximum input becomes 2000 rather than 1.
    tree.Write("tapers/t.xml", "<t type=\"log\">" + Points({{20, 0}, {2000, 1}}) + "</t>");
    const JEX_Taper_Delegate fromFile = ReadTaper(Points({{0, 0}, {1, 1}}), "src=\"tapers/t.xml\"");
    EXPECT_TRUE(fromFile.isLog());
    EXPECT_EQ(fromFile.getMaxInput(), 2000.0);
    // When the named file cannot be read, the inline points and the linear default are kept.
    const JEX_Taper_Delegate missing = ReadTaper(Points({{0, 0}, {1, 1}}), "src=\"nope.xml\"");
    EXPECT_FALSE(missing.isLog());
    EXPECT_EQ(missing.getMaxInput(), 1.0);
}

// However many delegates name one taper file, its points are checked once and read once; each delegate
// keeps them as its own when it adds one.
TEST(Taper, AFileNamedByManyDelegatesIsWalkedOnce)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    ResourceTree tree;
    tree.Write("t.xml", "<t>" + Points({{0, 0}, {5, 0.5}, {10, 1}}) + "</t>");
    // pointsRead is a process-wide counter, so the test measures the difference instead of the
    // absolute value.
    const juce::int64 before = JEX_Taper_Delegate::pointsRead();
    std::vector<JEX_Taper_Delegate> tapers;
    for (int i = 0; i < 100; ++i)
        tapers.push_back(ReadTaper(Points({{0, 0}, {1, 1}}), "src=\"t.xml\""));
    // The file has three points, counted once when checked and once when read: 3 × 2 = 6, whatever
    // the 100 delegates would otherwise add.
    EXPECT_EQ(JEX_Taper_Delegate::pointsRead() - before, 6);
    for (const JEX_Taper_Delegate& taper : tapers)
    {
        EXPECT_EQ(taper.getMaxInput(), 10.0);
        // 2.5 lies halfway between (0,0) and (5,0.5), which gives 0.25 for every copy.
        EXPECT_EQ(taper.taperValue(2.5), 0.25);
    }
    // The added point changes only tapers[0]. tapers[1] still interpolates between (5,0.5) and
    // (10,1), so 7.5 gives 0.75.
    tapers[0].addTaper(7.5, 0.5);
    EXPECT_EQ(tapers[0].taperValue(7.5), 0.5);
    EXPECT_EQ(tapers[1].taperValue(7.5), 0.75);
}

namespace
{
// One visibility case: show_if children parsed under a <view>, setValue calls applied in order,
// and the expected showState.
struct ConditionCase
{
    const char* name;
    const char* xml;                                                   // children of a view element
    // Each update passes an id, the value's text and the number. String conditions compare the
    // text; numeric ones compare the number.
    std::vector<std::tuple<const char*, const char*, double>> updates; // id, text, value
    bool shown;
};

class Conditions : public ::testing::TestWithParam<ConditionCase>
{
};
} // namespace

TEST_P(Conditions, DecideVisibility)
{
    const ConditionCase& c = GetParam();
    const auto e = juce::parseXML(juce::String("<view>") + c.xml + "</view>");
    JEX_DisplayConditions conditions;
    // readAttributes returns true only when it keeps at least one condition list, so each case
    // must parse to something.
    ASSERT_TRUE(conditions.readAttributes(e.get()));
    for (const auto& [id, text, value] : c.updates)
        conditions.setValue(id, text, value);
    // Any show_if makes the conditions drive visibility.
    EXPECT_TRUE(conditions.updatesShow());
    EXPECT_EQ(conditions.showState(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    DisplayConditions, Conditions,
    ::testing::Values(ConditionCase{"EqualBeforeAnyUpdate",
                                    "<show_if parameter=\"Mode\" operator=\"=\" value=\"2\"/>",
                                    {},
                                    true},
                      ConditionCase{"EqualAfterUpdate",
                                    "<show_if parameter=\"Mode\" operator=\"=\" value=\"2\"/>",
                                    {{"Mode", "1", 1.0}},
                                    false},
                      ConditionCase{"EqualMet",
                                    "<show_if parameter=\"Mode\" operator=\"=\" value=\"2\"/>",
                                    {{"Mode", "2", 2.0}},
                                    true},
                      ConditionCase{"LessOrEqualBelow",
                                    "<show_if parameter=\"X\" operator=\"&lt;=\" value=\"3\"/>",
                                    {{"X", "", 2.5}},
                                    true},
                      ConditionCase{"LessOrEqualEqualIsNotMet",
                                    "<show_if parameter=\"X\" operator=\"&lt;=\" value=\"3\"/>",
                                    {{"X", "", 3.0}},
                                    false},
                      ConditionCase{"LessOrEqualAbove",
                                    "<show_if parameter=\"X\" operator=\"&lt;=\" value=\"3\"/>",
                                    {{"X", "", 4.0}},
                                    false},
                      ConditionCase{"NotEqualStringCaseMatters",
                                    "<show_if parameter=\"S\" operator=\"!=\" string=\"Off\"/>",
                                    {{"S", "off", 0.0}},
                                    true},
                      ConditionCase{"NotEqualStringSame",
                                    "<show_if parameter=\"S\" operator=\"!=\" string=\"Off\"/>",
                                    {{"S", "Off", 0.0}},
                                    false},
                      ConditionCase{"EitherListShows",
                                    "<show_if parameter=\"A\" operator=\"=\" value=\"1\"/>"
                                    "<show_if parameter=\"B\" operator=\"=\" value=\"1\"/>",
                                    {{"A", "", 0.0}, {"B", "", 1.0}},
                                    true},
                      ConditionCase{"NestedNeedsBoth",
                                    "<show_if parameter=\"A\" operator=\"=\" value=\"1\">"
                                    "<show_if parameter=\"B\" operator=\"=\" value=\"1\"/></show_if>",
                                    {{"A", "", 1.0}, {"B", "", 0.0}},
                                    false},
                      ConditionCase{"EmptyStringEqual",
                                    "<show_if parameter=\"S\" operator=\"=\" string=\"\"/>",
                                    {{"S", "anything", 5.0}},
                                    true},
                      ConditionCase{"EmptyStringNotEqual",
                                    "<show_if parameter=\"S\" operator=\"!=\" string=\"\"/>",
                                    {{"S", "anything", 5.0}},
                                    false},
                      ConditionCase{"UnknownOperatorNeverMet",
                                    "<show_if parameter=\"S\" operator=\"~\" value=\"1\"/>",
                                    {{"S", "", 1.0}},
                                    false},
                      ConditionCase{"NotANumberCountsAsEqual",
                                    "<show_if parameter=\"X\" operator=\"=\" value=\"1\"/>",
                                    {{"X", "", std::nan("")}},
                                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayConditions, DropConditionsAndListsThatAreIncomplete)
{
    const auto e =
        juce::parseXML("<view><show_if operator=\"=\" value=\"1\"/><show_if parameter=\"A\" value=\"1\"/>"
                       "<show_if parameter=\"A\" operator=\"=\"/><Show_If parameter=\"A\" operator=\"=\" "
                       "value=\"1\"/></view>");
    JEX_DisplayConditions conditions;
    EXPECT_FALSE(conditions.readAttributes(e.get()));
    EXPECT_TRUE(conditions.empty());
}

// A nested list inside a layout is read each time the layout is: it is kept the first time only.
TEST(DisplayConditions, AListsOwnLayoutReadAgainAddsItsNestedListsOnce)
{
    // The outer layout_if holds a layout element. Inside it, each of the two attribute-less
    // wrappers carries one nested condition.
    const auto e =
        juce::parseXML("<view><layout_if parameter=\"Mode\" operator=\"=\" value=\"1\">"
                       "<layout_if><show_if parameter=\"A\" operator=\"=\" value=\"1\"/></layout_if>"
                       "<show_if><show_if parameter=\"B\" operator=\"=\" value=\"1\"/></show_if>"
                       "</layout_if></view>");
    JEX_DisplayConditions conditions;
    ASSERT_TRUE(conditions.readAttributes(e.get()));
    ASSERT_EQ(conditions.size(), 1u);
    // The layout element belongs to the first list, so reading it adds the two nested lists: 1 + 2
    // = 3.
    juce::XmlElement* layout = conditions[0]->layout.get();
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(conditions.readAttributes(layout));
    EXPECT_EQ(conditions.size(), 3u);
    for (int again = 1; again <= 3; ++again)
    {
        // Rereading the same element adds nothing and returns false, because it is recognised as
        // already read.
        EXPECT_FALSE(conditions.readAttributes(layout)) << again;
        EXPECT_EQ(conditions.size(), 3u) << again;
    }
    // Another element of the same text is another layout: its lists are read.
    const auto copy = std::make_unique<juce::XmlElement>(*layout);
    EXPECT_TRUE(conditions.readAttributes(copy.get()));
    // Reading the copy adds its two nested lists again: 3 + 2 = 5.
    EXPECT_EQ(conditions.size(), 5u);
}

TEST(DisplayConditions, ALayoutIsAppliedWhileItsListHoldsAndNothingIsUndone)
{
    juce::ScopedJuceInitialiser_GUI juceGui;
    TestControl control;
    control.setBounds(0, 0, 10, 10);
    const auto e = juce::parseXML("<view><layout_if parameter=\"Mode\" operator=\"=\" value=\"1\">"
                                  "<bounds x=\"50\" y=\"60\" width=\"5\" height=\"6\"/></layout_if></view>");
    JEX_DisplayConditions conditions;
    ASSERT_TRUE(conditions.readAttributes(e.get()));
    // A list made only of layout_if does not decide visibility, and showState reads false.
    EXPECT_FALSE(conditions.updatesShow());
    EXPECT_TRUE(conditions.updatesLayout());
    EXPECT_FALSE(conditions.showState());

    conditions.setValue("Mode", "0", 0.0);
    // With Mode at 0 the list fails, so updateLayout leaves the 0,0,10,10 bounds.
    conditions.updateLayout(&control);
    EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(0, 0, 10, 10));
    conditions.setValue("Mode", "1", 1.0);
    conditions.updateLayout(&control);
    // With Mode at 1 the layout's bounds element is applied to the control.
    EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(50, 60, 5, 6));
    conditions.setValue("Mode", "0", 0.0);
    conditions.updateLayout(&control);
    // When the list fails again, the earlier bounds are not restored.
    EXPECT_EQ(control.getBounds(), juce::Rectangle<int>(50, 60, 5, 6));
}
