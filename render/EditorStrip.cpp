// The editor strip step and its kept image; see EditorStrip.h.
#include "EditorStrip.h"

#include "../transfer/TransferFunktion.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "EditorLists.h"
#include "GpuResources.h"
#include "Reshape.h"

#include <GL/glew.h>

namespace {

GLuint stripFramebuffer = 0;  // holds the strip's last image
GLuint stripRenderbuffer = 0; // its colour, RGBA8, the editor rectangle's size
int imageWidth = 0, imageHeight = 0;
std::uint64_t imageCompilations = 0; // of the lists the image was drawn from

void callEditorLists(const EditorListNames& lists)
{
    const PlainColours plain;
    const BlendScope blend;
    glCallList(lists.histogramList);
    glCallList(lists.punkteList);
}

// Draws the lists into the kept image, an off-screen copy of the drawing area drawn with the
// frame's own projection, so that every primitive lands on the same pixels as in the frame.
// Only the editor rectangle is ever copied out: the lists' opaque background fills it first.
void renderImage(const EditorListNames& lists, const ViewLayoutState& layout)
{
    if (stripFramebuffer == 0) {
        glGenFramebuffersEXT(1, &stripFramebuffer);
        glGenRenderbuffersEXT(1, &stripRenderbuffer);
    }
    const FramebufferScope image(stripFramebuffer);
    if (layout.viewportWidth != imageWidth || layout.viewportHeight != imageHeight) {
        glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, stripRenderbuffer);
        glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, layout.viewportWidth,
                                 layout.viewportHeight);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                     GL_RENDERBUFFER_EXT, stripRenderbuffer);
        imageWidth = layout.viewportWidth;
        imageHeight = layout.viewportHeight;
    }
    const ViewportScope area(0, 0, layout.viewportWidth, layout.viewportHeight);
    const MatrixScope matrices;
    setPixelProjection(layout.viewportWidth, layout.viewportHeight);
    callEditorLists(lists);
    imageCompilations = lists.compilations;
}

} // namespace

void drawEditorStripDirectly()
{
    callEditorLists(currentEditorLists());
}

void drawEditorStrip(const Viewer& v)
{
    const EditorListNames lists = currentEditorLists();
    if (!GLEW_EXT_framebuffer_blit) {
        callEditorLists(lists);
        return;
    }
    const EditorGeometry& geometry = v.transfer->getGeometry();
    const int x = geometry.posX, y = geometry.posY;
    const int width = geometry.width, height = geometry.height;
    if (width <= 0 || height <= 0 || v.layout.viewportWidth <= 0 || v.layout.viewportHeight <= 0)
        return;
    if (lists.compilations != imageCompilations || v.layout.viewportWidth != imageWidth ||
        v.layout.viewportHeight != imageHeight)
        renderImage(lists, v.layout);

    // The editor rectangle, drawing-area pixels with y down, as image rows with y up; then
    // where the pixel projection and the viewport put it.
    const int bottom = v.layout.viewportHeight - (y + height);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const auto across = [&](int p) {
        return viewport[0] + p * viewport[2] / v.layout.viewportWidth;
    };
    const auto up = [&](int p) { return viewport[1] + p * viewport[3] / v.layout.viewportHeight; };
    const ReadFramebufferScope image(stripFramebuffer);
    glBlitFramebufferEXT(x, bottom, x + width, bottom + height, across(x), up(bottom),
                         across(x + width), up(bottom + height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
