// Keyboard callback of the main window. The pointer position is not used.
#include "Keyboard.h"

#include "../core/AppState.h"

#include <GL/freeglut.h>

#include <cctype>

namespace {
const int KEY_ESCAPE = 27;
}

void KeyboardHandler(unsigned char key, int, int)
{
    const int k = std::tolower(key);
    if (k == KEY_ESCAPE)
        glutDestroyWindow(mainWindow); // the close handler runs and the main loop returns
}
