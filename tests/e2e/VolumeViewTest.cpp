// The 3D view in the real program: the ray-cast volume on black, turning it with the right
// button, the refinement that ends, and the wheel over a slice view.
#include "../../app/ControlPanel.h"
#include "../../tools/Phantom.h"
#include "NimbaraProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

const int W = 768 - PANEL_WIDTH; // the drawing area of the 768 x 768 window
const int SPINNER_TEXT_X = (PANEL_WIDTH - 80 - 2 * (19 + 2)) / 2 + 40;

void wait(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct Running {
    Running()
    {
        EXPECT_TRUE(writeDatFile(nimbara.workDir() + "/head.dat", 32, 32, 32, makePhantom(32)));
        nimbara.start({"-datafile", "head.dat"});
        window = nimbara.waitForWindow();
        EXPECT_NE(window, 0u);
        EXPECT_TRUE(nimbara.waitForOut("frames/second \r"));
        panel = nimbara.panel(window);
        wait(500);
    }
    // The 3D view's quadrant, less its frame.
    std::vector<unsigned long> volumeView() { return nimbara.region(window, W / 2 + 4, 2, W / 2 - 6, 300); }
    std::vector<unsigned long> topLabel() { return nimbara.region(window, 1, 1, 60, 40); }
    // Moves the pointer off the panel so that it shows no hover highlight.
    void leavePanel() { nimbara.xdotool("mousemove --window " + std::to_string(window) + " 50 500"); }
    std::vector<unsigned long> topSpinner()
    {
        return nimbara.region(panel, SPINNER_TEXT_X - 40, panelRowCentre(TopSliceSpinner) - 8, 80, 16);
    }
    NimbaraProcess nimbara;
    Window window = 0;
    Window panel = 0;
};

} // namespace

TEST(VolumeView, TheVolumeOnBlackTurnsAndSettles)
{
    Running run;
    const unsigned long black = 0x000000;
    EXPECT_EQ(run.nimbara.pixel(run.window, W - 5, 300), black);
    EXPECT_EQ(run.nimbara.pixel(run.window, W / 2 + 5, 5), black);
    EXPECT_NE(run.nimbara.pixel(run.window, 3 * W / 4, 152), black);
    const auto still = run.volumeView();

    // A right drag in the 3D view turns the volume.
    const int y = 152;
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) + " " +
                                    std::to_string(3 * W / 4) + " " + std::to_string(y) +
                                    " mousedown 3"));
    for (int step = 1; step <= 8; ++step)
        ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) + " " +
                                        std::to_string(3 * W / 4 + 5 * step) + " " +
                                        std::to_string(y)));
    ASSERT_TRUE(run.nimbara.xdotool("mouseup 3"));

    // The coarse passes and the final one follow on the next frames; then nothing changes.
    wait(2000);
    const auto settled = run.volumeView();
    EXPECT_NE(settled, still);
    wait(700);
    EXPECT_EQ(run.volumeView(), settled);

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(VolumeView, WheelOverTheTopViewStepsOneSlice)
{
    Running run;
    const auto half = run.topLabel();
    // One notch up over TOP: 0.5 + 1/31 for a depth of 32, shown as 0.53 and in the spinner
    // as 0.532.
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) +
                                    " 100 150 click 4"));
    wait(500);
    const auto stepped = run.topLabel();
    EXPECT_NE(stepped, half);
    run.leavePanel();
    wait(300);
    const auto spinnerStepped = run.topSpinner();

    // Typing 0.532 shows the same; one notch down returns to 0.50.
    ASSERT_TRUE(run.nimbara.click(run.panel, SPINNER_TEXT_X, panelRowCentre(TopSliceSpinner)));
    ASSERT_TRUE(run.nimbara.type("0.5"));
    ASSERT_TRUE(run.nimbara.key("Return"));
    run.leavePanel();
    wait(300);
    EXPECT_EQ(run.topLabel(), half);
    ASSERT_TRUE(run.nimbara.click(run.panel, SPINNER_TEXT_X, panelRowCentre(TopSliceSpinner)));
    ASSERT_TRUE(run.nimbara.type("0.532"));
    ASSERT_TRUE(run.nimbara.key("Return"));
    run.leavePanel();
    wait(300);
    EXPECT_EQ(run.topSpinner(), spinnerStepped);
    EXPECT_EQ(run.topLabel(), stepped);

    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) +
                                    " 100 150 click 5"));
    wait(500);
    EXPECT_EQ(run.topLabel(), half); // 0.532 - 1/31 shows as 0.50

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}
