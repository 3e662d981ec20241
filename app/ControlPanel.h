#pragma once
// The control panel: a GLUT sub-window docked on the right edge of the main window, full
// height. The drawing area is the rest of the main window.

const int PANEL_WIDTH = 170; // pixels

extern int controlPanel; // GLUT window id of the panel's sub-window

// Creates the sub-window on the right of mainWindow; mainWindow is current again afterwards.
void createControlPanel();

// The drawing area of the main window, beside the panel, in window pixels.
void getViewportArea(int& x, int& y, int& width, int& height);

// Reshape callback of the main window: docks the panel again, then calls reshape().
void reshapeMainWindow(int width, int height);
