#pragma once
// The control panel: a GLUT sub-window docked on the right edge of the main window, full
// height. The drawing area is the rest of the main window.

const int PANEL_WIDTH = 170; // pixels

extern int controlPanel; // GLUT window id of the panel's sub-window

// Live variables: the controls show them and write them; the rest of the program reads them.
extern float sliceZ;        // TopView's plane, fraction of the depth, 0..1
extern float sliceX;        // SideView's plane, fraction of the width, 0..1
extern float sliceY;        // FrontView's plane, fraction of the height, 0..1
extern int samplesPerUnit;  // ray-casting samples per texture unit, 10..1000
extern int projectionMode;  // 0 additive, 1 maximum intensity
extern int clipState;       // 0 no clipping plane, 1..5 being placed, 6 complete

// Creates the sub-window on the right of mainWindow; mainWindow is current again afterwards.
void createControlPanel();

// The drawing area of the main window, beside the panel, in window pixels.
void getViewportArea(int& x, int& y, int& width, int& height);

// Reshape callback of the main window: docks the panel again, then calls reshape().
void reshapeMainWindow(int width, int height);
