// Entry point: the start-up sequence in its fixed order, then the GLUT main loop.
#include "../core/AppState.h"
#include "../core/Console.h"
#include "../core/Progress.h"
#include "../render/Display.h"
#include "../render/GpuResources.h"
#include "../render/Reshape.h"
#include "../transfer/TransferFunktion.h"
#include "../view/ViewLayout.h"
#include "../view/ViewState.h"
#include "ControlPanel.h"
#include "Keyboard.h"
#include "MainWindow.h"
#include "OpenDataSet.h"
#include "OverlayActions.h"
#include "PointerHandlers.h"
#include "Application.h"
#include "SessionActions.h"
#include "ShaderFolder.h"
#include "StartUp.h"
#include "TransferActions.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

int main(int argc, char** argv)
{
    // The empty 1 x 1 x 1 data set that stands until one is opened, and the transfer function.
    app.reset();

    // Only the data-file option's name is held in a variable; the others are written inline.
    const std::string strDataFile = "datafile";
    printLine("Usage: Nimbara");
    printLine("  [-" + strDataFile + "<filename>]");
    printLine("  [-series<number>]");
    printLine("  [-overlay<filename>]");
    printLine("  [-session<filename>]");
    logEmptyLine();

    logProgress("Initializing GLUT ...");
    // The window must exist before any GL call below, since it provides the GL context they act
    // on.
    openMainWindow(argc, argv, "Volume Visualisation");

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);
    // Matches the viewport to the layout's size so the start-up message is placed in pixels of
    // this window.
    setPixelProjection(app.viewer.layout.viewportWidth, app.viewer.layout.viewportHeight);

    // A w of 0 makes the light directional, shining along (1, 1, 1) rather than from a point.
    const GLfloat pos[4] = {1.0f, 1.0f, 1.0f, 0.0f}; // directional light from (1, 1, 1)
    glEnable(GL_LIGHTING);
    glLightfv(GL_LIGHT0, GL_POSITION, pos);
    glEnable(GL_LIGHT0);

    // The message is shown before GLEW, DevIL and GPU set-up, which can take a while.
    drawStartUpMessage();

    glutIdleFunc(IdleHandler);
    glutDisplayFunc(display);
    glutReshapeFunc(reshapeMainWindow);
    glutMouseFunc(mouseButtonCallback);
    glutMouseWheelFunc(mouseWheelCallback);
    glutMotionFunc(pointerMotion);
    glutPassiveMotionFunc(pointerMotion);
    glutEntryFunc(pointerEntry);
    glutKeyboardFunc(KeyboardHandler);
    glutCloseFunc(CloseHandler);
    logProgress("GLUT initialized.");
    logEmptyLine();

    logProgress("Initializing GLEW ...");
    // A failed start ends the program with status 1 before any GPU resources are made.
    if (!startGlew())
        return 1;
    logProgress("GLEW initialized.");
    logEmptyLine();

    logProgress("Initializing DevIL ...");
    if (!startDevIL())
        return 1;
    logProgress("DevIL initialized.");
    logEmptyLine();

    // Both folders are looked up from the working directory ".", falling back to the executable's
    // folder.
    shaderFolder = shaderFolderFor(".", executableFolder());
    loadPresets(presetFolderFor(".", executableFolder()));
    // The first layout is taken before GPU resources, which are sized from it.
    takeFirstLayout(app.viewer);
    setUpGpuResources(app.viewer.layout);

    logProgress("Entering main loop ...");
    logEmptyLine();
    printLine("  Keyboard:");
    printLine("    [CTRL+G]             save screenshot");
    logEmptyLine();

    // The transfer function's colour choices open their dialog over the main window.
    app.transfer->setFarbeChooser(chooseFarbeOverMainWindow);

    // While a large data set is read, the window shows how far the reading is.
    setProgressRedrawHandler(drawProgressFrame);
    // A refused file's reason shows over the views too, not only on standard error.
    setFileErrorHandler(
        [](const std::string& line) { showNotice(app.viewer.views, line, noticeClock()); });
    const std::string strPath = pathArgument(argc, argv, "datafile");
    const int series = seriesArgument(argc, argv);
    // The order matters: the data set first, then the overlay over it, then the session, which
    // applies last and can replace either.
    if (!strPath.empty())
        openDataFile(strPath, series);
    const std::string overlayPath = pathArgument(argc, argv, "overlay");
    if (!overlayPath.empty())
        openOverlayFile(overlayPath);
    const std::string sessionPath = pathArgument(argc, argv, "session");
    if (!sessionPath.empty())
        openSessionFile(sessionPath);

    // The lines after this run only if the GLUT loop returns.
    glutMainLoop();

    logProgress("Main loop terminated.");
    logEmptyLine();
    return 0;
}
