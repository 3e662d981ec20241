// Screenshots: the frame is drawn once more into an off-screen target and read there, since
// the pixels of a window that another window covers are undefined when read back.
#include "Screenshot.h"

#include "Application.h"

#include "../core/Console.h"
#include "../core/SafeFile.h"
#include "../render/Display.h"
#include "../render/GlError.h"
#include "../render/GlScopes.h"
#include "../view/ViewLayout.h"

#include <GL/glew.h>
#include <IL/il.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int LAST_NUMBER = 9998;

// The frame last shown, read from an off-screen target of the drawing area's size: W x Hv
// bytes of RGBA from row H - Hv up, bottom row first. The GL error of the read, if any.
GLenum readFrame(int W, int H, int Hv, std::vector<unsigned char>& vecImage)
{
    GLuint target = 0, colour = 0;
    glGenRenderbuffersEXT(1, &colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, W, H);
    glGenFramebuffersEXT(1, &target);
    GLenum error = GL_NO_ERROR;
    {
        const FramebufferScope offScreen(target);
        glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT,
                                     GL_RENDERBUFFER_EXT, colour);
        {
            const ViewportScope area(0, 0, W, H);
            drawFrame(app.viewer, false);
        }
        glPushAttrib(GL_PIXEL_MODE_BIT);
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        clearGlErrors();
        glReadPixels(0, H - Hv, W, Hv, GL_RGBA, GL_UNSIGNED_BYTE, vecImage.data());
        error = glGetError();
        glPopAttrib();
    }
    glDeleteFramebuffersEXT(1, &target);
    glDeleteRenderbuffersEXT(1, &colour);
    // The frame's alpha is the views' opacity, which the window does not show: the image is
    // made opaque, as it looks on the screen (a viewer would otherwise let its own background
    // through where the data is transparent).
    for (std::size_t i = 3; i < vecImage.size(); i += 4)
        vecImage[i] = 255;
    return error;
}

// Takes every error DevIL holds: its errors stay queued until read, and one left from an
// earlier call would be taken for a failure of the next.
void clearImageErrors()
{
    while (ilGetError() != IL_NO_ERROR) {
    }
}

// The reason for a DevIL error, for the line after the failure's own.
std::string imageErrorReason(ILenum error)
{
    if (error == IL_OUT_OF_MEMORY)
        return std::strerror(ENOMEM);
    char vcReason[64];
    std::snprintf(vcReason, sizeof vcReason, "image library error 0x%04X", unsigned(error));
    return vcReason;
}

// One step of the screenshot: a DevIL call, checked. On failure the step's line and DevIL's
// reason go to standard error.
template <typename F> bool imageStep(F call, const char* vpMessage)
{
    call();
    const ILenum error = ilGetError();
    if (error != IL_NO_ERROR)
        printErrorLine(vpMessage + ("\n" + imageErrorReason(error)));
    return error == IL_NO_ERROR;
}

// The bound image as PNG under the name, which must be free; nothing is left under it on a
// failure, which is reported with its reason.
bool savePng(const std::string& vcFilename)
{
    std::vector<std::uint8_t> png;
    ILenum error = IL_NO_ERROR;
    std::string reason;
    if (!encodePng(png, error))
        reason = imageErrorReason(error);
    else if (const std::error_code written = writeFileSafely(vcFilename, false, png))
        reason = written.message();
    if (!reason.empty())
        printErrorLine("Unable to save image\n" + reason);
    return reason.empty();
}

} // namespace

bool encodePng(std::vector<std::uint8_t>& png, ILenum& error)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory) {
        error = IL_OUT_OF_MEMORY;
        return false;
    }
    // DevIL's own result is the byte count cut to a boolean, false for every size that is a
    // multiple of 256: only its error state tells a failure.
    ilSaveF(IL_PNG, memory);
    error = ilGetError();
    bool complete = error == IL_NO_ERROR;
    // Closing writes out what the stream still holds; only a lack of memory fails it.
    if (std::fclose(memory) != 0 && complete) {
        complete = false;
        error = IL_OUT_OF_MEMORY;
    }
    if (complete)
        png.assign(buffer, buffer + size);
    std::free(buffer);
    return complete;
}

std::string screenshotFileName()
{
    char vcFilename[1024];
    for (int i = 0; i <= LAST_NUMBER; ++i) {
        std::snprintf(vcFilename, sizeof vcFilename, "Nimbara%04d.png", i);
        // Taken by any entry, a dangling link too: a link is not followed.
        struct stat entry;
        if (lstat(vcFilename, &entry) == -1)
            break;
    }
    return vcFilename;
}

void takeScreenshot()
{
    const int W = app.viewer.layout.viewportWidth, H = app.viewer.layout.viewportHeight,
              Hv = viewsHeight(H);
    const std::string vcFilename = screenshotFileName();
    logProgress("Saving screenshot to '" + vcFilename + "' ...");
    std::vector<unsigned char> vecImage(4 * std::size_t(W) * Hv);

    const GLenum error = readFrame(W, H, Hv, vecImage);
    if (!reportGlError("Unable to read frame buffer ", error))
        return;
    clearImageErrors();
    ILuint uImage = 0;
    if (imageStep([&] { ilGenImages(1, &uImage); }, "Unable to create image") &&
        imageStep([&] { ilBindImage(uImage); }, "Unable to bind image") &&
        imageStep([&] { ilTexImage(W, Hv, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, vecImage.data()); },
                  "Unable to store image") &&
        savePng(vcFilename))
        logProgress("Screenshot saved.");
    if (uImage != 0) {
        ilBindImage(0);
        ilDeleteImages(1, &uImage);
    }
    clearImageErrors();
}
