#pragma once
// Escape pressed while the program is busy inside one step (a large data set being read), when
// GLUT's own key handling cannot run.

// Whether an Escape key press waits in the window system's queue; it is taken from the queue,
// every other event stays for GLUT.
bool takePendingEscape();
