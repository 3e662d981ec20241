// Slab images of the slice views; see SlabImage.h.
#include "SlabImage.h"

#include "../transfer/TransferFunktion.h"
#include "../view/Slab.h"
#include "../view/SlicePlanes.h"
#include "../view/ViewAxes.h"
#include "../view/Viewer.h"
#include "../volume/Volume.h"
#include "GlError.h"
#include "GlScopes.h"
#include "GpuResources.h"
#include "SliceViews.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The volume texture's filters, which a nearest-sample display may change around the drawing.
std::array<GLint, 2> volumeFilters()
{
    const TextureUnitScope unit(VOLUME_UNIT);
    std::array<GLint, 2> filters = {};
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, &filters[0]);
    glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, &filters[1]);
    return filters;
}

// Far beyond the box: the square plane's steps are kept within the data by its span.
const float UNBOUNDED = 1.0e6f;

// While a handle drag turns two planes, their slabs' images are made this many times coarser
// each way, from every second sample along the normal: the drag stays fluid on a CPU's GL, and
// the full image follows once the button is released.
const int DRAG_COARSENESS = 2;

} // namespace

GpuSlabSteps gpuSlabSteps(const Viewer& v, ViewId view, const ViewRect& rect,
                          const SliceQuads& quads, int coarseness)
{
    const SlabGrid& grid = v.geometry.texels;
    const float thickness = v.views.slabThickness;
    GpuSlabSteps steps;
    if (!quads.turned) {
        // One texel along the data's axis, the steps beyond the data's edge left out.
        const int normal = normalAxisOf(view);
        const int texels = grid.samples[std::size_t(normal)];
        const SlabSpan span =
            slabSpan(thickness, grid.spacing[std::size_t(normal)], quads.slice, texels);
        steps.step[normal] = 1.0f / float(std::max(texels, 1));
        steps.first = span.first;
        steps.count = span.count;
        for (int a = 0; a < 3; ++a) {
            steps.low[a] = -UNBOUNDED;
            steps.high[a] = UNBOUNDED;
        }
        return steps;
    }
    // Along the turned plane's normal in the data's true proportions, centred on the plane;
    // each pixel takes those of its samples that lie within the outermost texels' centres.
    const TurnedSlab slab = turnedSlab(grid, planeNormal(planeViewOf(v, view, rect)), thickness);
    const int reach = (slab.count - 1) / 2 / coarseness;
    steps.first = -reach;
    steps.count = 2 * reach + 1;
    for (std::size_t a = 0; a < 3; ++a) {
        steps.step[a] = float(slab.step[a] * coarseness);
        const float half = 0.5f / float(std::max(grid.samples[a], 1));
        steps.low[a] = half;
        steps.high[a] = 1.0f - half;
    }
    return steps;
}

PixelBox pixelBox(const ViewRect& rect)
{
    const int left = int(std::floor(rect.left)), top = int(std::floor(rect.top));
    return {left, top, std::max(1, int(std::ceil(rect.right)) - left),
            std::max(1, int(std::ceil(rect.bottom)) - top)};
}

std::array<double, SLAB_KEY_SIZE> viewImageKey(const SliceQuads& quads, const ViewRect& rect,
                                               const GpuSlabSteps& steps,
                                               std::initializer_list<double> more)
{
    std::array<double, SLAB_KEY_SIZE> key = {};
    std::size_t n = 0;
    for (const SliceCorner& c : quads.view)
        for (float value : {c.s, c.t, c.r, c.x, c.y})
            key[n++] = value;
    for (float value : {rect.left, rect.right, rect.top, rect.bottom})
        key[n++] = value;
    for (float value : steps.step)
        key[n++] = value;
    for (double value : more)
        if (n < key.size())
            key[n++] = value;
    return key;
}

void setSlabUniforms(const GpuSlabSteps& steps, int slabMode)
{
    setUniform(SlabStepUniform, steps.step[0], steps.step[1], steps.step[2]);
    setUniform(SlabFirstUniform, float(steps.first));
    setUniform(SlabCountUniform, float(steps.count));
    setUniform(SlabLowUniform, steps.low[0], steps.low[1], steps.low[2]);
    setUniform(SlabHighUniform, steps.high[0], steps.high[1], steps.high[2]);
    setUniform(SlabModeUniform, slabMode);
}

bool slabsInDataGrid(const Viewer& v)
{
    const SlabGrid& grid = v.geometry.texels;
    return grid.samples[0] == v.volume->getWidth() && grid.samples[1] == v.volume->getHeight() &&
           grid.samples[2] == v.volume->getDepth();
}

void drawSlabView(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads)
{
    if (slabsInDataGrid(v) && !quads.turned)
        drawGridSlab(v, view, quads);
    else
        drawGpuSlab(v, view, rect, quads);
}

void drawGridSlab(const Viewer& v, ViewId view, const SliceQuads& quads)
{
    SlabTarget& target = slabTarget(view);
    const std::array<int, 3> count = {v.volume->getWidth(), v.volume->getHeight(),
                                      v.volume->getDepth()};
    const int normal = normalAxisOf(view);
    const int across = normal == 0 ? 1 : 0, down = normal == 2 ? 1 : 2; // the image's axes
    const int samples = count[std::size_t(normal)];
    const int plane = nearestSample(quads.slice, samples);
    const SlabSpan span =
        slabSpan(v.views.slabThickness, v.geometry.texels.spacing[std::size_t(normal)], quads.slice,
                 samples);
    // What the image is made from: the plane, the slab's samples and the data set. The zoom,
    // the pan, the view's size, the window and the table only draw it again.
    std::array<double, SLAB_KEY_SIZE> key = {};
    std::size_t n = 0;
    for (double value :
         {-1.0, double(v.views.slabMode), double(plane), double(span.first), double(span.count),
          double(gpu.volumeUploads), double(count[0]), double(count[1]), double(count[2])})
        key[n++] = value;

    const TextureUnitScope image(PATTERN_UNIT, GL_TEXTURE_2D, target.planeTexture);
    if (key != target.key) {
        combineSlab(reinterpret_cast<const std::uint16_t*>(v.volume->getVoxels()), count, normal,
                    plane, span, v.views.slabMode, target.plane);
        const int width = count[std::size_t(across)], height = count[std::size_t(down)];
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        if (target.planeTexture == 0 || width != target.planeWidth ||
            height != target.planeHeight) {
            if (target.planeTexture == 0) {
                glGenTextures(1, &target.planeTexture);
                glBindTexture(GL_TEXTURE_2D, target.planeTexture);
                // Beside the data black and clear, as the volume texture's border.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, target.planeFilter);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, target.planeFilter);
            }
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE16, width, height, 0, GL_LUMINANCE,
                         GL_UNSIGNED_SHORT, target.plane.data());
            target.planeWidth = width;
            target.planeHeight = height;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_LUMINANCE, GL_UNSIGNED_SHORT,
                            target.plane.data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        checkGl("Could not upload a slab image: ");
        target.key = key;
        ++target.renders;
    }
    // Voxels show the image's samples as they are; otherwise blended as a slice is.
    const GLint filter = v.views.voxelsShown ? GL_NEAREST : GL_LINEAR;
    if (filter != target.planeFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        target.planeFilter = filter;
    }
    float first[3] = {0.0f, 0.0f, 0.0f}, second[3] = {0.0f, 0.0f, 0.0f};
    first[across] = 1.0f;
    second[down] = 1.0f;
    setUniform(SlabAcrossUniform, first[0], first[1], first[2]);
    setUniform(SlabDownUniform, second[0], second[1], second[2]);
    const ShaderModeScope shown(SlabImageMode);
    drawSliceQuads(quads);
}

void drawGpuSlab(const Viewer& v, ViewId view, const ViewRect& rect, const SliceQuads& quads)
{
    SlabTarget& target = slabTarget(view);
    const PixelBox box = pixelBox(rect);
    // The dragged view's own plane stays: its image with it.
    const ViewId dragged = v.pointer.turningView;
    const int coarseness =
        quads.turned && dragged != NoView && dragged != view ? DRAG_COARSENESS : 1;
    const int imageWidth = (box.width + coarseness - 1) / coarseness;
    const int imageHeight = (box.height + coarseness - 1) / coarseness;
    const GpuSlabSteps steps = gpuSlabSteps(v, view, rect, quads, coarseness);
    const std::array<GLint, 2> filters = volumeFilters();

    // What the image is made from besides the view's quad and rectangle and the slab's step: the
    // slab's samples, the table, the data set, the filters.
    const std::array<double, SLAB_KEY_SIZE> key = viewImageKey(
        quads, rect, steps,
        {double(v.views.slabMode), double(steps.first), double(steps.count), double(quads.turned),
         double(coarseness), double(v.transfer->getLookupTableVersion()), double(gpu.volumeUploads),
         double(filters[0]), double(filters[1])});

    if (key != target.key) {
        growSlabTarget(target, imageWidth, imageHeight);
        setSlabUniforms(steps, int(v.views.slabMode));
        // The view's pixels (each `coarseness` of them a texel each way) into the target's
        // lower-left part, its top row first.
        const FramebufferScope bound(target.framebuffer);
        const ViewportScope viewport(0, 0, imageWidth, imageHeight);
        const MatrixScope matrices;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(box.left, box.left + imageWidth * coarseness, box.top,
                box.top + imageHeight * coarseness, -1.0, 1.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const ShaderModeScope slab(SlabLookupMode);
        drawSliceQuads(quads);
        target.key = key;
        ++target.renders;
    }

    const float w = float(target.width * coarseness), h = float(target.height * coarseness);
    const ImageSpan image = {{(rect.left - box.left) / w, (rect.top - box.top) / h},
                             {(rect.right - box.left) / w, (rect.bottom - box.top) / h}};
    drawTextureImage(target.texture, image, rect);
}
