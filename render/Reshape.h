#pragma once
// The drawing area on the GL: its pixel projection and its reshape (view/ViewLayout.h).

// The window's pixel projection for a W x H drawing area: projection gluOrtho2D(0, W, H, 0),
// modelview the identity and selected.
void setPixelProjection(int width, int height);
// The drawing area of the main window, beside the panel, in window pixels.
void getViewportArea(int& x, int& y, int& width, int& height);
// GLUT reshape callback of the drawing area, after the panel has been docked again.
void reshape(int width, int height);
