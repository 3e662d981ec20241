#pragma once
// Scopes for one drawing step: each sets a piece of GL state for the step and puts back what it
// found when the step ends, so that no step leaves anything for the next (PlainColours in
// GpuResources.h is built on ShaderModeScope and TextureUnitScope).
#include "../view/ViewLayout.h"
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

// A capability switched on or off for the step (glEnable, glDisable); the switch before comes
// back. Texture targets are switched on the active unit.
class EnableScope {
public:
    EnableScope(GLenum capability, bool enabled);
    ~EnableScope();
    EnableScope(const EnableScope&) = delete;
    EnableScope& operator=(const EnableScope&) = delete;

private:
    GLenum m_capability;
    bool m_enabled, m_before;
};

// A texture unit active for the step, with a texture bound to one of its targets where one is
// given; the unit active before and that target's binding before come back.
class TextureUnitScope {
public:
    explicit TextureUnitScope(int unit);
    TextureUnitScope(int unit, GLenum target, GLuint texture);
    ~TextureUnitScope();
    TextureUnitScope(const TextureUnitScope&) = delete;
    TextureUnitScope& operator=(const TextureUnitScope&) = delete;

private:
    GLenum m_unit;
    GLint m_active = GL_TEXTURE0;
    GLenum m_target = 0; // none bound
    GLint m_texture = 0;
};

// Drawing cut to a box of window pixels for the step; the scissor test's switch and box before
// come back.
class ScissorScope {
public:
    ScissorScope(int x, int y, int width, int height);
    ~ScissorScope();
    ScissorScope(const ScissorScope&) = delete;
    ScissorScope& operator=(const ScissorScope&) = delete;

private:
    EnableScope m_test{GL_SCISSOR_TEST, true};
    GLint m_box[4] = {};
};

// Drawing cut to a rectangle of the drawing area (pixels, y down, of a drawing area of
// `layout`'s size), in window pixels of the viewport in use: every pixel the rectangle touches.
ScissorScope scissorTo(const ViewRect& rect, const ViewLayoutState& layout);

// The current colour free for the step; the colour before comes back.
class ColourScope {
public:
    ColourScope();
    ~ColourScope();
    ColourScope(const ColourScope&) = delete;
    ColourScope& operator=(const ColourScope&) = delete;

private:
    GLfloat m_colour[4] = {};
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
    EnableScope m_blend{GL_BLEND, true};
    GLint m_source = GL_ONE, m_destination = GL_ZERO;
};

// The minifying and magnifying filter (GL_NEAREST or GL_LINEAR) of the texture bound to a
// unit's target, for the step; the unit active before and the texture's filters come back.
class TextureFilterScope {
public:
    TextureFilterScope(int unit, GLenum target, GLint filter);
    ~TextureFilterScope();
    TextureFilterScope(const TextureFilterScope&) = delete;
    TextureFilterScope& operator=(const TextureFilterScope&) = delete;

private:
    TextureUnitScope m_unit;
    GLenum m_unitId, m_target;
    GLint m_min = GL_LINEAR, m_mag = GL_LINEAR;
};
