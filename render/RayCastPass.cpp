// The ray-cast pass into the off-screen targets, and the 3D view's image.
#include "RayCastPass.h"

#include "../view/ViewLayout.h"
#include "../view/Viewer.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "LookupTexture.h"
#include "OverlayImage.h"
#include "RayCastPass.h"
#include "ShaderProgram.h"

#include <algorithm>

namespace {

const float DEPTH_RANGE = 500.0f; // the pass's orthographic near and far planes

struct CubeFace {
    float normal[3];
    // Per vertex: the signs of its position and its texture coordinate. Its colour is its
    // place in the unit cube: 0 on the negative side of an axis, 1 on the positive side.
    float vertices[4][2][3];
};

const CubeFace CUBE_FACES[6] = {
    {{0, -1, 0},
     {{{-1, -1, -1}, {0, 1, 1}},
      {{1, -1, -1}, {1, 1, 1}},
      {{1, -1, 1}, {1, 0, 1}},
      {{-1, -1, 1}, {0, 0, 1}}}},
    {{0, 1, 0},
     {{{-1, 1, -1}, {0, 1, 0}},
      {{-1, 1, 1}, {0, 0, 0}},
      {{1, 1, 1}, {1, 0, 0}},
      {{1, 1, -1}, {1, 1, 0}}}},
    {{0, 0, -1},
     {{{-1, -1, -1}, {0, 1, 0}},
      {{-1, 1, -1}, {0, 1, 1}},
      {{1, 1, -1}, {1, 1, 1}},
      {{1, -1, -1}, {1, 1, 0}}}},
    {{1, 0, 0},
     {{{1, -1, -1}, {1, 1, 0}},
      {{1, 1, -1}, {1, 1, 1}},
      {{1, 1, 1}, {1, 0, 1}},
      {{1, -1, 1}, {1, 0, 0}}}},
    {{0, 0, 1},
     {{{-1, -1, 1}, {0, 0, 0}},
      {{1, -1, 1}, {1, 0, 0}},
      {{1, 1, 1}, {1, 0, 1}},
      {{-1, 1, 1}, {0, 0, 1}}}},
    {{-1, 0, 0},
     {{{-1, -1, -1}, {0, 1, 0}},
      {{-1, -1, 1}, {0, 0, 0}},
      {{-1, 1, 1}, {0, 0, 1}},
      {{-1, 1, -1}, {0, 1, 1}}}},
};

} // namespace

void drawColorCube(const Vector3& boxHalfExtents, bool depthReversed)
{
    const float half[3] = {boxHalfExtents.getX(), boxHalfExtents.getY(), boxHalfExtents.getZ()};
    glBegin(GL_QUADS);
    for (const CubeFace& face : CUBE_FACES) {
        glNormal3fv(face.normal);
        for (const auto& vertex : face.vertices) {
            const float* sign = vertex[0];
            glTexCoord3fv(vertex[1]);
            const float depth = depthReversed ? -sign[2] : sign[2];
            glColor3f((sign[0] + 1) / 2, (sign[1] + 1) / 2, (depth + 1) / 2);
            glVertex3f(sign[0] * half[0], sign[1] * half[1], sign[2] * half[2]);
        }
    }
    glEnd();
}

void applyRayCastSettings(const RayCastState& rayCast)
{
    setUniform(SampleRateUniform, 1.0f / rayCast.samplesPerUnit);
    setUniform(ModeUniform, rayCast.projectionMode);
    setUniform(ShadingUniform, rayCast.shading ? 1 : 0);
}

void fitShadingToVolume(const std::array<int, 3>& textureSize)
{
    setUniform(GradientStepUniform, 1.0f / float(std::max(textureSize[0], 1)),
               1.0f / float(std::max(textureSize[1], 1)),
               1.0f / float(std::max(textureSize[2], 1)));
}

void castVolume(const Viewer& v, const RayCastTargets& targets, ImageSize size)
{
    setUniform(TargetSizeUniform, float(targets.width), float(targets.height));
    const ShaderModeScope mode(BackFaceMode);
    const FramebufferScope target(targets.backFaceFramebuffer);
    const ViewportScope viewport(0, 0, size.width, size.height);
    const MatrixScope matrices;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const bool depthReversed = v.views.convention != SliceConvention::DataAxes;
    const ViewExtents& e = v.camera.volumeViewExtents;
    glOrtho(e.left, e.right, e.bottom, e.top, -DEPTH_RANGE, DEPTH_RANGE);
    glMultMatrixf(v.camera.rotationMatrix);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const EnableScope culling(GL_CULL_FACE, true);
    const EnableScope no2DTexture(GL_TEXTURE_2D, false);
    // Only the image's part of the targets is cleared: the rest is never shown.
    const ScissorScope image(0, 0, size.width, size.height);

    // Exit points: the back faces; outside the cube stays opaque red.
    glCullFace(GL_FRONT);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawColorCube(v.geometry.boxHalfExtents, depthReversed);

    // One ray per front-face fragment; outside the cube stays opaque black.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, targets.rayCastFramebuffer);
    glCullFace(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The overlay's colours in the samples they cover, with the programs that have the code.
    const bool overlay = overlayShown(v.overlay);
    if (overlay)
        setOverlayUniforms(v.overlay);
    castOverlay(!overlay                                ? NoOverlayCast
                : v.overlay.kind == OverlayKind::Labels ? LabelsCast
                                                        : MapCast);
    useShaderMode(RayCastMode);
    drawColorCube(v.geometry.boxHalfExtents, depthReversed);
    castOverlay(NoOverlayCast); // outside the pass the mode stands for the programs without it
}

void runRayCastPass(Viewer& v)
{
    const float step = startRayCastPass(v.rayCast, v.rayCast.samplesPerUnit);
    setUniform(SampleRateUniform, step);
    const ViewRect view = viewRect(VolumeView, v.views.maximisedView == VolumeView,
                                   v.layout.viewportWidth, v.layout.viewportHeight);
    const bool coarse = coarseRayCastPass(v.rayCast);
    const ImageSize size = rayCastImageSize(view, coarse, rayCastTargetLimit());
    growRayCastTargets(gpu.rayCastTargets, size.width, size.height);
    castVolume(v, gpu.rayCastTargets, size);
    v.rayCast.image = size;
    v.rayCast.coarseImage = coarse;
    finishRayCastPass(v.rayCast);
}

void drawVolumeImage(const Viewer& v, const ViewRect& rect)
{
    // The part of the targets the last pass filled, over the whole rectangle: the image holds
    // the camera's extents whatever its size.
    drawTextureImage(gpu.rayCastTargets.rayCastTexture,
                     imageSpan(v.rayCast.image, v.rayCast.coarseImage, gpu.rayCastTargets.width,
                               gpu.rayCastTargets.height),
                     rect);
}
