// The 3D view in the real program: the ray-cast volume on black, turning it with the right
// button, the refinement that ends, the wheel over a slice view, the shading's switches, and
// the enlarged view's sharpness in a large window.
#include "../../tools/Phantom.h"
#include "Viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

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

TEST(VolumeView, TheShadingCheckboxAndTheKeyLightTheVolume)
{
    Viewer run(32);
    const auto unlit = run.settledVolumeView();
    ASSERT_FALSE(unlit.empty());

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "s"));
    const auto lit = run.settledVolumeView();
    ASSERT_FALSE(lit.empty());
    EXPECT_NE(lit, unlit);
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "s"));
    EXPECT_EQ(run.settledVolumeView(), unlit);

    // The checkbox, centred in its row, switches it as the key does, and shows the key's switch.
    const auto unticked = run.panelRows(ShadingCheckbox, 1);
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(ShadingCheckbox)));
    run.leavePanel();
    EXPECT_EQ(run.settledVolumeView(), lit);
    EXPECT_NE(run.panelRows(ShadingCheckbox, 1), unticked);
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "s"));
    EXPECT_EQ(run.settledVolumeView(), unlit);
    EXPECT_TRUE(eventually([&] { return run.panelRows(ShadingCheckbox, 1) == unticked; }));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

namespace {

// The screen's width and height, as xdotool reports them; 0 when it cannot tell.
std::pair<int, int> screenSize()
{
    int width = 0, height = 0;
    if (FILE* out = popen("xdotool getdisplaygeometry", "r")) {
        if (std::fscanf(out, "%d %d", &width, &height) != 2)
            width = height = 0;
        pclose(out);
    }
    return {width, height};
}

// Pixels of the first edge along a row from black to the volume: from the first pixel brighter
// than a tenth of the volume's typical brightness (the median of its pixels; the rays' jitter
// makes them vary) to the first as bright as four fifths of it; -1 when the row is black.
int edgeWidth(const std::vector<unsigned long>& row)
{
    std::vector<int> brightness, shown;
    for (unsigned long c : row) {
        brightness.push_back(int(std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF})));
        if (brightness.back() > 8)
            shown.push_back(brightness.back());
    }
    if (shown.empty())
        return -1;
    std::nth_element(shown.begin(), shown.begin() + shown.size() / 2, shown.end());
    const int typical = shown[shown.size() / 2];
    int start = -1;
    for (std::size_t x = 0; x < brightness.size(); ++x) {
        if (start < 0 && brightness[x] * 10 > typical)
            start = int(x);
        if (brightness[x] * 5 >= typical * 4)
            return int(x) - start;
    }
    return -1;
}

} // namespace

TEST(VolumeView, EnlargedInAWindowWiderThanTheOldTargetItStaysSharp)
{
    const int WIDTH = 1280, HEIGHT = 1024;
    const auto screen = screenSize();
    if (screen.first < WIDTH || screen.second < HEIGHT)
        GTEST_SKIP() << "needs a screen of " << WIDTH << " x " << HEIGHT;
    // A cube of the densest samples: opaque under the start's table, its samples so fine that
    // its outline is as sharp as the rays that cast it.
    const int n = 256;
    NimbaraProcess nimbara;
    ASSERT_TRUE(writeDatFile(nimbara.workDir() + "/cube.dat", n, n, n,
                             std::vector<std::uint16_t>(std::size_t(n) * n * n, 4095)));
    nimbara.start({"-datafile", "cube.dat"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    ASSERT_TRUE(nimbara.xdotool("windowsize " + std::to_string(window) + " " +
                                std::to_string(WIDTH) + " " + std::to_string(HEIGHT)));
    const int drawing = WIDTH - PANEL_WIDTH, views = HEIGHT * 4 / 5;
    ASSERT_TRUE(eventually([&] { return nimbara.geometry(window).width == WIDTH; }));

    // The middle row of the 3D view's quadrant, then of the enlarged view, each once settled.
    const auto settledRow = [&](int x, int y, int width) {
        std::vector<unsigned long> last;
        eventually([&] {
            waitMilliseconds(500);
            const auto now = nimbara.region(window, x, y, width, 1);
            const bool same = now == last;
            last = now;
            return same;
        });
        return last;
    };
    const int quadrant = edgeWidth(settledRow(drawing / 2 + 4, views / 4, drawing / 2 - 6));
    ASSERT_TRUE(nimbara.xdotool("mousemove --window " + std::to_string(window) + " " +
                                std::to_string(3 * drawing / 4) + " 100 key space"));
    const int enlarged = edgeWidth(settledRow(2, views / 2, drawing - 4));
    ASSERT_GE(quadrant, 0);
    ASSERT_GE(enlarged, 0);
    EXPECT_LE(enlarged, quadrant + 1);

    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
}
