// The pointer's readout in the real program: over a bright marker of a scan, the line at the
// bottom of TOP names the marker's file indices, position and value. The expected line is drawn
// here with the same bitmap fonts and compared pixel for pixel with the white text on screen.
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

} // namespace

TEST(Readout, TheLineOverAMarkerNamesItsIndicesPositionAndValue)
{
    // A 32 x 32 x 9 scan of -1000 with a marker of 3000 at (i, j, k) = (20, 9, 4), in the
    // middle slice; 1 mm apart, i towards the left, j towards the back, k towards the feet.
    std::vector<std::int16_t> values(32 * 32 * 9, -1000);
    values[20 + 32 * (9 + 32 * 4)] = 3000;
    ScanImage image;
    image.component = ScanComponent::Int16;
    image.size = {32, 32, 9};
    image.values = values.data();

    NimbaraProcess nimbara;
    ASSERT_TRUE(writeScanFile(nimbara.workDir() + "/marker.nii", image));
    nimbara.start({"-datafile", "marker.nii"});
    const Window window = nimbara.waitForWindow();
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(nimbara.waitForOut("frames/second \r"));
    const auto pointAt = [&](int x, int y) {
        return nimbara.xdotool("mousemove --window " + std::to_string(window) + " " +
                               std::to_string(x) + " " + std::to_string(y));
    };
    ASSERT_TRUE(pointAt(DRAWING_WIDTH * 3 / 4, 100)); // over the 3D view: no readout in TOP

    // The marker is the bright spot of TOP, the rest of the data black: point at its middle. (The
    // window's first row and column are off the screen.)
    const ViewRect top = viewRect(TopView, false, DRAWING_WIDTH, 768);
    const int width = int(top.right) - 1, height = int(top.bottom) - 1;
    // Grey data: the least of the three channels, so that the coloured slice lines count as dark.
    const auto grey = [](unsigned long colour) {
        return int(std::min({colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF}));
    };
    std::vector<unsigned long> view;
    int brightest = 0;
    ASSERT_TRUE(eventually([&] {
        view = nimbara.region(window, 1, 1, width, height);
        for (unsigned long colour : view)
            brightest = std::max(brightest, grey(colour));
        return brightest > 0xC0;
    }));
    long sx = 0, sy = 0, bright = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (grey(view[std::size_t(y * width + x)]) >= brightest - 0x20)
                sx += x, sy += y, ++bright;
    ASSERT_GT(bright, 0);
    ASSERT_TRUE(pointAt(int(1 + sx / bright), int(1 + sy / bright)));

    const std::string line =
        sampleLine({{20, 9, 4}, {20.0, 9.0, -4.0}, 3000.0, 0, 1.0f, SpecialValue::Finite});
    ASSERT_EQ(line, "[20 9 4]  (20.0, 9.0, -4.0) mm  3000  d 1.000");
    const TextMask large = textMask(GLUT_BITMAP_HELVETICA_12, line);
    const TextMask small = textMask(GLUT_BITMAP_HELVETICA_10, line);
    const auto readout = [&] {
        return nimbara.region(window, 1, height + 1 - TEXT_ROWS, width, TEXT_ROWS);
    };
    EXPECT_TRUE(eventually([&] {
        const std::vector<unsigned long> band = readout();
        return showsText(band, width, large) || showsText(band, width, small);
    })) << "the line \""
        << line << "\" is not shown at the bottom of TOP";

    // Over the 3D view the line goes.
    ASSERT_TRUE(pointAt(DRAWING_WIDTH * 3 / 4, 100));
    EXPECT_TRUE(eventually([&] {
        const std::vector<unsigned long> band = readout();
        return std::count(band.begin(), band.end(), 0xFFFFFFul) == 0;
    }));
}
