// reshape() sets the drawing area beside the panel; display() clears to the background grey
// and reports the frame rate.
#include "../../app/MainWindow.h"
#include "../../app/Application.h"
#include "../../core/AppState.h"
#include "../../render/Display.h"
#include "../../render/Reshape.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <gmock/gmock.h>

TEST(Reshape, AreaBesideThePanelAndPixelProjection)
{
    app.viewer.rayCast.renderRequested = false;
    app.viewer.rayCast.refinementCounter = 0.0f;
    reshape(768, 768);
    const int W = 768 - PANEL_WIDTH;

    EXPECT_EQ(app.viewer.layout.viewportWidth, W);
    EXPECT_EQ(app.viewer.layout.viewportHeight, 768);
    EXPECT_FLOAT_EQ(app.viewer.layout.viewAspect, W / 614.4f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_THAT(viewport, ::testing::ElementsAre(0, 0, W, 768));

    // Pixel (x, y) of the drawing area, y down, lands at normalised (2x/W - 1, 1 - 2y/H).
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / W);
    EXPECT_FLOAT_EQ(projection[5], -2.0f / 768.0f);
    EXPECT_FLOAT_EQ(projection[12], -1.0f);
    EXPECT_FLOAT_EQ(projection[13], 1.0f);
    GLfloat modelview[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_FLOAT_EQ(modelview[0], 1.0f);
    EXPECT_FLOAT_EQ(modelview[12], 0.0f);

    // The quadrants are taller than wide: a cubic face gets room above and below.
    EXPECT_EQ(app.viewer.layout.topRange.hMin, 0.0f);
    EXPECT_NEAR(app.viewer.layout.topRange.vMin, -(614.4 / W - 1.0) / 2.0, 1e-6);
    EXPECT_NEAR(app.viewer.layout.topRange.vMax, 1.0 + (614.4 / W - 1.0) / 2.0, 1e-6);
    EXPECT_TRUE(app.viewer.rayCast.renderRequested);
    EXPECT_EQ(app.viewer.rayCast.refinementCounter, REFINE_ONCE);
}

TEST(Display, ClearsToTheBackgroundGreyAndReportsTheRate)
{
    // The whole drawing area into 64 x 64 pixels; no ray-cast pass, which would set the
    // drawing area's viewport again.
    reshape(768, 768);
    app.viewer.rayCast.renderRequested = false;
    OffscreenTarget target(64, 64);
    glViewport(0, 0, 64, 64);
    // As on a terminal: a line after every frame.
    const bool toTerminal = frameRateToTerminal;
    frameRateToTerminal = true;
    std::string printed;
    {
        const ConsoleCapture console;
        display();
        display();
        printed = console.out();
    }
    frameRateToTerminal = toTerminal;

    const float grey[4] = {200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    // The view area's corners: no data set, so nothing is drawn over the background.
    EXPECT_TRUE(probeRgba(0, 63, grey));
    EXPECT_TRUE(probeRgba(63, 63, grey));
    EXPECT_THAT(printed, ::testing::MatchesRegex("(- [0-9]{3,}\\.[0-9]{2} frames/second \r){2}"));
}
