// display(): one frame of the main window, in a fixed order: background, editor strip, lookup
// table, the views with their frames and labels, buffer swap, frame rate. The frame sets its
// baseline GL state once; every step finds it and leaves it.
#include "Display.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../core/FrameTimer.h"
#include "../transfer/TransferFunktion.h"
#include "../view/Crosshair.h"
#include "../view/RayCast.h"
#include "../view/Readout.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "ClipPlaneDraw.h"
#include "CrosshairDraw.h"
#include "DerivedData.h"
#include "EditorStrip.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "HelpOverlay.h"
#include "LookupTexture.h"
#include "MeasurementDraw.h"
#include "PlaneOutlineDraw.h"
#include "RayCastPass.h"
#include "ReadoutDraw.h"
#include "Reshape.h"
#include "ShaderProgram.h"
#include "SliceViews.h"

#include <GL/freeglut.h>

#include <unistd.h>

#include <limits>

namespace {

const float BACKGROUND_GREY = 200.0f / 255.0f;
void* const LABEL_FONT = GLUT_BITMAP_HELVETICA_12;

void setClippingUniforms(const ViewState& v)
{
    const bool complete = v.clipState == ClipPlaneOn;
    setUniform(ClippingUniform, complete ? 1 : 0);
    if (complete) {
        setUniform(VecAUniform, v.clipPointA.getX(), v.clipPointA.getY(), v.clipPointA.getZ());
        setUniform(VecBUniform, v.clipPointB.getX(), v.clipPointB.getY(), v.clipPointB.getZ());
    }
}

// Views need a data set in a 3D texture: one that was read, single slices and images too, and
// holds samples (a zero count uploads nothing).
bool viewsDrawable(const Volume& volume)
{
    return volume.hasData() && volume.getWidth() > 0 && volume.getHeight() > 0 &&
           volume.getDepth() > 0 && gpu.volumeTexture != 0 && GLEW_EXT_texture3D;
}

void drawLabel(const Viewer& v, ViewId view, float x, float y)
{
    const std::string label = bitmapFontText(sliceLabelOf(v, view));
    glRasterPos2f(x, y);
    glutBitmapString(LABEL_FONT, reinterpret_cast<const unsigned char*>(label.c_str()));
}

} // namespace

void drawViewFrames(int W, int H)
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

void drawViewLabels(const Viewer& v, ViewId maximised, int W, int H)
{
    const PlainColours plain;
    // Normalised device coordinates for the raster positions.
    const MatrixScope matrices;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 0.0f);
    const int fh = glutBitmapHeight(LABEL_FONT);
    const float top = 1.0f - float(fh + 8) / H;
    const float middle = 0.2f - float(fh + 10) / H;
    const float left = 4.0f / W - 1.0f;
    const float centre = 6.0f / W;
    drawLabel(v, maximised == NoView ? TopView : maximised, left, top);
    if (maximised == NoView) {
        drawLabel(v, VolumeView, centre, top);
        drawLabel(v, SideView, left, middle);
        drawLabel(v, FrontView, centre, middle);
    }
    // Mesa gathers bitmap text and draws it later, with the program current then: draw it now,
    // while the plain colours are in force.
    glFlush();
}

namespace {

void drawViews(const Viewer& v, int W, int H)
{
    const ViewId maximised = v.views.maximisedView;
    {
        const EnableScope volume(GL_TEXTURE_3D, true);
        if (maximised == NoView) {
            drawSliceView(v, TopView, viewRect(TopView, false, W, H));
            drawVolumeImage(v, viewRect(VolumeView, false, W, H));
            drawSliceView(v, SideView, viewRect(SideView, false, W, H));
            drawSliceView(v, FrontView, viewRect(FrontView, false, W, H));
            drawViewFrames(W, H);
        } else if (maximised == VolumeView) {
            drawVolumeImage(v, viewRect(VolumeView, true, W, H));
        } else {
            drawSliceView(v, maximised, viewRect(maximised, true, W, H));
        }
    }

    // Each of these sets plain colours of its own; one switch to them serves all.
    const PlainColours plain;
    if (v.views.crosshairShown) {
        drawCrosshairs(v, maximised, W, H);
        drawPlaneOutlines(v, maximised, W, H);
    }
    drawMeasurements(v, maximised, W, H);
    if (v.views.clipState != NoClipPlane && maximised == NoView)
        drawClipOverlay(v);
    drawViewLabels(v, maximised, W, H);
    drawOrientationLetters(v, W, H);
}

} // namespace

void setFrameBaseline(const ViewLayoutState& layout)
{
    useShaderMode(LookupMode);
    setPixelProjection(layout.viewportWidth, layout.viewportHeight);
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    glEnable(GL_TEXTURE_1D);
    for (GLenum off :
         {GL_TEXTURE_2D, GL_TEXTURE_3D, GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST})
        glDisable(off);
}

void drawFrame(Viewer& v, bool runPendingPass)
{
    const bool passDue = runPendingPass && rayCastPassDue(v.rayCast, v.views.sliceViewMaximised());
    updateDerivedData(v, passDue);
    setFrameBaseline(v.layout);
    glClearColor(BACKGROUND_GREY, BACKGROUND_GREY, BACKGROUND_GREY, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    setClippingUniforms(v.views);
    drawEditorStrip(v);

    if (passDue)
        runRayCastPass(v);

    if (viewsDrawable(*v.volume))
        drawViews(v, v.layout.viewportWidth, v.layout.viewportHeight);
    if (v.views.helpShown)
        drawHelpOverlay(v.help, v.layout.viewportWidth, v.layout.viewportHeight);
}

bool frameRateToTerminal = isatty(STDOUT_FILENO) == 1;

void drawWindowFrame(Viewer& v)
{
    static FrameTimer frameTimer; // started by the first frame
    // When the last frame-rate line was written, seconds on frameTimer's clock.
    static double lastLine = -std::numeric_limits<double>::infinity();
    drawFrame(v, true);
    // The help covers the views, the handles and the readout among them.
    if (viewsDrawable(*v.volume) && !v.views.helpShown) {
        drawSliceHandles(v);
        drawMeasurementHandles(v);
        drawPointerReadout(v, v.layout.viewportWidth, v.layout.viewportHeight);
    }
    // The clock is read only while a notice was ever shown.
    if (!v.views.noticeText.empty()) {
        const std::string notice = noticeAt(v.views, noticeClock());
        if (!notice.empty())
            drawNotice(notice, v.layout);
    }
    glutSwapBuffers();
    // The update step for the next frame.
    advanceClipPlane(v, viewsDrawable(*v.volume) && v.views.maximisedView == NoView);

    const double dt = frameTimer.elapsed();
    frameTimer.start();
    if (frameRateLineDue(frameTimer.startTime() - lastLine, frameRateToTerminal)) {
        printInPlace(frameRateLine(dt));
        lastLine = frameTimer.startTime();
    }
}
