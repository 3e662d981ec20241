// Typed spinner texts: every text ends within the spinner's limits.
#include "../../app/ControlPanel.h"

#include <gtest/gtest.h>

TEST(SpinnerText, AnyTextEndsWithinTheLimits)
{
    struct IntRow {
        const char* text;
        int value; // "Sample Rate": 10..1000
    };
    // Each row pairs a typed text with the value it must end as: "1e10" and "1e400" clamp to 1000,
    // while "-1e10" and "5" clamp to 10. Text with no number ("abc", "nan", "") gives the lower
    // limit 10. "999.6" is truncated to 999, and "300abc" keeps its leading 300.
    const IntRow ints[] = {{"1e10", 1000},  {"-1e10", 10},  {"abc", 10},    {"5", 10},
                           {"1000", 1000},  {"999.6", 999}, {"250", 250},   {"nan", 10},
                           {"1e400", 1000}, {"", 10},       {"300abc", 300}};
    for (const IntRow& row : ints) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(typedSpinnerValue(row.text, 10, 1000), row.value);
    }
    struct FloatRow {
        const char* text;
        float value; // a slice position: 0..1
    };
    // The float form clamps the same way: 2 becomes the upper limit 1, and "x" with no number
    // becomes the lower limit 0.
    const FloatRow floats[] = {{"0.25", 0.25f}, {"2", 1.0f}, {"-1e30", 0.0f}, {"x", 0.0f}};
    for (const FloatRow& row : floats) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(typedSpinnerValue(row.text, 0.0f, 1.0f), row.value);
    }
}
