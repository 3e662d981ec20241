#pragma once
// Application-wide objects shared by every floor above this one: the main window, and the
// request that asks the panel to show new values. Each comment says who writes the variable;
// everyone else only reads it. The panel's live variables are fields of the state their readers
// own: the slice positions and the clipping plane in render/ViewState.h, the sample rate and
// projection in render/RayCast.h; the data set and the transfer function belong to app/'s Scene.

extern int mainWindow; // GLUT window id of the main window; start-up

// Asks the control panel to draw itself again, showing the live variables' present values.
// Rendering code calls this after writing a live variable; it does nothing until the panel
// has registered how it redraws.
void requestPanelRedraw();
void setPanelRedrawHandler(void (*handler)());
