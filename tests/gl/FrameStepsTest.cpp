// Each step of a frame finds the baseline GL state the frame sets and leaves it as it was: the
// shader mode and its program, both matrices and the one selected, the viewport and the bound
// framebuffers. No step relies on what another left.
#include "../../app/OpenDataSet.h"
#include "../../render/ClipPlaneDraw.h"
#include "../../render/DerivedData.h"
#include "../../render/Display.h"
#include "../../render/EditorStrip.h"
#include "../../render/LookupTexture.h"
#include "../../render/RayCastPass.h"
#include "../../render/ReadoutDraw.h"
#include "../../render/ShaderProgram.h"
#include "../../render/SliceViews.h"
#include "../../tools/Phantom.h"
#include "../../view/Pointer.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "GlEnvironment.h"
#include "../../app/Application.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iostream>
#include <sstream>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;

struct GlBaseline {
    ShaderMode mode;
    GLint program, matrixMode, projectionDepth, modelviewDepth;
    GLfloat projection[16], modelview[16];
    GLint viewport[4];
    GLint drawFramebuffer, readFramebuffer;
};

GlBaseline readBaseline()
{
    GlBaseline b = {};
    b.mode = currentShaderMode();
    glGetIntegerv(GL_CURRENT_PROGRAM, &b.program);
    glGetIntegerv(GL_MATRIX_MODE, &b.matrixMode);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &b.projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &b.modelviewDepth);
    glGetFloatv(GL_PROJECTION_MATRIX, b.projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, b.modelview);
    glGetIntegerv(GL_VIEWPORT, b.viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING_EXT, &b.drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &b.readFramebuffer);
    return b;
}

::testing::AssertionResult sameBaseline(const GlBaseline& want, const GlBaseline& got)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto differs = [&](const char* what, bool same) {
        if (!same) {
            if (result)
                result = ::testing::AssertionFailure() << "changed:";
            result << ' ' << what;
        }
    };
    differs("shader mode", want.mode == got.mode);
    differs("program", want.program == got.program);
    differs("matrix mode", want.matrixMode == got.matrixMode);
    differs("projection stack", want.projectionDepth == got.projectionDepth);
    differs("modelview stack", want.modelviewDepth == got.modelviewDepth);
    differs("projection",
            std::memcmp(want.projection, got.projection, sizeof want.projection) == 0);
    differs("modelview", std::memcmp(want.modelview, got.modelview, sizeof want.modelview) == 0);
    differs("viewport", std::memcmp(want.viewport, got.viewport, sizeof want.viewport) == 0);
    differs("draw framebuffer", want.drawFramebuffer == got.drawFramebuffer);
    differs("read framebuffer", want.readFramebuffer == got.readFramebuffer);
    return result;
}

// A small data set open, so that the whole frame draws its views too.
class FrameSteps : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        const std::string path = ::testing::TempDir() + "steps.dat";
        ASSERT_TRUE(writeDatFile(path, 8, 8, 8, std::vector<std::uint16_t>(512, 2000)));
        std::ostringstream out;
        std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
        openDataFile(path);
        std::cout.rdbuf(saved);
    }
};

} // namespace

TEST_F(FrameSteps, EachStepLeavesTheBaselineTheFrameSets)
{
    // An off-screen target and a viewport of its own, as a screenshot chooses them: a step that
    // binds the window's framebuffer or the drawing area's viewport again is seen.
    OffscreenTarget target(W, H);
    glViewport(0, 0, W / 2, H / 2);
    // A half-done clipping point, so that the overlay draws points and lines.
    app.viewer.views.clipState = PickSecondA;
    app.viewer.views.clipView = TopView;
    app.viewer.views.clipPointA = Vector3(0.5f, 0.5f, 0.5f);
    // The pointer over TOP, so that the readout draws its line.
    app.viewer.pointer.pointerInWindow = true;
    app.viewer.pointer.pointerX = app.viewer.pointer.pointerY = 50;
    struct Step {
        const char* name;
        std::function<void()> draw;
    };
    const Step steps[] = {
        {"derive step", [] { updateDerivedData(app.viewer, true); }},
        {"editor strip", [] { drawEditorStrip(app.viewer); }},
        {"lookup table", [] { useLookupTable(); }},
        {"ray-cast pass", [] { runRayCastPass(app.viewer); }},
        {"slice view", [] { drawSliceView(app.viewer, TopView, viewRect(TopView, false, W, H)); }},
        {"3D view image", [] { drawVolumeImage(app.viewer, viewRect(VolumeView, false, W, H)); }},
        {"view frames", [] { drawViewFrames(W, H); }},
        {"clipping overlay", [] { drawClipOverlay(app.viewer); }},
        {"labels", [] { drawViewLabels(app.viewer, NoView, W, H); }},
        {"orientation letters", [] { drawOrientationLetters(app.viewer, W, H); }},
        {"pointer readout", [] { drawPointerReadout(app.viewer, W, H); }},
        {"the whole frame", [] { drawFrame(app.viewer, true); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        requestRender(app.viewer.rayCast, REFINE_ONCE); // the whole frame's pass too
        setFrameBaseline(app.viewer.layout);
        const GlBaseline baseline = readBaseline();
        step.draw();
        EXPECT_TRUE(sameBaseline(baseline, readBaseline()));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}
