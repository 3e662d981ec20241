// The pointer's readout in the real program: over a bright marker of a scan, the line at the
// bottom of TOP names the marker's file indices, position and value, also after TOP was zoomed
// and panned. The expected line is drawn here with the same bitmap fonts and compared pixel for
// pixel with the white text on screen.
#include "../../tools/ScanWriter.h"
#include "../../view/Readout.h"
#include "Viewer.h"

#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

const int TEXT_ROWS = 20; // the readout line's band, from a view's bottom up

// Which pixels of a text drawn with a GLUT bitmap font are set, row by row from the top,
// trimmed to the text's extent; drawn in a small window of this process of its own.
struct TextMask {
    int width = 0, height = 0;
    std::vector<bool> set;
};
TextMask textMask(void* font, const std::string& text)
{
    static int window = [] {
        int argc = 1;
        char name[] = "readout-test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
        glutInitWindowSize(700, 40);
        glutInitWindowPosition(0, 900); // below the program's window
        return glutCreateWindow("readout-test");
    }();
    glutSetWindow(window);
    glViewport(0, 0, 700, 40);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, 700, 40, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    glRasterPos2f(2, 30);
    glutBitmapString(font, reinterpret_cast<const unsigned char*>(text.c_str()));
    glFinish();
    std::vector<unsigned char> rgb(700 * 40 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 700, 40, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int x0 = 700, x1 = -1, y0 = 40, y1 = -1;
    const auto lit = [&](int x, int y) { return rgb[3 * std::size_t((39 - y) * 700 + x)] > 128; };
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 700; ++x)
            if (lit(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    TextMask mask;
    if (x1 < 0)
        return mask;
    mask.width = x1 - x0 + 1;
    mask.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            mask.set.push_back(lit(x, y));
    return mask;
}

// Whether the white pixels of a screen region are exactly the text's, at some place.
bool showsText(const std::vector<unsigned long>& region, int width, const TextMask& text)
{
    const int height = int(region.size()) / width;
    int x0 = width, y0 = height, whites = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (region[std::size_t(y * width + x)] == 0xFFFFFF) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                ++whites;
            }
    int expected = 0;
    for (bool b : text.set)
        expected += b;
    if (whites != expected || text.width == 0)
        return false;
    // The text's first set pixel of its top row lines up with the region's first white one.
    int firstTop = 0;
    while (!text.set[std::size_t(firstTop)])
        ++firstTop;
    int firstRow = 0;
    while (region[std::size_t(y0 * width + firstRow)] != 0xFFFFFF)
        ++firstRow;
    const int left = firstRow - firstTop;
    if (left < 0 || left + text.width > width || y0 + text.height > height)
        return false;
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            if (text.set[std::size_t(y * text.width + x)] !=
                (region[std::size_t((y0 + y) * width + left + x)] == 0xFFFFFF))
                return false;
    return true;
}

// A 32 x 32 x 9 scan of -1000 with a marker of 3000 at (i, j, k) = (20, 9, 4), in the middle
// slice; 1 mm apart, i towards the left, j towards the back, k towards the feet.
bool writeMarkerScan(const std::string& path)
{
    std::vector<std::int16_t> values(32 * 32 * 9, -1000);
    values[20 + 32 * (9 + 32 * 4)] = 3000;
    ScanImage image;
    image.component = ScanComponent::Int16;
    image.size = {32, 32, 9};
    image.values = values.data();
    return writeScanFile(path, image);
}

// Starts the program on the marker scan, written into its working directory; its window once
// it draws frames, 0 when it does not.
Window startOnMarkerScan(NimbaraProcess& nimbara)
{
    if (!writeMarkerScan(nimbara.workDir() + "/marker.nii"))
        return 0;
    nimbara.start({"-datafile", "marker.nii"});
    const Window window = nimbara.waitForWindow();
    return window != 0 && nimbara.waitForOut("frames/second \r") ? window : 0;
}

bool movePointer(NimbaraProcess& nimbara, Window window, int x, int y)
{
    return nimbara.xdotool("mousemove --window " + std::to_string(window) + " " +
                           std::to_string(x) + " " + std::to_string(y));
}

// The bright spot of TOP (the rest of the data black): its middle and its pixels, window
// pixels. (The window's first row and column are off the screen.)
struct Spot {
    int x = 0, y = 0;
    long pixels = 0;
};
Spot brightSpot(NimbaraProcess& nimbara, Window window)
{
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    const int width = int(top.right) - 1, height = int(top.bottom) - 1 - TEXT_ROWS;
    // Grey data: the least of the three channels, so that the coloured slice lines count as dark.
    const auto grey = [](unsigned long colour) {
        return int(std::min({colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF}));
    };
    const std::vector<unsigned long> view = nimbara.region(window, 1, 1, width, height);
    int brightest = 0;
    for (unsigned long colour : view)
        brightest = std::max(brightest, grey(colour));
    Spot spot;
    if (brightest <= 0xC0)
        return spot;
    long sx = 0, sy = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (grey(view[std::size_t(y * width + x)]) >= brightest - 0x20)
                sx += x, sy += y, ++spot.pixels;
    spot.x = int(1 + sx / spot.pixels);
    spot.y = int(1 + sy / spot.pixels);
    return spot;
}

const char* const MARKER_LINE = "[20 9 4]  (20.0, 9.0, -4.0) mm  3000  d 1.000";

// Whether the readout line at the bottom of TOP names the marker.
bool namesMarker(NimbaraProcess& nimbara, Window window)
{
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    const int width = int(top.right) - 1, height = int(top.bottom) - 1;
    static const TextMask large = textMask(GLUT_BITMAP_HELVETICA_12, MARKER_LINE);
    static const TextMask small = textMask(GLUT_BITMAP_HELVETICA_10, MARKER_LINE);
    const std::vector<unsigned long> band =
        nimbara.region(window, 1, height + 1 - TEXT_ROWS, width, TEXT_ROWS);
    return showsText(band, width, large) || showsText(band, width, small);
}

} // namespace

TEST(Readout, TheLineOverAMarkerNamesItsIndicesPositionAndValue)
{
    NimbaraProcess nimbara;
    const Window window = startOnMarkerScan(nimbara);
    ASSERT_NE(window, 0u);
    const auto pointAt = [&](int x, int y) { return movePointer(nimbara, window, x, y); };
    ASSERT_TRUE(pointAt(DRAWING_WIDTH * 3 / 4, 100)); // over the 3D view: no readout in TOP

    // The marker is the bright spot of TOP: point at its middle.
    Spot spot;
    ASSERT_TRUE(eventually([&] { return (spot = brightSpot(nimbara, window)).pixels > 0; }));
    ASSERT_TRUE(pointAt(spot.x, spot.y));

    ASSERT_EQ(sampleLine({{20, 9, 4}, {20.0, 9.0, -4.0}, 3000.0, 0, 1.0f, SpecialValue::Finite}),
              MARKER_LINE);
    EXPECT_TRUE(eventually([&] { return namesMarker(nimbara, window); }))
        << "the line \"" << MARKER_LINE << "\" is not shown at the bottom of TOP";

    // Over the 3D view the line goes.
    ASSERT_TRUE(pointAt(DRAWING_WIDTH * 3 / 4, 100));
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    EXPECT_TRUE(eventually([&] {
        const std::vector<unsigned long> band =
            nimbara.region(window, 1, int(top.bottom) - TEXT_ROWS, int(top.right) - 1, TEXT_ROWS);
        return std::count(band.begin(), band.end(), 0xFFFFFFul) == 0;
    }));
}

TEST(Readout, ZoomAndPanInTopKeepTheLineOnTheMarkerAndRResetsThem)
{
    NimbaraProcess nimbara;
    const Window window = startOnMarkerScan(nimbara);
    ASSERT_NE(window, 0u);
    const auto pointAt = [&](int x, int y) { return movePointer(nimbara, window, x, y); };
    // Voxels ('i'): the marker a square of its voxel's pixels, about 8 x 8 at first.
    ASSERT_TRUE(pointAt(100, 100));
    ASSERT_TRUE(nimbara.key("i"));
    Spot fitted;
    ASSERT_TRUE(eventually([&] { return (fitted = brightSpot(nimbara, window)).pixels > 40; }));

    // Two CTRL + wheel notches up over the marker: it grows about the pointer, 1.25 times each
    // way per notch, and the readout still names it.
    ASSERT_TRUE(pointAt(fitted.x, fitted.y));
    ASSERT_TRUE(nimbara.xdotool("keydown ctrl click 4 click 4 keyup ctrl"));
    Spot zoomed;
    EXPECT_TRUE(eventually([&] {
        zoomed = brightSpot(nimbara, window);
        return zoomed.pixels > fitted.pixels * 2;
    })) << "the marker took "
        << fitted.pixels << " pixels, zoomed " << zoomed.pixels;
    EXPECT_LE(std::abs(zoomed.x - fitted.x), 3);
    EXPECT_LE(std::abs(zoomed.y - fitted.y), 3);
    EXPECT_TRUE(eventually([&] { return namesMarker(nimbara, window); }));

    // A middle drag moves it with the pointer; pointed at there, the line names it.
    ASSERT_TRUE(nimbara.drag(window, fitted.x, fitted.y, fitted.x + 40, fitted.y + 30, 2));
    Spot panned;
    EXPECT_TRUE(eventually([&] {
        panned = brightSpot(nimbara, window);
        return std::abs(panned.x - (zoomed.x + 40)) <= 2 &&
               std::abs(panned.y - (zoomed.y + 30)) <= 2;
    })) << "the marker is at "
        << panned.x << ", " << panned.y;
    EXPECT_NEAR(panned.pixels, zoomed.pixels, zoomed.pixels / 8);
    ASSERT_TRUE(pointAt(panned.x, panned.y));
    EXPECT_TRUE(eventually([&] { return namesMarker(nimbara, window); }));

    // 'r' over TOP shows it fitted again.
    ASSERT_TRUE(nimbara.key("r"));
    Spot reset;
    EXPECT_TRUE(eventually([&] {
        reset = brightSpot(nimbara, window);
        return std::abs(reset.pixels - fitted.pixels) <= 2 && reset.x == fitted.x &&
               reset.y == fitted.y;
    })) << "the marker is at "
        << reset.x << ", " << reset.y << ", " << reset.pixels << " pixels";
}
