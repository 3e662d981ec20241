#pragma once
// The shader program and every GPU object, created once at start-up and kept until exit, and
// the program's side of the shader contract.
#include "GlScopes.h"
#include "ShaderProgram.h"

#include <GL/glew.h>

// Texture units, fixed for the whole run.
const int LUT_UNIT = 1; // GL_TEXTURE_1D lutTexture
const int PATTERN_UNIT =
    2; // GL_TEXTURE_2D patternTexture; rayCastTexture while the 3D image is drawn
const int VOLUME_UNIT = 3;      // GL_TEXTURE_3D volumeTexture
const int EMPTY_SPACE_UNIT = 4; // GL_TEXTURE_3D occupancyTexture
const int BACKFACE_UNIT = 5;    // GL_TEXTURE_2D backFaceTexture

const int RAYCAST_TARGET_SIZE = 1024; // pixels, both sides of the off-screen targets

extern GLuint lutTexture;       // lookup table, respecified when it changes (LookupTexture.h)
extern GLuint patternTexture;   // 64 x 64 checkerboard of white and light grey
extern GLuint whiteTexture;     // 1 x 1 opaque white: on unit 2 while the editor strip is
                                //   drawn, so that its primitives show their own colours
extern GLuint volumeTexture;    // the data set's densities
extern GLuint occupancyTexture; // per block of the volume: visible under the table, largest density
extern GLuint backFaceTexture;  // exit points of the rays
extern GLuint rayCastTexture;   // the 3D view's image
extern GLuint backFaceFramebuffer; // renders into backFaceTexture
extern GLuint rayCastFramebuffer;  // renders into rayCastTexture

// The whole text of a file as a new NUL-terminated buffer the caller frees with delete[];
// null, after "Cannot load <name>" on standard output, when it cannot be read.
char* readTextFile(const char* name);

// Plain colours for one drawing step: plain mode with whiteTexture on unit 2, so primitives
// show their own colours whatever their texture coordinates. Puts back the shader mode, the
// active unit and unit 2's texture it found.
class PlainColours {
public:
    PlainColours();
    ~PlainColours();
    PlainColours(const PlainColours&) = delete;
    PlainColours& operator=(const PlainColours&) = delete;

private:
    ShaderModeScope m_mode{PlainMode};
    GLint m_activeUnit = 0, m_texture = 0;
};

// Takes the first layout of the drawing area, builds the shader programs from "vertex.sh" and
// "fragment.sh" in shaderFolder (ShaderProgram.h), creates the textures and framebuffers,
// then clears the window.
void setUpGpuResources();
