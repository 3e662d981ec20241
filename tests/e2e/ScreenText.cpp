// Texts on the screen; see ScreenText.h.
#include "ScreenText.h"

#include <GL/freeglut.h>

#include <algorithm>

// The window is drawn at 700 x 40, so any part of a text past those bounds is cut off and left out
// of the mask.
TextMask textMask(void* font, const std::string& text)
{
    // The static lambda runs on the first call only, so the GLUT window is created once per
    // process and every later call draws into the same window.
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
    // The projection flips y so that it grows downward from the top. The raster position (2, 30)
    // therefore puts the baseline 30 pixels below the top edge.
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
    // The read below must see the finished drawing, so all GL work is completed first.
    glFinish();
    std::vector<unsigned char> rgb(700 * 40 * 3);
    // A pack alignment of 1 keeps the rows of the read-back buffer tightly packed at 700 * 3
    // bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 700, 40, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int x0 = 700, x1 = -1, y0 = 40, y1 = -1;
    // glReadPixels returns rows from the bottom up, so a top-down y maps to row 39 - y. Only the
    // red channel is tested, against half brightness.
    const auto lit = [&](int x, int y) { return rgb[3 * std::size_t((39 - y) * 700 + x)] > 128; };
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 700; ++x)
            if (lit(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    TextMask mask;
    // If no pixel is lit, for example for an empty text, the mask keeps width 0 and an empty set.
    if (x1 < 0)
        return mask;
    mask.width = x1 - x0 + 1;
    mask.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            mask.set.push_back(lit(x, y));
    return mask;
}

bool showsText(const std::vector<unsigned long>& region, int width, const TextMask& text)
{
    // Precondition: width > 0. Any trailing partial row of the region is ignored.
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
    // Equal counts mean the region holds no white pixel outside the place that is compared below.
    if (whites != expected || text.width == 0)
        return false;
    // The text's first set pixel of its top row lines up with the region's first white one.
    int firstTop = 0;
    // The mask is trimmed to its extent, so its top row has at least one set pixel and this loop
    // stops within that row.
    while (!text.set[std::size_t(firstTop)])
        ++firstTop;
    int firstRow = 0;
    while (region[std::size_t(y0 * width + firstRow)] != 0xFFFFFF)
        ++firstRow;
    // Example: the first set pixel of the text's top row is at column 3 and the first white in row
    // y0 is at column 10, so left = 7.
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

bool startsWithText(const std::vector<unsigned long>& region, int width, const TextMask& text)
{
    const int height = int(region.size()) / width;
    const auto white = [&](int x, int y) { return region[std::size_t(y * width + x)] == 0xFFFFFF; };
    // If no pixel is white, left stays at width, and the check below fails for any text with a
    // nonzero width.
    int left = width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (white(x, y))
                left = std::min(left, x);
    if (text.width == 0 || left + text.width > width)
        return false;
    // The text's top row is the topmost white one within its columns.
    int top = height;
    // The outer loop ends once top is found. The break only leaves the inner loop.
    for (int y = 0; y < height && top == height; ++y)
        for (int x = left; x < left + text.width; ++x)
            if (white(x, y)) {
                top = y;
                break;
            }
    if (top + text.height > height)
        return false;
    // White pixels to the right of the text or outside its rows are not checked, so the region may
    // go on past the text.
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x)
            if (text.set[std::size_t(y * text.width + x)] != white(left + x, top + y))
                return false;
    return true;
}
