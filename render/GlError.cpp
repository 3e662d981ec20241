// GL error reports; see GlError.h.
#include "GlError.h"

#include "../core/Console.h"

#include <GL/glu.h>

bool reportGlError(const char* what, GLenum error)
{
    if (error == GL_NO_ERROR)
        return true;
    printErrorLine(what + std::string(reinterpret_cast<const char*>(gluErrorString(error))));
    return false;
}

bool checkGl(const char* what)
{
    return reportGlError(what, glGetError());
}

void clearGlErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}
