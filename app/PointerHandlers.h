#pragma once
// The main window's pointer: the GLUT callbacks that turn presses, drags and the wheel into
// the program's actions (view/Pointer.h computes what they need).

void mouseButton(int button, int state, int x, int y);
void pointerMotion(int x, int y);
void mouseWheel(int wheel, int direction, int x, int y);
void pointerEntry(int state);
// Ends a running drag of the density window, its changes one step of the history.
void endWindowDrag();
