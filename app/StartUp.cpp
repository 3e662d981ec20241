// The start-up message, the command line, the idle and close handlers.
#include "StartUp.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../platform/ColourDialog.h"
#include "../platform/PendingEscape.h"
#include "../render/GlScopes.h"
#include "../view/ViewLayout.h"
#include "Application.h"

#include <GL/freeglut.h>

#include <cstdlib>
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
    app.releaseDataSet();
}

std::string pathArgument(int argc, char** argv, const char* option)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i][0] == '-' && std::strcmp(argv[i] + 1, option) == 0)
            return argv[i + 1];
    return std::string();
}

int seriesArgument(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-series") != 0)
            continue;
        char* end = nullptr;
        const long series = std::strtol(argv[i + 1], &end, 10);
        if (end != argv[i + 1] && *end == '\0' && series >= 1 && series <= 1000000)
            return int(series);
        printErrorLine(std::string("The option -series takes a series number from 1; '") +
                       argv[i + 1] + "' is not one.");
        return 0;
    }
    return 0;
}

bool chooseFarbeOverMainWindow(Farbe& farbe)
{
    return chooseFarbe(farbe, mainWindow);
}

namespace {

// text centred in the main window (the start-up message's place) and the frame shown.
void drawCentredText(const std::string& text)
{
    void* font = GLUT_BITMAP_HELVETICA_12;
    const int L = glutBitmapLength(font, reinterpret_cast<const unsigned char*>(text.c_str()));
    const int Hf = glutBitmapHeight(font);

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Normalised device coordinates: centred across, baseline Hf / 2 pixels above the middle.
    {
        const MatrixScope matrices;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRasterPos2f(float(-L) / app.viewer.layout.viewportWidth,
                      float(Hf) / app.viewer.layout.viewportHeight);
        glutBitmapString(font, reinterpret_cast<const unsigned char*>(text.c_str()));
    }
    glRasterPos2f(0.0f, 0.0f);
    glutSwapBuffers();
}

} // namespace

void drawStartUpMessage()
{
    const char vpMessage[43] = "Initializing (see console for details) ...";
    drawCentredText(vpMessage);
}

void drawProgressFrame(const std::string& line)
{
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    drawCentredText(line);
    // Escape ends the program while it reads, as it does otherwise; a reading child ends with
    // it.
    if (takePendingEscape()) {
        logProgress("Escape pressed while reading: the program ends.");
        std::_Exit(0);
    }
}
