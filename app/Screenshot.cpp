// Screenshots: the frame is drawn once more into an off-screen target and read there, since
// the pixels of a window that another window covers are undefined when read back.
#include "Screenshot.h"

#include "../core/SafeFile.h"
#include "../render/Display.h"
#include "../render/ViewLayout.h"

#include <GL/glew.h>
#include <IL/il.h>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <vector>

namespace {

const int LAST_NUMBER = 9998;

// The frame last shown, read from an off-screen target of the drawing area's size: W x Hv
// bytes of RGBA from row H - Hv up, bottom row first. The GL error of the read, if any.
GLenum readFrame(int W, int H, int Hv, std::vector<unsigned char>& vecImage)
{
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    GLuint target = 0, colour = 0;
    glGenRenderbuffersEXT(1, &colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, W, H);
    glGenFramebuffersEXT(1, &target);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, target);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                 colour);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, W, H);
    drawFrame(false);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);

    glPushAttrib(GL_PIXEL_MODE_BIT);
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    glGetError();
    glReadPixels(0, H - Hv, W, Hv, GL_RGBA, GL_UNSIGNED_BYTE, vecImage.data());
    const GLenum error = glGetError();
    glPopAttrib();

    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, GLuint(framebuffer));
    glDeleteFramebuffersEXT(1, &target);
    glDeleteRenderbuffersEXT(1, &colour);
    // The frame's alpha is the views' opacity, which the window does not show: the image is
    // made opaque, as it looks on the screen (a viewer would otherwise let its own background
    // through where the data is transparent).
    for (std::size_t i = 3; i < vecImage.size(); i += 4)
        vecImage[i] = 255;
    return error;
}

// The bound DevIL image as PNG under the name, which must be free; a failed write leaves no
// file under it.
bool savePng(const char* vcFilename)
{
    return writeFileSafely(vcFilename, false,
                           [](std::FILE* file) { return ilSaveF(IL_PNG, file) != 0; });
}

} // namespace

std::string screenshotFileName()
{
    char vcFilename[1024];
    for (int i = 0; i <= LAST_NUMBER; ++i) {
        std::snprintf(vcFilename, sizeof vcFilename, "Nimbara%04d.png", i);
        if (access(vcFilename, F_OK) == -1)
            break;
    }
    return vcFilename;
}

void takeScreenshot()
{
    const int W = viewportWidth, H = viewportHeight, Hv = 4 * H / 5;
    const std::string vcFilename = screenshotFileName();
    std::cout << "- Saving screenshot to '" << vcFilename << "' ..." << std::endl;
    std::vector<unsigned char> vecImage(4 * (std::size_t(4) * W * H / 5));

    const GLenum error = readFrame(W, H, Hv, vecImage);
    if (error != GL_NO_ERROR) {
        std::cerr << "Unable to read frame buffer " << gluErrorString(error) << std::endl;
        return;
    }
    ILuint uImage = 0;
    ilGenImages(1, &uImage);
    if (ilGetError() != IL_NO_ERROR)
        std::cerr << "Unable to create image" << std::endl;
    else if (ilBindImage(uImage), ilGetError() != IL_NO_ERROR)
        std::cerr << "Unable to bind image" << std::endl;
    else if (ilTexImage(W, Hv, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, vecImage.data()),
             ilGetError() != IL_NO_ERROR)
        std::cerr << "Unable to store image" << std::endl;
    else if (!savePng(vcFilename.c_str()))
        std::cerr << "Unable to save image" << std::endl;
    else
        std::cout << "- Screenshot saved." << std::endl;
    if (uImage != 0) {
        ilBindImage(0);
        ilDeleteImages(1, &uImage);
    }
}
