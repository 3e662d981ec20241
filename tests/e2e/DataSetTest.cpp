// The real program with a data set: its title, its slice views, and running on without the
// shader sources.
#include "../../app/ControlPanel.h"
#include "../../tools/Phantom.h"
#include "NimbaraProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

using ::testing::HasSubstr;

namespace {

const unsigned long BACKGROUND = 0xC8C8C8; // 200/255 grey

// Waits until the window's title is the wanted one.
bool waitForTitle(NimbaraProcess& nimbara, Window window, const std::string& title)
{
    for (int i = 0; i < 200; ++i) {
        if (nimbara.windowTitle(window) == title)
            return true;
        usleep(50000);
    }
    return false;
}

} // namespace

TEST(DataSet, SliceViewsAndTitleAfterOpening)
{
    NimbaraProcess nimbara;
    ASSERT_TRUE(writeDatFile(nimbara.workDir() + "/head.dat", 32, 32, 32, makePhantom(32)));
    nimbara.start({"-datafile", "head.dat"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(waitForTitle(nimbara, window, "Volume Visualisation - head.dat"));
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    usleep(200000);

    // The centres of TOP, SIDE and FRONT show the head's soft tissue: neither the background
    // nor the black outside the data.
    const int W = 768 - PANEL_WIDTH;
    const int centres[][2] = {{W / 4, 152}, {W / 4, 460}, {3 * W / 4, 460}};
    for (const auto& c : centres) {
        SCOPED_TRACE(::testing::Message() << "pixel " << c[0] << ", " << c[1]);
        const unsigned long pixel = nimbara.pixel(window, c[0], c[1]);
        EXPECT_NE(pixel, BACKGROUND);
        EXPECT_NE(pixel, 0u);
        EXPECT_EQ(pixel & 0xFF, (pixel >> 8) & 0xFF) << "grey through the default function";
    }
    // Yellow label text at the TOP view's top left.
    bool yellow = false;
    for (int y = 2; y < 30 && !yellow; ++y)
        for (int x = 2; x < 30 && !yellow; ++x)
            yellow = nimbara.pixel(window, x, y) == 0xFFFF00;
    EXPECT_TRUE(yellow);
    // The editor strip below the views: its plot area inside the background's margin.
    EXPECT_NE(nimbara.pixel(window, 300, 700), BACKGROUND);
    EXPECT_EQ(nimbara.pixel(window, 4, 700), BACKGROUND);

    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
    EXPECT_EQ(nimbara.err(), "");
}

TEST(DataSet, MissingShaderSourcesAreReportedAndTheProgramRuns)
{
    NimbaraProcess nimbara;
    nimbara.start({}, false);
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    EXPECT_THAT(nimbara.out(), HasSubstr("- DevIL initialized.\n\n"
                                         "Cannot load vertex.sh\n"
                                         "Cannot load fragment.sh\n."));
    ASSERT_TRUE(nimbara.pressKey(window, "Escape"));
    EXPECT_EQ(nimbara.waitForExit(), 0);
}
