#pragma once
// Drawing the measurements (view/MeasurementState.h) in the slice views.
#include "../view/ViewLayout.h"

struct Viewer;

// Each measurement in every shown slice view whose plane shows it: its line or outline in
// MEASUREMENT_COLOUR and its figures beside it, cut to the view. Leaves the GL state it found.
void drawMeasurements(const Viewer& viewer, ViewId maximised, int W, int H);

// The handles of the measurement the pointer is near (HANDLE_SHOWN_NEAR) or drags, over the frame
// on the screen alone, as the slice lines' handles: screenshots leave them out. Leaves the GL
// state it found.
void drawMeasurementHandles(const Viewer& viewer);
