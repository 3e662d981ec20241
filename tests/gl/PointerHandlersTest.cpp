// The pointer callbacks: turning, the editor strip, the wheel, the density window.
#include "../../app/OpenDataSet.h"
#include "../../app/PointerHandlers.h"
#include "../../app/Application.h"
#include "../../core/AppState.h"
#include "../../tools/Phantom.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/Camera.h"
#include "../../view/Pointer.h"
#include "../../view/RayCast.h"
#include "../../view/Rotation.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <cmath>

namespace {

class PointerHandlers : public GlTest {
protected:
    const ConsoleCapture console; // the frames' rate lines
};

// The angle of a turn about y from the identity, read back from the quaternion.
float angleAboutY()
{
    return 2.0f *
           std::atan2(app.viewer.camera.volumeRotation.y, app.viewer.camera.volumeRotation.w);
}

} // namespace

TEST_F(PointerHandlers, RightDragTurnsTwoRadiansPerHundredPixelsInTheQuadrant)
{
    const int x = app.viewer.layout.viewportWidth * 3 / 4, y = 100;
    pointerMotion(x, y);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
    EXPECT_TRUE(app.viewer.pointer.rightDragActive);
    pointerMotion(x + 50, y);
    EXPECT_NEAR(angleAboutY(), 1.0f, 1e-5f);
    EXPECT_NEAR(app.viewer.camera.rotationMatrix[2], -std::sin(1.0f), 1e-5f);
    // The frame drawn at once after the event ran the first pass of the request.
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(app.viewer.rayCast.refinementCounter, REFINE_WHILE_MOVING + 10.0f);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, x + 50, y);
    EXPECT_FALSE(app.viewer.pointer.rightDragActive);

    // Maximised, the same drag turns half as far.
    app.viewer.camera.volumeRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    app.viewer.views.maximisedView = VolumeView;
    pointerMotion(x, y);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
    pointerMotion(x + 50, y);
    EXPECT_NEAR(angleAboutY(), 0.5f, 1e-5f);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, x + 50, y);

    // A press outside the 3D view starts no drag.
    app.viewer.views.maximisedView = NoView;
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_FALSE(app.viewer.pointer.rightDragActive);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
}

TEST_F(PointerHandlers, LeftPressInTheEditorAddsOrPicksAPointAndDragsIt)
{
    const int y = app.viewer.layout.viewportHeight * 4 / 5 + 70;
    const int x = app.transfer->getGeometry().dichteToX(2048);
    app.viewer.rayCast.renderRequested = false;
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    ASSERT_NE(app.transfer->draggedPunkt(), nullptr);
    EXPECT_EQ(app.transfer->getPunkte().size(), 3u);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    const TransferFunktionPunkt* added = app.transfer->draggedPunkt();
    pointerMotion(x + 40, y);
    EXPECT_EQ(app.transfer->draggedPunkt(), added);
    EXPECT_GT(added->dichte, 2048);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x + 40, y);
    EXPECT_EQ(app.transfer->draggedPunkt(), nullptr);

    // A press on the marker picks the point without adding one or asking for a pass.
    app.viewer.rayCast.renderRequested = false;
    const EditorGeometry& geometry = app.transfer->getGeometry();
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, geometry.dichteToX(added->dichte) + 10,
                geometry.alfaToY(added->farbe.alfa));
    EXPECT_EQ(app.transfer->draggedPunkt(), added);
    EXPECT_EQ(app.transfer->getPunkte().size(), 3u);
    EXPECT_FALSE(app.viewer.rayCast.renderRequested);
    // Dragged far below the window: removed, and the drag ends.
    pointerMotion(x, app.viewer.layout.viewportHeight + 200);
    EXPECT_EQ(app.transfer->draggedPunkt(), nullptr);
    EXPECT_EQ(app.transfer->getPunkte().size(), 2u);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, app.viewer.layout.viewportHeight + 200);
}

namespace {
int dialogsOpened = 0;
bool pickBlue(Farbe& farbe)
{
    ++dialogsOpened;
    farbe.red = farbe.green = 0;
    farbe.blue = 255;
    return true;
}
} // namespace

TEST_F(PointerHandlers, RightPressOnAMarkerOpensTheColourDialog)
{
    app.transfer->setFarbeChooser(pickBlue);
    const TransferFunktionPunkt& first = app.transfer->getPunkte().front();
    dialogsOpened = 0;

    // A miss in the plot area opens nothing and asks for no pass.
    app.viewer.rayCast.renderRequested = false;
    const int x = app.transfer->getGeometry().dichteToX(2048);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, 690);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, x, 690);
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_FALSE(app.viewer.rayCast.renderRequested);

    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, app.transfer->getGeometry().dichteToX(0) + 4,
                app.transfer->getGeometry().alfaToY(0) - 4);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(first.farbe.blue, 255);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(app.viewer.rayCast.refinementCounter,
              REFINE_WHILE_MOVING + 10.0f); // the redraw ran the first pass
    EXPECT_FALSE(app.viewer.pointer.rightDragActive);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 0, 0);
}

TEST_F(PointerHandlers, WheelStepsTheSliceUnderThePointerOrZooms)
{
    // The start volume has one sample per axis: the wheel leaves the slice alone.
    pointerMotion(50, 50);
    ASSERT_EQ(app.viewer.views.viewUnderPointer, TopView);
    mouseWheel(0, 1, 50, 50);
    EXPECT_EQ(app.viewer.views.sliceZ, 0.5f);

    // Over the 3D view it zooms.
    const ViewExtents before = app.viewer.camera.volumeViewExtents;
    pointerMotion(app.viewer.layout.viewportWidth * 3 / 4, 50);
    mouseWheel(0, 1, app.viewer.layout.viewportWidth * 3 / 4, 50);
    EXPECT_FLOAT_EQ(app.viewer.camera.volumeViewExtents.right -
                        app.viewer.camera.volumeViewExtents.left,
                    0.9f * (before.right - before.left));
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(app.viewer.rayCast.refinementCounter, REFINE_WHILE_MOVING);
    app.viewer.camera.volumeViewExtents = before;
}

TEST_F(PointerHandlers, WheelOverAMaximisedTopViewStepsPastTheEndAndThePanelShowsIt)
{
    const std::string path = ::testing::TempDir() + "deep.dat";
    ASSERT_TRUE(writeDatFile(path, 2, 2, 128, std::vector<std::uint16_t>(2 * 2 * 128, 100)));
    openDataFile(path);
    app.viewer.views.maximisedView = TopView;
    app.viewer.views.sliceZ = 1.0f;
    mouseWheel(0, 1, 50, 50);
    EXPECT_EQ(app.viewer.views.sliceZ, float(1.0 + 1.0 / 127));
    // The panel draws the new value without clamping it.
    glutMainLoopEvent();
    glutSetWindow(mainWindow);
    EXPECT_EQ(app.viewer.views.sliceZ, float(1.0 + 1.0 / 127));
    mouseWheel(0, 1, 50, 50);
    EXPECT_EQ(app.viewer.views.sliceZ, float(1.0 + 1.0 / 127));
    mouseWheel(0, -1, 50, 50);
    EXPECT_EQ(app.viewer.views.sliceZ, float(1.0 - 1.0 / 127));
}

TEST_F(PointerHandlers, RightDragInASliceViewSetsTheDensityWindowAsOneStep)
{
    // Samples 0..4095: a drag across a view spans all the densities.
    std::vector<std::uint16_t> samples(16 * 16 * 16);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(i % 4096);
    const std::string path = ::testing::TempDir() + "ramp.dat";
    ASSERT_TRUE(writeDatFile(path, 16, 16, 16, samples));
    openDataFile(path);
    const std::list<TransferFunktionPunkt> ramp = app.transfer->getPunkte();

    const ViewRect top =
        viewRect(TopView, false, app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    const int x = int(top.left + top.right) / 2, y = int(top.top + top.bottom) / 2;
    const float width = top.right - top.left, height = top.bottom - top.top;
    pointerMotion(x, y);
    app.viewer.rayCast.renderRequested = false;
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
    EXPECT_EQ(app.transfer->getPunkte(), ramp); // a press alone changes nothing
    EXPECT_FALSE(app.viewer.pointer.rightDragActive);

    // A quarter of the view to the left narrows the window by a quarter of the range, a tenth
    // down raises its centre by a tenth: the ramp's ends go to low and high.
    const int dx = -int(std::lround(width / 4)), dy = int(std::lround(height / 10));
    pointerMotion(x + dx / 2, y);
    pointerMotion(x + dx, y + dy);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    const double windowWidth = 4096.0 + dx / double(width) * 4095.0;
    const double centre = 2048.0 + dy / double(height) * 4095.0;
    const std::list<TransferFunktionPunkt>& punkte = app.transfer->getPunkte();
    ASSERT_EQ(punkte.size(), 4u);
    EXPECT_NEAR(std::next(punkte.begin())->dichte, centre - windowWidth / 2, 1.0);
    EXPECT_NEAR(std::prev(punkte.end(), 2)->dichte, centre + windowWidth / 2, 1.0);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, x + dx, y + dy);
    EXPECT_EQ(app.viewer.pointer.windowingView, NoView);

    // The whole drag is one step, kept when another data set is opened.
    EXPECT_EQ(app.transfer->getHistory().undoSteps.size(), 1u);
    openDataFile(path);
    EXPECT_TRUE(app.transfer->undo());
    EXPECT_EQ(app.transfer->getPunkte(), ramp);

    // Right presses in the 3D view turn it, and set no window.
    const int x3d = app.viewer.layout.viewportWidth * 3 / 4;
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x3d, y);
    pointerMotion(x3d - 50, y + 20);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, x3d - 50, y + 20);
    EXPECT_EQ(app.transfer->getPunkte(), ramp);
}
