// Start-up creation of the shader program, textures and framebuffer objects.
#include "GpuResources.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../view/Camera.h"
#include "../view/EmptySpace.h"
#include "../view/RayCast.h"
#include "../view/ViewLayout.h"
#include "GlError.h"
#include "Reshape.h"
#include "ShaderProgram.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

GpuObjects gpu;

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

// Specifies the bound 2D texture as an RGBA8 colour target of the ray caster.
void specifyTargetTexture(int width, int height)
{
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
}

// A colour target of the ray caster, bound on the active unit. The image is drawn from its
// lower-left part: clamped, the linear filter never reaches round to the opposite edge.
GLuint createTargetTexture(int width, int height)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    specifyTargetTexture(width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

GLuint createFramebuffer(GLuint colourTexture)
{
    GLuint framebuffer = 0;
    glGenFramebuffersEXT(1, &framebuffer);
    const FramebufferScope bound(framebuffer);
    glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                              colourTexture, 0);
    return framebuffer;
}

// Makes targets of width x height, their colour textures `textures`, hold at least
// neededWidth x neededHeight: when they are smaller on either side, each texture is specified
// anew at the larger size (grownTargetSide) and width and height take it; false when they hold
// enough. The active unit's 2D binding is put back.
bool growTargetTextures(std::initializer_list<GLuint> textures, int& width, int& height,
                        int neededWidth, int neededHeight)
{
    const int limit = rayCastTargetLimit();
    const int grownWidth = grownTargetSide(width, neededWidth, limit);
    const int grownHeight = grownTargetSide(height, neededHeight, limit);
    if (grownWidth == width && grownHeight == height)
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (GLuint texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        specifyTargetTexture(grownWidth, grownHeight);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    width = grownWidth;
    height = grownHeight;
    return true;
}

// One block, visible and as dense as can be, until a data set is opened: nothing is skipped.
void setUpOccupancyTexture()
{
    const GLubyte everything[4] = {255, 0, 0, 255};
    glGenTextures(1, &gpu.occupancyTexture);
    glActiveTexture(GL_TEXTURE0 + EMPTY_SPACE_UNIT);
    glBindTexture(GL_TEXTURE_3D, gpu.occupancyTexture);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, 1, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, everything);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

void setUpTextures(const ViewLayoutState& layout)
{
    glGenTextures(1, &gpu.lutTexture);
    glActiveTexture(GL_TEXTURE0 + LUT_UNIT);
    glBindTexture(GL_TEXTURE_1D, gpu.lutTexture);
    checkGl("Could not bind texture: ");

    glGenTextures(1, &gpu.passLutTexture);
    glActiveTexture(GL_TEXTURE0 + PASS_LUT_UNIT);
    glBindTexture(GL_TEXTURE_1D, gpu.passLutTexture);
    checkGl("Could not bind texture: ");

    glGenTextures(1, &gpu.patternTexture);
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);
    glBindTexture(GL_TEXTURE_2D, gpu.patternTexture);
    checkGl("Could not bind texture: ");
    fillPattern();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, PATTERN_SIZE, PATTERN_SIZE, 0, GL_RGBA, GL_FLOAT,
                 patternTexels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glGenTextures(1, &gpu.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, gpu.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_FLOAT, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, gpu.patternTexture);

    // The targets for the 3D view of the first layout; the back faces stay on their unit.
    const ImageSize view =
        rayCastImageSize(viewRect(VolumeView, false, layout.viewportWidth, layout.viewportHeight),
                         false, rayCastTargetLimit());
    gpu.rayCastTargets = createRayCastTargets(view.width, view.height);
    {
        // The slab images, made on the pattern's unit, which keeps its texture.
        const TextureUnitScope pattern(PATTERN_UNIT, GL_TEXTURE_2D, gpu.patternTexture);
        for (ViewId slice : {TopView, SideView, FrontView}) {
            const ViewRect r = viewRect(slice, false, layout.viewportWidth, layout.viewportHeight);
            for (SlabTarget* target : {&slabTarget(slice), &overlayTarget(slice)}) {
                target->width = std::max(1, int(std::ceil(r.right)) - int(std::floor(r.left)));
                target->height = std::max(1, int(std::ceil(r.bottom)) - int(std::floor(r.top)));
                target->texture = createTargetTexture(target->width, target->height);
                target->framebuffer = createFramebuffer(target->texture);
            }
            // An overlay image has a texel a pixel of its view: the nearest is the same and
            // cheaper on a CPU's GL.
            glBindTexture(GL_TEXTURE_2D, overlayTarget(slice).texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
    }
    glActiveTexture(GL_TEXTURE0 + BACKFACE_UNIT);
    glBindTexture(GL_TEXTURE_2D, gpu.rayCastTargets.backFaceTexture);
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);

    glGenTextures(1, &gpu.volumeTexture);
    if (checkGl("Error generating texture: ") && gpu.volumeTexture != 0 && GLEW_EXT_texture3D) {
        setUpOccupancyTexture();
        glActiveTexture(GL_TEXTURE0 + VOLUME_UNIT);
        glBindTexture(GL_TEXTURE_3D, gpu.volumeTexture);
        checkGl("Could not bind texture: ");
    }
}

} // namespace

RayCastTargets createRayCastTargets(int width, int height)
{
    RayCastTargets targets;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    targets.backFaceTexture = createTargetTexture(width, height);
    targets.rayCastTexture = createTargetTexture(width, height);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    targets.backFaceFramebuffer = createFramebuffer(targets.backFaceTexture);
    targets.rayCastFramebuffer = createFramebuffer(targets.rayCastTexture);
    targets.width = width;
    targets.height = height;
    return targets;
}

void deleteRayCastTargets(RayCastTargets& targets)
{
    const GLuint framebuffers[2] = {targets.backFaceFramebuffer, targets.rayCastFramebuffer};
    glDeleteFramebuffersEXT(2, framebuffers);
    const GLuint textures[2] = {targets.backFaceTexture, targets.rayCastTexture};
    glDeleteTextures(2, textures);
    targets = RayCastTargets();
}

void growRayCastTargets(RayCastTargets& targets, int width, int height)
{
    if (growTargetTextures({targets.backFaceTexture, targets.rayCastTexture}, targets.width,
                           targets.height, width, height))
        checkGl("Could not grow the 3D view's targets: ");
}

SlabTarget& slabTarget(ViewId view)
{
    return gpu.slabTargets[view == TopView ? 0 : view == SideView ? 1 : 2];
}

SlabTarget& overlayTarget(ViewId view)
{
    return gpu.overlayTargets[view == TopView ? 0 : view == SideView ? 1 : 2];
}

void growSlabTarget(SlabTarget& target, int width, int height)
{
    if (!growTargetTextures({target.texture}, target.width, target.height, width, height))
        return;
    checkGl("Could not grow a slab image: ");
    target.key = {}; // its image is gone
}

void drawTextureImage(GLuint texture, const ImageSpan& span, const ViewRect& rect)
{
    const ShaderModeScope plain(PlainMode);
    const TextureUnitScope image(PATTERN_UNIT, GL_TEXTURE_2D, texture);
    glColor3f(1.0f, 1.0f, 1.0f);
    // t = low at the top: the image's first row is shown at the top.
    glBegin(GL_QUADS);
    glTexCoord2f(span.high[0], span.high[1]);
    glVertex2f(rect.right, rect.bottom);
    glTexCoord2f(span.high[0], span.low[1]);
    glVertex2f(rect.right, rect.top);
    glTexCoord2f(span.low[0], span.low[1]);
    glVertex2f(rect.left, rect.top);
    glTexCoord2f(span.low[0], span.high[1]);
    glVertex2f(rect.left, rect.bottom);
    glEnd();
}

int rayCastTargetLimit()
{
    static int limit = 0; // the GL's, asked once
    if (limit == 0) {
        GLint textureSize = 0, viewport[2] = {};
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
        limit = std::max(1, std::min({int(textureSize), int(viewport[0]), int(viewport[1])}));
    }
    return limit;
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

void setUpGpuResources(const ViewLayoutState& layout)
{
    setUpShaderProgram();
    setUpTextures(layout);

    logEmptyLine();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}
