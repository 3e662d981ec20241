#pragma once
// Application-wide state shared by every floor above this one: the control panel's live
// variables, the enlarged-view flags, the view under the pointer and the main window; and the
// request that asks the panel to show new values.
// Each comment says who writes the variable; everyone else only reads it.

// Live variables of the control panel: its controls show and write them, the mouse wheel
// steps the slices.
extern float sliceZ;       // TopView's plane, fraction of the depth, 0..1
extern float sliceX;       // SideView's plane, fraction of the width, 0..1
extern float sliceY;       // FrontView's plane, fraction of the height, 0..1
extern int samplesPerUnit; // ray-casting samples per texture unit, 10..1000
extern int projectionMode; // 0 additive, 1 maximum intensity
extern int clipState;      // 0 no clipping plane, 1..5 being placed, 6 complete

// Enlarged views, toggled by the keyboard: at most one is set, and that view alone fills the
// four-view area.
extern bool topMaximised;
extern bool volumeMaximised;
extern bool sideMaximised;
extern bool frontMaximised;
extern int viewUnderPointer; // ViewId under the pointer by the 2 x 2 quadrants; pointer motion

extern int mainWindow;                     // GLUT window id of the main window; start-up

// Asks the control panel to draw itself again, showing the live variables' present values.
// Rendering code calls this after writing a live variable; it does nothing until the panel
// has registered how it redraws.
void requestPanelRedraw();
void setPanelRedrawHandler(void (*handler)());
