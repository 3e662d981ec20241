// The pointer callbacks: turning, the editor strip, the wheel.
#include "../../app/OpenDataSet.h"
#include "../../core/AppState.h"
#include "../../render/Pointer.h"
#include "../../render/RayCast.h"
#include "../../render/Rotation.h"
#include "../../render/ViewLayout.h"
#include "../../tools/Phantom.h"
#include "../../transfer/TransferFunktion.h"
#include "../../volume/Volume.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <cmath>

namespace {

class PointerHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        reshape(768, 768);
        volumeRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    }
    void TearDown() override
    {
        volumeMaximised = false;
        leftDragActive = rightDragActive = false;
        draggedPunkt = nullptr;
        delete transferFunction;
        transferFunction = new TransferFunktion();
        sliceZ = 0.5f;
        topMaximised = false;
        closeDataSet();
    }
    const ConsoleCapture console; // the frames' rate lines
};

// The angle of a turn about y from the identity, read back from the quaternion.
float angleAboutY()
{
    return 2.0f * std::atan2(volumeRotation.y, volumeRotation.w);
}

} // namespace

TEST_F(PointerHandlers, RightDragTurnsTwoRadiansPerHundredPixelsInTheQuadrant)
{
    const int x = viewportWidth * 3 / 4, y = 100;
    pointerMotion(x, y);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
    EXPECT_TRUE(rightDragActive);
    pointerMotion(x + 50, y);
    EXPECT_NEAR(angleAboutY(), 1.0f, 1e-5f);
    EXPECT_NEAR(rotationMatrix[2], -std::sin(1.0f), 1e-5f);
    // The frame drawn at once after the event ran the first pass of the request.
    EXPECT_TRUE(renderRequested);
    EXPECT_EQ(refinementCounter, REFINE_WHILE_MOVING + 10.0f);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, x + 50, y);
    EXPECT_FALSE(rightDragActive);

    // Maximised, the same drag turns half as far.
    volumeRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    volumeMaximised = true;
    pointerMotion(x, y);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, x, y);
    pointerMotion(x + 50, y);
    EXPECT_NEAR(angleAboutY(), 0.5f, 1e-5f);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, x + 50, y);

    // A press outside the 3D view starts no drag.
    volumeMaximised = false;
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 10);
    EXPECT_FALSE(rightDragActive);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 10, 10);
}

TEST_F(PointerHandlers, LeftPressInTheEditorAddsOrPicksAPointAndDragsIt)
{
    const int y = viewportHeight * 4 / 5 + 70;
    const int x = transferFunction->dichteToX(2048);
    renderRequested = false;
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    ASSERT_NE(draggedPunkt, nullptr);
    EXPECT_EQ(transferFunction->getPunkte().size(), 3u);
    EXPECT_TRUE(renderRequested);
    TransferFunktionPunkt* added = draggedPunkt;
    pointerMotion(x + 40, y);
    EXPECT_EQ(draggedPunkt, added);
    EXPECT_GT(added->dichte, 2048);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x + 40, y);
    EXPECT_EQ(draggedPunkt, nullptr);

    // A press on the marker picks the point without adding one or asking for a pass.
    renderRequested = false;
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, transferFunction->dichteToX(added->dichte) + 10,
                transferFunction->alfaToY(added->farbe.alfa));
    EXPECT_EQ(draggedPunkt, added);
    EXPECT_EQ(transferFunction->getPunkte().size(), 3u);
    EXPECT_FALSE(renderRequested);
    // Dragged far below the window: removed, and the drag ends.
    pointerMotion(x, viewportHeight + 200);
    EXPECT_EQ(draggedPunkt, nullptr);
    EXPECT_EQ(transferFunction->getPunkte().size(), 2u);
    mouseButton(GLUT_LEFT_BUTTON, GLUT_UP, x, viewportHeight + 200);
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
    transferFunction->setFarbeChooser(pickBlue);
    const TransferFunktionPunkt& first = transferFunction->getPunkte().front();
    dialogsOpened = 0;

    // A miss in the plot area opens nothing and asks for no pass.
    renderRequested = false;
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, transferFunction->dichteToX(2048), 690);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, transferFunction->dichteToX(2048), 690);
    EXPECT_EQ(dialogsOpened, 0);
    EXPECT_FALSE(renderRequested);

    mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, transferFunction->dichteToX(0) + 4,
                transferFunction->alfaToY(0) - 4);
    EXPECT_EQ(dialogsOpened, 1);
    EXPECT_EQ(first.farbe.blue, 255);
    EXPECT_TRUE(renderRequested);
    EXPECT_EQ(refinementCounter, REFINE_WHILE_MOVING + 10.0f); // the redraw ran the first pass
    EXPECT_FALSE(rightDragActive);
    mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 0, 0);
}

TEST_F(PointerHandlers, WheelStepsTheSliceUnderThePointerOrZooms)
{
    // The start volume has one sample per axis: the wheel leaves the slice alone.
    pointerMotion(50, 50);
    ASSERT_EQ(viewUnderPointer, TopView);
    mouseWheel(0, 1, 50, 50);
    EXPECT_EQ(sliceZ, 0.5f);

    // Over the 3D view it zooms.
    const ViewExtents before = volumeViewExtents;
    pointerMotion(viewportWidth * 3 / 4, 50);
    mouseWheel(0, 1, viewportWidth * 3 / 4, 50);
    EXPECT_FLOAT_EQ(volumeViewExtents.right - volumeViewExtents.left,
                    0.9f * (before.right - before.left));
    EXPECT_TRUE(renderRequested);
    EXPECT_EQ(refinementCounter, REFINE_WHILE_MOVING);
    volumeViewExtents = before;
}

TEST_F(PointerHandlers, WheelOverAMaximisedTopViewStepsPastTheEndAndThePanelShowsIt)
{
    const std::string path = ::testing::TempDir() + "deep.dat";
    ASSERT_TRUE(writeDatFile(path, 2, 2, 128, std::vector<std::uint16_t>(2 * 2 * 128, 100)));
    openDataFile(path);
    topMaximised = true;
    sliceZ = 1.0f;
    mouseWheel(0, 1, 50, 50);
    EXPECT_EQ(sliceZ, float(1.0 + 1.0 / 127));
    // The panel draws the new value without clamping it.
    glutMainLoopEvent();
    glutSetWindow(mainWindow);
    EXPECT_EQ(sliceZ, float(1.0 + 1.0 / 127));
    mouseWheel(0, 1, 50, 50);
    EXPECT_EQ(sliceZ, float(1.0 + 1.0 / 127));
    mouseWheel(0, -1, 50, 50);
    EXPECT_EQ(sliceZ, float(1.0 - 1.0 / 127));
}
