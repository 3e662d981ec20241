// Scopes for one drawing step; see GlScopes.h.
#include "GlScopes.h"

#include <cmath>

ShaderModeScope::ShaderModeScope(ShaderMode mode) : m_mode(currentShaderMode())
{
    useShaderMode(mode);
}

ShaderModeScope::~ShaderModeScope()
{
    useShaderMode(m_mode);
}

MatrixScope::MatrixScope()
{
    glGetIntegerv(GL_MATRIX_MODE, &m_matrixMode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

MatrixScope::~MatrixScope()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GLenum(m_matrixMode));
}

ViewportScope::ViewportScope(int x, int y, int width, int height)
{
    glGetIntegerv(GL_VIEWPORT, m_viewport);
    glViewport(x, y, width, height);
}

ViewportScope::~ViewportScope()
{
    glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
}

FramebufferScope::FramebufferScope(GLuint framebuffer)
{
    // The draw binding is the one binding of a GL without separate read framebuffers.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &m_draw);
    m_read = m_draw;
    if (GLEW_EXT_framebuffer_blit)
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &m_read);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
}

FramebufferScope::~FramebufferScope()
{
    if (m_read == m_draw) {
        glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(m_draw));
    } else {
        glBindFramebufferEXT(GL_DRAW_FRAMEBUFFER_EXT, GLuint(m_draw));
        glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, GLuint(m_read));
    }
}

ReadFramebufferScope::ReadFramebufferScope(GLuint framebuffer)
{
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &m_read);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffer);
}

ReadFramebufferScope::~ReadFramebufferScope()
{
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, GLuint(m_read));
}

EnableScope::EnableScope(GLenum capability, bool enabled)
    : m_capability(capability), m_enabled(enabled), m_before(glIsEnabled(capability) == GL_TRUE)
{
    if (m_enabled != m_before)
        (m_enabled ? glEnable : glDisable)(m_capability);
}

EnableScope::~EnableScope()
{
    if (m_enabled != m_before)
        (m_before ? glEnable : glDisable)(m_capability);
}

namespace {

GLenum bindingOf(GLenum target)
{
    switch (target) {
    case GL_TEXTURE_1D: return GL_TEXTURE_BINDING_1D;
    case GL_TEXTURE_3D: return GL_TEXTURE_BINDING_3D;
    default: return GL_TEXTURE_BINDING_2D;
    }
}

} // namespace

TextureUnitScope::TextureUnitScope(int unit) : m_unit(GLenum(GL_TEXTURE0 + unit))
{
    glGetIntegerv(GL_ACTIVE_TEXTURE, &m_active);
    glActiveTexture(m_unit);
}

TextureUnitScope::TextureUnitScope(int unit, GLenum target, GLuint texture) : TextureUnitScope(unit)
{
    m_target = target;
    glGetIntegerv(bindingOf(target), &m_texture);
    glBindTexture(target, texture);
}

TextureUnitScope::~TextureUnitScope()
{
    if (m_target != 0) {
        glActiveTexture(m_unit);
        glBindTexture(m_target, GLuint(m_texture));
    }
    glActiveTexture(GLenum(m_active));
}

ScissorScope::ScissorScope(int x, int y, int width, int height)
{
    glGetIntegerv(GL_SCISSOR_BOX, m_box);
    glScissor(x, y, width, height);
}

ScissorScope scissorTo(const ViewRect& rect, const ViewLayoutState& layout)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const float sx = float(viewport[2]) / float(layout.viewportWidth);
    const float sy = float(viewport[3]) / float(layout.viewportHeight);
    const float left = std::floor(rect.left * sx), right = std::ceil(rect.right * sx);
    const float bottom = std::floor((float(layout.viewportHeight) - rect.bottom) * sy);
    const float top = std::ceil((float(layout.viewportHeight) - rect.top) * sy);
    return ScissorScope(viewport[0] + GLint(left), viewport[1] + GLint(bottom),
                        GLsizei(right - left), GLsizei(top - bottom));
}

ScissorScope::~ScissorScope()
{
    glScissor(m_box[0], m_box[1], m_box[2], m_box[3]);
}

ColourScope::ColourScope()
{
    glGetFloatv(GL_CURRENT_COLOR, m_colour);
}

ColourScope::~ColourScope()
{
    glColor4fv(m_colour);
}

BlendScope::BlendScope()
{
    glGetIntegerv(GL_BLEND_SRC_RGB, &m_source);
    glGetIntegerv(GL_BLEND_DST_RGB, &m_destination);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

BlendScope::~BlendScope()
{
    glBlendFunc(GLenum(m_source), GLenum(m_destination));
}

TextureFilterScope::TextureFilterScope(int unit, GLenum target, GLint filter)
    : m_unit(unit), m_unitId(GLenum(GL_TEXTURE0 + unit)), m_target(target)
{
    glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &m_min);
    glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &m_mag);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
}

TextureFilterScope::~TextureFilterScope()
{
    // The step may have made another unit active; m_unit restores the one before afterwards.
    glActiveTexture(m_unitId);
    glTexParameteri(m_target, GL_TEXTURE_MIN_FILTER, m_min);
    glTexParameteri(m_target, GL_TEXTURE_MAG_FILTER, m_mag);
}
