// The drawing area beside the panel, laid out again whenever the main window changes size.
#include "../view/ViewLayout.h"

#include "../core/AppState.h"
#include "../transfer/TransferFunktion.h"
#include "../view/Viewer.h"
#include "Reshape.h"

#include <GL/freeglut.h>

// The ortho bounds put top at 0 and bottom at height, so y grows downward from the drawing area's
// top-left corner; one unit is one pixel of a width x height viewport.
void setPixelProjection(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, width, height, 0.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void takeDrawingArea(ViewLayoutState& layout)
{
    // glutGet measures the current window, so the main window is made current for the two queries
    // and the caller's window is restored after them; a call made while another window is current
    // still measures the main window.
    const int current = glutGetWindow();
    glutSetWindow(mainWindow);
    layout.viewportX = 0;
    layout.viewportY = 0;
    layout.viewportWidth = panelLeft(glutGet(GLUT_WINDOW_WIDTH));
    layout.viewportHeight = glutGet(GLUT_WINDOW_HEIGHT);
    glutSetWindow(current);
    glViewport(layout.viewportX, layout.viewportY, layout.viewportWidth, layout.viewportHeight);
}

// The steps run in order: the viewport and projection come first, then the editor strip is sized
// from that same viewport, and only then are the views laid out for it.
void layOutDrawingArea(Viewer& v)
{
    takeDrawingArea(v.layout);
    setPixelProjection(v.layout.viewportWidth, v.layout.viewportHeight);
    const StripRect strip = editorStrip(v.layout.viewportWidth, v.layout.viewportHeight);
    v.transfer->setSize(strip.width, strip.height);
    v.transfer->setPosition(strip.x, strip.y);
    updateViewLayout(v, v.layout.viewportWidth, v.layout.viewportHeight);
    glutPostRedisplay();
    requestRender(v.rayCast, REFINE_ONCE);
}
