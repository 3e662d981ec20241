// Frame-rate and ray-casting benchmark: the program's start-up in a window, then frames and
// passes timed one by one.
#include "FrameBenchmark.h"

#include "../app/Application.h"
#include "../app/ControlPanel.h"
#include "../app/MainWindow.h"
#include "../app/OpenDataSet.h"
#include "../app/OverlayActions.h"
#include "../app/PointerHandlers.h"
#include "../app/Screenshot.h"
#include "../core/AppState.h"
#include "../render/Display.h"
#include "../render/EditorStrip.h"
#include "../render/EmptySpaceTexture.h"
#include "../render/GpuResources.h"
#include "../render/LookupTexture.h"
#include "../render/RayCastPass.h"
#include "../render/Reshape.h"
#include "../render/ShaderProgram.h"
#include "../render/VolumeTexture.h"
#include "../transfer/TransferFunktion.h"
#include "../view/EmptySpace.h"
#include "../view/Pointer.h"
#include "../view/RayCast.h"
#include "../view/Slab.h"
#include "../view/SlicePlanes.h"
#include "../view/ViewLayout.h"
#include "../view/ViewState.h"
#include "../view/WindowLevel.h"
#include "../volume/Volume.h"
#include "Phantom.h"
#include "ScanWriter.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const double SECONDS = 3.0; // measured per kind of frame
const int WARM_UP = 20;     // frames not counted
const int PASS_RUNS = 9;
const int FILE_RUNS = 31; // files written wait for the disk, which others share: more runs

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Median frames per second of frame(), each ended with glFinish. Window events are handled
// between frames, as the main loop does; they may leave the panel's context current.
template <typename F> double medianRate(F frame)
{
    for (int i = 0; i < WARM_UP; ++i)
        frame();
    glFinish();
    std::vector<double> times;
    const auto end = Clock::now() + std::chrono::duration<double>(SECONDS);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        frame();
        glFinish();
        times.push_back(secondsSince(start));
        glutMainLoopEvent();
        glutSetWindow(mainWindow);
    }
    std::sort(times.begin(), times.end());
    return 1.0 / times[times.size() / 2];
}

// Seconds of one ray-cast pass for a request, ended with glFinish.
double passSeconds(float refinement)
{
    requestRender(app.viewer.rayCast, refinement);
    glFinish();
    const auto start = Clock::now();
    runRayCastPass(app.viewer);
    glFinish();
    return secondsSince(start);
}

// The median seconds of each measurement, taken in turns, so that every one meets the same load
// of the machine (which others share). Each returns the seconds it timed.
template <std::size_t N>
std::array<double, N> mediansInTurns(const std::array<std::function<double()>, N>& measurements)
{
    std::array<std::vector<double>, N> times;
    for (int i = 0; i < PASS_RUNS; ++i)
        for (std::size_t m = 0; m < N; ++m)
            times[m].push_back(measurements[m]());
    std::array<double, N> medians;
    for (std::size_t m = 0; m < N; ++m) {
        std::sort(times[m].begin(), times[m].end());
        medians[m] = times[m][PASS_RUNS / 2];
    }
    return medians;
}

// Peak resident memory of this process, kB (VmHWM); resetPeakMemory() starts it afresh.
long peakMemory()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Seconds of one call, ended with glFinish.
template <typename F> double secondsOf(F f)
{
    glFinish();
    const auto start = Clock::now();
    f();
    glFinish();
    return secondsSince(start);
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median seconds of a call, each ended with glFinish.
template <typename F> double medianSeconds(F f, int runs = PASS_RUNS)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(secondsOf(f));
    return median(times);
}

struct ContrastSteps {
    double drag, undo, redo; // median seconds
};

// A drag of the density window in TOP as the pointer handler makes it, one motion a step: the
// mapping of the function, its table and the table's upload; then undo and redo of the whole
// drag, each with its table and upload. Leaves the default function.
ContrastSteps benchmarkContrastSteps()
{
    const ViewRect top =
        viewRect(TopView, false, app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    TransferFunktion& tf = *app.transfer;
    app.viewer.contrast.follow(tf);
    const DensityWindow start = app.viewer.contrast.window;
    tf.beginEdit();
    int motion = 0;
    ContrastSteps steps;
    steps.drag = medianSeconds(
        [&] {
            ++motion;
            app.viewer.contrast.apply(
                tf, draggedWindow(start, -float(motion % 97), float(motion % 53),
                                  top.right - top.left, top.bottom - top.top,
                                  windowDragSpan(*app.volume), tf.getMaxDichte()));
            updateLookupTable(tf);
        },
        FILE_RUNS);
    tf.endEdit();
    std::vector<double> undos, redos;
    for (int i = 0; i < FILE_RUNS; ++i) {
        undos.push_back(secondsOf([&] {
            tf.undo();
            updateLookupTable(tf);
        }));
        redos.push_back(secondsOf([&] {
            tf.redo();
            updateLookupTable(tf);
        }));
    }
    steps.undo = median(undos);
    steps.redo = median(redos);
    tf.resetPunkte();
    updateLookupTable(tf);
    return steps;
}

// Median seconds of runs of f, each in the same scratch folder as working directory; the folder
// is removed after.
template <typename F> double medianInScratchFolder(int runs, F f)
{
    char vcFolder[] = "/tmp/nimbara-bench-XXXXXX";
    if (!mkdtemp(vcFolder))
        return 0.0;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(vcFolder);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        glFinish();
        const auto start = Clock::now();
        f();
        times.push_back(secondsSince(start));
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(vcFolder);
    std::sort(times.begin(), times.end());
    return times[std::size_t(runs) / 2];
}

// Median seconds of a screenshot of the window, each to a new file.
double medianScreenshot()
{
    startDevIL(); // a failure is reported; the screenshots then fail as in the program
    return medianInScratchFolder(FILE_RUNS, [] { takeScreenshot(); });
}

// Median seconds of saving the transfer function as ".tff", each over the file of the run
// before (the first creates it).
double medianTffSave()
{
    return medianInScratchFolder(FILE_RUNS, [] { app.transfer->save("curve.tff"); });
}

// f with the console's output discarded.
template <typename F> void quietly(F f)
{
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    f();
    std::cout.rdbuf(out);
}

void setMode(int mode)
{
    app.viewer.rayCast.projectionMode = mode;
    applyRayCastSettings(app.viewer.rayCast);
}

// The reference of the programs' specialisation: the shader pair built without a mode's
// define, run as one program for every mode, the mode uniforms choosing what each fragment
// does, as the pair ran before each mode had a program of its own.
ProgramSet onePrograms()
{
    char* vertex = readTextFile((shaderFolder + "vertex.sh").c_str());
    char* fragment = readTextFile((shaderFolder + "fragment.sh").c_str());
    const GLuint program = buildProgram(vertex ? vertex : "", fragment ? fragment : "", "", false);
    delete[] vertex;
    delete[] fragment;
    return singleProgramSet(program);
}

const int FIXED_SIZE = 1024; // pixels a side of the fixed target the reference casts into

// The reference of the 3D view's pass: a target of its own, 1024 x 1024, that every pass cast
// into whatever the view's size, before the view was cast at its own size.
struct FixedTarget {
    RayCastTargets targets = createRayCastTargets(FIXED_SIZE, FIXED_SIZE);
    ~FixedTarget() { deleteRayCastTargets(targets); }
};

// Seconds of one fine pass (counter 9) of a program set, made as runRayCastPass makes it but
// into the fixed target; the program set drawing uses and its back-face target come back.
double fixedPassSeconds(const FixedTarget& fixed, const ProgramSet& programs)
{
    activateProgramSet(programs);
    glActiveTexture(GL_TEXTURE0 + BACKFACE_UNIT);
    glBindTexture(GL_TEXTURE_2D, fixed.targets.backFaceTexture);
    const double seconds = secondsOf([&] {
        requestRender(app.viewer.rayCast, REFINE_ONCE);
        const float step = startRayCastPass(app.viewer.rayCast, app.viewer.rayCast.samplesPerUnit);
        setUniform(SampleRateUniform, step);
        updatePassLookupTable(*app.transfer, step * float(REFERENCE_SAMPLES_PER_UNIT));
        castVolume(app.viewer, fixed.targets, {FIXED_SIZE, FIXED_SIZE});
        finishRayCastPass(app.viewer.rayCast);
    });
    glBindTexture(GL_TEXTURE_2D, gpu.rayCastTargets.backFaceTexture);
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    activateProgramSet(shaderPrograms);
    return seconds;
}

// Seconds of one pass of the program set drawing uses, for a request.
double setPassSeconds(const ProgramSet& programs, float refinement)
{
    activateProgramSet(programs);
    const double seconds = passSeconds(refinement);
    activateProgramSet(shaderPrograms);
    return seconds;
}

void setShading(bool on)
{
    app.viewer.rayCast.shading = on;
    applyRayCastSettings(app.viewer.rayCast);
}

// Fine (counter 9) and coarse (counter -50) passes in both modes, each cast at the 3D view's
// size, against the fine pass of the same programs in the fixed target, the one program's (in
// that target too) and the fine pass with every sample taken (NO_ACCELERATION).
void benchmarkPasses(const FixedTarget& fixed, const ProgramSet& one)
{
    const ProgramSet everySample = buildProgramSet("#define NO_ACCELERATION\n", false);
    if (everySample.programs[AdditiveProgram] == 0 || one.programs[0] == 0) {
        std::fprintf(stderr, "the reference shaders do not build\n");
        return;
    }
    const char* names[2] = {"additive", "maximum intensity"};
    for (int mode = 0; mode < 2; ++mode) {
        setMode(mode);
        ImageSize image, coarseImage;
        const std::array<double, 5> t = mediansInTurns<5>({
            [&] {
                const double seconds = passSeconds(REFINE_ONCE);
                image = app.viewer.rayCast.image;
                return seconds;
            },
            [&] {
                const double seconds = passSeconds(REFINE_WHILE_MOVING);
                coarseImage = app.viewer.rayCast.image;
                return seconds;
            },
            [&] { return fixedPassSeconds(fixed, shaderPrograms); },
            [&] { return fixedPassSeconds(fixed, one); },
            [&] { return setPassSeconds(everySample, REFINE_ONCE); },
        });
        const double fine = t[0], coarse = t[1], fixedFine = t[2], oneFine = t[3], fineFloor = t[4];
        std::printf("%s: fine pass %.1f ms (%d x %d rays), fixed-target pass %.1f ms (%d x %d), "
                    "fine / fixed target %.3f\n",
                    names[mode], fine * 1e3, image.width, image.height, fixedFine * 1e3, FIXED_SIZE,
                    FIXED_SIZE, fine / fixedFine);
        std::printf("%s: coarse pass %.2f ms (%d x %d rays), coarse / fixed-target fine %.4f\n",
                    names[mode], coarse * 1e3, coarseImage.width, coarseImage.height,
                    coarse / fixedFine);
        std::printf("%s: fixed target, one program %.1f ms, specialised / one program %.2f; "
                    "every sample %.1f ms, fine / every sample %.2f\n",
                    names[mode], oneFine * 1e3, fixedFine / oneFine, fineFloor * 1e3,
                    fine / fineFloor);
    }
    setMode(0);
    deleteProgramSet(everySample);
}

} // namespace

void benchmarkShading(const std::string& dataSet)
{
    setMode(0);
    // The plain way of lighting: central differences of six samples at every lit sample.
    const ProgramSet central = buildProgramSet("#define CENTRAL_DIFFERENCES\n", false);
    const std::array<double, 3> t = mediansInTurns<3>({
        [] {
            setShading(false);
            return passSeconds(REFINE_ONCE);
        },
        [] {
            setShading(true);
            return passSeconds(REFINE_ONCE);
        },
        [&] {
            setShading(true);
            return setPassSeconds(central, REFINE_ONCE);
        },
    });
    deleteProgramSet(central);
    // Peak resident memory of passes of each, after the programs have run once.
    setShading(false);
    resetPeakMemory();
    passSeconds(REFINE_ONCE);
    const long memoryUnlit = peakMemory();
    setShading(true);
    resetPeakMemory();
    passSeconds(REFINE_ONCE);
    const long memoryShaded = peakMemory();
    setShading(false);
    const double sampleKb =
        2.0 * app.volume->getWidth() * app.volume->getHeight() * app.volume->getDepth() / 1024.0;
    std::printf("%s: shaded fine additive pass %.1f ms, unshaded %.1f ms, shaded / unshaded "
                "%.2f; lit by central differences %.1f ms, / unshaded %.2f\n",
                dataSet.c_str(), t[1] * 1e3, t[0] * 1e3, t[1] / t[0], t[2] * 1e3, t[2] / t[0]);
    std::printf("%s: peak resident memory of a pass, shaded %ld kB, unshaded %ld kB: (shaded - "
                "unshaded) / samples = %.3f\n",
                dataSet.c_str(), memoryShaded, memoryUnlit,
                (memoryShaded - memoryUnlit) / sampleKb);
}

namespace {

// The main window resized to width x height, as the window system reports it; false when it
// does not get there.
bool resizeMainWindow(int width, int height)
{
    glutSetWindow(mainWindow);
    glutReshapeWindow(width, height);
    for (int i = 0; i < 200; ++i) {
        glutMainLoopEvent();
        glutSetWindow(mainWindow);
        if (glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height) {
            reshapeMainWindow(width, height);
            return true;
        }
        usleep(10000);
    }
    std::fprintf(stderr, "the window does not take %d x %d\n", width, height);
    return false;
}

// The fine additive pass of the 3D view enlarged in a large window, against the fixed target's.
void benchmarkEnlarged(const FixedTarget& fixed, int width, int height)
{
    if (!resizeMainWindow(width, height))
        return;
    app.viewer.views.maximisedView = VolumeView;
    setMode(0);
    ImageSize image;
    const std::array<double, 2> t = mediansInTurns<2>({
        [&] {
            const double seconds = passSeconds(REFINE_ONCE);
            image = app.viewer.rayCast.image;
            return seconds;
        },
        [&] { return fixedPassSeconds(fixed, shaderPrograms); },
    });
    std::printf("additive, 3D view enlarged in a %d x %d window: fine pass %.1f ms (%d x %d "
                "rays), fixed-target pass %.1f ms, fine / fixed target %.3f\n",
                width, height, t[0] * 1e3, image.width, image.height, t[1] * 1e3, t[0] / t[1]);
    app.viewer.views.maximisedView = NoView;
    resizeMainWindow(768, 768);
}

} // namespace

namespace {

// The frames of the program's display with the data set just opened: idle, with the editor
// strip, the clipping plane, the pointer, a screenshot, a save and contrast steps. Prints them
// with the opening's figures.
void benchmarkDisplay(double loadSeconds, double opening, long memoryWithout, long memoryAfter,
                      const ProgramSet& one)
{
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    const int W = app.volume->getWidth(), H = app.volume->getHeight(), D = app.volume->getDepth();
    const double upload =
        medianSeconds([&] { uploadVolumeTexture(samplesOf(*app.volume), W, H, D); });
    const double blocks =
        medianSeconds([&] { fitEmptySpaceToVolume(samplesOf(*app.volume), W, H, D); });
    const double sampleKb = 2.0 * W * H * D / 1024.0;
    const double idle = medianRate([] { display(); });
    activateProgramSet(one);
    display();
    const double idleOne = medianRate([] { display(); });
    activateProgramSet(shaderPrograms);
    const double strip = medianRate([] { drawEditorStrip(app.viewer); });
    const double stripLists = medianRate([] { drawEditorStripDirectly(); });
    const double screenshot = medianScreenshot();
    const double tffSave = medianTffSave();
    const ContrastSteps contrast = benchmarkContrastSteps();
    // A complete clipping plane: the overlay step runs and draws nothing.
    app.viewer.views.clipState = ClipPlaneOn;
    const double clipped = medianRate([] { display(); });
    app.viewer.views.clipState = NoClipPlane;
    // The pointer's readout line in TOP and the slice lines against neither, back to back.
    const ViewRect top =
        viewRect(TopView, false, app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    const int pointX = int(top.left + top.right) / 2, pointY = int(top.top + top.bottom) / 2;
    // Alternately, so that both meet the same load of the machine; the better of each.
    double noPointer = 0.0, pointing = 0.0;
    for (int round = 0; round < 3; ++round) {
        pointerEntry(GLUT_LEFT);
        app.viewer.views.crosshairShown = false;
        noPointer = std::max(noPointer, medianRate([] { display(); }));
        pointerMotion(pointX, pointY);
        app.viewer.views.crosshairShown = true;
        pointing = std::max(pointing, medianRate([] { display(); }));
    }
    // A second of pointer motion over TOP, one motion event a frame.
    const long passesBefore = app.viewer.rayCast.passesRun;
    int motions = 0;
    for (const auto end = Clock::now() + std::chrono::seconds(1); Clock::now() < end; ++motions)
        pointerMotion(pointX + motions % 40 - 20, pointY + motions % 30 - 15);
    const long motionPasses = app.viewer.rayCast.passesRun - passesBefore;
    // One CTRL + wheel notch over TOP (in and out in turn) with the frame it draws, against the
    // fine additive pass of the start-up window, taken in turns.
    pointerMotion(pointX, pointY);
    int notch = 0;
    const std::array<double, 2> zoom = mediansInTurns<2>({
        [&] {
            return secondsOf([&] {
                mouseWheel(0, ++notch % 2 ? 1 : -1, pointX, pointY, {true, false});
                display();
            });
        },
        [] { return passSeconds(REFINE_ONCE); },
    });
    app.viewer.views.resetZooms();
    pointerEntry(GLUT_LEFT);
    std::cout.rdbuf(out);
    const double bare = medianRate([] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glutSwapBuffers();
    });
    std::printf("opening the data set: %.1f ms in all; its upload %.1f ms, its block grid %.1f "
                "ms (medians of repeats); (upload + block grid) / Volume::load = %.2f\n",
                opening * 1e3, upload * 1e3, blocks * 1e3, (upload + blocks) / loadSeconds);
    std::printf("peak resident memory: %ld kB without a data set, %ld kB after opening it "
                "(samples %.0f kB): (after - without) / samples = %.2f\n",
                memoryWithout, memoryAfter, sampleKb, (memoryAfter - memoryWithout) / sampleKb);
    std::printf("idle frame, 256^3 volume, 768 x 768 window, median: %.1f frames/second; one "
                "program: %.1f frames/second; ratio %.2f\n",
                idle, idleOne, idle / idleOne);
    // The frame without the editor strip: the idle frame less the strip step timed alone.
    const double stripShare = idle / strip;
    std::printf("editor strip alone, median: %.2f ms, %.1f %% of the idle frame; idle frame "
                "without it: %.1f frames/second\n",
                1e3 / strip, 1e2 * stripShare, idle / (1.0 - stripShare));
    std::printf("editor strip replayed from its display lists, median: %.2f ms\n",
                1e3 / stripLists);
    std::printf("clear and swap only, median: %.1f frames/second\n", bare);
    std::printf("idle frame with a clipping plane complete, median: %.1f frames/second\n", clipped);
    std::printf("idle frame with the pointer's readout in TOP and the slice lines, median: %.1f "
                "frames/second; without either: %.1f frames/second; ratio %.3f\n",
                pointing, noPointer, pointing / noPointer);
    std::printf("pointer moving over TOP for a second: %d motion events, %ld ray-cast passes\n",
                motions, motionPasses);
    std::printf("zoom step in TOP (one CTRL + wheel notch and its frame), median: %.2f ms; fine "
                "additive pass %.1f ms; zoom step / fine pass %.3f\n",
                zoom[0] * 1e3, zoom[1] * 1e3, zoom[0] / zoom[1]);
    std::printf("screenshot of the four views, median: %.1f ms (one idle frame: %.1f ms)\n",
                screenshot * 1e3, 1e3 / idle);
    std::printf("saving the transfer function as .tff over an existing file, median: %.2f ms\n",
                tffSave * 1e3);
    std::printf("density window drag step (mapping, table, upload), median: %.3f ms, / idle frame "
                "%.3f; undo %.3f ms, / idle frame %.3f; redo %.3f ms, / idle frame %.3f\n",
                contrast.drag * 1e3, contrast.drag * idle, contrast.undo * 1e3,
                contrast.undo * idle, contrast.redo * 1e3, contrast.redo * idle);
}

} // namespace

namespace {

// Slab images made in the three slice views so far.
long slabImages()
{
    return slabTarget(TopView).renders + slabTarget(SideView).renders +
           slabTarget(FrontView).renders;
}

// A measurement timed from a frame that shows the slabs of `mode`, or none, as they are: the
// images a switch of the mode makes are not the measurement's.
double withSlabs(SlabMode mode, const std::function<double()>& timed)
{
    app.viewer.views.slabMode = mode;
    display();
    return timed();
}

struct TurnFigures {
    double pass;                 // the fine additive pass, median seconds
    double plainIdle, plainStep; // without a slab: an idle frame, a step with its frame
    double slabIdle, slabStep;   // the same with the slab
    double slabRelease;          // the frame that ends the drag: the full slab images
    long images;                 // slab images made by the timed steps with the slab
};

// On the data set open now, the slab's thickness set: the planes turned by 20 degrees about
// TOP's normal, then SIDE's; then a step that turns them a degree on about TOP's normal, as a
// handle drag in TOP does (SIDE's and FRONT's planes turn, TOP's image stays), with the frame
// that shows it, and an idle frame, each without a slab and with one of mode `slab`, in turns
// with the fine additive pass. Squares the planes again and leaves the slab off.
TurnFigures benchmarkTurnSteps(SlabMode slab)
{
    ViewState& views = app.viewer.views;
    const Vector3 square = squareCentre(app.viewer);
    const Point3 extent = boxExtent(app.viewer);
    const double degree = M_PI / 180.0;
    turnPlanes(views.planes, TopView, square, extent, 20.0 * degree);
    turnPlanes(views.planes, SideView, square, extent, 20.0 * degree);
    TurnFigures f;
    f.images = 0;
    const auto idle = [] { return secondsOf([] { display(); }); };
    // The drag runs while it turns the planes, as a handle drag in the program does.
    ViewId& dragging = app.viewer.pointer.turningView;
    const auto step = [&] {
        const long before = slabImages();
        dragging = TopView;
        const double seconds = secondsOf([&] {
            turnPlanes(views.planes, TopView, square, extent, degree);
            display();
        });
        dragging = NoView;
        if (views.slabMode != SlabOff)
            f.images += slabImages() - before;
        return seconds;
    };
    // After a step of the drag, the frame of the button's release.
    const auto release = [&] {
        dragging = TopView;
        turnPlanes(views.planes, TopView, square, extent, degree);
        display();
        dragging = NoView;
        return secondsOf([] { display(); });
    };
    const std::array<double, 6> t = mediansInTurns<6>({
        [&] { return passSeconds(REFINE_ONCE); },
        [&] { return withSlabs(SlabOff, idle); },
        [&] { return withSlabs(SlabOff, step); },
        [&] { return withSlabs(slab, idle); },
        [&] { return withSlabs(slab, step); },
        [&] { return withSlabs(slab, release); },
    });
    f.pass = t[0];
    f.plainIdle = t[1];
    f.plainStep = t[2];
    f.slabIdle = t[3];
    f.slabStep = t[4];
    f.slabRelease = t[5];
    views.planes = SlicePlanes();
    views.slabMode = SlabOff;
    display();
    return f;
}

} // namespace

void benchmarkSlabs()
{
    const int size = 256;
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("nimbara-bench-slabs-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/head-0.5mm.nii";
    const std::vector<std::uint16_t> samples = makePhantom(size);
    ScanImage image;
    image.size = {size, size, size};
    image.spacing = {0.5, 0.5, 0.5};
    image.values = samples.data();
    const bool written = writeScanFile(path, image);
    if (written)
        quietly([&] { openDataFile(path); });
    std::filesystem::remove_all(folder);
    if (!written || !app.volume->hasData()) {
        std::fprintf(stderr, "the slabs' volume cannot be written or opened\n");
        return;
    }
    setMode(0);
    ViewState& views = app.viewer.views;
    std::ostringstream sink; // the frame-rate lines
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    display();
    const double idlePlain = medianRate([] { display(); });
    views.slabMode = SlabMaximum;
    views.slabThickness = 20.0f;
    display();
    const double idleSlab = medianRate([] { display(); });
    // The three planes one sample on, to a place no step before had, and the frame that shows
    // them.
    int steps = 0;
    const auto step = [&] {
        ++steps;
        for (int axis = 0; axis < 3; ++axis)
            views.slicePosition(axis) = (size / 4 + steps + 0.5f) / size;
        return secondsOf([] { display(); });
    };
    // One CTRL + wheel notch over TOP's middle (in and out in turn) and its frame.
    const ViewRect top =
        viewRect(TopView, false, app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    const int pointX = int((top.left + top.right) / 2), pointY = int((top.top + top.bottom) / 2);
    pointerMotion(pointX, pointY);
    int notch = 0;
    const auto zoomStep = [&] {
        return secondsOf([&] {
            mouseWheel(0, ++notch % 2 ? 1 : -1, pointX, pointY, {true, false});
            display();
        });
    };
    const long rendersBefore = slabTarget(TopView).renders;
    const std::array<double, 5> t = mediansInTurns<5>({
        [&] { return passSeconds(REFINE_ONCE); },
        [&] { return withSlabs(SlabMaximum, step); },
        [&] { return withSlabs(SlabOff, step); },
        [&] { return withSlabs(SlabMaximum, zoomStep); },
        [&] { return withSlabs(SlabOff, zoomStep); },
    });
    const long renders = slabTarget(TopView).renders - rendersBefore;
    views.slabMode = SlabOff;
    views.resetZooms();
    pointerEntry(GLUT_LEFT);
    const TurnFigures turned = benchmarkTurnSteps(SlabMaximum);
    std::cout.rdbuf(out);
    const double pass = t[0], slabStep = t[1], plainStep = t[2], slabZoom = t[3], plainZoom = t[4];
    std::printf("idle frame, 256^3 head phantom at 0.5 mm, 768 x 768 window, median: %.1f "
                "frames/second with a 20 mm maximum slab in the three slice views (%d samples "
                "each), %.1f without; ratio %.3f\n",
                idleSlab, slabSampleCount(20.0f, 0.5), idlePlain, idleSlab / idlePlain);
    std::printf("fine additive pass of the start-up window on that volume, median: %.1f ms\n",
                pass * 1e3);
    std::printf("moving the three planes by a sample and the frame, median: %.1f ms with the slabs "
                "(%ld images made in TOP over %d such steps, as many zoom steps and the frames "
                "before them), %.1f ms "
                "without; the three slab images "
                "%.1f ms, / fine pass %.2f\n",
                slabStep * 1e3, renders, PASS_RUNS, plainStep * 1e3, (slabStep - plainStep) * 1e3,
                (slabStep - plainStep) / pass);
    std::printf("zoom step in TOP (one CTRL + wheel notch and its frame), median: %.1f ms with the "
                "slabs, %.1f ms without; the slab's part %.1f ms, / fine pass %.2f\n",
                slabZoom * 1e3, plainZoom * 1e3, (slabZoom - plainZoom) * 1e3,
                (slabZoom - plainZoom) / pass);
    std::printf("rotation step (the planes, turned by 20 degrees about TOP's normal and SIDE's, a "
                "degree on about TOP's normal as a handle drag in TOP turns them, and the frame), "
                "median: %.1f ms without a slab, / fine pass %.2f; idle frame %.1f ms, the step's "
                "own part %.1f ms, / fine pass %.2f (fine pass %.1f ms, all taken in turns)\n",
                turned.plainStep * 1e3, turned.plainStep / turned.pass, turned.plainIdle * 1e3,
                (turned.plainStep - turned.plainIdle) * 1e3,
                (turned.plainStep - turned.plainIdle) / turned.pass, turned.pass * 1e3);
    std::printf("rotation step with the 20 mm maximum slab, median: %.1f ms, idle frame %.1f ms; "
                "%.1f slab images made a step (%ld in %d steps), their time %.1f ms, / fine pass "
                "%.2f\n",
                turned.slabStep * 1e3, turned.slabIdle * 1e3, double(turned.images) / PASS_RUNS,
                turned.images, PASS_RUNS, (turned.slabStep - turned.slabIdle) * 1e3,
                (turned.slabStep - turned.slabIdle) / turned.pass);
    std::printf("the drag's release with the slab (the frame that makes the full images), median: "
                "%.1f ms, its images %.1f ms, / fine pass %.2f\n",
                turned.slabRelease * 1e3, (turned.slabRelease - turned.slabIdle) * 1e3,
                (turned.slabRelease - turned.slabIdle) / turned.pass);
}

void benchmarkOverlays()
{
    // A 256^3 head phantom at 0.5 mm and, of its size, a label map of three labels by its
    // samples' brightness on the same grid, and a continuous map on a grid turned by 10 degrees.
    const int size = 256;
    const std::string folder = std::filesystem::temp_directory_path() /
                               ("nimbara-bench-overlays-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::vector<std::uint16_t> samples = makePhantom(size);
    std::vector<std::uint16_t> labels(samples.size());
    std::vector<float> map(samples.size());
    for (std::size_t n = 0; n < samples.size(); ++n) {
        labels[n] = std::uint16_t(samples[n] > 2500 ? 3 : samples[n] > 1500 ? 2 : samples[n] > 500);
        map[n] = float(samples[n]) / 100.0f - 10.0f;
    }
    ScanImage image;
    image.size = {size, size, size};
    image.spacing = {0.5, 0.5, 0.5};
    const std::string scanPath = folder + "/head.nii", labelPath = folder + "/labels.nii",
                      mapPath = folder + "/map.nii";
    image.values = samples.data();
    bool written = writeScanFile(scanPath, image);
    image.values = labels.data();
    written = written && writeScanFile(labelPath, image);
    image.component = ScanComponent::Float32;
    image.values = map.data();
    const double angle = 10.0 * M_PI / 180.0;
    image.direction[0][0] = image.direction[1][1] = std::cos(angle);
    image.direction[0][1] = -std::sin(angle);
    image.direction[1][0] = std::sin(angle);
    written = written && writeScanFile(mapPath, image);
    const auto timedOpen = [](const auto& open) {
        return medianSeconds([&] { quietly(open); }, 3);
    };
    double scanOpen = 0.0, labelOpen = 0.0, mapOpen = 0.0;
    if (written) {
        scanOpen = timedOpen([&] { openDataFile(scanPath); });
        mapOpen = timedOpen([&] { openOverlayFile(mapPath); });
        labelOpen = timedOpen([&] { openOverlayFile(labelPath); });
    }
    std::filesystem::remove_all(folder);
    if (!written || !overlayShown(app.viewer.overlay)) {
        std::fprintf(stderr, "the overlays' volumes cannot be written or opened\n");
        return;
    }
    setMode(0);
    std::ostringstream sink; // the frame-rate lines
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    OverlayView& overlay = app.viewer.overlay;
    const OverlayKind kind = overlay.kind;
    display();
    const double idleShown = medianRate([] { display(); });
    overlay.kind = OverlayKind::None;
    display();
    const double idlePlain = medianRate([] { display(); });
    const std::array<double, 2> t = mediansInTurns<2>({
        [&] {
            overlay.kind = kind;
            return passSeconds(REFINE_ONCE);
        },
        [&] {
            overlay.kind = OverlayKind::None;
            return passSeconds(REFINE_ONCE);
        },
    });
    overlay.kind = kind;
    std::cout.rdbuf(out);
    std::printf("opening the 256^3 head phantom at 0.5 mm (NIfTI), median of 3: %.0f ms; a label "
                "map of its size on its grid as the overlay: %.0f ms, / opening the data set "
                "%.2f; a continuous map of its size on a grid turned by 10 degrees: %.0f ms, / "
                "%.2f\n",
                scanOpen * 1e3, labelOpen * 1e3, labelOpen / scanOpen, mapOpen * 1e3,
                mapOpen / scanOpen);
    std::printf("idle frame with the label map shown, median: %.1f frames/second, %.1f without; "
                "ratio %.3f\n",
                idleShown, idlePlain, idleShown / idlePlain);
    std::printf("fine additive pass of the start-up window with the label map, median: %.1f ms, "
                "%.1f ms without (in turns); ratio %.2f\n",
                t[0] * 1e3, t[1] * 1e3, t[0] / t[1]);
}

void benchmarkFrames(const std::string& datPath, double loadSeconds, FrameParts parts)
{
    app.reset(); // as main does first
    if (!openDrivenMainWindow("nimbara-bench", false))
        return;

    // The program's own set-up and start-up view, its console output discarded.
    std::ostringstream sink;
    std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
    takeFirstLayout(app.viewer);
    setUpGpuResources(app.viewer.layout);
    reshape(768, 768);
    display();
    resetPeakMemory();
    const long memoryWithout = peakMemory();
    const double opening = secondsOf([&] { openDataFile(datPath); });
    const long memoryAfter = peakMemory();
    display(); // the table, the empty space and the first pass
    std::cout.rdbuf(out);
    const ProgramSet one = onePrograms();
    if (parts == SlabsOnly || parts == OverlaysOnly) {
        if (parts == SlabsOnly)
            benchmarkSlabs();
        else
            benchmarkOverlays();
        deleteProgramSet(one);
        return;
    }
    if (parts == AllFrameParts)
        benchmarkDisplay(loadSeconds, opening, memoryWithout, memoryAfter, one);
    {
        const FixedTarget fixed;
        benchmarkPasses(fixed, one);
        benchmarkShading("256^3 phantom");
        benchmarkEnlarged(fixed, 1280, 1024);
    }
    // The shading on the program's default head phantom and on a small real MRI.
    const std::string headPath = datPath + ".head.dat";
    const std::string mriPath = "/usr/lib/python3/dist-packages/nibabel/tests/data/anatomical.nii";
    if (writeDatFile(headPath, 128, 128, 128, makePhantom(128))) {
        quietly([&] { openDataFile(headPath); });
        benchmarkShading("128^3 head phantom");
        std::remove(headPath.c_str());
    }
    if (std::filesystem::exists(mriPath)) {
        quietly([&] { openDataFile(mriPath); });
        benchmarkShading("nibabel's anatomical.nii");
    }
    if (parts == AllFrameParts) {
        benchmarkSlabs();
        benchmarkOverlays();
    }
    deleteProgramSet(one);
}
