// The start-up message, the command line, the idle and close handlers.
#include "StartUp.h"

#include "../core/AppState.h"
#include "../platform/ColourDialog.h"
#include "../render/GlScopes.h"
#include "../render/ViewLayout.h"
#include "Scene.h"

#include <GL/freeglut.h>

#include <cstring>

void IdleHandler()
{
    if (glutGetWindow() != mainWindow)
        glutSetWindow(mainWindow);
    glutPostRedisplay();
}

void CloseHandler()
{
    // GLUT has already closed the panel's sub-window together with the main window.
    scene.releaseDataSet();
}

std::string dataFileArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "-datafile") == 0)
            return argv[i + 1];
    return std::string();
}

bool chooseFarbeOverMainWindow(Farbe& farbe)
{
    return chooseFarbe(farbe, mainWindow);
}

void drawStartUpMessage()
{
    const char vpMessage[43] = "Initializing (see console for details) ...";
    void* font = GLUT_BITMAP_HELVETICA_12;
    const int L = glutBitmapLength(font, reinterpret_cast<const unsigned char*>(vpMessage));
    const int Hf = glutBitmapHeight(font);

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Normalised device coordinates: centred across, baseline Hf / 2 pixels above the middle.
    {
        const MatrixScope matrices;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRasterPos2f(float(-L) / layout.viewportWidth, float(Hf) / layout.viewportHeight);
        glutBitmapString(font, reinterpret_cast<const unsigned char*>(vpMessage));
    }
    glRasterPos2f(0.0f, 0.0f);
    glutSwapBuffers();
}
