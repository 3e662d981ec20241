#pragma once
// The main window's pointer: the GLUT callbacks that turn presses, drags and the wheel into
// the program's actions (view/Pointer.h computes what they need).

// The modifier keys held with a press or a wheel notch.
struct HeldKeys {
    bool ctrl = false, shift = false;
};

void mouseButton(int button, int state, int x, int y, HeldKeys held = {});
void pointerMotion(int x, int y);
void mouseWheel(int wheel, int direction, int x, int y, HeldKeys held = {});
// The GLUT callbacks: the two above with the keys GLUT tells are held.
void mouseButtonCallback(int button, int state, int x, int y);
void mouseWheelCallback(int wheel, int direction, int x, int y);
void pointerEntry(int state);
// Ends a running drag of the density window, its changes one step of the history.
void endWindowDrag();
