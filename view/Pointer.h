#pragma once
// Pointer state of the main window and the computations of its handlers: which view the
// pointer is over, panning, zooming and stepping slices. Window pixels, origin top-left,
// y down. No GL here; the GLUT callbacks are in app/PointerHandlers.cpp.
#include "../transfer/DensityWindow.h"
#include "Measurement.h"
#include "ViewLayout.h"

#include <cstddef>
#include <optional>

// The pointer over the main window: one instance, Viewer::pointer, written by the pointer
// handlers alone.
struct PointerState {
    int pointerX = 0, pointerY = 0; // last position, after folding; pointerMotion()
    bool leftDragActive = false;    // a left drag that started in the 3D view, pans; mouseButton()
    bool rightDragActive = false; // a right drag that started in the 3D view, turns; mouseButton()
    // The slice view a left press linked the slices in, while the button is held; mouseButton().
    ViewId linkingView = NoView;
    // The slice view a middle drag or a SHIFT + left drag pans, until any release; mouseButton().
    ViewId panningView = NoView;
    // The slice view whose line's handle a left drag turns the other planes by, until any
    // release; mouseButton().
    ViewId turningView = NoView;
    // Whether the pointer is over the window at (pointerX, pointerY): pointerMotion() sets it,
    // pointerEntry() clears it when the pointer leaves.
    bool pointerInWindow = false;
    // A right drag in a slice view that sets the density window, until any release or an undo:
    // its view (NoView for none), where it was pressed, the window then and the densities a
    // drag across the view spans; mouseButton(), endWindowDrag().
    ViewId windowingView = NoView;
    int windowPressX = 0, windowPressY = 0;
    DensityWindow windowAtPress;
    // The drag acts on the overlay's window (on its samples, 0..4095) instead of the function's:
    // the panel's "Overlay" group was selected at the press; the right press.
    bool windowingOverlay = false;
    double windowSpan = 1.0;
    // The measurement a left press in a slice view draws: armed by its key ('m', 'e'), disarmed
    // by Escape or the same key again; the measuring actions.
    std::optional<MeasurementKind> armedTool;
    // The measurement a left drag draws or moves, until any release: its view (NoView for none),
    // its index in MeasurementState::items, the handle it moves (WHOLE_MEASUREMENT: all of it),
    // the point of the plane the pointer was at, mm, and whether it moved anything; the
    // measuring drags (app/MeasurementActions.h).
    ViewId measuringView = NoView;
    std::size_t measuringIndex = 0;
    int measuringGrip = 0;
    Point3 measuringAt = {0.0, 0.0, 0.0};
    bool measuringMoved = false;
    // The start values above.
    void reset() { *this = PointerState(); }
};

// Positions left of or above the window arrive as 16-bit wrapped values: above 60000 means
// negative (65535 is 0, 65534 is -1).
int foldPosition(int value);

// The view whose 2 x 2 quadrant holds (x, y) strictly inside, or NoView.
ViewId classifyPointer(int x, int y, int W, int H);

// Whether a button pressed at (x, y) starts a drag in the 3D view.
bool pressInVolumeView(int x, int y, int W, int H, bool volumeMax, bool otherMax);

// Moves the camera with the pointer by (dx, dy) pixels.
ViewExtents panExtents(const ViewExtents& e, float dx, float dy, int W, int H);

// One wheel step: the extents shrink (direction > 0) or grow by 0.9 per notch about the
// anchor fractions fx (from the left) and fy (from the bottom).
ViewExtents zoomExtents(const ViewExtents& e, int direction, float fx, float fy);

// A slice position moved one sample spacing per notch of a volume of `samples` along the
// axis, clamped to 0..1 before the step (clampFirst) or after it. Unchanged for one sample.
float stepSlice(float position, int direction, int samples, bool clampFirst);
