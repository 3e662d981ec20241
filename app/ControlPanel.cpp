// The control panel's sub-window: creation, docking and the viewport area beside it.
#include "ControlPanel.h"

#include "../render/ViewLayout.h"
#include "StartUp.h"

#include <GL/freeglut.h>

#include <algorithm>

int controlPanel = 0;
float sliceZ = 0.5f;
float sliceX = 0.5f;
float sliceY = 0.5f;
int samplesPerUnit = 200;
int projectionMode = 0;
int clipState = 0;

namespace {

const float PANEL_GREY = 0.85f; // background of the panel

void panelDisplay()
{
    glClearColor(PANEL_GREY, PANEL_GREY, PANEL_GREY, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glutSwapBuffers();
}

// Panel's left edge for a main window of the given width; never left of the window.
int panelLeft(int windowWidth)
{
    return std::max(0, windowWidth - PANEL_WIDTH);
}

} // namespace

void createControlPanel()
{
    const int windowWidth = glutGet(GLUT_WINDOW_WIDTH);
    const int windowHeight = glutGet(GLUT_WINDOW_HEIGHT);
    controlPanel = glutCreateSubWindow(mainWindow, panelLeft(windowWidth), 0, PANEL_WIDTH,
                                       windowHeight);
    glutDisplayFunc(panelDisplay);
    glutSetWindow(mainWindow);
}

void getViewportArea(int& x, int& y, int& width, int& height)
{
    const int current = glutGetWindow();
    glutSetWindow(mainWindow);
    x = 0;
    y = 0;
    width = panelLeft(glutGet(GLUT_WINDOW_WIDTH));
    height = glutGet(GLUT_WINDOW_HEIGHT);
    glutSetWindow(current);
}

void reshapeMainWindow(int width, int height)
{
    glutSetWindow(controlPanel);
    glutPositionWindow(panelLeft(width), 0);
    glutReshapeWindow(PANEL_WIDTH, height);
    glutSetWindow(mainWindow);
    reshape(width, height);
}
