// Overlay images of the slice views; see OverlayImage.h.
#include "OverlayImage.h"

#include "../transfer/TransferFunktion.h"
#include "../view/Overlay.h"
#include "../view/SlicePlanes.h"
#include "../view/Viewer.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "SlabImage.h"
#include "SliceViews.h"

#include <optional>

namespace {

// Texture coordinates from one pixel to the next across and down the view's quad: the quad's
// coordinates are linear in its pixels.
void setPixelSteps(const SliceQuads& quads)
{
    // Corners 0..3 run round the rectangle: two of them share a row, two a column.
    const SliceCorner* c = quads.view.data();
    float across[3] = {0.0f, 0.0f, 0.0f}, down[3] = {0.0f, 0.0f, 0.0f};
    for (int n = 0; n < 4; ++n) {
        const SliceCorner& a = c[n];
        const SliceCorner& b = c[(n + 1) % 4];
        const float t[3] = {b.s - a.s, b.t - a.t, b.r - a.r};
        if (b.y == a.y && b.x != a.x)
            for (int i = 0; i < 3; ++i)
                across[i] = t[i] / (b.x - a.x);
        if (b.x == a.x && b.y != a.y)
            for (int i = 0; i < 3; ++i)
                down[i] = t[i] / (b.y - a.y);
    }
    setUniform(OverlayAcrossUniform, across[0], across[1], across[2]);
    setUniform(OverlayDownUniform, down[0], down[1], down[2]);
}

} // namespace

void setOverlayUniforms(const OverlayView& overlay)
{
    const bool labels = overlay.kind == OverlayKind::Labels;
    const CodeWindow window = labels ? CodeWindow{0.0, 1.0} : codeWindow(overlay);
    setUniform(OverlayLabelsUniform, labels ? 1 : 0);
    setUniform(OverlayOpacityUniform, overlay.opacity);
    setUniform(OverlayWindowUniform, float(window.low), float(window.high));
    setUniform(OverlayOutlinesUniform, overlay.outlines ? 1 : 0);
    setUniform(OverlayScaleUniform, gpu.overlayCodeScale);
}

void drawOverlayView(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads,
                     const std::function<void()>& drawSlice)
{
    const OverlayView& overlay = v.overlay;
    SlabTarget& target = overlayTarget(view);
    const PixelBox box = pixelBox(rect);
    const bool slab = v.views.slabMode != SlabOff;
    const GpuSlabSteps steps = slab ? gpuSlabSteps(v, view, rect, quads, 1) : GpuSlabSteps();
    const bool labels = overlay.kind == OverlayKind::Labels;
    const CodeWindow window = labels ? CodeWindow{0.0, 1.0} : codeWindow(overlay);

    // What the image is made from besides the view's quad and rectangle and the slab's step: the
    // slab's samples, the table, the data set, a handle drag (coarse slab images), the
    // overlay's texture and colours and how they are shown.
    const std::array<double, SLAB_KEY_SIZE> key = viewImageKey(
        quads, rect, steps,
        {double(v.views.slabMode), double(steps.first), double(steps.count),
         double(v.transfer->getLookupTableVersion()), double(gpu.volumeUploads),
         double(v.pointer.turningView), double(gpu.overlayUploads),
         double(gpu.overlayColourUploads), double(overlay.opacity), double(overlay.outlines),
         window.low, window.high, double(v.views.voxelsShown)});

    if (key != target.key) {
        growSlabTarget(target, box.width, box.height);
        if (slab)
            setSlabUniforms(steps, int(v.views.slabMode));
        setPixelSteps(quads);
        setOverlayUniforms(overlay);
        // Voxels: each pixel shows its nearest sample's value, as the slice beneath does.
        std::optional<TextureFilterScope> voxels;
        if (v.views.voxelsShown)
            voxels.emplace(OVERLAY_UNIT, GL_TEXTURE_3D, GL_NEAREST);
        // The view's pixels into the target's lower-left part, its top row first.
        const FramebufferScope bound(target.framebuffer);
        const ViewportScope viewport(0, 0, box.width, box.height);
        const MatrixScope matrices;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(box.left, box.left + box.width, box.top, box.top + box.height, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        drawSlice();
        const BlendScope blend;
        const ShaderModeScope mode(slab ? OverlaySlabMode : OverlayMode);
        drawSliceQuads(quads);
        target.key = key;
        ++target.renders;
    }

    const float w = float(target.width), h = float(target.height);
    const ImageSpan image = {{(rect.left - box.left) / w, (rect.top - box.top) / h},
                             {(rect.right - box.left) / w, (rect.bottom - box.top) / h}};
    drawTextureImage(target.texture, image, rect);
}
