// The 3D view cast at its own size: one ray per pixel of the view in either layout, a quarter
// of them each way while moving, and the volume framed exactly as the fixed 1024 x 1024 target
// of the older program framed it (the benchmark casts into such a target as its reference).
#include "../../app/Application.h"
#include "../../render/GpuResources.h"
#include "../../render/LookupTexture.h"
#include "../../render/RayCastPass.h"
#include "../../render/ShaderProgram.h"
#include "../../tools/Phantom.h"
#include "../../view/Camera.h"
#include "../../view/Rotation.h"
#include "../../view/ViewState.h"
#include "RayCastFixture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using ViewSizedImage = RayCastFixture;

const int FIXED_SIZE = 1024;

// A fine pass cast as the older program cast every pass: into a 1024 x 1024 target of its own.
Image fixedTargetImage()
{
    RayCastTargets targets = createRayCastTargets(FIXED_SIZE, FIXED_SIZE);
    glActiveTexture(GL_TEXTURE0 + BACKFACE_UNIT);
    glBindTexture(GL_TEXTURE_2D, targets.backFaceTexture);
    requestRender(app.viewer.rayCast, REFINE_ONCE);
    const float step = startRayCastPass(app.viewer.rayCast, app.viewer.rayCast.samplesPerUnit);
    setUniform(SampleRateUniform, step);
    updatePassLookupTable(*app.transfer, step * float(REFERENCE_SAMPLES_PER_UNIT));
    castVolume(app.viewer, targets, {FIXED_SIZE, FIXED_SIZE});
    finishRayCastPass(app.viewer.rayCast);
    glBindTexture(GL_TEXTURE_2D, gpu.rayCastTargets.backFaceTexture);
    glActiveTexture(GL_TEXTURE0 + PATTERN_UNIT);

    Image image;
    image.width = image.height = FIXED_SIZE;
    image.pixels.resize(std::size_t(FIXED_SIZE) * FIXED_SIZE);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, targets.rayCastFramebuffer);
    glReadPixels(0, 0, FIXED_SIZE, FIXED_SIZE, GL_RGBA, GL_FLOAT, image.pixels.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    deleteRayCastTargets(targets);
    return image;
}

// The image rescaled to width x height, bilinearly: each new pixel from the place its centre
// has in the image.
Image rescaled(const Image& from, int width, int height)
{
    Image to;
    to.width = width;
    to.height = height;
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            const float u = (i + 0.5f) / width * from.width - 0.5f;
            const float v = (j + 0.5f) / height * from.height - 0.5f;
            const int x = std::clamp(int(std::floor(u)), 0, from.width - 2);
            const int y = std::clamp(int(std::floor(v)), 0, from.height - 2);
            const float a = u - x, b = v - y;
            const auto mix = [&](float Rgba::*c) {
                return (1 - a) * (1 - b) * from(x, y).*c + a * (1 - b) * from(x + 1, y).*c +
                       (1 - a) * b * from(x, y + 1).*c + a * b * from(x + 1, y + 1).*c;
            };
            to.pixels.push_back({mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)});
        }
    return to;
}

// Left, right, bottom and top pixel of what shows on the black around the volume.
std::array<int, 4> volumeBounds(const Image& image)
{
    std::array<int, 4> bounds = {image.width, -1, image.height, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image(x, y).r + image(x, y).g + image(x, y).b > 0.3f)
                bounds = {std::min(bounds[0], x), std::max(bounds[1], x), std::min(bounds[2], y),
                          std::max(bounds[3], y)};
    return bounds;
}

} // namespace

TEST_F(ViewSizedImage, EachLayoutIsCastAtItsViewsSizeFramedAsTheFixedTargetWas)
{
    open(64, 64, 64, makePhantom(64));
    resetVolumeOrientation(app.viewer.camera, SliceConvention::DataAxes);
    app.viewer.camera.volumeViewExtents =
        fitExtentsToAspect({-1.3f, 1.3f, -1.3f, 1.3f}, app.viewer.layout.viewAspect);
    for (ViewId enlarged : {NoView, VolumeView}) {
        SCOPED_TRACE(enlarged == NoView ? "four views" : "3D view enlarged");
        app.viewer.views.maximisedView = enlarged;
        const ViewRect view =
            viewRect(VolumeView, enlarged == VolumeView, app.viewer.layout.viewportWidth,
                     app.viewer.layout.viewportHeight);
        const int width = int(std::ceil(view.right - view.left));
        const int height = int(std::ceil(view.bottom - view.top));

        const Image moving = cast(REFINE_WHILE_MOVING);
        EXPECT_EQ(moving.width, (width + 3) / 4);
        EXPECT_EQ(moving.height, (height + 3) / 4);
        const Image image = cast(REFINE_ONCE);
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        EXPECT_GE(gpu.rayCastTargets.width, width);
        EXPECT_GE(gpu.rayCastTargets.height, height);

        const Image fixed = rescaled(fixedTargetImage(), width, height);
        double difference = 0.0;
        for (std::size_t p = 0; p < image.pixels.size(); ++p)
            difference += std::fabs(image.pixels[p].r - fixed.pixels[p].r) +
                          std::fabs(image.pixels[p].g - fixed.pixels[p].g) +
                          std::fabs(image.pixels[p].b - fixed.pixels[p].b);
        EXPECT_LT(difference / (3.0 * image.pixels.size()), 3.0 / 255.0) << "mean difference";
        const std::array<int, 4> got = volumeBounds(image), want = volumeBounds(fixed);
        for (int edge = 0; edge < 4; ++edge)
            EXPECT_NEAR(got[edge], want[edge], 1) << "edge " << edge;
    }
}

TEST_F(ViewSizedImage, TheTargetsGrowOnlyWhenTheViewNeedsMore)
{
    open(8, 8, 8, std::vector<std::uint16_t>(512, 2000));
    const GLuint texture = gpu.rayCastTargets.rayCastTexture;
    app.viewer.views.maximisedView = VolumeView;
    cast(REFINE_ONCE);
    const int width = gpu.rayCastTargets.width, height = gpu.rayCastTargets.height;
    EXPECT_GE(width, app.viewer.rayCast.image.width);
    EXPECT_GE(height, app.viewer.rayCast.image.height);
    // Back to the smaller view: the targets stay as they are, and so do their names.
    app.viewer.views.maximisedView = NoView;
    cast(REFINE_ONCE);
    EXPECT_EQ(gpu.rayCastTargets.width, width);
    EXPECT_EQ(gpu.rayCastTargets.height, height);
    EXPECT_EQ(gpu.rayCastTargets.rayCastTexture, texture);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
