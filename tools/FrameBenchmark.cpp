// Frame-rate benchmark: the program's start-up in a window, then frames timed one by one.
#include "FrameBenchmark.h"

#include "../app/ControlPanel.h"
#include "../app/StartUp.h"
#include "../render/Display.h"
#include "../render/GpuResources.h"
#include "../render/ViewLayout.h"
#include "../transfer/TransferFunktion.h"
#include "../volume/OpenDataSet.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

const double SECONDS = 3.0;  // measured per kind of frame
const int WARM_UP = 20;      // frames not counted

// Median frames per second of frame(), each ended with glFinish.
template <typename F> double medianRate(F frame)
{
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < WARM_UP; ++i)
        frame();
    glFinish();
    std::vector<double> times;
    const auto end = Clock::now() + std::chrono::duration<double>(SECONDS);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        frame();
        glFinish();
        glutMainLoopEvent();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return 1.0 / times[times.size() / 2];
}

} // namespace

void benchmarkFrames(const std::string& datPath)
{
    int argc = 1;
    char name[] = "nimbara-bench";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitWindowSize(768, 768);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    mainWindow = glutCreateWindow("Volume Visualisation");
    glutDisplayFunc([] {});
    createControlPanel();
    glutMainLoopEvent();
    if (glewInit() != GLEW_OK) {
        std::fprintf(stderr, "GLEW cannot be initialised\n");
        return;
    }

    // The program's own set-up, its console output discarded.
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    setUpGpuResources();
    transferFunction = new TransferFunktion();
    reshape(768, 768);
    openDataFile(datPath);
    const double idle = medianRate([] { display(); });
    std::cout.rdbuf(out);

    const double bare = medianRate([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glutSwapBuffers();
    });
    std::printf("idle frame, 256^3 volume, 768 x 768 window, median: %.1f frames/second\n", idle);
    std::printf("clear and swap only, median: %.1f frames/second\n", bare);
}
