// Each step of a frame finds the baseline GL state the frame sets and leaves it as it was: the
// shader mode and its program, both matrices and the one selected, the viewport and the bound
// framebuffers, the active texture unit, the units' bindings and enabled targets, and the
// capabilities steps switch. No step relies on what another left.
#include "../../app/OpenDataSet.h"
#include "../../render/ClipPlaneDraw.h"
#include "../../render/CrosshairDraw.h"
#include "../../render/DerivedData.h"
#include "../../render/Display.h"
#include "../../render/EditorStrip.h"
#include "../../render/GpuResources.h"
#include "../../render/HelpOverlay.h"
#include "../../render/LookupTexture.h"
#include "../../render/MeasurementDraw.h"
#include "../../render/PlaneOutlineDraw.h"
#include "../../render/RayCastPass.h"
#include "../../render/ReadoutDraw.h"
#include "../../render/ShaderProgram.h"
#include "../../render/SliceViews.h"
#include "../../tools/Phantom.h"
#include "../../view/Pointer.h"
#include "../../view/RayCast.h"
#include "../../view/SlicePlanes.h"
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
#include <string>

namespace {

const int W = 768 - PANEL_WIDTH; // drawing area of the 768 x 768 test window
const int H = 768;

// Units 0 (used by no step) to the last the frame uses, each with its three targets.
const int UNITS = PASS_LUT_UNIT + 1;
const GLenum TARGETS[3] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D};
const GLenum BINDINGS[3] = {GL_TEXTURE_BINDING_1D, GL_TEXTURE_BINDING_2D, GL_TEXTURE_BINDING_3D};
const char* const TARGET_NAMES[3] = {"1D", "2D", "3D"};
const GLenum CAPABILITIES[4] = {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST};
const char* const CAPABILITY_NAMES[4] = {"blend", "depth test", "cull face", "scissor test"};

struct GlBaseline {
    ShaderMode mode;
    GLint program, matrixMode, projectionDepth, modelviewDepth;
    GLfloat projection[16], modelview[16];
    GLint viewport[4];
    GLint drawFramebuffer, readFramebuffer;
    GLint activeUnit;
    GLint bound[UNITS][3];
    GLboolean enabled[UNITS][3];
    GLboolean capabilities[4];
    GLint scissorBox[4];
    GLint blendSource, blendDestination;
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
    glGetIntegerv(GL_ACTIVE_TEXTURE, &b.activeUnit);
    for (int unit = 0; unit < UNITS; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        for (int t = 0; t < 3; ++t) {
            glGetIntegerv(BINDINGS[t], &b.bound[unit][t]);
            b.enabled[unit][t] = glIsEnabled(TARGETS[t]);
        }
    }
    glActiveTexture(GLenum(b.activeUnit));
    for (int c = 0; c < 4; ++c)
        b.capabilities[c] = glIsEnabled(CAPABILITIES[c]);
    glGetIntegerv(GL_SCISSOR_BOX, b.scissorBox);
    glGetIntegerv(GL_BLEND_SRC_RGB, &b.blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &b.blendDestination);
    return b;
}

// Everything the steps' scopes put back set the other way from the baseline, so that a step
// that sets a fixed value instead is seen: unit 0 active, every target on every unit and every
// capability switched over, another scissor box and blending, and the units whose textures
// steps bind holding other textures of the same targets.
void switchOver(const GlBaseline& b)
{
    for (int unit = 0; unit < UNITS; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        for (int t = 0; t < 3; ++t)
            (b.enabled[unit][t] ? glDisable : glEnable)(TARGETS[t]);
    }
    glActiveTexture(GL_TEXTURE0 + PASS_LUT_UNIT);
    glBindTexture(GL_TEXTURE_1D, gpu.lutTexture);
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    glBindTexture(GL_TEXTURE_2D, gpu.whiteTexture);
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    glBindTexture(GL_TEXTURE_1D, gpu.passLutTexture);
    glActiveTexture(GL_TEXTURE0);
    for (int c = 0; c < 4; ++c)
        (b.capabilities[c] ? glDisable : glEnable)(CAPABILITIES[c]);
    glScissor(1, 2, 3, 4);
    glBlendFunc(GL_ONE, GL_ONE);
}

// The attribute groups that hold what switchOver changes, pushed so that the test puts it back.
const GLbitfield SWITCHED_STATE =
    GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT;

::testing::AssertionResult sameBaseline(const GlBaseline& want, const GlBaseline& got)
{
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    const auto differs = [&](const std::string& what, bool same) {
        if (same)
            return;
        if (result)
            result = ::testing::AssertionFailure() << "changed: " << what;
        else
            result << ", " << what;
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
    differs("active unit", want.activeUnit == got.activeUnit);
    for (int unit = 0; unit < UNITS; ++unit)
        for (int t = 0; t < 3; ++t) {
            const std::string target =
                std::string(TARGET_NAMES[t]) + " of unit " + std::to_string(unit);
            differs(target + " bound", want.bound[unit][t] == got.bound[unit][t]);
            differs(target + " enabled", want.enabled[unit][t] == got.enabled[unit][t]);
        }
    for (int c = 0; c < 4; ++c)
        differs(CAPABILITY_NAMES[c], want.capabilities[c] == got.capabilities[c]);
    differs("scissor box",
            std::memcmp(want.scissorBox, got.scissorBox, sizeof want.scissorBox) == 0);
    differs("blend factors",
            want.blendSource == got.blendSource && want.blendDestination == got.blendDestination);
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
        bool setsBaseline = false; // the whole frame sets it itself, whatever it finds
    };
    const Step steps[] = {
        {"derive step", [] { updateDerivedData(app.viewer, true); }},
        {"editor strip", [] { drawEditorStrip(app.viewer); }},
        {"editor strip from its lists", drawEditorStripDirectly}, // the kept image's drawing
        {"ray-cast pass", [] { runRayCastPass(app.viewer); }},
        {"slice view", [] { drawSliceView(app.viewer, TopView, viewRect(TopView, false, W, H)); }},
        {"slab view",
         [] {
             // A thickness of other samples each time: the slab image is made anew.
             ViewState& views = app.viewer.views;
             views.slabMode = SlabMaximum;
             views.slabThickness = views.slabThickness == 4.0f ? 8.0f : 4.0f;
             drawSliceView(app.viewer, TopView, viewRect(TopView, false, W, H));
             views.slabMode = SlabOff;
         }},
        {"3D view image", [] { drawVolumeImage(app.viewer, viewRect(VolumeView, false, W, H)); }},
        {"view frames", [] { drawViewFrames(W, H); }},
        {"slice lines", [] { drawCrosshairs(app.viewer, NoView, W, H); }},
        {"plane outlines",
         [] {
             // Turned planes for the step, so that their outlines are drawn.
             SlicePlanes& planes = app.viewer.views.planes;
             turnPlanes(planes, TopView, squareCentre(app.viewer), boxExtent(app.viewer), 0.5);
             drawPlaneOutlines(app.viewer, NoView, W, H);
             planes = SlicePlanes();
         }},
        {"measurements",
         [] {
             // A ruler and an ellipse in TOP from the pointer, so that their handles show too.
             const PlaneView plane = shownPlane(app.viewer, TopView);
             Measurement m;
             m.map = plane.map;
             m.slice = plane.slice;
             m.from = planePointAt(plane, {50.5f, 50.5f});
             m.to = planePointAt(plane, {120.5f, 90.5f});
             std::vector<Measurement>& items = app.viewer.measurements.items;
             items = {m, m};
             items[1].kind = MeasurementKind::Ellipse;
             drawMeasurements(app.viewer, NoView, W, H);
             drawMeasurementHandles(app.viewer);
             items.clear();
         }},
        {"clipping overlay", [] { drawClipOverlay(app.viewer); }},
        {"labels", [] { drawViewLabels(app.viewer, NoView, W, H); }},
        {"orientation letters", [] { drawOrientationLetters(app.viewer, W, H); }},
        {"pointer readout", [] { drawPointerReadout(app.viewer, W, H); }},
        {"help", [] { drawHelpOverlay(app.viewer.help, W, H); }},
        {"the whole frame", [] { drawFrame(app.viewer, true); }, true},
    };
    for (const bool switched : {false, true})
        for (const Step& step : steps) {
            SCOPED_TRACE(std::string(step.name) + (switched ? ", switched over" : ""));
            if (switched && step.setsBaseline)
                continue;
            requestRender(app.viewer.rayCast, REFINE_ONCE); // the whole frame's pass too
            forgetUploadedLookupTable(); // each table is bound and uploaded again
            setFrameBaseline(app.viewer.layout);
            glPushAttrib(SWITCHED_STATE);
            if (switched)
                switchOver(readBaseline());
            const GlBaseline found = readBaseline();
            step.draw();
            EXPECT_TRUE(sameBaseline(found, readBaseline()));
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
            glPopAttrib();
        }
}

TEST_F(FrameSteps, TheFrameSetsItsBaselineWhateverItFinds)
{
    setFrameBaseline(app.viewer.layout);
    glPushAttrib(SWITCHED_STATE);
    switchOver(readBaseline());
    setFrameBaseline(app.viewer.layout);
    const GlBaseline b = readBaseline();
    glPopAttrib();
    EXPECT_EQ(b.activeUnit, GL_TEXTURE0 + LUT_UNIT);
    EXPECT_TRUE(b.enabled[LUT_UNIT][0]);
    EXPECT_FALSE(b.enabled[LUT_UNIT][1]);
    EXPECT_FALSE(b.enabled[LUT_UNIT][2]);
    for (int c = 0; c < 4; ++c)
        EXPECT_FALSE(b.capabilities[c]) << CAPABILITY_NAMES[c];
}
