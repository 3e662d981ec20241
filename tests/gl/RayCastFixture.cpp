// The ray-cast tests' fixture; see RayCastFixture.h.
#include "RayCastFixture.h"

#include "../../app/Actions.h"
#include "../../app/MainWindow.h"
#include "../../app/ControlPanel.h"
#include "../../app/OpenDataSet.h"
#include "../../render/Display.h"
#include "../../render/GpuResources.h"
#include "../../tools/Phantom.h"
#include "../../transfer/TransferFunktion.h"
#include "../../view/Camera.h"
#include "../../view/Rotation.h"
#include "../../view/VolumeGeometry.h"
#include "../../app/Application.h"

#include <cmath>
#include <fstream>

// Writes the samples to a temporary ".dat" file and opens it with console output captured, then
// fixes the orientation and view extents so every test starts from the same camera.
void RayCastFixture::open(int w, int h, int d, const std::vector<std::uint16_t>& samples)
{
    const std::string path = ::testing::TempDir() + "raycast.dat";
    ASSERT_TRUE(writeDatFile(path, w, h, d, samples));
    quietly([&] { openDataFile(path); });
    // The error check comes right after opening, so a GL error raised by the open fails here
    // rather than in a later cast.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    app.viewer.camera.volumeRotation = {1.0f, 0.0f, 0.0f, 0.0f};
    // The rotation matrix is rebuilt from the rotation just assigned, so the two agree.
    buildRotationMatrix(app.viewer.camera);
    app.viewer.camera.volumeViewExtents = {-1.0f, 1.0f, -1.0f, 1.0f};
}

void RayCastFixture::loadTable(const std::vector<unsigned char>& bytes)
{
    const std::string path = ::testing::TempDir() + "table.tff";
    // The temporary stream is flushed and closed at the end of this statement, before load() reads
    // the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    quietly([&] { app.transfer->load(path); });
}

void RayCastFixture::faintWhite()
{
    loadTable({2, 0, 2, 255, 255, 255, 0, 0, 0, 0, 2, 255, 255, 255, 0, 16, 0, 0});
}

void RayCastFixture::setMode(int mode)
{
    app.viewer.rayCast.projectionMode = mode;
    rayCastSettingsChanged();
}

Image RayCastFixture::cast(float refinement)
{
    // requestRender only schedules the pass; it runs inside the display() that nextFrame() calls.
    requestRender(app.viewer.rayCast, refinement);
    return nextFrame();
}

Image RayCastFixture::nextFrame()
{
    quietly([] { display(); });
    return readImage();
}

Image RayCastFixture::readImage()
{
    Image image;
    image.width = app.viewer.rayCast.image.width;
    image.height = app.viewer.rayCast.image.height;
    // The product is taken in std::size_t, so large targets cannot overflow int.
    image.pixels.resize(std::size_t(image.width) * image.height);
    // Reads only width x height from the origin of the ray-cast framebuffer, and then binds 0
    // again so later drawing goes to the default framebuffer.
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, gpu.rayCastTargets.rayCastFramebuffer);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_FLOAT, image.pixels.data());
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    return image;
}

const Rgba& RayCastFixture::at(const Image& image, float s, float t)
{
    // Maps s from 0..1 to -1..1, scaled by the box's half extent. For example, s 0.75 with a half
    // extent of 0.5 gives x 0.25, which is column 0.625 * width, or 40 of 64.
    const float x = (2.0f * s - 1.0f) * app.viewer.geometry.boxHalfExtents.getX();
    const float y = (2.0f * t - 1.0f) * app.viewer.geometry.boxHalfExtents.getY();
    return image(int((x + 1.0f) / 2.0f * image.width), int((y + 1.0f) / 2.0f * image.height));
}

::testing::AssertionResult near(const Rgba& got, const Rgba& want, float tolerance)
{
    // Fails if any one channel is off by more than the tolerance, and reports both colours.
    if (std::fabs(got.r - want.r) > tolerance || std::fabs(got.g - want.g) > tolerance ||
        std::fabs(got.b - want.b) > tolerance || std::fabs(got.a - want.a) > tolerance)
        return ::testing::AssertionFailure()
               << "want " << want.r << ' ' << want.g << ' ' << want.b << ' ' << want.a << ", got "
               << got.r << ' ' << got.g << ' ' << got.b << ' ' << got.a;
    return ::testing::AssertionSuccess();
}

float meanBrightness(const Image& image)
{
    double sum = 0.0;
    for (const Rgba& c : image.pixels)
        sum += c.r + c.g + c.b;
    return float(sum / image.pixels.size());
}
