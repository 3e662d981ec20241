#pragma once
// GL's error flag, read and reported in one place.
#include <GL/glew.h>

// Reports error, unless it is GL_NO_ERROR, as `what` + GLU's text for it on standard error;
// whether there was none.
bool reportGlError(const char* what, GLenum error);

// Takes the pending GL error and reports it as reportGlError does; whether there was none.
bool checkGl(const char* what);

// Discards every pending GL error, so that the next check sees only what follows it.
void clearGlErrors();
