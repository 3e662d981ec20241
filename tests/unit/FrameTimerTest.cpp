// The frame timer counts in seconds; the frame-rate line's format and how often it is written.
#include "../../core/FrameTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

TEST(FrameTimer, CountsSecondsFromStart)
{
    FrameTimer timer;
    EXPECT_GE(timer.elapsed(), 0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const double slept = timer.elapsed();
    EXPECT_GE(slept, 0.030);
    EXPECT_LT(slept, 30.0); // seconds, not ticks
    timer.start();
    EXPECT_LT(timer.elapsed(), slept);
}

TEST(FrameTimer, FrameRateLine)
{
    struct Row {
        double dt;
        const char* line;
    };
    const Row rows[] = {
        {0.0, "- 000.00 frames/second \r"},           {-1.0, "- 000.00 frames/second \r"},
        {1.0 / 59.94, "- 059.94 frames/second \r"},   {0.5, "- 002.00 frames/second \r"},
        {1.0 / 1234.5, "- 1234.50 frames/second \r"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dt);
        EXPECT_EQ(frameRateLine(row.dt), row.line);
    }
}

TEST(FrameTimer, FrameRateLineEveryFrameOnATerminalElseOnceASecond)
{
    const double never = std::numeric_limits<double>::infinity();
    struct Row {
        double sinceLastLine;
        bool toTerminal;
        bool due;
    };
    const Row rows[] = {{0.0, true, true},   {0.01, true, true},   {never, false, true},
                        {0.0, false, false}, {0.01, false, false}, {0.999, false, false},
                        {1.0, false, true},  {2.5, false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << row.sinceLastLine << " s, terminal " << row.toTerminal);
        EXPECT_EQ(frameRateLineDue(row.sinceLastLine, row.toTerminal), row.due);
    }
}
