// The GL test binary's main: one hidden window for all tests.
#include "GlEnvironment.h"

#include "../../app/ControlPanel.h"
#include "../../app/StartUp.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

class GlEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // GLUT ends the process without a display; say why instead.
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "GL tests need an X display (xvfb-run)";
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
        ASSERT_EQ(glewInit(), GLenum(GLEW_OK));
        if (!GLEW_EXT_framebuffer_object)
            GTEST_SKIP() << "GL_EXT_framebuffer_object is missing";
    }
};

std::string rgba(const float (&c)[4])
{
    std::ostringstream text;
    text << c[0] << ' ' << c[1] << ' ' << c[2] << ' ' << c[3];
    return text.str();
}

} // namespace

OffscreenTarget::OffscreenTarget(int width, int height)
{
    glGenTextures(1, &m_colour);
    glBindTexture(GL_TEXTURE_2D, m_colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glGenFramebuffersEXT(1, &m_framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              m_colour, 0);
    glDisable(GL_DITHER);
}

OffscreenTarget::~OffscreenTarget()
{
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &m_framebuffer);
    glDeleteTextures(1, &m_colour);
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
