#pragma once
// The measurements' actions: arming the ruler and the ellipse, the pointer's drags that draw and
// move them, deleting one and saving them all (view/MeasurementState.h holds their geometry).
#include "../view/ViewLayout.h"

// 'm' and 'e': a left drag in a slice view draws a ruler, or an ellipse; again: neither.
void toggleRuler();
void toggleEllipse();
// Escape while a tool is armed disarms it: true when one was.
bool disarmMeasuring();

// A left press at (x, y) in slice view `view`: a drag of the handle or the measurement under the
// pointer, else the armed tool's new measurement from there; false when neither starts.
bool beginMeasuring(ViewId view, int x, int y);
// The running drag at (x, y): the handle, the measurement or the new one's far point follows.
void dragMeasuring(int x, int y);
// Any release: a new measurement is kept and numbered unless it spans almost no pixels; a
// measurement made or changed prints its line ("- Ruler 1: 42.7 mm").
void endMeasuring();

// Delete: the measurement under the pointer goes.
void deleteMeasurement();
// Every measurement's figures anew, from the data, the overlay and the "Voxels" setting as the
// views show them now.
void measureAll();
// "Save Measurements...": the measurements as CSV, through a save dialog.
void saveMeasurements();
