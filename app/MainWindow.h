#pragma once
// The start of the main window, shared by the program, the GL tests and the benchmark: GLUT,
// the window with its control panel, GLEW and DevIL.

// Starts GLUT on the command line and opens the main window, viewportWidth x viewportHeight,
// RGBA, double-buffered, with alpha and depth, under the title, with the control panel docked
// on its right. mainWindow is set and current; closing it returns from the main loop.
void openMainWindow(int& argc, char** argv, const char* title);

// GLEW on the current context; false after "Error initializing GLEW: <reason>" on standard
// error.
bool startGlew();

// DevIL, taking images bottom row first as GL reads them; false after "Error initializing
// DevIL" on standard error.
bool startDevIL();

// The main window of a program that draws its frames itself (the GL tests, the benchmark):
// opened as the program opens it, with a display callback that draws nothing, its first
// events handled (hidden before, when asked), the main window current again, then GLEW
// started. False when GLEW does not start.
bool openDrivenMainWindow(const char* name, bool hidden);

// The main window's display callback: one frame of the application's views.
void display();
// The drawing area's reshape callback, after the panel has been docked again: the views laid
// out anew.
void reshape(int width, int height);

// The first layout of the drawing area, before the GPU set-up: the viewport, the views' aspect
// and the 3D view's start extents.
struct Viewer;
void takeFirstLayout(Viewer& v);
