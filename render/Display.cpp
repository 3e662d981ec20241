// display(): draws one frame of the main window and reports the frame rate.
#include "Display.h"

#include "../app/FrameTimer.h"

#include <GL/freeglut.h>

#include <iostream>

namespace {
const float BACKGROUND_GREY = 200.0f / 255.0f;
}

void display()
{
    static FrameTimer frameTimer; // started by the first frame

    glClearColor(BACKGROUND_GREY, BACKGROUND_GREY, BACKGROUND_GREY, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glutSwapBuffers();

    const double dt = frameTimer.elapsed();
    frameTimer.start();
    std::cout << frameRateLine(dt) << std::flush;
}
