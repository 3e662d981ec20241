// The drawing area beside the panel, and reshape(): lays the views out again whenever the
// main window changes size.
#include "../view/ViewLayout.h"

#include "../core/AppState.h"
#include "../transfer/TransferFunktion.h"
#include "../view/RayCast.h"
#include "DrawnScene.h"
#include "Reshape.h"

#include <GL/freeglut.h>

void setPixelProjection(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, width, height, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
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

void reshape(int, int)
{
    getViewportArea(layout.viewportX, layout.viewportY, layout.viewportWidth,
                    layout.viewportHeight);
    glViewport(layout.viewportX, layout.viewportY, layout.viewportWidth, layout.viewportHeight);
    setPixelProjection(layout.viewportWidth, layout.viewportHeight);
    const StripRect strip = editorStrip(layout.viewportWidth, layout.viewportHeight);
    transferFunction->setSize(strip.width, strip.height);
    transferFunction->setPosition(strip.x, strip.y);
    updateViewLayout(layout.viewportWidth, layout.viewportHeight);
    glutPostRedisplay();
    requestRender(REFINE_ONCE);
}
