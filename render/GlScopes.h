#pragma once
// Scopes for one drawing step: each sets a piece of GL state for the step and puts back what it
// found when the step ends, so that no step leaves anything for the next (PlainColours in
// GpuResources.h is built on ShaderModeScope).
#include "ShaderProgram.h"

#include <GL/glew.h>

// The mode's program for the step; the mode in force before comes back.
class ShaderModeScope {
public:
    explicit ShaderModeScope(ShaderMode mode);
    ~ShaderModeScope();
    ShaderModeScope(const ShaderModeScope&) = delete;
    ShaderModeScope& operator=(const ShaderModeScope&) = delete;

private:
    ShaderMode m_mode;
};

// Both matrices free for the step: the projection and the modelview are pushed, and popped
// again with the matrix mode selected before. The step loads what it needs.
class MatrixScope {
public:
    MatrixScope();
    ~MatrixScope();
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;

private:
    GLint m_matrixMode = GL_MODELVIEW;
};

// The viewport for the step; the one before comes back.
class ViewportScope {
public:
    ViewportScope(int x, int y, int width, int height);
    ~ViewportScope();
    ViewportScope(const ViewportScope&) = delete;
    ViewportScope& operator=(const ViewportScope&) = delete;

private:
    GLint m_viewport[4] = {};
};

// A framebuffer bound for drawing and reading during the step; the draw and read bindings
// before come back.
class FramebufferScope {
public:
    explicit FramebufferScope(GLuint framebuffer);
    ~FramebufferScope();
    FramebufferScope(const FramebufferScope&) = delete;
    FramebufferScope& operator=(const FramebufferScope&) = delete;

private:
    GLint m_draw = 0, m_read = 0;
};

// A framebuffer bound for reading only during the step, a blit's source; the read binding
// before comes back. Needs separate read framebuffers (GLEW_EXT_framebuffer_blit).
class ReadFramebufferScope {
public:
    explicit ReadFramebufferScope(GLuint framebuffer);
    ~ReadFramebufferScope();
    ReadFramebufferScope(const ReadFramebufferScope&) = delete;
    ReadFramebufferScope& operator=(const ReadFramebufferScope&) = delete;

private:
    GLint m_read = 0;
};

// Blending with the source's alpha over what is drawn for the step; the switch and the factors
// before come back.
class BlendScope {
public:
    BlendScope();
    ~BlendScope();
    BlendScope(const BlendScope&) = delete;
    BlendScope& operator=(const BlendScope&) = delete;

private:
    GLboolean m_enabled = GL_FALSE;
    GLint m_source = GL_ONE, m_destination = GL_ZERO;
};
