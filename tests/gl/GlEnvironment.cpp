// The GL test binary's main: one hidden window for all tests.
#include "GlEnvironment.h"

#include "../../app/MainWindow.h"
#include "../../app/Application.h"
#include "../../core/AppState.h"
#include "../../render/GlScopes.h"
#include "../../render/GpuResources.h"
#include "../../render/LookupTexture.h"
#include "../../render/RayCastPass.h"
#include "../../render/Reshape.h"
#include "../../view/Camera.h"
#include "../../view/Pointer.h"
#include "../../view/RayCast.h"
#include "../../view/ViewLayout.h"
#include "../../view/ViewState.h"
#include "../../view/VolumeGeometry.h"
#include "../ConsoleCapture.h"

#include <cmath>
#include <cstdlib>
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
        app.reset(); // as main does first
        ASSERT_TRUE(openDrivenMainWindow("nimbara_gl_tests", true));
        if (!GLEW_EXT_framebuffer_object || !GLEW_EXT_texture3D)
            GTEST_SKIP() << "framebuffer objects or 3D textures are missing";

        {
            const ConsoleCapture console;
            takeFirstLayout(app.viewer);
            setUpGpuResources(app.viewer.layout);
            gpuSetUpOutput = console.out();
        }
        startViewExtents = app.viewer.camera.volumeViewExtents;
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
    app.replaceDataSet();
    fitViewsToVolume(app.viewer, 1, 1, 1);
}

void GlTest::SetUp()
{
    reshape(768, 768);
}

void GlTest::TearDown()
{
    // An empty data set and a new transfer function; a test may have written the lookup
    // texture itself.
    app.reset();
    app.viewer.geometry.reset();
    forgetUploadedLookupTable();
    app.viewer.views.reset();
    app.viewer.pointer.reset();
    app.viewer.camera.reset();
    app.viewer.camera.volumeViewExtents = startViewExtents;
    app.viewer.layout.reset();
    reshape(768, 768); // the new transfer function's strip, the layout and extents as in SetUp
    app.viewer.rayCast.reset(); // the reshape's request too
    applyRayCastSettings(app.viewer.rayCast);
    activateProgramSet(shaderPrograms);
    // A pass leaves its image in the ray-cast target, where the next test would see it.
    const FramebufferScope target(gpu.rayCastTargets.rayCastFramebuffer);
    glPushAttrib(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

OffscreenTarget::OffscreenTarget(int width, int height)
{
    glGenRenderbuffersEXT(1, &m_colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_colour);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
    glGenFramebuffersEXT(1, &m_framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                 m_colour);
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
