// The 3D view in the real program: the ray-cast volume on black, turning it with the right
// button, the refinement that ends, and the wheel over a slice view.
#include "Viewer.h"

#include <gtest/gtest.h>

TEST(VolumeView, TheVolumeOnBlackTurnsAndSettles)
{
    Viewer run(32);
    const auto still = run.settledVolumeView();
    ASSERT_FALSE(still.empty());
    const unsigned long black = 0x000000;
    EXPECT_EQ(run.nimbara.pixel(run.window, DRAWING_WIDTH - 5, 300), black);
    EXPECT_EQ(run.nimbara.pixel(run.window, DRAWING_WIDTH / 2 + 5, 5), black);
    EXPECT_NE(run.nimbara.pixel(run.window, 3 * DRAWING_WIDTH / 4, 152), black);

    // A right drag in the 3D view turns the volume.
    const int y = 152;
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) + " " +
                                    std::to_string(3 * DRAWING_WIDTH / 4) + " " +
                                    std::to_string(y) + " mousedown 3"));
    for (int step = 1; step <= 8; ++step)
        ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) + " " +
                                        std::to_string(3 * DRAWING_WIDTH / 4 + 5 * step) + " " +
                                        std::to_string(y)));
    ASSERT_TRUE(run.nimbara.xdotool("mouseup 3"));

    // The coarse passes and the final one follow on the next frames; then nothing changes.
    const auto settled = run.settledVolumeView();
    ASSERT_FALSE(settled.empty());
    EXPECT_NE(settled, still);

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(VolumeView, WheelOverTheTopViewStepsOneSlice)
{
    Viewer run(32);
    waitMilliseconds(300);
    const auto half = run.topLabel();
    // One notch up over TOP: 0.5 + 1/31 for a depth of 32, shown as 0.53 and in the spinner
    // as 0.532.
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) +
                                    " 100 150 click 4"));
    ASSERT_TRUE(eventually([&] { return run.topLabel() != half; }));
    waitMilliseconds(300);
    const auto stepped = run.topLabel();
    run.leavePanel();
    waitMilliseconds(300);
    const auto spinnerStepped = run.spinnerField(TopSliceSpinner);

    // Typing 0.532 shows the same; one notch down returns to 0.50.
    ASSERT_TRUE(run.nimbara.click(run.panel, SPINNER_TEXT_X, panelRowCentre(TopSliceSpinner)));
    ASSERT_TRUE(run.nimbara.type("0.5"));
    ASSERT_TRUE(run.nimbara.key("Return"));
    run.leavePanel();
    EXPECT_TRUE(eventually([&] { return run.topLabel() == half; }));
    ASSERT_TRUE(run.nimbara.click(run.panel, SPINNER_TEXT_X, panelRowCentre(TopSliceSpinner)));
    ASSERT_TRUE(run.nimbara.type("0.532"));
    ASSERT_TRUE(run.nimbara.key("Return"));
    run.leavePanel();
    EXPECT_TRUE(eventually([&] { return run.spinnerField(TopSliceSpinner) == spinnerStepped; }));
    EXPECT_TRUE(eventually([&] { return run.topLabel() == stepped; }));

    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) +
                                    " 100 150 click 5"));
    EXPECT_TRUE(eventually([&] { return run.topLabel() == half; })); // 0.532 - 1/31: 0.50

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}
