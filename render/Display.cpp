// display(): one frame of the main window, in a fixed order: background, editor strip, lookup
// table, the views with their frames and labels, buffer swap, frame rate.
#include "Display.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../core/FrameTimer.h"
#include "../transfer/TransferFunktion.h"
#include "../volume/Volume.h"
#include "ClipPlane.h"
#include "EditorStrip.h"
#include "EmptySpace.h"
#include "GpuResources.h"
#include "RayCast.h"
#include "ShaderProgram.h"
#include "SliceViews.h"
#include "ViewLayout.h"

#include <GL/freeglut.h>

#include <unistd.h>

#include <limits>

namespace {

const float BACKGROUND_GREY = 200.0f / 255.0f;
const int LUT_ENTRIES = 4096;           // entries of the table that are uploaded
void* const LABEL_FONT = GLUT_BITMAP_HELVETICA_12;

void setClippingUniforms()
{
    const bool complete = clipState == 6;
    setUniform(ClippingUniform, complete ? 1 : 0);
    if (complete) {
        setUniform(VecAUniform, clipPointA->getX(), clipPointA->getY(), clipPointA->getZ());
        setUniform(VecBUniform, clipPointB->getX(), clipPointB->getY(), clipPointB->getZ());
    }
}

// Uploads the first 4096 entries of the table into lutTexture on its unit; leaves lookup mode.
void uploadLookupTable(const float* table)
{
    useShaderMode(LookupMode);
    glEnable(GL_TEXTURE_1D);
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, LUT_ENTRIES, 0, GL_RGBA, GL_FLOAT, table);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Views need a data set in a 3D texture: one that was read, single slices and images too, and
// holds samples (a zero count uploads nothing).
bool viewsDrawable()
{
    const Volume& volume = *currentVolume;
    return volume.hasData() && volume.getWidth() > 0 && volume.getHeight() > 0 &&
           volume.getDepth() > 0 && volumeTexture != 0 && GLEW_EXT_texture3D;
}

ViewId maximisedView()
{
    return topMaximised      ? TopView
           : volumeMaximised ? VolumeView
           : sideMaximised   ? SideView
           : frontMaximised  ? FrontView
                             : NoView;
}

void drawFrames(int W, int H)
{
    const PlainColours plain;
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    for (ViewId view : {TopView, VolumeView, SideView, FrontView}) {
        const ViewRect rect = viewRect(view, false, W, H);
        glBegin(GL_LINE_LOOP);
        glVertex2f(rect.left, rect.top);
        glVertex2f(rect.right, rect.top);
        glVertex2f(rect.right, rect.bottom);
        glVertex2f(rect.left, rect.bottom);
        glEnd();
    }
}

void drawLabel(ViewId view, float slice, float x, float y)
{
    const std::string label = viewLabel(view, slice);
    glRasterPos2f(x, y);
    glutBitmapString(LABEL_FONT, reinterpret_cast<const unsigned char*>(label.c_str()));
}

// Labels in normalised device coordinates of the drawing area: one at the top left, and with
// the 2 x 2 layout one at the top left of each quadrant.
void drawLabels(ViewId maximised, int W, int H)
{
    const PlainColours plain;
    glColor3f(1.0f, 1.0f, 0.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const int fh = glutBitmapHeight(LABEL_FONT);
    const float top = 1.0f - float(fh + 8) / H;
    const float middle = 0.2f - float(fh + 10) / H;
    const float left = 4.0f / W - 1.0f;
    const float centre = 6.0f / W;
    switch (maximised) {
    case VolumeView:
        drawLabel(VolumeView, 0.0f, left, top);
        break;
    case SideView:
        drawLabel(SideView, sliceX, left, top);
        break;
    case FrontView:
        drawLabel(FrontView, sliceY, left, top);
        break;
    default:
        drawLabel(TopView, sliceZ, left, top);
    }
    if (maximised == NoView) {
        drawLabel(VolumeView, 0.0f, centre, top);
        drawLabel(SideView, sliceX, left, middle);
        drawLabel(FrontView, sliceY, centre, middle);
    }
    // Mesa gathers bitmap text and draws it later, with the program current then: draw it now,
    // while the plain colours are in force.
    glFlush();
}

void drawViews(int W, int H)
{
    glEnable(GL_TEXTURE_3D);
    const ViewId maximised = maximisedView();
    if (maximised == NoView) {
        drawSliceView(TopView, viewRect(TopView, false, W, H));
        drawVolumeImage(viewRect(VolumeView, false, W, H));
        drawSliceView(SideView, viewRect(SideView, false, W, H));
        drawSliceView(FrontView, viewRect(FrontView, false, W, H));
        drawFrames(W, H);
    } else if (maximised == VolumeView) {
        drawVolumeImage(viewRect(VolumeView, true, W, H));
    } else {
        drawSliceView(maximised, viewRect(maximised, true, W, H));
    }
    glColor4f(1.0f, 1.0f, 0.0f, 1.0f);
    glDisable(GL_TEXTURE_3D);

    // Both draw in plain colours of their own.
    if (clipState > 0 && maximised == NoView)
        drawClipOverlay();
    drawLabels(maximised, W, H);

    // The pixel projection again, ready for the next frame.
    setPixelProjection(W, H);
    glRasterPos2f(0.0f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_3D);
    useShaderMode(LookupMode);
}

float* lookupTable = nullptr; // the last table built, handed back to the transfer function

} // namespace

void drawFrame(bool runPendingPass)
{
    glClearColor(BACKGROUND_GREY, BACKGROUND_GREY, BACKGROUND_GREY, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    setClippingUniforms();
    drawEditorStrip();

    lookupTable = transferFunction->buildLookupTable(lookupTable);
    uploadLookupTable(lookupTable);
    refreshEmptySpace(lookupTable, transferFunction->getLookupTableVersion());

    if (runPendingPass && rayCastPassDue(topMaximised || sideMaximised || frontMaximised))
        runRayCastPass();

    if (viewsDrawable())
        drawViews(viewportWidth, viewportHeight);
}

bool frameRateToTerminal = isatty(STDOUT_FILENO) == 1;

void display()
{
    static FrameTimer frameTimer; // started by the first frame
    // When the last frame-rate line was written, seconds on frameTimer's clock.
    static double lastLine = -std::numeric_limits<double>::infinity();
    drawFrame(true);
    glutSwapBuffers();

    const double dt = frameTimer.elapsed();
    frameTimer.start();
    if (frameRateLineDue(frameTimer.startTime() - lastLine, frameRateToTerminal)) {
        printInPlace(frameRateLine(dt));
        lastLine = frameTimer.startTime();
    }
}
