// The start-up GPU set-up: shader logs on the console, reading the shader sources, the fixed
// texture units, the main window's context holding them.
#include "../../app/ControlPanel.h"
#include "../../core/AppState.h"
#include "../../render/GpuResources.h"
#include "../../render/ShaderProgram.h"
#include "../ConsoleCapture.h"
#include "GlEnvironment.h"

#include <GL/freeglut.h>

#include <gtest/gtest.h>

#include <cstring>

TEST(ShaderSetUp, LogsPrintAsDotLinesThenAnEmptyLine)
{
    // The shader pair compiles and links without a word: both logs are empty, printed once for
    // all the programs built from it.
    EXPECT_EQ(gpuSetUpOutput, ".\n.\n\n");
    for (GLuint program : shaderPrograms.programs) {
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(GLuint(current), programOfMode(currentShaderMode()));
}

TEST(ShaderSetUp, ReadTextFileWholeOrCannotLoad)
{
    std::string printed;
    char *text = nullptr, *missing = nullptr;
    {
        const ConsoleCapture console;
        text = readTextFile("vertex.sh");
        missing = readTextFile("no-such-shader.sh");
        printed = console.out();
    }

    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::strncmp(text, "#version 120", 12), 0);
    EXPECT_NE(std::strstr(text, "gl_Position"), nullptr);
    delete[] text;
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(printed, "Cannot load no-such-shader.sh\n");
}

TEST(ShaderSetUp, TexturesOnTheirUnits)
{
    const struct {
        int unit;
        GLenum binding;
        GLuint texture;
    } rows[] = {{LUT_UNIT, GL_TEXTURE_BINDING_1D, gpu.lutTexture},
                {PASS_LUT_UNIT, GL_TEXTURE_BINDING_1D, gpu.passLutTexture},
                {PATTERN_UNIT, GL_TEXTURE_BINDING_2D, gpu.patternTexture},
                {VOLUME_UNIT, GL_TEXTURE_BINDING_3D, gpu.volumeTexture},
                {BACKFACE_UNIT, GL_TEXTURE_BINDING_2D, gpu.rayCastTargets.backFaceTexture}};
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "unit " << row.unit);
        EXPECT_NE(row.texture, 0u);
        glActiveTexture(GL_TEXTURE0 + row.unit);
        GLint bound = 0;
        glGetIntegerv(row.binding, &bound);
        EXPECT_EQ(GLuint(bound), row.texture);
    }
    glActiveTexture(GLenum(active));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(ShaderSetUp, ProgramsAndTexturesBelongToTheMainWindow)
{
    // The panel draws in a context of its own; the dialogs make the main window current to find
    // their owner. Coming back to the main window from the panel finds every resource.
    glutSetWindow(controlPanel);
    glutSetWindow(mainWindow);
    for (GLuint program : shaderPrograms.programs)
        EXPECT_TRUE(glIsProgram(program)) << "program " << program;
    for (GLuint texture : {gpu.lutTexture, gpu.passLutTexture, gpu.patternTexture,
                           gpu.volumeTexture, gpu.rayCastTargets.backFaceTexture})
        EXPECT_TRUE(glIsTexture(texture)) << "texture " << texture;
}
