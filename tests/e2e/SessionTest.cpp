// Sessions in the real program: the work saved with CTRL+S opens in a second start with
// "-session" to the same views, pixel for pixel.
#include "Viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int WINDOW_SIZE = 768;

// The drawing area (the four views and the editor strip) once it stops changing, with the pointer
// on the panel; empty when it does not settle. Without a window manager the window's first row
// and column lie off the screen.
std::vector<unsigned long> settledDrawingArea(NimbaraProcess& nimbara, Window window, Window panel)
{
    EXPECT_TRUE(nimbara.xdotool("mousemove --window " + std::to_string(panel) + " 120 5"));
    const auto area = [&] {
        return nimbara.region(window, 1, 1, DRAWING_WIDTH - 1, WINDOW_SIZE - 1);
    };
    std::vector<unsigned long> last = area();
    const bool settled = eventually([&] {
        waitMilliseconds(500);
        const std::vector<unsigned long> now = area();
        const bool same = now == last;
        last = now;
        return same;
    });
    return settled ? last : std::vector<unsigned long>();
}

} // namespace

TEST(Session, ASavedSessionReopensToTheSameViews)
{
    // The first program's working directory lives as long as it: to the end.
    Viewer run(32);
    std::vector<unsigned long> saved;
    std::string file;
    {
        const std::string win = std::to_string(run.window);
        // Two slices on, the volume turned, a point added to the function.
        ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + win + " 100 150 click 4 click 4"));
        ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + win + " 400 450 click 5"));
        ASSERT_TRUE(run.nimbara.drag(run.window, 3 * DRAWING_WIDTH / 4, 152,
                                     3 * DRAWING_WIDTH / 4 + 40, 170, 3));
        ASSERT_TRUE(run.nimbara.click(run.window, 200, 700));
        // Shading on: its pass, at the fine distance every opening casts, is the last one. (After
        // a drag the 3D view ends on a pass at the base distance.)
        ASSERT_TRUE(run.nimbara.pressKey(run.window, "s"));

        ASSERT_TRUE(run.nimbara.pressKey(run.window, "ctrl+s"));
        run.chooseInDialog("Save", "work", false);
        file = run.nimbara.workDir() + "/work.json";
        ASSERT_TRUE(run.nimbara.waitForOut("- File '" + file + "' saved!\n"));
        saved = settledDrawingArea(run.nimbara, run.window, run.panel);
        ASSERT_FALSE(saved.empty());
        ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
        EXPECT_EQ(run.nimbara.waitForExit(), 0);
    }

    // The data set lies beside the session file, named relative to it.
    NimbaraProcess second;
    second.start({"-session", file});
    const Window window = second.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(second.waitForOut("- File '" + file + "' loaded!\n"))
        << second.out() << second.err();
    const std::vector<unsigned long> reopened =
        settledDrawingArea(second, window, second.panel(window));
    EXPECT_TRUE(reopened == saved) << "the views differ";
    second.closeWindow(window);
    EXPECT_EQ(second.waitForExit(), 0);
}
