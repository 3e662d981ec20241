// View and GPU set-up at start-up.
#include "GpuResources.h"

#include "../app/Console.h"
#include "../app/ControlPanel.h"
#include "ViewLayout.h"

#include <GL/freeglut.h>

void setUpGpuResources()
{
    getViewportArea(viewportX, viewportY, viewportWidth, viewportHeight);
    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    viewAspect = viewAspectOf(viewportWidth, viewportHeight);
    volumeViewExtents = initialViewExtents(viewportWidth, viewportHeight);

    logEmptyLine();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glutSwapBuffers();
}
