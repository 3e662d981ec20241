// Start-up creation of the shader program, textures and framebuffer objects.
#include "GpuResources.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "Camera.h"
#include "EmptySpace.h"
#include "GlError.h"
#include "ShaderProgram.h"
#include "ViewLayout.h"

#include <GL/freeglut.h>

#include <cstdio>

GLuint lutTexture = 0;
GLuint patternTexture = 0;
GLuint whiteTexture = 0;
GLuint volumeTexture = 0;
GLuint occupancyTexture = 0;
GLuint backFaceTexture = 0;
GLuint rayCastTexture = 0;
GLuint backFaceFramebuffer = 0;
GLuint rayCastFramebuffer = 0;

namespace {

const int PATTERN_SIZE = 64;

// Checkerboard of 32 x 32 squares: white where the square indices add up even, 0.9 grey
// where odd. Tiles under GL_REPEAT.
float patternTexels[PATTERN_SIZE][PATTERN_SIZE][4];

void fillPattern()
{
    for (int r = 0; r < PATTERN_SIZE; ++r)
        for (int c = 0; c < PATTERN_SIZE; ++c) {
            const float v = (r / 32 + c / 32) % 2 == 0 ? 1.0f : 0.9f;
            patternTexels[r][c][0] = patternTexels[r][c][1] = patternTexels[r][c][2] = v;
            patternTexels[r][c][3] = 1.0f;
        }
}

void setUpShaderProgram()
{
    shaderPrograms = buildProgramSet("", true);
    activateProgramSet(shaderPrograms);
}

// An RGBA8 colour target of the ray caster, bound on the active unit.
GLuint createTargetTexture()
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, RAYCAST_TARGET_SIZE, RAYCAST_TARGET_SIZE, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

GLuint createFramebuffer(GLuint colourTexture)
{
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              colourTexture, 0);
    return framebuffer;
}

// One block, visible and as dense as can be, until a data set is opened: nothing is skipped.
void setUpOccupancyTexture()
{
    const GLubyte everything[4] = {255, 0, 0, 255};
    glGenTextures(1, &occupancyTexture);
    glActiveTexture(GL_TEXTURE0 + EMPTY_SPACE_UNIT);
    glBindTexture(GL_TEXTURE_3D, occupancyTexture);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, everything);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

void setUpTextures()
{
    glGenTextures(1, &lutTexture);
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    glBindTexture(GL_TEXTURE_1D, lutTexture);
    checkGl("Could not bind texture: ");

    glGenTextures(1, &patternTexture);
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    glBindTexture(GL_TEXTURE_2D, patternTexture);
    checkGl("Could not bind texture: ");
    fillPattern();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, PATTERN_SIZE, PATTERN_SIZE, 0, GL_RGBA, GL_FLOAT,
                 patternTexels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_FLOAT, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, patternTexture);

    glActiveTexture(GL_TEXTURE0 + BACKFACE_UNIT);
    backFaceTexture = createTargetTexture();
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    rayCastTexture = createTargetTexture();
    glBindTexture(GL_TEXTURE_2D, patternTexture);

    backFaceFramebuffer = createFramebuffer(backFaceTexture);
    rayCastFramebuffer = createFramebuffer(rayCastTexture);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

    glGenTextures(1, &volumeTexture);
    if (checkGl("Error generating texture: ") && volumeTexture != 0 && GLEW_EXT_texture3D) {
        setUpOccupancyTexture();
        glActiveTexture(GL_TEXTURE0 + VOLUME_UNIT);
        glBindTexture(GL_TEXTURE_3D, volumeTexture);
        checkGl("Could not bind texture: ");
    }
}

} // namespace

PlainColours::PlainColours()
{
    glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeUnit);
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
}

PlainColours::~PlainColours()
{
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    glBindTexture(GL_TEXTURE_2D, GLuint(m_texture));
    glActiveTexture(GLenum(m_activeUnit));
}

char* readTextFile(const char* name)
{
    std::FILE* file = std::fopen(name, "rb");
    if (!file) {
        printLine(std::string("Cannot load ") + name);
        return nullptr;
    }
    std::fseek(file, 0, SEEK_END);
    const long length = std::ftell(file);
    std::rewind(file);
    if (length < 0) {
        std::fclose(file);
        printLine(std::string("Cannot load ") + name);
        return nullptr;
    }
    char* text = new char[length + 1];
    const std::size_t got = std::fread(text, 1, std::size_t(length), file);
    text[got] = '\0';
    std::fclose(file);
    return text;
}

void setUpGpuResources()
{
    getViewportArea(layout.viewportX, layout.viewportY, layout.viewportWidth,
                    layout.viewportHeight);
    glViewport(layout.viewportX, layout.viewportY, layout.viewportWidth, layout.viewportHeight);
    layout.viewAspect = viewAspectOf(layout.viewportWidth, layout.viewportHeight);
    camera.volumeViewExtents = initialViewExtents(layout.viewportWidth, layout.viewportHeight);

    setUpShaderProgram();
    setUpTextures();

    logEmptyLine();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}
