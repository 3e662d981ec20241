// Slab images of the slice views; see SlabImage.h.
#include "SlabImage.h"

#include "../transfer/TransferFunktion.h"
#include "../view/Slab.h"
#include "../view/ViewAxes.h"
#include "../view/Viewer.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "SliceViews.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The window pixels a rectangle of the drawing area touches: columns left .. left + width - 1,
// rows top .. top + height - 1 (from the top).
struct PixelBox {
    int left, top, width, height;
};
PixelBox pixelBox(const ViewRect& rect)
{
    const int left = int(std::floor(rect.left)), top = int(std::floor(rect.top));
    return {left, top, std::max(1, int(std::ceil(rect.right)) - left),
            std::max(1, int(std::ceil(rect.bottom)) - top)};
}

// The volume texture's filters, which a nearest-sample display may change around the drawing.
std::array<GLint, 2> volumeFilters()
{
    const TextureUnitScope unit(VOLUME_UNIT);
    std::array<GLint, 2> filters = {};
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, &filters[0]);
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, &filters[1]);
    return filters;
}

} // namespace

void drawSlabView(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads)
{
    SlabTarget& target = slabTarget(view);
    const PixelBox box = pixelBox(rect);
    const int normal = normalAxisOf(view);
    const SlabGrid& grid = v.geometry.texels;
    const int texels = grid.samples[std::size_t(normal)];
    const SlabSpan span =
        slabSpan(v.views.slabThickness, grid.spacing[std::size_t(normal)], quads.slice, texels);
    const std::array<GLint, 2> filters = volumeFilters();

    // What the image is made from: the view's quad (the plane, the zoom, the pan and the
    // orientation), its rectangle, the slab's samples, the table, the data set, the filters.
    std::array<double, SLAB_KEY_SIZE> key = {};
    std::size_t n = 0;
    for (const SliceCorner& c : quads.view)
        for (float value : {c.s, c.t, c.r, c.x, c.y})
            key[n++] = value;
    for (float value : {rect.left, rect.right, rect.top, rect.bottom})
        key[n++] = value;
    for (double value : {double(v.views.slabMode), double(span.first), double(span.count),
                         double(texels), double(v.transfer->getLookupTableVersion()),
                         double(gpu.volumeUploads), double(filters[0]), double(filters[1])})
        key[n++] = value;

    if (key != target.key) {
        growSlabTarget(target, box.width, box.height);
        float step[3] = {0.0f, 0.0f, 0.0f};
        step[normal] = 1.0f / float(std::max(texels, 1));
        setUniform(SlabStepUniform, step[0], step[1], step[2]);
        setUniform(SlabFirstUniform, float(span.first));
        setUniform(SlabCountUniform, float(span.count));
        setUniform(SlabModeUniform, int(v.views.slabMode));
        // The view's pixels into the target's lower-left part, its top row first.
        const FramebufferScope bound(target.framebuffer);
        const ViewportScope viewport(0, 0, box.width, box.height);
        const MatrixScope matrices;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(box.left, box.left + box.width, box.top, box.top + box.height, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const ShaderModeScope slab(SlabLookupMode);
        drawSliceQuads(quads);
        target.key = key;
        ++target.renders;
    }

    const float w = float(target.width), h = float(target.height);
    const ImageSpan image = {{(rect.left - box.left) / w, (rect.top - box.top) / h},
                             {(rect.right - box.left) / w, (rect.bottom - box.top) / h}};
    drawTextureImage(target.texture, image, rect);
}
