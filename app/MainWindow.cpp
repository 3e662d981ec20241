// The main window's start; see MainWindow.h.
#include "MainWindow.h"

#include "../core/AppState.h"
#include "../core/Console.h"
#include "../render/Display.h"
#include "../render/Reshape.h"
#include "../view/ViewLayout.h"
#include "Application.h"
#include "ControlPanel.h"

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <IL/il.h>

#include <string>

void openMainWindow(int& argc, char** argv, const char* title)
{
    glutInit(&argc, argv);
    // Closing or destroying the main window returns from glutMainLoop instead of exiting.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);
    glutInitWindowSize(app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    mainWindow = glutCreateWindow(title);
    createControlPanel();
}

bool startGlew()
{
    const GLenum result = glewInit();
    if (result != GLEW_OK)
        printErrorLine(std::string("Error initializing GLEW: ") +
                       reinterpret_cast<const char*>(glewGetErrorString(result)));
    return result == GLEW_OK;
}

bool startDevIL()
{
    ilInit();
    if (ilGetError() != IL_NO_ERROR) {
        printErrorLine("Error initializing DevIL");
        return false;
    }
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
    return true;
}

bool openDrivenMainWindow(const char* name, bool hidden)
{
    int argc = 1;
    std::string argument = name;
    char* argv[] = {argument.data(), nullptr};
    openMainWindow(argc, argv, name);
    glutDisplayFunc([] {});
    if (hidden)
        glutHideWindow();
    glutMainLoopEvent();
    // GLUT leaves current whichever window it handled last, often the panel's sub-window,
    // whose context shares nothing with the main window's, where the GPU objects belong.
    glutSetWindow(mainWindow);
    return startGlew();
}

void display()
{
    drawWindowFrame(app.viewer);
}

void reshape(int, int)
{
    layOutDrawingArea(app.viewer);
}

void takeFirstLayout(Viewer& v)
{
    takeDrawingArea(v.layout);
    v.layout.viewAspect = viewAspectOf(v.layout.viewportWidth, v.layout.viewportHeight);
    v.camera.volumeViewExtents =
        initialViewExtents(v.layout.viewportWidth, v.layout.viewportHeight);
}
