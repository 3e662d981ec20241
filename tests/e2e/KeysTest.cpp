// Keys, screenshots and the clipping plane in the real program.
#include "Viewer.h"

#include <IL/il.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

const int VIEWS_HEIGHT = 768 * 4 / 5; // the four-view area of the 768 x 768 window

bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// The PNG's pixels as 0xRRGGBB, top row first, and how many are not opaque; empty when it
// cannot be read.
std::vector<unsigned long> readPng(const std::string& path, int& width, int& height,
                                   int& translucent)
{
    static const bool started = [] {
        ilInit();
        ilEnable(IL_ORIGIN_SET);
        ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
        return true;
    }();
    (void)started;
    std::vector<unsigned long> pixels;
    ILuint image = 0;
    ilGenImages(1, &image);
    ilBindImage(image);
    translucent = 0;
    if (ilLoadImage(path.c_str()) && ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        width = ilGetInteger(IL_IMAGE_WIDTH);
        height = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILubyte* data = ilGetData();
        for (int i = 0; i < width * height; ++i) {
            pixels.push_back(data[4 * i] << 16 | data[4 * i + 1] << 8 | data[4 * i + 2]);
            translucent += data[4 * i + 3] != 255;
        }
    }
    ilDeleteImages(1, &image);
    return pixels;
}

// Pixels of two images of the same area (the PNG from row and column 1, as the window's first
// row and column are off the screen) that differ by more than one step in a channel.
int differing(const std::vector<unsigned long>& png, int width,
              const std::vector<unsigned long>& screen)
{
    int count = 0;
    for (int y = 1; y < VIEWS_HEIGHT; ++y)
        for (int x = 1; x < width; ++x) {
            const unsigned long a = png[std::size_t(y) * width + x];
            const unsigned long b = screen[std::size_t(y - 1) * (width - 1) + (x - 1)];
            for (int shift : {0, 8, 16})
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1) {
                    ++count;
                    break;
                }
        }
    return count;
}

bool hasColour(const std::vector<unsigned long>& pixels, unsigned long colour)
{
    for (unsigned long p : pixels)
        if (p == colour)
            return true;
    return false;
}

} // namespace

TEST(Keys, ScreenshotsOfTheFourViewsNumberedWithGapsFilled)
{
    Viewer run(32);
    ASSERT_FALSE(run.settledVolumeView().empty());
    const std::string dir = run.nimbara.workDir() + "/";
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "ctrl+g"));
    ASSERT_TRUE(run.nimbara.waitForOut("- Saving screenshot to 'Nimbara0000.png' ...\n"
                                       "- Screenshot saved.\n"));
    // G alone takes none; the button takes the next.
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "g"));
    ASSERT_TRUE(run.nimbara.click(run.panel, PANEL_CENTRE, panelRowCentre(ScreenshotButton)));
    ASSERT_TRUE(run.nimbara.waitForOut("'Nimbara0001.png' ...\n- Screenshot saved.\n"));
    EXPECT_FALSE(exists(dir + "Nimbara0002.png"));

    // The image is the four-view area as the window shows it, upright.
    int width = 0, height = 0, translucent = -1;
    const auto png = readPng(dir + "Nimbara0000.png", width, height, translucent);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(translucent, 0); // opaque, as the window shows it
    EXPECT_EQ(width, DRAWING_WIDTH);
    EXPECT_EQ(height, VIEWS_HEIGHT);
    const auto screen = run.nimbara.region(run.window, 1, 1, DRAWING_WIDTH - 1, VIEWS_HEIGHT - 1);
    EXPECT_EQ(differing(png, width, screen), 0);

    // A deleted screenshot's number is used again.
    std::remove((dir + "Nimbara0000.png").c_str());
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "ctrl+g"));
    EXPECT_TRUE(eventually([&] { return exists(dir + "Nimbara0000.png"); }));
    ASSERT_TRUE(run.nimbara.waitForOut("'Nimbara0000.png' ...\n- Screenshot saved.\n"));
    EXPECT_EQ(run.nimbara.err(), "");

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Keys, BlankEnlargesTheViewUnderThePointerAndRestoresIt)
{
    Viewer run(32);
    ASSERT_FALSE(run.settledVolumeView().empty());
    const auto fourViews = run.topLabel();
    ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + std::to_string(run.window) + " " +
                                    std::to_string(3 * DRAWING_WIDTH / 4) + " 150 key space"));
    // "3D VIEW" takes the place of "TOP": the 3D view fills the four-view area.
    EXPECT_TRUE(eventually([&] { return run.topLabel() != fourViews; }));
    const auto enlarged = run.topLabel();
    ASSERT_TRUE(run.nimbara.key("space"));
    EXPECT_TRUE(eventually([&] { return run.topLabel() == fourViews; }));
    EXPECT_NE(enlarged, fourViews);

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}

TEST(Keys, FourPicksInTheSliceViewsCutTheVolume)
{
    Viewer run(32);
    const auto whole = run.settledVolumeView();
    ASSERT_FALSE(whole.empty());
    const std::string id = std::to_string(run.window);
    const auto click = [&](int x, int y) {
        ASSERT_TRUE(run.nimbara.xdotool("mousemove --window " + id + " " + std::to_string(x) + " " +
                                        std::to_string(y) + " click 1"));
        waitMilliseconds(300);
    };
    const auto topView = [&] {
        return run.nimbara.region(run.window, 1, 1, DRAWING_WIDTH / 2 - 4, 300);
    };

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "a"));
    // A: its x and y in TOP (a yellow marker there and a yellow guide line in SIDE), its z in
    // SIDE (then a green marker in every view).
    const auto sideView = [&] {
        return run.nimbara.region(run.window, 1, VIEWS_HEIGHT / 2 + 40, DRAWING_WIDTH / 2 - 4, 200);
    };
    EXPECT_FALSE(hasColour(sideView(), 0xFFFF00));
    click(130, 150);
    EXPECT_TRUE(eventually([&] { return hasColour(sideView(), 0xFFFF00); }));
    click(130, 460);
    EXPECT_TRUE(eventually([&] { return hasColour(topView(), 0x00FF00); }));
    // B: right of A in TOP, its z in FRONT; the plane cuts the 3D view.
    click(200, 150);
    click(DRAWING_WIDTH / 2 + 140, 460);
    EXPECT_TRUE(eventually([&] { return run.volumeView() != whole; }, 20.0));

    // 'a' again gives the whole volume back.
    ASSERT_TRUE(run.nimbara.pressKey(run.window, "a"));
    EXPECT_TRUE(eventually([&] { return run.volumeView() == whole; }, 20.0));

    ASSERT_TRUE(run.nimbara.pressKey(run.window, "Escape"));
    EXPECT_EQ(run.nimbara.waitForExit(), 0);
}
