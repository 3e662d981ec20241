#pragma once
// The drawing area on the GL: its pixel projection and its layout (view/ViewLayout.h).
struct ViewLayoutState;
struct Viewer;

// The window's pixel projection for a W x H drawing area: projection gluOrtho2D(0, W, H, 0),
// modelview the identity and selected.
void setPixelProjection(int width, int height);
// Takes the drawing area of the main window, beside the panel, as the layout's viewport (window
// pixels) and makes it GL's viewport.
void takeDrawingArea(ViewLayoutState& layout);
// Lays the views out for the drawing area after the main window changed size: the viewport, the
// pixel projection, the editor strip, the views' aspect, extents and slice ranges; asks for a
// frame and a pass.
void layOutDrawingArea(Viewer& v);
