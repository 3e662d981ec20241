// The GL test binary's main: one hidden window for all tests.
#include "GlEnvironment.h"

#include "../../app/ControlPanel.h"
#include "../../app/Scene.h"
#include "../../core/AppState.h"
#include "../../render/Camera.h"
#include "../../render/GpuResources.h"
#include "../../render/LookupTexture.h"
#include "../../render/Pointer.h"
#include "../../render/RayCast.h"
#include "../../render/ViewLayout.h"
#include "../../render/ViewState.h"
#include "../../render/VolumeGeometry.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

std::string gpuSetUpOutput;

namespace {

ViewExtents startViewExtents; // the 3D view's extents after the set-up's first layout

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // GLUT ends the process without a display; say why instead.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GL tests need an X display (xvfb-run)";
        scene.reset(); // as main does first
        int argc = 1;
        char name[] = "nimbara_gl_tests";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
        glutInitWindowSize(768, 768);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
        mainWindow = glutCreateWindow("nimbara GL tests");
        glutDisplayFunc([] {});
        createControlPanel();
        glutHideWindow();
        glutMainLoopEvent();
        // GLUT leaves current whichever window it handled last, often the panel's sub-window,
        // whose context shares nothing with the main window's. The GPU resources belong to the
        // main window, as in the program: tests that make it current must still find them.
        glutSetWindow(mainWindow);
        ASSERT_EQ(glewInit(), GLenum(GLEW_OK));
        if (!GLEW_EXT_framebuffer_object || !GLEW_EXT_texture3D)
            GTEST_SKIP() << "framebuffer objects or 3D textures are missing";

        std::ostringstream out;
        std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
        setUpGpuResources();
        std::cout.rdbuf(saved);
        gpuSetUpOutput = out.str();
        startViewExtents = camera.volumeViewExtents;
    }
};

std::string rgba(const float (&c)[4])
{
    std::ostringstream text;
    text << c[0] << ' ' << c[1] << ' ' << c[2] << ' ' << c[3];
    return text.str();
}

} // namespace

void closeDataSet()
{
    scene.replaceDataSet();
    fitViewsToVolume(1, 1, 1);
}

void GlTest::SetUp()
{
    reshape(768, 768);
}

void GlTest::TearDown()
{
    // An empty data set and a new transfer function; a test may have written the lookup
    // texture itself.
    scene.reset();
    fitViewsToVolume(1, 1, 1);
    forgetUploadedLookupTable();
    viewState.reset();
    pointerState.reset();
    camera.reset();
    camera.volumeViewExtents = startViewExtents;
    reshape(768, 768); // the new transfer function's strip, the extents fitted as in SetUp
    rayCastState.reset(); // the reshape's request too
    applyRayCastSettings();
    activateProgramSet(shaderPrograms);
}

OffscreenTarget::OffscreenTarget(int width, int height)
{
    glGenRenderbuffersEXT(1, &m_colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_colour);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
    glGenFramebuffersEXT(1, &m_framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                 GL_RENDERBUFFER_EXT, m_colour);
    glDisable(GL_DITHER);
}

OffscreenTarget::~OffscreenTarget()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &m_framebuffer);
    glDeleteRenderbuffersEXT(1, &m_colour);
}

Rgba readRgba(int x, int y)
{
    Rgba c = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, &c.r);
    return c;
}

::testing::AssertionResult probeRgba(int x, int y, const float (&want)[4], float tolerance)
{
    float got[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_FLOAT, got);
    for (int k = 0; k < 4; ++k)
        if (std::fabs(got[k] - want[k]) > tolerance)
            return ::testing::AssertionFailure() << "probe at (" << x << ',' << y << ") want "
                                                 << rgba(want) << " got " << rgba(got);
    return ::testing::AssertionSuccess();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new GlEnvironment);
    return RUN_ALL_TESTS();
}
