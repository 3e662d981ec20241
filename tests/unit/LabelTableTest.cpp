// Label tables: the built-in colours tell neighbouring labels apart, and a table's text reads its
// labels or names the first line it cannot use.
#include "../../transfer/LabelTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LabelTable, BuiltInColoursAreOpaqueAndApartButTheBackgroundIsClear)
{
    // Label 0 is the background, so its built-in look is fully transparent while every other value
    // checked is opaque.
    EXPECT_EQ(builtInLook(0).a, 0.0f);
    // Runs v from 1 to 299 and compares each with v + 1, so looks up to 300 are checked.
    for (unsigned v = 1; v < 300; ++v) {
        const LabelLook a = builtInLook(v), b = builtInLook(v + 1);
        EXPECT_EQ(a.a, 1.0f);
        EXPECT_EQ(a.name, std::to_string(v));
        // Neighbours differ clearly in colour.
        const float d = std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
        // The threshold is on the summed channel differences, so neighbours differing by 0.1 in
        // each of red, green and blue (0.3) would pass.
        EXPECT_GT(d, 0.25f) << v;
    }
}

TEST(LabelTable, ReadsValuesColoursOpacitiesAndNames)
{
    // Covers a comment ending in CRLF, a blank line, quoted names, an unquoted two-word name
    // padded with spaces, and a line with no name.
    const std::string text = "# labels\r\n"
                             "\n"
                             "0 0 0 0 0 \"Clear Label\"\n"
                             "1 255 0 0 1 1 1 \"Left hippocampus\"\n"
                             "  65535 0 128 255 0.5 vessel tree  \n"
                             "7 10 20 30 1\n";
    LabelTable table;
    ASSERT_EQ(readLabelTable(text, table), "");
    // The comment and the blank line add no labels, so the four data lines give four looks.
    ASSERT_EQ(table.looks.size(), 4u);
    EXPECT_EQ(table.looks[0].name, "Clear Label");
    EXPECT_EQ(table.looks[1].name, "Left hippocampus");
    EXPECT_EQ(table.looks[1].r, 1.0f);
    EXPECT_EQ(table.looks[65535].name, "vessel tree");
    EXPECT_FLOAT_EQ(table.looks[65535].b, 1.0f);
    EXPECT_FLOAT_EQ(table.looks[65535].g, 128 / 255.0f);
    EXPECT_EQ(table.looks[65535].a, 0.5f);
    // A line without a name leaves the name empty rather than falling back to the built-in number.
    EXPECT_EQ(table.looks[7].name, "");
    // A label the table does not name keeps its built-in look.
    EXPECT_EQ(lookOf(table, 2).name, "2");
    EXPECT_EQ(lookOf(table, 1).name, "Left hippocampus");
}

TEST(LabelTable, TheFirstLineThatCannotBeUsedIsNamedAndTheTableKept)
{
    const struct {
        const char* text;
        const char* reason;
    } rows[] = {
        {"1 2 3\n", "line 1: a label needs a value, red, green, blue and an opacity"},
        {"# x\n65536 0 0 0 1 a\n", "line 2: the value \"65536\" is not a whole number 0..65535"},
        {"-1 0 0 0 1 a\n", "line 1: the value \"-1\" is not a whole number 0..65535"},
        {"1 0 256 0 1 a\n", "line 1: the colour \"256\" is not a whole number 0..255"},
        {"1 0 0 0 1.5 a\n", "line 1: the opacity \"1.5\" is not a number 0..1"},
        {"1 0 0 0 nan a\n", "line 1: the opacity \"nan\" is not a number 0..1"},
        {"1 0 0 0 1 a\n\n1 9 9 9 1 b\n", "line 3: the label 1 is given twice"},
        {"99999999999999999999 0 0 0 1 a\n",
         "line 1: the value \"99999999999999999999\" is not a whole number 0..65535"},
    };
    for (const auto& row : rows) {
        LabelTable table;
        // Label 5 is set before reading, so the test can see that a failed read leaves the table
        // as it was.
        table.looks[5] = {0.1f, 0.2f, 0.3f, 1.0f, "kept"};
        EXPECT_EQ(readLabelTable(row.text, table), row.reason);
        ASSERT_EQ(table.looks.size(), 1u);
        EXPECT_EQ(table.looks[5].name, "kept");
    }
}
