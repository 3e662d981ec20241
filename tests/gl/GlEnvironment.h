#pragma once
// GL tests share one hidden GLUT main window (768 x 768, with the control panel's sub-window)
// on the X display, set up as the program sets it up (shader program, GPU objects, transfer
// function), and draw into an off-screen target to probe pixels. The GPU resources live in the
// main window's context: every test starts with the main window current and leaves it so.
#include <GL/glew.h>

#include <gtest/gtest.h>

#include <string>

// What the program's GPU set-up wrote on standard output.
extern std::string gpuSetUpOutput;

// An RGBA8 framebuffer object, bound for drawing and reading while it lives. It touches no
// texture unit.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height);
    ~OffscreenTarget();

private:
    GLuint m_framebuffer = 0;
    GLuint m_colour = 0;
};

// Reads the colour at (x, y) of the bound read framebuffer, RGBA in 0..1.
struct Rgba {
    float r, g, b, a;
};
Rgba readRgba(int x, int y);

// Back to the state the tests start in after a data set was opened: no data set nor its
// histogram, the views fitted to a cube.
void closeDataSet();

// The fixture of every GL test that changes the program's state: each test starts with the
// test window laid out, and afterwards every state is back at its start values, as the
// program's start-up leaves them.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Compares the pixel at (x, y) of the bound read framebuffer with an RGBA colour in 0..1.
::testing::AssertionResult probeRgba(int x, int y, const float (&want)[4],
                                     float tolerance = 3.0f / 255.0f);
